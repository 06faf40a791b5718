// The charts' scales, labels, palette and ratios as pure tables, then the chart components built
// from the figures a tab passes them.
#include "common/charts/chart_view.h"
#include "common/widgets/generic_list/elided_label.h"
#include "core/theme/app_theme.h"
#include "core/util/module_loader.h"
#include "features/analytics/presentation/charts/analytics_chart_math.h"
#include "features/analytics/presentation/charts/chart_parts.h"
#include "features/analytics/presentation/public/analytics_charts.h"
#include "features/analytics/presentation/public/kpi_card.h"
#include "features/analytics/presentation/widgets/trend_badge.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

using namespace zantiro;
using namespace zantiro::analytics::charts;

namespace {

// The no-break space the formatted figures put before a unit. It is written by its code point, so
// an expected text cannot hold a plain space that looks the same on screen.
const QString S(QChar(0x00A0));

// The bucket comes last here and may be left out, though it is the first member of the point: a
// test about values alone then needs no date.
TimeSeriesPoint point(double value, double secondary, std::optional<QDateTime> bucket = std::nullopt)
{
    return { bucket, value, secondary };
}

// Points on successive days from 1 March 2025, with the values 0, 1, 2 and so on and a secondary
// of 0. The day is 1 + i within March, so a count above 31 would give invalid dates.
QList<TimeSeriesPoint> points(int count)
{
    QList<TimeSeriesPoint> out;
    for (int i = 0; i < count; ++i)
        out.append(point(i, 0, QDateTime(QDate(2025, 3, 1 + i), QTime(0, 0))));
    return out;
}

// The search goes down through all levels below the parent, so it finds the bars inside nested
// rows too. The widgets stay owned by their parents, and an empty list means that no bar was
// built.
QList<QWidget*> bars(const QWidget* parent)
{
    return parent->findChildren<QWidget*>(QStringLiteral("analytics_thin_bar"));
}

} // namespace

// Qt Test calls a slot once for each row that the slot of the same name ending in _data adds, and
// once when there is no such slot. The table tests call the charts' free functions without a
// widget; the others build a chart or card on the stack and read back its texts, ratios or pixels.
// The order of the slots does not matter, as a test that changes something global puts it back
// itself.
class TstAnalyticsCharts : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the first test, so the widgets are built with the application's theme
    // already in place.
    void initTestCase() { AppTheme::apply(*qApp); }

    void scales_data();
    void scales();
    void bottomLabelSteps_data();
    void bottomLabelSteps();
    void positionLabels();
    void slices_data();
    void slices();
    void paletteWraps();
    void ratios_data();
    void ratios();

    void lineChartLabelsAndTooltips();
    void emptyInputsSayThereIsNothing();
    void donutLegendAndLayout();
    void withoutTheChartsModuleTheChartsSaySo();
    void topProductsAndRankRows();
    void longFigureFitsItsTile();
    void trendFigureKeepsItsOrderRightToLeft_data();
    void trendFigureKeepsItsOrderRightToLeft();
};

// The interval is a quarter of the largest figure, and the top leaves room above it: 400 gives
// 100, with a top of 460 for a line (15 % more) and 480 for a bar (20 % more). With nothing above
// 0, or with a figure that is not a number, both fall back to 1, so the axis keeps a height.
void TstAnalyticsCharts::scales_data()
{
    QTest::addColumn<double>("largest");
    QTest::addColumn<double>("headroom");
    QTest::addColumn<double>("interval");
    QTest::addColumn<double>("top");
    QTest::newRow("nothing above 0, line") << 0.0 << kLineHeadroom << 1.0 << 1.0;
    QTest::newRow("nothing above 0, bar") << -5.0 << kBarHeadroom << 1.0 << 1.0;
    QTest::newRow("400, line") << 400.0 << kLineHeadroom << 100.0 << 460.0;
    QTest::newRow("400, bar") << 400.0 << kBarHeadroom << 100.0 << 480.0;
    QTest::newRow("not a number") << qQNaN() << kLineHeadroom << 1.0 << 1.0;
}

