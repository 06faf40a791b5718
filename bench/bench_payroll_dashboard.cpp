// The payroll dashboard opened until its first painted frame with every run shown, for 2,000 runs
// against 20: both answers from the stand-in, the table filled and drawn, events handled as they
// come. Printed in milliseconds, in 16 ms frames, and as the ratio of the long list to the short
// one.
#include "features/payroll/presentation/pages/payroll_dashboard_page.h"
#include "support/app_fixture.h"
#include "widget_bench.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QTableView>

#include <benchmark/benchmark.h>

#include <chrono>

using namespace zantiro;

namespace {

QJsonArray runs(int count)
{
    QJsonArray out;
    for (int i = 1; i <= count; ++i) {
        const bool paid = i % 3 != 0;
        out.append(QJsonObject { { "id", i }, { "employeeId", 1 + i % 14 }, { "contractId", 100 + i % 14 },
            { "periodStart", "2026-01-01" }, { "periodEnd", "2026-01-31" },
            { "paymentDate", paid ? QJsonValue("2026-02-03") : QJsonValue() },
            { "status", paid ? "PAID" : "DRAFT" }, { "grossAmount", 1200.0 + i },
            { "deductionAmount", 135.5 }, { "netAmount", 1064.5 + i },
            { "employeeNameSnapshot", QStringLiteral("Employé %1").arg(i) }, { "lines", QJsonArray {} } });
    }
    return out;
}

test::AppFixture* g_fixture = nullptr;

// Milliseconds from the page's creation to the frame painted with `count` rows.
double openOn(int count)
{
    g_fixture->server.answerWith("GET", "/api/payroll-runs", standin::Answer::json(200, runs(count)));
    const auto start = std::chrono::steady_clock::now();
    PayrollDashboardPage page(*g_fixture->container);
    page.resize(1366, 768);
    page.show();
    if (!bench::waitUntil([&page, count] {
            return page.runsTable()->isVisible() && page.runsTable()->model()->rowCount() == count;
        }))
        qFatal("the runs did not show");
    page.repaint();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void BM_DashboardFirstFrame2000Over20(benchmark::State& state)
{
    double shortMs = 0;
    double longMs = 0;
    for (auto _ : state) {
        shortMs += openOn(20);
        longMs += openOn(2000);
    }
    const double n = double(state.iterations());
    state.counters["ms_20_runs"] = shortMs / n;
    state.counters["ms_2000_runs"] = longMs / n;
    state.counters["frames16_2000_runs"] = longMs / n / 16.0;
    state.counters["ratio_2000_over_20"] = longMs / shortMs;
}

} // namespace

BENCHMARK(BM_DashboardFirstFrame2000Over20)->Unit(benchmark::kMillisecond)->Iterations(10);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    test::AppFixture fixture(test::AppFixtureOptions { .manualClock = true });
    fixture.storeDemoAdminToken();
    g_fixture = &fixture;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
