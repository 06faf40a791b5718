/*
 * Draws a coloured edge over a tappable panel and checks it by reading pixels from a grab of that
 * panel. `Tile` builds a window with one panel and one label, and each test sets an AccentEdge on
 * the panel, then compares the picture with the theme's colours or the layout with what it was
 * before. The theme has to be applied before any tile is built, since the panel's own border and
 * surface are the reference. A tile must also be shown before its sizes and pixels mean anything.
 */
#include "common/widgets/kit/accent_edge.h"
#include "common/widgets/kit/tap_area.h"
#include "core/theme/app_theme.h"

#include <QApplication>
#include <QBoxLayout>
#include <QImage>
#include <QLabel>
#include <QTest>

using namespace zantiro;

namespace {

// `ink` at `alpha` over `base`, as the screen shows it.
QColor over(const QColor& base, const QColor& ink, double alpha)
{
    // Moves each channel from the base towards the ink by `alpha`: 255 towards 55 at 0.10 gives
    // 235, and an alpha of 0 gives the base itself.
    const auto mix = [alpha](int from, int to) { return qRound(from + (to - from) * alpha); };
    return { mix(base.red(), ink.red()), mix(base.green(), ink.green()), mix(base.blue(), ink.blue()) };
}

// Allows each channel to be off by up to 3, which leaves room for rounding when the tint is
// blended; a difference of 4 fails.
bool near(const QColor& seen, const QColor& wanted)
{
    return qAbs(seen.red() - wanted.red()) < 4 && qAbs(seen.green() - wanted.green()) < 4
        && qAbs(seen.blue() - wanted.blue()) < 4;
}

// A panel holding a label, as a key figure's tile is, that runs its tap.
struct Tile {
    QWidget window;
    // The area and the label belong to `window` through Qt's parent chain and go with it.
    TapArea* area = nullptr;
    QLabel* label = nullptr;
    int taps = 0;

    explicit Tile(Qt::LayoutDirection direction = Qt::LeftToRight)
    {
        window.setLayoutDirection(direction);
        auto* column = new QVBoxLayout(&window);
        // The tap callback captures `this`, so `taps` is counted on this very tile.
        area = new TapArea([this] { ++taps; }, &window);
        setRole(area, Role::panel);
        auto* inside = new QHBoxLayout(area);
        inside->setContentsMargins(12, 10, 12, 10);
        label = new QLabel(QStringLiteral("Disponibles"), area);
        inside->addWidget(label);
        column->addWidget(area);
        window.resize(240, 100);
    }
    // Waits until the window is exposed, by which time the layout has given the area and the label
    // their sizes.
    bool show()
    {
        window.show();
        return QTest::qWaitForWindowExposed(&window);
    }
    // Grabs the area with its children, so x = 0 is the panel's left border and not the window's.
    // The tests use widget coordinates as pixel positions, which agree at a device pixel ratio of
    // 1.
    QImage image() const { return area->grab().toImage(); }
};

} // namespace

class TestAccentEdge : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void edgeIsDrawnInTheColourOverTheAreasLook_data();
    void edgeIsDrawnInTheColourOverTheAreasLook();
    void edgeMovesNothingAndTakesNoClick();
    void invalidColourTakesTheEdgeOff();
    void edgeFollowsTheAreasSize();
};

// Runs once before the tests, so the colours they read and the look of the panels come from the
// same theme.
void TestAccentEdge::initTestCase() { AppTheme::apply(*qApp); }

void TestAccentEdge::edgeIsDrawnInTheColourOverTheAreasLook_data()
{
    QTest::addColumn<QColor>("color");
    QTest::addColumn<int>("width");
    // Strength of the tint inside the edge; 0.0 leaves the panel's surface as it was.
    QTest::addColumn<double>("fill");
    QTest::addColumn<Qt::LayoutDirection>("direction");
    const AppColors& c = AppTheme::colors();
    QTest::newRow("a filter on: 2 px, no tint") << c.statusGreen << 2 << 0.0 << Qt::LeftToRight;
    QTest::newRow("a category picked: 2 px on its tint") << c.statusGold << 2 << 0.10 << Qt::LeftToRight;
    QTest::newRow("right to left") << c.statusBlue << 2 << 0.10 << Qt::RightToLeft;
    QTest::newRow("an event's shade: 1 px") << c.error << 1 << 0.0 << Qt::LeftToRight;
}