// Checks the scale of the row, then the grid lines drawn from it. The checks of largestOf at the
// end do not depend on the row.
void TstAnalyticsCharts::scales()
{
    QFETCH(double, largest);
    QFETCH(double, headroom);
    QFETCH(double, interval);
    QFETCH(double, top);
    const Scale scale = scaleFor(largest, headroom);
    QCOMPARE(scale.interval, interval);
    QCOMPARE(scale.top, top);
    // Grid lines from 0 by the interval, none above the top.
    const QList<double> grid = gridValues(scale);
    QCOMPARE(grid.first(), 0.0);
    QVERIFY(grid.last() <= top);
    // One more line would pass the top, so none is missing: with 400 on a line chart the grid ends
    // at 400, and 500 lies above 460.
    QVERIFY(grid.last() + interval > top);

    // The search for the largest starts from 0, so figures that are all negative give 0 and lead
    // to the fallback scale. Both figures of a point count: among 120, 400, 300 and 10 the largest
    // is the secondary 400.
    QCOMPARE(largestOf(QList<TimeSeriesPoint> { point(-3, -1), point(0, 0) }), 0.0);
    QCOMPARE(largestOf(QList<TimeSeriesPoint> { point(120, 400), point(300, 10) }), 400.0);
    QCOMPARE(largestOf(QList<BarGroup> {
                 { "a", { { Qt::red, -2 } } }, { "b", { { Qt::red, 7 }, { Qt::blue, 9 } } } }),
        9.0);
}

// Up to 7 points each one has its label. Above that the rows agree with a sixth of the count
// rounded up: 8 gives 2, 13 gives 3, and 365 gives 61, which labels the positions 0, 61, 122, 183,
// 244 and 305.
void TstAnalyticsCharts::bottomLabelSteps_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("step");
    QTest::newRow("1") << 1 << 1;
    QTest::newRow("7") << 7 << 1;
    QTest::newRow("8") << 8 << 2;
    QTest::newRow("12") << 12 << 2;
    QTest::newRow("13") << 13 << 3;
    QTest::newRow("365") << 365 << 61;
}

void TstAnalyticsCharts::bottomLabelSteps()
{
    QFETCH(int, count);
    QFETCH(int, step);
    QCOMPARE(bottomLabelStep(count), step);
}

// Two answers must stay apart: an empty text is a position in the series whose date is missing,
// and no value at all is a position outside it.
void TstAnalyticsCharts::positionLabels()
{
    const QList<TimeSeriesPoint> series { point(1, 1, QDateTime(QDate(2025, 3, 9), QTime(14, 0))),
        point(2, 2) };
    QCOMPARE(positionLabel(series, 0), std::optional<QString>("09/03"));
    // A bucket missing: an empty label, the spots still drawn.
    QCOMPARE(positionLabel(series, 1.4), std::optional<QString>(""));
    // Half a step before the first point is already outside and is not rounded to position 0;
    // position 2 is one past the last of two points.
    QCOMPARE(positionLabel(series, -0.5), std::nullopt);
    QCOMPARE(positionLabel(series, 2), std::nullopt);
    QCOMPARE(bucketLabel(std::nullopt), QString());
}

// The size depends on the value and the label on the percentage, so the rows vary them apart. A
// value of 0 or less still gets a sliver. The limit of 8 is tested before rounding: 7.9 would
// round to 8, yet it has no label.
void TstAnalyticsCharts::slices_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("size");
    QTest::addColumn<double>("percent");
    QTest::addColumn<QString>("label");
    QTest::newRow("value 0 is a sliver") << 0.0 << kSliver << 0.0 << "";
    QTest::newRow("negative is a sliver") << -4.0 << kSliver << 7.9 << "";
    QTest::newRow("8 shows") << 50.0 << 50.0 << 8.0 << "8%";
    QTest::newRow("rounded up") << 50.0 << 50.0 << 12.6 << "13%";
    QTest::newRow("half away from 0") << 50.0 << 50.0 << 12.5 << "13%";
    QTest::newRow("whole") << 50.0 << 50.0 << 100.0 << "100%";
}

