#include "running_app.h"

#include "core/theme/app_theme.h"
#include "core/theme/icon_rendering.h"
#include "features/auth/presentation/auth_page.h"
#include "support/test_output.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QScopeGuard>
#include <QTest>

#include <optional>

using namespace zantiro;
using namespace zantiro::test;

namespace {

struct Drawn {
    QByteArray svg;
    QSize pixels;
    bool prebuilt = false;
};

// A bitmap with its alpha, as the app reads its kept drawings: Qt's own writer drops the alpha.
// Header of Windows' fourth version: 32 bits a pixel in bit fields (blue, green, red, alpha), rows
// from the bottom up.
QByteArray bitmapWithAlpha(const QImage& picture)
{
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    const quint32 pixelBytes = quint32(image.width() * image.height() * 4);
    const quint32 offset = 14 + 108;
    QByteArray out;
    const auto u16 = [&out](quint16 v) { out.append(char(v & 0xff)).append(char(v >> 8)); };
    const auto u32 = [&u16](quint32 v) {
        u16(quint16(v & 0xffff));
        u16(quint16(v >> 16));
    };
    out.append("BM");
    u32(offset + pixelBytes);
    u32(0);
    u32(offset);
    u32(108);
    u32(quint32(image.width()));
    u32(quint32(image.height()));
    u16(1);
    u16(32);
    u32(3); // bit fields
    u32(pixelBytes);
    u32(2835);
    u32(2835);
    u32(0);
    u32(0);
    u32(0x00ff0000);
    u32(0x0000ff00);
    u32(0x000000ff);
    u32(0xff000000);
    u32(0x57696e20); // "Win ": the system's colour space
    out.append(QByteArray(36 + 12, '\0'));
    for (int y = image.height() - 1; y >= 0; --y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            u32(row[x]);
    }
    return out;
}

// The same size, and every channel of every pixel within `levels`.
bool nearlyEqual(const QImage& a, const QImage& b, int levels = 8)
{
    if (a.size() != b.size())
        return false;
    for (int y = 0; y < a.height(); ++y) {
        const auto* left = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* right = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            if (qAbs(qRed(left[x]) - qRed(right[x])) > levels
                || qAbs(qGreen(left[x]) - qGreen(right[x])) > levels
                || qAbs(qBlue(left[x]) - qBlue(right[x])) > levels
                || qAbs(qAlpha(left[x]) - qAlpha(right[x])) > levels)
                return false;
        }
    }
    return true;
}

// Whether the process holds Qt SVG's icon engine or the program's SVG module (Linux: its mappings);
// elsewhere nothing says. Qt SVG itself proves nothing here: the stand-in's demo pictures, written
// by Qt's image writer, load it.
std::optional<bool> svgCodeLoaded()
{
#ifdef Q_OS_LINUX
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (maps.open(QIODevice::ReadOnly)) {
        const QByteArray all = maps.readAll();
        return all.contains("libqsvgicon") || all.contains("zantiro_svg");
    }
#endif
    return std::nullopt;
}

// The sign-in page's icons at its start are drawn ahead (assets/icons/prebuilt/), so that the start
// reads no SVG code. This suite finds what the page draws, in each language and at the sizes a till's
// screen gives it, and fails while a drawing it needs is not kept, or not what Qt SVG draws now, or
// while a kept one is no longer needed.
class TestSignInIcons : public QObject {
    Q_OBJECT

private slots:
    void drawsOnlyKeptIcons_data();
    void drawsOnlyKeptIcons();
    void keepsWhatQtSvgDraws();

private:
    QMap<QString, Drawn> m_drawn; // by the name a kept drawing has, over every row
};

void TestSignInIcons::drawsOnlyKeptIcons_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QSize>("size");
    QTest::newRow("French, 1366 x 768") << 0 << QSize(1366, 768);
    QTest::newRow("French, 1920 x 1080") << 0 << QSize(1920, 1080);
    QTest::newRow("French, 1024 x 768") << 0 << QSize(1024, 768);
    QTest::newRow("Arabic, 1366 x 768") << 2 << QSize(1366, 768);
    QTest::newRow("Tunisian, 1366 x 768") << 3 << QSize(1366, 768);
}

void TestSignInIcons::drawsOnlyKeptIcons()
{
    QFETCH(int, language);
    QFETCH(QSize, size);
    QMap<QString, Drawn> drawn;
    watchIconRendering([&drawn](const QByteArray& svg, const QSize& pixels, bool prebuilt) {
        drawn.insert(prebuiltIconName(svg, pixels), Drawn { svg, pixels, prebuilt });
    });
    const auto unwatch = qScopeGuard([] { watchIconRendering({}); });
    AppTheme::applyForSignIn(*qApp);
    {
        AuthFixture f;
        RunningApp running(f, size);
        // The language a user chose starts the next sign-in page in it.
        QVERIFY(!signInPageShot(running, language).isNull());
    }
    // Icons are kept drawn once per size: a later row draws only those it draws anew.
    QVERIFY(!drawn.isEmpty() || !m_drawn.isEmpty());
    // Asked before any drawing below is made.
    const std::optional<bool> loaded = svgCodeLoaded();
    const QString folder = testOutputDir() + QStringLiteral("/prebuilt_icons");
    QStringList missing;
    for (auto it = drawn.cbegin(); it != drawn.cend(); ++it) {
        m_drawn.insert(it.key(), *it);
        if (it->prebuilt)
            continue;
        QDir().mkpath(folder);
        QFile file(folder + u'/' + it.key());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bitmapWithAlpha(renderIconSvgNow(it->svg, it->pixels)));
        missing << it.key();
    }
    QVERIFY2(missing.isEmpty(),
        qPrintable(
            QStringLiteral("the sign-in page draws icons not kept: copy %1 from %2 to assets/icons/prebuilt/ "
                           "and list them in assets/assets.qrc, unpacked")
                .arg(missing.join(QStringLiteral(", ")), folder)));
    // Neither the page's icons nor the style sheet's images (a check mark, an arrow) read SVG code.
    if (loaded)
        QVERIFY2(!*loaded, "the sign-in page loaded SVG code");
}

void TestSignInIcons::keepsWhatQtSvgDraws()
{
    QVERIFY(!m_drawn.isEmpty());
    for (auto it = m_drawn.cbegin(); it != m_drawn.cend(); ++it) {
        if (!it->prebuilt)
            continue;
        // Kept as a bitmap of straight alpha: compared as it was written and read back, within a
        // few levels a channel, which another build of Qt SVG may round otherwise.
        const QImage kept = renderIconSvg(it->svg, it->pixels);
        const QImage expected = renderIconSvgNow(it->svg, it->pixels)
                                    .convertToFormat(QImage::Format_ARGB32)
                                    .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QVERIFY2(nearlyEqual(kept, expected),
            qPrintable(it.key() + QStringLiteral(" differs from Qt SVG's drawing")));
    }
    const QStringList kept = QDir(QStringLiteral(":/assets/icons/prebuilt")).entryList(QDir::Files);
    QStringList unused;
    for (const QString& name : kept) {
        if (!m_drawn.contains(name))
            unused << name;
    }
    QVERIFY2(unused.isEmpty(),
        qPrintable(QStringLiteral("kept drawings the sign-in page no longer draws, to remove: ")
            + unused.join(QStringLiteral(", "))));
}

} // namespace

QTEST_MAIN(TestSignInIcons)
#include "test_sign_in_icons.moc"
