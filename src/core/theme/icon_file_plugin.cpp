// Compiled alone (its source property), with QT_STATICPLUGIN: its plugins are the program's own,
// not a library of their own.
#include "core/theme/icon_file_plugin.h"

#include "core/theme/icon_rendering.h"
#include "core/theme/svg_icon_engine.h"

#include <QFile>
#include <QIconEngine>
#include <QIconEnginePlugin>
#include <QImage>
#include <QImageIOHandler>
#include <QImageIOPlugin>
#include <QVariant>
#include <QtPlugin>

namespace zantiro {

namespace {

// The suffix constant is UTF-16 while Qt passes image formats as QByteArray, so it is converted
// once, on the first call, and the same array is handed out afterwards.
const QByteArray& suffix()
{
    static const QByteArray name = QString::fromUtf16(kIconFileSuffix).toLatin1();
    return name;
}

// A null device, or one that is not a QFile (a memory buffer, say), gives false, since the cast
// then yields null. The match is case-sensitive and includes the dot.
bool namesIconFile(QIODevice* device)
{
    const auto* file = qobject_cast<QFile*>(device);
    return file && file->fileName().endsWith(QLatin1Char('.') + QString::fromUtf16(kIconFileSuffix));
}

// The drawing's own size: the width and height of its view box ("0 0 24 24"), 24 by 24 without.
QSize naturalSize(const QByteArray& svg)
{
    const QByteArray key("viewBox=\"");
    const qsizetype from = svg.indexOf(key);
    if (from >= 0) {
        const qsizetype to = svg.indexOf('"', from + key.size());
        // With viewBox="0 0 32 16" the list is 0, 0, 32, 16 and the result is 32 by 16.
        // simplified() folds runs of spaces, so split() gives no empty entries. Numbers separated
        // by commas alone do not make four entries and end at the default below.
        const QList<QByteArray> box
            = svg.mid(from + key.size(), to - from - key.size()).simplified().split(' ');
        if (box.size() == 4) {
            bool wide = false;
            bool high = false;
            const int width = qRound(box.at(2).toDouble(&wide));
            const int height = qRound(box.at(3).toDouble(&high));
            if (wide && high && width > 0 && height > 0)
                return QSize(width, height);
        }
    }
    return QSize(24, 24);
}

class IconFileHandler final : public QImageIOHandler {
public:
    bool canRead() const override
    {
        // peek() leaves the bytes in the device, so read() still gets the drawing from its start.
        if (!device() || !device()->peek(4).startsWith("<svg"))
            return false;
        setFormat(suffix());
        return true;
    }
    bool read(QImage* image) override
    {
        const QByteArray svg = device()->readAll();
        if (!svg.startsWith("<svg"))
            return false;
        *image = renderIconSvg(svg, naturalSize(svg));
        return !image->isNull();
    }
    bool supportsOption(ImageOption option) const override { return option == Size; }
    QVariant option(ImageOption option) const override
    {
        if (option != Size || !device())
            return {};
        // The size is answered without rendering or consuming anything. Only the first 4096 bytes
        // are searched: a view box beyond them gives 24 by 24 here, whereas read() searches the
        // whole text.
        return naturalSize(device()->peek(4096));
    }
};

class IconFileImagePlugin final : public QImageIOPlugin {
    Q_OBJECT
    // moc reads no header of Qt's, so the interfaces are named as their macros spell them.
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QImageIOHandlerFactoryInterface" FILE "icon_file_plugin.json")

public:
    Capabilities capabilities(QIODevice* device, const QByteArray& format) const override
    {
        // Only its own files: asked about any other picture, it reads none.
        if (format == suffix() || (format.isEmpty() && namesIconFile(device)))
            return CanRead;
        return {};
    }
    QImageIOHandler* create(QIODevice* device, const QByteArray& format) const override
    {
        // The caller takes ownership of the handler, as Qt's plugin interface requires.
        auto* handler = new IconFileHandler;
        handler->setDevice(device);
        handler->setFormat(format.isEmpty() ? suffix() : format);
        return handler;
    }
};

class IconFileEnginePlugin final : public QIconEnginePlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QIconEngineFactoryInterface" FILE "icon_file_plugin.json")

public:
    QIconEngine* create(const QString& fileName) override
    {
        QFile file(fileName);
        // At most 65536 bytes are read. A file that does not open, or does not begin with "<svg",
        // still yields an engine, made from an empty array.
        const QByteArray svg = file.open(QIODevice::ReadOnly) ? file.read(64 * 1024) : QByteArray();
        return newFixedSvgIconEngine(svg.startsWith("<svg") ? svg : QByteArray());
    }
};

} // namespace

} // namespace zantiro

#include "icon_file_plugin.moc"

namespace zantiro {

void registerIconFilePlugins()
{
    // The static's initialiser runs once even when threads race to it, so later calls register
    // nothing more.
    static const bool registered = [] {
        // The moc file included above defines these two functions, so this code must stay below
        // that include.
        qRegisterStaticPluginFunction(qt_static_plugin_IconFileImagePlugin());
        qRegisterStaticPluginFunction(qt_static_plugin_IconFileEnginePlugin());
        return true;
    }();
    Q_UNUSED(registered);
}

} // namespace zantiro
