// A chart drawn by the charts' module from its description: the tooltip of the position under the
// pointer, bars that keep their width in pixels, labels along the bottom replaced, a label given
// twice shown twice; and without the module, a sentence in its place.
#include "common/charts/chart_view.h"
#include "core/theme/app_theme.h"
#include "core/util/module_loader.h"

#include <QAbstractBarSeries>
#include <QApplication>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>

using namespace zantiro;

namespace {

enum class Kind { line, bars };

// Either kind stands 50 high at each position: the line runs through 50 and the stacked bars add
// up 30 and 20. The points and the sets are both filled whatever the kind, so the kind alone picks
// what is drawn.
charts::ChartDrawing monthsOf(Kind kind, int count)
{
    charts::ChartDrawing drawing;
    drawing.values = { .kind = charts::ChartAxis::Kind::figures, .from = 0, .to = 100 };
    charts::ChartSeries series { .kind
        = kind == Kind::line ? charts::ChartSeries::Kind::line : charts::ChartSeries::Kind::stackedBars };
    series.pen = QPen(Qt::blue, 3);
    series.sets
        = { { QStringLiteral("Vendues"), Qt::blue, {} }, { QStringLiteral("Disponibles"), Qt::gray, {} } };
    for (int i = 0; i < count; ++i) {
        series.points.append({ double(i), 50 });
        series.sets[0].values.append(30);
        series.sets[1].values.append(20);
        drawing.along.labels.append({ QStringLiteral("M%1").arg(i + 1), double(i) });
    }
    series.tips = true;
    drawing.series = { series };
    // Bars need half a position of room at each end to be drawn whole: four bars span -0.5 to 3.5,
    // while a line of four points spans 0 to 3. A line of one point would get an empty range.
    drawing.along.from = kind == Kind::line ? 0 : -0.5;
    drawing.along.to = kind == Kind::line ? count - 1 : count - 0.5;
    // The text carries the index it was called with, so a test can tell which position the chart
    // took the pointer to be on.
    drawing.tooltip = [](int index) { return QStringLiteral("Position %1").arg(index); };
    return drawing;
}

// The view stays null when drawChart gives back something other than a QChartView, so tests check
// it before calling chart() or at().
struct Shown {
    QWidget window;
    QChartView* view = nullptr;

    explicit Shown(const charts::ChartDrawing& drawing, int width = 480)
    {
        view = qobject_cast<QChartView*>(charts::drawChart(drawing, &window));
        if (view)
            view->resize(width, 240);
        window.resize(width, 240);
    }

    QChart* chart() const { return view->chart(); }
    // Turns a point in the series' own values into viewport pixels, through the chart's and then
    // the scene's coordinates. The result holds only for the current size and direction, so it is
    // asked for after the window is exposed.
    QPoint at(double x, double y) const
    {
        const QPointF scene = chart()->mapToPosition(QPointF(x, y), chart()->series().first());
        return view->mapFromScene(chart()->mapToScene(scene));
    }
};

} // namespace

class TestChartBuilder : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void pointerShowsItsPositionsTooltip_data();
    void pointerShowsItsPositionsTooltip();
    void barsKeepTheirWidthInPixels_data();
    void barsKeepTheirWidthInPixels();
    void labelsAlongAreReplaced();
    void withoutTheModuleTheChartsPlaceSaysSo_data();
    void withoutTheModuleTheChartsPlaceSaysSo();
};

void TestChartBuilder::initTestCase() { AppTheme::apply(*qApp); }

// Runs after each row. The tooltip is shared by the whole application, and one left over would
// satisfy the next row's wait before its chart had shown anything.
void TestChartBuilder::cleanup() { QToolTip::hideText(); }

void TestChartBuilder::pointerShowsItsPositionsTooltip_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::newRow("line") << Kind::line << Qt::LeftToRight;
    QTest::newRow("bars") << Kind::bars << Qt::LeftToRight;
    // Read from the right, the third month still says its own figures.
    QTest::newRow("line, right to left") << Kind::line << Qt::RightToLeft;
    QTest::newRow("bars, right to left") << Kind::bars << Qt::RightToLeft;
}

void TestChartBuilder::pointerShowsItsPositionsTooltip()
{
    QFETCH(Kind, kind);
    QFETCH(Qt::LayoutDirection, direction);
    Shown shown(monthsOf(kind, 4));
    QVERIFY(shown.view);
    // Set once the chart is already drawn, so the chart has to follow its window. An index counted
    // from the wrong side would show: position 2 of four, mirrored, is 1.
    shown.window.setLayoutDirection(direction);
    shown.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&shown.window));
    QWidget* viewport = shown.view->viewport();
    // On the line at the third month, or inside its bar.
    QTest::mouseMove(viewport, shown.at(2, kind == Kind::line ? 50 : 15));
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), QStringLiteral("Position 2"));
    // Off the series: the tooltip goes.
    QTest::mouseMove(viewport, shown.at(2, 95));
    // Height 95 is well above the 50 the series reach. The check polls because a tooltip may hide
    // only after a short delay.
    QTRY_VERIFY(!QToolTip::isVisible());
}