// A slice without a label gives no value; value_or turns that into the empty text that the table
// uses for it.
void TstAnalyticsCharts::slices()
{
    QFETCH(double, value);
    QFETCH(double, size);
    QFETCH(double, percent);
    QFETCH(QString, label);
    QCOMPARE(sliceSize(value), size);
    QCOMPARE(sliceLabel(percent).value_or(QString()), label);
}

// Seven colours are used in turn: index 7 is index 0 again, and 15 is 2 × 7 + 1, so it takes the
// second colour.
void TstAnalyticsCharts::paletteWraps()
{
    QCOMPARE(paletteColor(0), QColor::fromRgba(0xFF007CF0));
    QCOMPARE(paletteColor(6), QColor::fromRgba(0xFF64748B));
    QCOMPARE(paletteColor(7), paletteColor(0));
    QCOMPARE(paletteColor(15), QColor::fromRgba(0xFF00DFD8));
    // The width of 360 itself still belongs to the narrow layout, with the legend below the ring.
    QVERIFY(donutLegendBelow(360));
    QVERIFY(!donutLegendBelow(361));
}

// A largest figure of 0 or less gives 0 before any division: -3 over -1 would otherwise be 3, a
// bar three times too long. A negative value over a positive largest is raised to 0.
void TstAnalyticsCharts::ratios_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("largest");
    QTest::addColumn<double>("ratio");
    QTest::newRow("top fills") << 80.0 << 80.0 << 1.0;
    QTest::newRow("half") << 40.0 << 80.0 << 0.5;
    QTest::newRow("largest 0") << 0.0 << 0.0 << 0.0;
    QTest::newRow("largest negative") << -3.0 << -1.0 << 0.0;
    QTest::newRow("negative value") << -10.0 << 80.0 << 0.0;
}

void TstAnalyticsCharts::ratios()
{
    QFETCH(double, value);
    QFETCH(double, largest);
    QFETCH(double, ratio);
    QCOMPARE(ratioOf(value, largest), ratio);
}

void TstAnalyticsCharts::lineChartLabelsAndTooltips()
{
    // Position 1 loses its date and position 2 gets the largest figure, 400, which sets the axis
    // to steps of 100. With eight points the labels skip position 1, so its missing date shows in
    // the shorter series below, where three points are all labelled.
    QList<TimeSeriesPoint> series = points(8);
    series[1].bucket.reset();
    series[2] = point(400, 12.5, QDateTime(QDate(2025, 3, 3), QTime(0, 0)));

    AnalyticsLineChart money(
        series, { "CA", Qt::blue, SeriesUnit::money }, { "Marge", Qt::green, SeriesUnit::money });
    QCOMPARE(money.leftLabels(),
        (QStringList {
            "0" + S + "TND", "100" + S + "TND", "200" + S + "TND", "300" + S + "TND", "400" + S + "TND" }));
    // Eight points: every second position.
    QCOMPARE(money.bottomLabels(), (QStringList { "01/03", "03/03", "05/03", "07/03" }));
    QVERIFY(money.tooltipLines(2).at(0).contains("400,00" + S + "TND"));
    QVERIFY(money.tooltipLines(2).at(1).contains("12,50" + S + "TND"));
    // The last of the eight points is at index 7, so 8 asks for a point that does not exist and
    // gets no lines.
    QVERIFY(money.tooltipLines(8).isEmpty());

    // Quantities in and out: their figures and their axis carry no currency.
    AnalyticsLineChart quantities(
        series, { "Entrées", Qt::green, SeriesUnit::quantity }, { "Sorties", Qt::red, SeriesUnit::quantity });
    QCOMPARE(quantities.leftLabels(), (QStringList { "0", "100", "200", "300", "400" }));
    const QStringList tip = quantities.tooltipLines(2);
    // The tooltip lines carry markup. The brackets on both sides match the whole text between two
    // tags, so a unit or a further digit beside the figure would fail.
    QVERIFY2(tip.at(0).contains(">400,000<"), qPrintable(tip.at(0)));
    QVERIFY(tip.at(1).contains(">12,500<"));
    QVERIFY(!tip.join(' ').contains("TND"));

    // A bucket missing gives an empty label where it is shown.
    AnalyticsLineChart few(series.mid(0, 3), { "CA", Qt::blue }, { "Marge", Qt::green });
    QCOMPARE(few.bottomLabels(), (QStringList { "01/03", "", "03/03" }));
}

