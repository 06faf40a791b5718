// The analytics dashboard from its answers, released at once, to its first painted frame, as a
// ratio to a bare chart view drawing the same series; and a line chart of 365 points as a ratio
// to one of 30. Printed in milliseconds and in 16 ms frames; the dashboard also in processor time
// of the thread that builds it, what it costs whatever else the machine runs.
#include "features/analytics/presentation/pages/analytics_dashboard_page.h"
#include "features/analytics/presentation/public/analytics_charts.h"
#include "features/analytics/presentation/widgets/analytics_screen_scaffold.h"
#include "features/analytics/public/providers.h"
#include "support/app_fixture.h"
#include "widget_bench.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QJsonArray>
#include <QJsonObject>
#include <QSplineSeries>

#include <benchmark/benchmark.h>

#include <chrono>

using namespace zantiro;

namespace {

constexpr int kSeriesPoints = 30;

// The paths held back before the page is built and given their answers afterwards. The wait for
// held requests in dashboardFromAnswers relies on this list covering what the page asks for.
const QStringList kPaths { "/api/analytics/dashboard", "/api/analytics/sales/timeseries",
    "/api/analytics/sales/by-category", "/api/analytics/sales/by-product", "/api/analytics/stock/summary",
    "/api/analytics/stock/low-stock", "/api/analytics/finance/flows" };

// Points to the fixture that lives in main. It is set before the benchmarks run, and they use it
// without a null check.
test::AppFixture* g_fixture = nullptr;

// One point a day from 1 January 2026, the same on each call. The first value swings between 2800
// and 5200 and the second between 800 and 1400; day 0 gives 4000 and 1400. A count of 0 gives an
// empty list.
QList<TimeSeriesPoint> seriesOf(int count)
{
    QList<TimeSeriesPoint> out;
    const QDateTime start(QDate(2026, 1, 1), QTime(0, 0));
    for (int i = 0; i < count; ++i)
        out.append({ start.addDays(i), 4000.0 + 1200 * std::sin(i / 3.0), 1100.0 + 300 * std::cos(i / 3.0) });
    return out;
}

// One answer every one of the seven reads its own members from: the readers are lenient.
QJsonObject sharedAnswer()
{
    QJsonArray series;
    for (const TimeSeriesPoint& p : seriesOf(kSeriesPoints))
        series.append(QJsonObject { { "bucket", p.bucket->toString(Qt::ISODate) }, { "value", p.value },
            { "secondaryValue", p.secondaryValue } });
    QJsonArray rows;
    // Revenue falls from 9000 to 3000 and the share from 30 to 10 over the six rows. Quantities of
    // 0 to 5 stay under the minimum of 10, which agrees with the LOW status.
    for (int i = 0; i < 6; ++i)
        rows.append(QJsonObject { { "label", QStringLiteral("Catégorie %1").arg(i) },
            { "name", QStringLiteral("Produit %1").arg(i) }, { "code", QStringLiteral("P-%1").arg(i) },
            { "revenue", 9000 - i * 1200 }, { "sharePct", 30 - i * 4 }, { "quantityInStock", i },
            { "minQuantityStock", 10 }, { "status", "LOW" } });
    return QJsonObject { { "series", series }, { "content", rows },
        { "sales", QJsonObject { { "revenue", 126480.5 }, { "margin", 35414.5 } } },
        { "stockValuePmp", 152380.6 }, { "netCashFlow", 24850 }, { "totalIn", 121300 } };
}

// repaint() paints before it returns, whereas update() would only queue the paint and the clock
// would miss it. The widget must already be shown, since a hidden one is not painted.
double paintedWithin(QWidget& widget, const std::chrono::steady_clock::time_point& start)
{
    widget.repaint();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

struct Frame {
    double ms = 0;
    double cpuMs = 0;
};

// Building the page and sending its requests happen before the clocks start. The time runs from
// the release of the held answers, through their reading and the switch to data, to the end of the
// paint.
Frame dashboardFromAnswers()
{
    for (const QString& path : kPaths)
        g_fixture->server.holdAnswers("GET", path);
    // Drops what an earlier iteration loaded, so that each new page has to ask again; the wait
    // below counts on those requests.
    g_fixture->container->invalidate(dashboardDataProvider);
    AnalyticsDashboardPage page(*g_fixture->container);
    page.resize(1366, 768);
    page.show();
    // The client keeps six connections to a server: the seventh leaves when one is answered.
    if (!bench::waitUntil([] { return g_fixture->server.heldCount() == 6; }))
        qFatal("the requests did not arrive");
    // Set before the release, because the request still waiting for a connection reaches the
    // server only after it and needs an answer of its own.
    for (const QString& path : kPaths)
        g_fixture->server.answerWith("GET", path, standin::Answer::json(200, sharedAnswer()));
    // Built ahead of the clocks so that composing the JSON is not counted.
    const QJsonObject answer = sharedAnswer();
    const double cpuStart = bench::threadCpuMs();
    const auto start = std::chrono::steady_clock::now();
    g_fixture->server.releaseHeld(standin::Answer::json(200, answer));
    if (!bench::waitUntil(
            [&page] { return page.scaffold()->shown() == AnalyticsScreenScaffoldBase::Shown::data; }))
        qFatal("the dashboard did not show");
    const double ms = paintedWithin(page, start);
    return { ms, bench::threadCpuMs() - cpuStart };
}

// The yardstick for the dashboard: two splines with default axes and no page around them. Its time
// includes making the points, the chart and the view.
double bareChartView()
{
    const auto start = std::chrono::steady_clock::now();
    auto* chart = new QChart;
    auto* first = new QSplineSeries(chart);
    auto* second = new QSplineSeries(chart);
    const QList<TimeSeriesPoint> points = seriesOf(kSeriesPoints);
    for (qsizetype i = 0; i < points.size(); ++i) {
        first->append(double(i), points.at(i).value);
        second->append(double(i), points.at(i).secondaryValue);
    }
    // The chart takes ownership of the series and the view takes that of the chart, so all are
    // freed with the view. The default axes are derived from series already added, so
    // createDefaultAxes has to come last.
    chart->addSeries(first);
    chart->addSeries(second);
    chart->createDefaultAxes();
    QChartView view(chart);
    view.resize(760, 220);
    view.show();
    return paintedWithin(view, start);
}

// Times the whole life of a chart up to its frame: points, construction, sizing, showing and
// painting.
double lineChartOf(int count)
{
    const auto start = std::chrono::steady_clock::now();
    AnalyticsLineChart chart(seriesOf(count), { "CA", Qt::blue }, { "Marge", Qt::green });
    chart.resize(760, 250);
    chart.show();
    return paintedWithin(chart, start);
}

void BM_DashboardOverBareChart(benchmark::State& state)
{
    double dashboard = 0;
    double cpu = 0;
    double bare = 0;
    for (auto _ : state) {
        const Frame frame = dashboardFromAnswers();
        dashboard += frame.ms;
        cpu += frame.cpuMs;
        bare += bareChartView();
    }
    const double n = double(state.iterations());
    state.counters["ms_dashboard"] = dashboard / n;
    state.counters["cpu_ms_dashboard"] = cpu / n;
    state.counters["frames16_dashboard"] = dashboard / n / 16.0;
    state.counters["ms_bare_chart"] = bare / n;
    // A ratio of the two sums, which equals the ratio of the means because both ran the same
    // number of times. In the frame counter above, 48 ms would read as 3.
    state.counters["ratio_dashboard_over_bare"] = dashboard / bare;
}

void BM_LineChart365Over30(benchmark::State& state)
{
    double shortMs = 0;
    double longMs = 0;
    for (auto _ : state) {
        shortMs += lineChartOf(30);
        longMs += lineChartOf(365);
    }
    const double n = double(state.iterations());
    state.counters["ms_30_points"] = shortMs / n;
    state.counters["ms_365_points"] = longMs / n;
    state.counters["frames16_365_points"] = longMs / n / 16.0;
    state.counters["ratio_365_over_30"] = longMs / shortMs;
}

} // namespace

BENCHMARK(BM_DashboardOverBareChart)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_LineChart365Over30)->Unit(benchmark::kMillisecond)->Iterations(20);

int main(int argc, char** argv)
{
    // A platform chosen by the caller is kept. The variable must be set before QApplication is
    // constructed, as that is when it is read.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The charts' module lies beside the app's executable in the same build.
    QCoreApplication::addLibraryPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../src/app"));
    benchmark::Initialize(&argc, argv);
    // Declared after the application object, so it is destroyed before it.
    test::AppFixture fixture(test::AppFixtureOptions { .manualClock = true });
    fixture.storeDemoAdminToken();
    g_fixture = &fixture;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
