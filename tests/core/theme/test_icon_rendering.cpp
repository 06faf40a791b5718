/*
 * Checks the two ways an SVG icon becomes pixels: drawn by renderIconSvg, and read from a file of
 * the theme's suffix through QImageReader and QIcon. Rows of test data feed both tests, which
 * judge a picture by counting pixels near the ink or by finding no ink at all. The loader given to
 * renderIconsWith outlives a single call, so the drawing test sets it back to null as it leaves.
 * The reading test registers the plugins before its first read, as the lookup by suffix depends on
 * them.
 */
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "core/theme/icon_file_plugin.h"
#include "core/theme/icon_rendering.h"
#include "core/util/module_loader.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace zantiro;

namespace {

// Counts the nearly opaque pixels whose red, green and blue each lie less than 40 from the colour.
// For pure red, (220, 30, 30) counts and (210, 0, 0), 45 away, does not. Callers ask for a
// minimum, as antialiased edges fall outside.
int pixelsNear(const QImage& picture, const QColor& color)
{
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.alpha() > 200 && qAbs(pixel.red() - color.red()) < 40
                && qAbs(pixel.green() - color.green()) < 40 && qAbs(pixel.blue() - color.blue()) < 40)
                ++count;
        }
    }
    return count;
}

// Stops at the first pixel with any alpha. An image without pixels passes too, so the drawing test
// compares the size first.
bool transparent(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y).alpha() != 0)
                return false;
        }
    }
    return true;
}

enum class Loader { theProcesss, withoutTheModule };

} // namespace

// Lets the enum travel in a test data column. The macro specialises a Qt template, so it stands
// outside the unnamed namespace.
Q_DECLARE_METATYPE(Loader)

// Icons the start did not draw ahead are drawn by Qt SVG's module, loaded with the first of them;
// a workstation without it shows empty places, as Qt SVG does for text it cannot read.
class TestIconRendering : public QObject {
    Q_OBJECT

private slots:
    void drawsWithTheModuleOrLeavesThePlaceEmpty_data();
    void drawsWithTheModuleOrLeavesThePlaceEmpty();
    void theStyleSheetsFilesAreReadByTheProgram_data();
    void theStyleSheetsFilesAreReadByTheProgram();
};

void TestIconRendering::drawsWithTheModuleOrLeavesThePlaceEmpty_data()
{
    QTest::addColumn<Loader>("loader");
    QTest::addColumn<QByteArray>("svg");
    QTest::addColumn<bool>("drawn");
    // The same glyph serves the first and last rows, so only the loader can explain their
    // different results.
    const QByteArray plus = AppIcons::svg(AppIcon::add, QColor(0xff, 0, 0));
    QTest::newRow("a glyph") << Loader::theProcesss << plus << true;
    QTest::newRow("text Qt SVG cannot read") << Loader::theProcesss << QByteArray("<svg><path d=") << false;
    QTest::newRow("no module on the workstation") << Loader::withoutTheModule << plus << false;
}

void TestIconRendering::drawsWithTheModuleOrLeavesThePlaceEmpty()
{
    QFETCH(Loader, loader);
    QFETCH(QByteArray, svg);
    QFETCH(bool, drawn);
    QTemporaryDir empty;
    QVERIFY(empty.isValid());
    // Declared before the guard below, so it is destroyed after it: the renderer lets go of the
    // loader while that still exists, even when a failed check returns early.
    std::unique_ptr<ModuleLoader> nowhere;
    if (loader == Loader::withoutTheModule) {
        nowhere = std::make_unique<ModuleLoader>(QStringList { empty.path() });
        renderIconsWith(nowhere.get());
    }
    const auto restore = qScopeGuard([] { renderIconsWith(nullptr); });
    const QImage image = renderIconSvg(svg, QSize(40, 36));
    QCOMPARE(image.size(), QSize(40, 36));
    // Size and format hold on every row: an empty place is still a transparent picture of the size
    // asked for, not a null one.
    QCOMPARE(image.format(), QImage::Format_ARGB32_Premultiplied);
    if (drawn)
        QVERIFY(pixelsNear(image, QColor(0xff, 0, 0)) > 40);
    else
        QVERIFY(transparent(image));
}

void TestIconRendering::theStyleSheetsFilesAreReadByTheProgram_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QSize>("size");
    QTest::newRow("a glyph") << AppIcons::svg(AppIcon::check, QColor(0, 0, 0xff)) << QSize(24, 24);
    // A view box that is not square shows that the size comes from the file's text, and that width
    // and height are not swapped.
    QTest::newRow("a glyph of its own size")
        << AppIcons::svg(AppIcon::check, QColor(0, 0, 0xff)).replace("0 0 24 24", "0 0 32 16")
        << QSize(32, 16);
    QTest::newRow("not SVG text") << QByteArray("GIF89a") << QSize();
}

// Qt reads a file a style sheet names twice, as an icon and for its size. Neither reads a file of
// the theme's suffix through Qt SVG or another image plugin.
void TestIconRendering::theStyleSheetsFilesAreReadByTheProgram()
{
    QFETCH(QByteArray, content);
    QFETCH(QSize, size);
    registerIconFilePlugins();
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("glyph.") + QString::fromUtf16(kIconFileSuffix));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();

    QImageReader reader(path);
    QCOMPARE(reader.size(), size);
    const QImage read = QImageReader(path).read();
    const QPixmap shown = QIcon(path).pixmap(QSize(18, 18));
    // The invalid size marks the row whose content cannot be read; the icon may then be null or
    // blank.
    if (!size.isValid()) {
        QVERIFY(read.isNull());
        QVERIFY(shown.isNull() || transparent(shown.toImage()));
        return;
    }
    QCOMPARE(read.size(), size);
    QVERIFY(pixelsNear(read, QColor(0, 0, 0xff)) > 10);
    // Even the 32 by 16 glyph comes back as the full 18 by 18 square.
    QCOMPARE(shown.size(), QSize(18, 18));
    QVERIFY(pixelsNear(shown.toImage(), QColor(0, 0, 0xff)) > 5);
    // And asked about any other picture, the program's plugin reads none of it.
    QTemporaryDir other;
    const QString bitmap = other.filePath(QStringLiteral("plain.bmp"));
    QImage plain(4, 4, QImage::Format_RGB32);
    plain.fill(Qt::green);
    QVERIFY(plain.save(bitmap, "bmp"));
    QCOMPARE(QImageReader(bitmap).format(), QByteArray("bmp"));
}

QTEST_MAIN(TestIconRendering)
#include "test_icon_rendering.moc"