// An empty input is a normal case for each component: it shows a sentence in place of the chart.
// The products card has its own sentence, about sales.
void TstAnalyticsCharts::emptyInputsSayThereIsNothing()
{
    AnalyticsLineChart line({}, { "CA", Qt::blue }, { "Marge", Qt::green });
    AnalyticsBarChart bar({}, { { Qt::red, "Entrées" } });
    AnalyticsDonutChart donut({});
    TopProductsCard products({});
    // Without the label this gives an empty text, so the comparison fails with a readable message
    // where a null pointer would stop the whole run.
    const auto emptyText = [](const QWidget& w) {
        const auto* label = w.findChild<QLabel*>("analytics_chart_empty");
        return label ? label->text() : QString();
    };
    QCOMPARE(emptyText(line), QStringLiteral("Aucune donnée sur la période"));
    QVERIFY(!line.chartView());
    QCOMPARE(emptyText(bar), QStringLiteral("Aucune donnée sur la période"));
    QCOMPARE(emptyText(donut), QStringLiteral("Aucune donnée sur la période"));
    QCOMPARE(emptyText(products), QStringLiteral("Aucune vente sur la période"));

    // Without legend entries the bar chart has no legend line; with them, one.
    AnalyticsBarChart noLegend({ { "Espèces", { { Qt::green, 10 }, { Qt::red, 4 } } } }, {});
    QVERIFY(!noLegend.legendRow());
    QVERIFY(noLegend.chartView());
    // One bar of 10 gives an interval of 2.5 and a top of 12. The next line, 12.5, would pass the
    // top, so the labels end at 10.
    AnalyticsBarChart withLegend({ { "Espèces", { { Qt::green, 10 } } } }, { { Qt::green, "Entrées" } });
    QVERIFY(withLegend.legendRow());
    // Labels at every interval of 10 / 4 up to the top of 12.
    QCOMPARE(withLegend.leftLabels(),
        (QStringList {
            "0" + S + "TND", "2,5" + S + "TND", "5" + S + "TND", "7,5" + S + "TND", "10" + S + "TND" }));
}

void TstAnalyticsCharts::donutLegendAndLayout()
{
    // Slice 0 has the value 0 and a share of 0; slice i after it has 7.9 + i, so slice 1 has 8.9
    // and is labelled 9%. The zero slice keeps its legend line and its amount but has no label on
    // the ring.
    QList<DonutSlice> slices;
    for (int i = 0; i < 8; ++i)
        slices.append({ QStringLiteral("Catégorie %1").arg(i), 100.0 * i, i == 0 ? 0.0 : 7.9 + i });
    slices[3].label.clear();
    AnalyticsDonutChart donut(slices);
    const QStringList labels = donut.legendLabels();
    QCOMPARE(labels.size(), 8);
    // The label is shown as given: no replacement for an empty one.
    QCOMPARE(labels.at(3), QString());
    QCOMPARE(donut.legendAmounts().at(0), "0,00" + S + "TND");
    QCOMPARE(donut.ringLabels().at(0), QString());
    QCOMPARE(donut.ringLabels().at(1), QStringLiteral("9%"));

    // The two widths stand on either side of the limit of 360. The checks wait because the layout
    // follows the resize through the event loop, and a hidden widget gets its resize event when it
    // is shown.
    donut.resize(361, 300);
    donut.show();
    QTRY_VERIFY(!donut.legendBelow());
    donut.resize(360, 400);
    QTRY_VERIFY(donut.legendBelow());
}

