/*
 * Finds the folder of the interface's font files and registers them with Qt, once per process. Any
 * failure comes back from loadAppFonts as false, and the theme then keeps the font family it had.
 */
#include "core/theme/app_fonts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLoggingCategory>

namespace zantiro {

namespace {

Q_LOGGING_CATEGORY(lcFonts, "zantiro.fonts")

const char* const kFaces[] = { "ZantiroSans.ttf", "ZantiroSans-Bold.ttf" };

QString fontFolder()
{
    QStringList folders { QCoreApplication::applicationDirPath() };
    for (const QString& path : QCoreApplication::libraryPaths())
        if (!folders.contains(path))
            folders.append(path);
    for (const QString& folder : folders) {
        const QString fonts = QDir(folder).filePath(QStringLiteral("fonts"));
        // Only the first face is looked for here; a missing bold one shows when load adds it.
        if (QFileInfo::exists(QDir(fonts).filePath(QString::fromLatin1(kFaces[0]))))
            return fonts;
    }
    qCWarning(lcFonts).noquote() << "no interface fonts in" << folders.join(QStringLiteral(", "));
    return QString();
}

bool load()
{
    const QString folder = fontFolder();
    if (folder.isEmpty())
        return false;
    bool loaded = true;
    for (const char* face : kFaces) {
        const QString file = QDir(folder).filePath(QString::fromLatin1(face));
        if (QFontDatabase::addApplicationFont(file) < 0) {
            qCWarning(lcFonts).noquote() << "font" << file << "unreadable";
            // The other faces are still added, but the result stays false.
            loaded = false;
        }
    }
    return loaded;
}

} // namespace

bool loadAppFonts()
{
    // A failure is kept too: later calls return it without trying again.
    static const bool loaded = load();
    return loaded;
}

} // namespace zantiro
