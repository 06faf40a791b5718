// The finance overview's two lists that grow with the data: "Charger plus" in the cash evidence
// sheet, from the click to the painted frame with the next page in, with 2,000 operations loaded
// against 40; and the margin card's daily bars repainted for a year of 366 days against a week.
// Printed in ms and as ratios (near 1: the cost does not grow with what is loaded).
#include "features/finance/margin/margin_models.h"
#include "features/finance/presentation/evidence/cash_evidence_sheet.h"
#include "features/finance/presentation/margin/margin_dashboard_card.h"
#include "support/app_fixture.h"
#include "widget_bench.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QListView>
#include <QPushButton>
#include <QTest>

#include <chrono>

using namespace zantiro;

namespace {

test::AppFixture* g_fixture = nullptr;

const QString kChain = QStringLiteral("/api/finance/evidence/company/1/cash-available/chain");
constexpr int kPage = 40;

// A chain of `total` operations, 40 a page.
void serveAChainOf(int total)
{
    g_fixture->server.route("GET", kChain, [total](const standin::HttpRequest& request) {
        const int page = request.queryValue(QStringLiteral("page")).toInt();
        QJsonArray content;
        for (int i = page * kPage; i < std::min(total, (page + 1) * kPage); ++i)
            content.append(QJsonObject { { QStringLiteral("movementId"), 9120 - i },
                { QStringLiteral("movementType"), i % 3 ? "SALE_IN" : "EXPENSE_OUT" },
                { QStringLiteral("signedContribution"), i % 3 ? 12.5 : -4.25 },
                { QStringLiteral("movementDate"), QStringLiteral("2025-03-04T09:07:00") },
                { QStringLiteral("referenceType"), QStringLiteral("SALE") },
                { QStringLiteral("referenceId"), i } });
        return standin::Answer::json(200,
            QJsonObject { { QStringLiteral("content"), content }, { QStringLiteral("number"), page },
                { QStringLiteral("totalPages"), (total + kPage - 1) / kPage },
                { QStringLiteral("totalElements"), total }, { QStringLiteral("size"), kPage } });
    });
}

struct Step {
    double ms = 0;
    double cpuMs = 0;
};

// The sheet opened with `loaded` operations, then one "Charger plus" to the painted frame.
Step loadMoreWith(QWidget& host, int loaded)
{
    serveAChainOf(loaded + kPage);
    CashEvidenceSheet* sheet = CashEvidenceSheet::open(&host, *g_fixture->container, 1);
    const auto idle = [sheet] { return !sheet->isLoading() && !sheet->isLoadingMore(); };
    if (!QTest::qWaitFor(idle, 10000))
        qFatal("the sheet did not load");
    while (sheet->operations().rowCount() < loaded) {
        sheet->loadMore();
        if (!QTest::qWaitFor(idle, 10000))
            qFatal("a page did not load");
    }
    sheet->chainView()->scrollToBottom();
    QCoreApplication::processEvents();
    const auto start = std::chrono::steady_clock::now();
    const double cpu = bench::threadCpuMs();
    QTest::mouseClick(sheet->loadMoreButton(), Qt::LeftButton);
    if (!QTest::qWaitFor([&] { return idle() && sheet->operations().rowCount() == loaded + kPage; }, 10000))
        qFatal("the next page did not come");
    sheet->chainView()->scrollToBottom();
    sheet->repaint();
    const Step step { bench::msSince(start), bench::threadCpuMs() - cpu };
    sheet->reject();
    if (!QTest::qWaitFor([&] { return !host.window()->findChild<CashEvidenceSheet*>(); }, 5000))
        qFatal("the sheet did not close");
    return step;
}

void BM_EvidenceLoadMore2000Over40(benchmark::State& state)
{
    QWidget host;
    host.resize(1366, 768);
    host.show();
    Step small;
    Step large;
    for (auto _ : state) {
        const Step s = loadMoreWith(host, 40);
        const Step l = loadMoreWith(host, 2000);
        small.ms += s.ms;
        small.cpuMs += s.cpuMs;
        large.ms += l.ms;
        large.cpuMs += l.cpuMs;
    }
    const double n = double(state.iterations());
    state.counters["ms_with_40"] = small.ms / n;
    state.counters["ms_with_2000"] = large.ms / n;
    state.counters["ratio_2000_over_40"] = large.ms / small.ms;
    state.counters["cpu_ms_with_40"] = small.cpuMs / n;
    state.counters["cpu_ms_with_2000"] = large.cpuMs / n;
    state.counters["cpu_ratio_2000_over_40"] = large.cpuMs / small.cpuMs;
}

QList<MarginByDay> daysOf(int count)
{
    QList<MarginByDay> days;
    const QDate first(2024, 1, 1);
    for (int i = 0; i < count; ++i) {
        const double ca = i % 7 == 6 ? 0 : 400 + (i % 9) * 37.5;
        days.append({ QDateTime(first.addDays(i), QTime(0, 0)), ca, ca * 0.7, ca * (i % 5 ? 0.3 : -0.1) });
    }
    return days;
}

// The card shown 1,200 wide; the time of one repaint of its bars as they are in view.
double repaintMs(int dayCount, int repaints, int* painted)
{
    const QList<MarginByDay> days = daysOf(dayCount);
    MarginDashboardCard card(MarginSummary::from(days), days, CostBasis::historical);
    card.resize(1200, card.sizeHint().height());
    card.show();
    QCoreApplication::processEvents();
    auto* bars = card.findChild<MarginMiniBars*>();
    if (!bars)
        qFatal("no bars");
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < repaints; ++i)
        card.repaint();
    *painted = bars->paintedColumns();
    return bench::msSince(start) / repaints;
}

void BM_MarginBarsRepaint366Over7(benchmark::State& state)
{
    double week = 0;
    double year = 0;
    int weekColumns = 0;
    int yearColumns = 0;
    for (auto _ : state) {
        week += repaintMs(7, 50, &weekColumns);
        year += repaintMs(366, 50, &yearColumns);
    }
    // Only the columns in view are painted: a year fills the card's width, a week does not.
    state.counters["columns_painted_7_days"] = weekColumns;
    state.counters["columns_painted_366_days"] = yearColumns;
    const double n = double(state.iterations());
    state.counters["ms_repaint_7_days"] = week / n;
    state.counters["ms_repaint_366_days"] = year / n;
    state.counters["ratio_366_over_7"] = year / week;
}

struct Fixture {
    test::AppFixture app { test::AppFixtureOptions { .manualClock = true } };
    Fixture()
    {
        app.storeDemoAdminToken();
        g_fixture = &app;
    }
};

Fixture* g_current = nullptr;

} // namespace

BENCHMARK(BM_EvidenceLoadMore2000Over40)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MarginBarsRepaint366Over7)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv) { return bench::runWidgetBenchmarks(argc, argv, g_current); }