// A workstation whose charts' module is missing: each chart says so where it would be drawn, its
// legend and figures as they are, and a resize changes nothing of that.
void TstAnalyticsCharts::withoutTheChartsModuleTheChartsSaySo()
{
    // An empty folder is the one place this loader looks in, so the charts' module cannot be found
    // there.
    QTemporaryDir empty;
    QVERIFY(empty.isValid());
    ModuleLoader nowhere({ empty.path() });
    charts::useChartsFrom(&nowhere);
    // Puts the loader back even when a check leaves the test early. It is declared after the
    // loader and so runs before the loader is destroyed: the charts are never left pointing at a
    // dead one.
    const auto restore = qScopeGuard([] { charts::useChartsFrom(nullptr); });
    AnalyticsLineChart line(points(8), { "CA", Qt::blue }, { "Marge", Qt::green });
    AnalyticsBarChart bar({ { "Espèces", { { Qt::green, 10 } } } }, { { Qt::green, "Entrées" } });
    AnalyticsDonutChart donut({ { "Café", 300, 60 }, { "Thé", 200, 40 } });
    const QString sentence
        = QStringLiteral("Graphiques indisponibles sur ce poste : réinstallez l'application.");
    for (QWidget* chart : QList<QWidget*> { &line, &bar, &donut }) {
        const auto* said = chart->findChild<QLabel*>(QStringLiteral("chart_unavailable"));
        QVERIFY2(said, chart->objectName().toUtf8());
        QCOMPARE(said->text(), sentence);
    }
    QCOMPARE(line.bottomLabels(), (QStringList { "01/03", "03/03", "05/03", "07/03" }));
    // The tooltips come from the figures and not from the drawn chart: point 2 has the value 2,
    // shown in the currency since no other unit was given.
    QVERIFY(line.tooltipLines(2).at(0).contains("2,00" + S + "TND"));
    QVERIFY(bar.legendRow());
    QCOMPARE(donut.legendLabels(), (QStringList { "Café", "Thé" }));
    donut.resize(300, 400);
    donut.show();
    QTRY_VERIFY(donut.legendBelow());
    QCOMPARE(donut.findChild<QLabel*>(QStringLiteral("chart_unavailable"))->text(), sentence);
}

// The bars are relative to the best product: 200 over 200 is 1 and 50 over 200 is 0.25. The second
// product has no name, just a code, and must still get its row and rank.
void TstAnalyticsCharts::topProductsAndRankRows()
{
    ProductSalesRow named;
    named.code = "P-1";
    named.name = "Café";
    named.revenue = 200;
    ProductSalesRow codeOnly;
    codeOnly.code = "P-2";
    codeOnly.revenue = 50;
    TopProductsCard card({ named, codeOnly });
    QCOMPARE(card.ratios(), (QList<double> { 1.0, 0.25 }));
    QStringList names;
    for (const QWidget* row : card.findChildren<QWidget*>("analytics_product_row"))
        names.append(row->findChild<QLabel*>("analytics_product_rank")->text());
    QCOMPARE(names, (QStringList { "1", "2" }));

    // Revenues all 0: every bar is empty.
    named.revenue = 0;
    codeOnly.revenue = 0;
    TopProductsCard flat({ named, codeOnly });
    QCOMPARE(flat.ratios(), (QList<double> { 0.0, 0.0 }));
    for (const QWidget* bar : bars(&flat))
        QCOMPARE(thinBarRatio(bar), 0.0);

    // A ratio of 1.7 is cut to 1, so the bar cannot run past its track.
    AnalyticsRankRow row("Client A", 1500, 12.5, "3 achats", 1.7);
    QCOMPARE(thinBarRatio(bars(&row).first()), 1.0);
    QCOMPARE(
        row.findChild<QLabel*>("analytics_rank_caption")->text(), QStringLiteral("3 achats · part 12,50 %"));
}

void TstAnalyticsCharts::longFigureFitsItsTile()
{
    // A figure too long for a tile of 160 pixels. It must be made smaller until it fits, without
    // being cut by dots, and get its full size back once the tile is 400 wide.
    KpiCard card({ "Chiffre d'affaires", "11" + QString(QChar(0x202F)) + "670,00" + S + "TND", "payments",
        Qt::blue, Trend {}, std::nullopt });
    card.resize(160, 140);
    card.show();
    QTRY_VERIFY(card.valuePixelSize() < KpiCard::kValuePx);
    QTRY_VERIFY(!card.valueLabel()->isElided());
    card.resize(400, 140);
    QTRY_COMPARE(card.valuePixelSize(), KpiCard::kValuePx);
}