void TestAccentEdge::edgeIsDrawnInTheColourOverTheAreasLook()
{
    QFETCH(QColor, color);
    QFETCH(int, width);
    QFETCH(double, fill);
    QFETCH(Qt::LayoutDirection, direction);
    Tile tile(direction);
    QVERIFY(tile.show());
    const QColor surface = AppTheme::colors().surface;
    const int middle = tile.area->height() / 2;
    // The panel shows its own border first, so a match after the edge is set can only come from
    // the edge.
    QVERIFY(near(tile.image().pixelColor(0, middle), AppTheme::colors().rule));

    AccentEdge::set(tile.area, color, { .width = width, .fill = fill });
    QVERIFY(AccentEdge::of(tile.area));
    QCOMPARE(AccentEdge::of(tile.area)->color(), color);
    const QImage image = tile.image();
    // Last column of the picture, from which the right side is read inwards: a width of 2 checks x
    // = 0 and 1, then `right` and `right - 1`.
    const int right = image.width() - 1;
    // Its edge on every side, as wide as asked, over the panel's own.
    for (int x = 0; x < width; ++x) {
        QVERIFY(near(image.pixelColor(x, middle), color));
        QVERIFY(near(image.pixelColor(right - x, middle), color));
    }
    QVERIFY(near(image.pixelColor(tile.area->width() / 2, 0), color));
    QVERIFY(near(image.pixelColor(tile.area->width() / 2, image.height() - 1), color));
    // Inside it, the panel's white, or the colour's tint over it; the label still over that.
    QVERIFY(near(image.pixelColor(width + 2, middle), over(surface, color, fill)));
    QVERIFY(!tile.label->grab().toImage().isNull());
    // The label's geometry is relative to the area, its parent, so it can index the area's picture
    // directly.
    const QRect words = tile.label->geometry();
    // Counts dark pixels where the label stands. A tint of 0.10 over white keeps every channel at
    // about 229 or more, so a lightness under 160 can only be lettering. A fill painted over the
    // text would leave none.
    int written = 0;
    for (int x = words.left(); x <= words.right(); ++x) {
        for (int y = words.top(); y <= words.bottom(); ++y)
            written += image.pixelColor(x, y).lightness() < 160 ? 1 : 0;
    }
    QVERIFY(written > 0);
}

void TestAccentEdge::edgeMovesNothingAndTakesNoClick()
{
    Tile tile;
    QVERIFY(tile.show());
    // Taken once the layout has settled, so any difference afterwards is the edge's doing.
    const QRect before = tile.label->geometry();
    const QSize hint = tile.area->sizeHint();
    AccentEdge::set(tile.area, AppTheme::colors().statusGreen);
    QCOMPARE(tile.label->geometry(), before);
    QCOMPARE(tile.area->sizeHint(), hint);
    // A click on the edge or on the content is the area's.
    QTest::mouseClick(tile.area, Qt::LeftButton, {}, QPoint(1, tile.area->height() / 2));
    QTest::mouseClick(tile.area, Qt::LeftButton, {}, QPoint(tile.area->width() / 2, tile.area->height() / 2));
    // One tap for each click: the edge neither takes a click nor makes one count twice.
    QCOMPARE(tile.taps, 2);
    QVERIFY(!AccentEdge::of(tile.area)->hasFocus());
    QCOMPARE(AccentEdge::of(tile.area)->focusPolicy(), Qt::NoFocus);
}

void TestAccentEdge::invalidColourTakesTheEdgeOff()
{
    Tile tile;
    QVERIFY(tile.show());
    const QColor green = AppTheme::colors().statusGreen;
    const int middle = tile.area->height() / 2;
    AccentEdge::set(tile.area, green);
    QVERIFY(near(tile.image().pixelColor(0, middle), green));
    // A colour that is not valid is the way to remove the edge; afterwards `of` gives null and the
    // panel's own border shows again.
    AccentEdge::set(tile.area, QColor());
    QVERIFY(!AccentEdge::of(tile.area));
    QVERIFY(near(tile.image().pixelColor(0, middle), AppTheme::colors().rule));
    // Set again, it is the one edge it had.
    AccentEdge::set(tile.area, green);
    AccentEdge::set(tile.area, green);
    // After on, off, on and on again there is still a single child, so neither a removed edge nor
    // a repeated call leaves another behind.
    QCOMPARE(tile.area->findChildren<AccentEdge*>().size(), 1);
    QVERIFY(near(tile.image().pixelColor(0, middle), green));
}

void TestAccentEdge::edgeFollowsTheAreasSize()
{
    Tile tile;
    QVERIFY(tile.show());
    const QColor gold = AppTheme::colors().statusGold;
    AccentEdge::set(tile.area, gold);
    tile.window.resize(400, 160);
    // The layout and the edge follow the window's new size through events, so the sizes are waited
    // for before the picture is taken.
    QTRY_COMPARE(AccentEdge::of(tile.area)->size(), tile.area->size());
    const QImage image = tile.image();
    // The far right and bottom lie outside the old size, so they are gold only if the edge has
    // grown with the area.
    QVERIFY(near(image.pixelColor(image.width() - 1, image.height() / 2), gold));
    QVERIFY(near(image.pixelColor(image.width() / 2, image.height() - 1), gold));
}

QTEST_MAIN(TestAccentEdge)
#include "test_accent_edge.moc"