void TestChartBuilder::barsKeepTheirWidthInPixels_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("a narrow card") << 320;
    QTest::newRow("a wide card") << 900;
}

void TestChartBuilder::barsKeepTheirWidthInPixels()
{
    QFETCH(int, width);
    charts::ChartDrawing drawing = monthsOf(Kind::bars, 6);
    drawing.series[0].barPixels = 14;
    Shown shown(drawing, 600);
    QVERIFY(shown.view);
    shown.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&shown.window));
    // Drawn at 600 first, then narrowed or widened, so a bar width worked out just once at drawing
    // time would fail here.
    shown.window.resize(width, 240);
    shown.view->resize(width, 240);
    auto* bars = qobject_cast<QAbstractBarSeries*>(shown.chart()->series().first());
    QVERIFY(bars);
    // barWidth() is a share of one position, and the axis spans six of them. With a plot 300 wide
    // a position takes 50 pixels, so 14 pixels means a share of 0.28. The 6 must match the count
    // given to monthsOf.
    const auto pixels = [&] { return bars->barWidth() * shown.chart()->plotArea().width() / 6; };
    QTRY_VERIFY2(qAbs(pixels() - 14) < 1.5, qPrintable(QString::number(pixels())));
}

void TestChartBuilder::labelsAlongAreReplaced()
{
    Shown shown(monthsOf(Kind::bars, 4));
    QVERIFY(shown.view);
    auto* along = qobject_cast<QCategoryAxis*>(shown.chart()->axes(Qt::Horizontal).value(0));
    QVERIFY(along);
    QCOMPARE(along->categoriesLabels(), (QStringList { "M1", "M2", "M3", "M4" }));
    // One in every two, and a text given twice still stands at both places.
    charts::relabelAlong(shown.view, { { "Jan", 0 }, { "Jan", 2 } });
    const QStringList labels = along->categoriesLabels();
    QCOMPARE(labels.size(), 2);
    QCOMPARE(labels.at(0), QStringLiteral("Jan"));
    // A category axis refuses a label it already has, so the second "Jan" has to differ. It does
    // so by zero-width spaces, which the next check strips.
    QVERIFY(labels.at(1) != labels.at(0));
    QCOMPARE(QString(labels.at(1)).remove(QChar(0x200B)), QStringLiteral("Jan"));
    QCOMPARE(along->endValue(labels.at(1)), 2.0);
}

void TestChartBuilder::withoutTheModuleTheChartsPlaceSaysSo_data()
{
    QTest::addColumn<bool>("pie");
    QTest::newRow("bars") << false;
    QTest::newRow("a ring") << true;
}

void TestChartBuilder::withoutTheModuleTheChartsPlaceSaysSo()
{
    QFETCH(bool, pie);
    QTemporaryDir empty;
    QVERIFY(empty.isValid());
    ModuleLoader nowhere({ empty.path() });
    charts::useChartsFrom(&nowhere);
    charts::ChartDrawing drawing = monthsOf(Kind::bars, 4);
    if (pie)
        drawing.pie = charts::ChartPie { .slices = { { .label = QStringLiteral("13%"), .value = 40 } } };
    QWidget page;
    QWidget* place = charts::drawChart(drawing, &page);
    // Put back before the first check on the result: a failed QVERIFY returns at once, and the
    // charts would stay set to a loader that ends with this function.
    charts::useChartsFrom(nullptr);
    QVERIFY(place);
    QCOMPARE(place->parentWidget(), &page);
    QVERIFY(!qobject_cast<QChartView*>(place));
    auto* said = place->findChild<QLabel*>(QStringLiteral("chart_unavailable"));
    QVERIFY(said);
    QCOMPARE(
        said->text(), QStringLiteral("Graphiques indisponibles sur ce poste : réinstallez l'application."));
    // What a page does to its chart later leaves the sentence as it is.
    charts::relabelAlong(place, { { "Jan", 0 } });
    QCOMPARE(
        said->text(), QStringLiteral("Graphiques indisponibles sur ce poste : réinstallez l'application."));
    // The process's module is still there for the next page.
    Shown shown(monthsOf(Kind::bars, 4));
    QVERIFY(shown.view);
}

QTEST_MAIN(TestChartBuilder)
#include "test_chart_builder.moc"