// The sign at the start and the percent sign at the end make a reversed figure visible; a rise and
// a fall use different signs and arrows.
void TstAnalyticsCharts::trendFigureKeepsItsOrderRightToLeft_data()
{
    QTest::addColumn<double>("variation");
    QTest::newRow("a fall") << -5.7;
    QTest::newRow("a rise") << 2.0;
}

// In Arabic the arrow moves to the right and the figure keeps its order beside it: drawn in the
// layout's direction "-5,7 %" read "% 5,7-".
void TstAnalyticsCharts::trendFigureKeepsItsOrderRightToLeft()
{
    QFETCH(double, variation);
    const Trend trend { variation, variation < 0 ? TrendDirection::down : TrendDirection::up };
    // The badge takes the size it asks for, so the images of the two directions can be compared in
    // size and position.
    const auto drawn = [&trend](Qt::LayoutDirection direction) {
        TrendBadge badge(trend);
        badge.setLayoutDirection(direction);
        badge.resize(badge.sizeHint());
        return badge.grab().toImage();
    };
    const QImage leftToRight = drawn(Qt::LeftToRight);
    // The application's own direction is changed as well as the badge's for the second drawing. It
    // is put back before the first check, since a failing check returns at once and would leave it
    // changed for the next tests.
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    const QImage rightToLeft = drawn(Qt::RightToLeft);
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    QCOMPARE(rightToLeft.size(), leftToRight.size());
    // The figure's band: after the padding (6) and the arrow (12 and 2) from the start, before
    // the padding at the end.
    const int width = leftToRight.width() - 26;
    // The 26 pixels taken off are 6 + 12 + 2 at the start and 6 at the end; what is left must hold
    // the figure.
    QVERIFY(width > 0);
    // Gives the smallest rectangle around the pixels that differ from the badge's tint, or an
    // empty one when none does. The tint is read at the middle of row 1, above the figure, and two
    // rows at the top and bottom are left out to keep the badge's edge out of the rectangle.
    const auto ink = [](const QImage& image, int left, int span) {
        QRect box;
        const QRgb tint = image.pixel(image.width() / 2, 1);
        for (int y = 2; y < image.height() - 2; ++y)
            for (int x = left; x < left + span; ++x)
                if (image.pixel(x, y) != tint)
                    box |= QRect(x, y, 1, 1);
        return box;
    };
    // Left to right the figure starts after the arrow, at 6 + 12 + 2 = 20. Right to left the arrow
    // is on the other side, so the figure starts after the padding, at 6.
    const QRect drawnLeftToRight = ink(leftToRight, 20, width);
    const QRect drawnRightToLeft = ink(rightToLeft, 6, width);
    QVERIFY(!drawnLeftToRight.isEmpty());
    // The same figure, glyph for glyph: the isolating marks may move it by a pixel and change its
    // antialiasing, never the glyphs' places (reversed, "%" stands where "-" stood).
    QCOMPARE(drawnRightToLeft.size(), drawnLeftToRight.size());
    QVERIFY(qAbs(drawnRightToLeft.top() - drawnLeftToRight.top()) <= 1);
    const QImage shown = rightToLeft.copy(drawnRightToLeft);
    const QImage expected = leftToRight.copy(drawnLeftToRight);
    // Counts the pixels whose grey differs by more than 96 out of 255. Fewer than one in twenty
    // may do so: in a figure of 40 by 10 pixels, 19 pass and 20 fail. The sizes were compared
    // before, so both images have a pixel at each place read.
    int apart = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (qAbs(qGray(shown.pixel(x, y)) - qGray(expected.pixel(x, y))) > 96)
                ++apart;
    QVERIFY2(apart * 20 < shown.width() * shown.height(), qPrintable(QString::number(apart)));
}

// Creates the QApplication that the widgets need and runs the slots. As the class is declared in a
// source file, its generated moc code has to be included after it.
QTEST_MAIN(TstAnalyticsCharts)
#include "test_analytics_charts.moc"
