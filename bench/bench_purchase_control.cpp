// Purchase control refreshed with an answer of 150 lines and one of 15,000 (about 7 MB), in the
// table (1366 wide) and in the cards (650 wide): the time from "Actualiser" to the painted frame
// showing the lines, the time until the page has nothing left to do, and the longest wait of a
// 20 ms timer meanwhile (the pointer waits as long); and the answer's reading alone. Printed in
// milliseconds and as the ratio of the long answer to the short one.
#include "core/theme/app_theme.h"
#include "features/purchase/purchase_control/data/purchase_control_models.h"
#include "features/purchase/purchase_control/presentation/purchase_control_page.h"
#include "support/app_fixture.h"
#include "widget_bench.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <QToolButton>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>

using namespace zantiro;

namespace {

const QString kSearch = QStringLiteral("/api/data-quality/receipt-orders/anomalies/search");

// `count` lines of about 500 bytes each, every type and severity among them.
QJsonObject answerOf(int count)
{
    static const char* const types[] = { "UNIT_COST_ZERO", "LINE_TOTAL_ZERO", "TOTAL_MISMATCH" };
    static const char* const severities[] = { "HIGH", "MEDIUM", "LOW" };
    QJsonArray rows;
    for (int i = 0; i < count; ++i)
        rows.append(QJsonObject { { "receiptOrderLineId", 5000 + i }, { "receiptOrderId", 100 + i / 4 },
            { "receiptNumber", QStringLiteral("BE-2026-%1").arg(100 + i / 4, 5, 10, QLatin1Char('0')) },
            { "receiptDate",
                QStringLiteral("2026-01-%1T08:30:00.000").arg(1 + i % 28, 2, 10, QLatin1Char('0')) },
            { "productId", 12 + i % 97 },
            { "productReference", QStringLiteral("ART-%1").arg(i % 9973, 4, 10, QLatin1Char('0')) },
            { "productName",
                QStringLiteral("Concentré de tomate double %1 g, carton de douze").arg(i % 800) },
            { "supplierId", 1 + i % 3 }, { "supplierName", QStringLiteral("Distribution Carthage") },
            { "warehouseId", 1 + i % 3 }, { "warehouseName", QStringLiteral("Dépôt central %1").arg(i % 5) },
            { "lineIndex", i % 4 }, { "quantity", 2 + (i * 7) % 40 }, { "unitCostHt", i % 3 ? 2.15 : 0.0 },
            { "lineTotalHt", 0.0 }, { "expectedLineTotalHt", 12.9 + i % 50 }, { "gapAmount", 12.9 + i % 50 },
            { "anomalyType", types[i % 3] }, { "severity", severities[(i / 3) % 3] } });
    return QJsonObject { { "content", rows }, { "totalPages", 1 }, { "totalElements", count },
        { "number", 0 } };
}

struct Fill {
    double firstFrameMs = 0;
    double settledMs = 0;
    double longestWaitMs = 0;
};

test::AppFixture* g_fixture = nullptr;

// The page refreshed with `count` lines at `width`: until the frame showing them is painted, then
// until the list says it has measured every line (at once for a list that measures nothing later).
Fill refresh(PurchaseControlPage& page, int count)
{
    g_fixture->server.answerWith("POST", kSearch, standin::Answer::json(200, answerOf(count)));
    QElapsedTimer sinceTick;
    double longest = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &tick, [&] {
        longest = std::max(longest, double(sinceTick.nsecsElapsed()) / 1e6);
        sinceTick.restart();
    });
    const auto shown = [&page, count] {
        for (QAbstractItemView* view : page.findChildren<QAbstractItemView*>(QStringLiteral("control_table")))
            if (view->isVisible() && view->model()->rowCount() == count)
                return view;
        return static_cast<QAbstractItemView*>(nullptr);
    };
    const auto cardsShown = [&page] {
        for (QWidget* list : page.findChildren<QWidget*>(QStringLiteral("control_list")))
            if (list->isVisible() && list->findChild<QWidget*>(QStringLiteral("control_anomaly_card")))
                return list;
        return static_cast<QWidget*>(nullptr);
    };
    const auto start = std::chrono::steady_clock::now();
    sinceTick.start();
    tick.start(20);
    page.findChild<QToolButton*>(QStringLiteral("control_refresh"))->click();
    // The loading spinner first, so the old lines are not taken for the new ones.
    if (!bench::waitUntil([&page] { return page.findChild<QWidget*>(QStringLiteral("control_loading")); }))
        qFatal("the refresh did not start");
    if (!bench::waitUntil(
            [&] {
                return !page.findChild<QWidget*>(QStringLiteral("control_loading"))
                    && (shown() || cardsShown());
            },
            std::chrono::minutes(10)))
        qFatal("the lines did not show");
    page.repaint();
    Fill fill;
    fill.firstFrameMs = bench::msSince(start);
    QWidget* list = shown() ? static_cast<QWidget*>(shown()) : cardsShown();
    if (!bench::waitUntil([list] { return !list->property("measuring").toBool(); }, std::chrono::minutes(10)))
        qFatal("the lines were not all measured");
    fill.settledMs = bench::msSince(start);
    fill.longestWaitMs = longest;
    return fill;
}

void fillsAt(benchmark::State& state, int width)
{
    PurchaseControlPage page(*g_fixture->container);
    page.resize(width, 700);
    page.show();
    Fill small, large;
    for (auto _ : state) {
        const Fill s = refresh(page, 150);
        const Fill l = refresh(page, 15'000);
        small.firstFrameMs += s.firstFrameMs;
        small.settledMs += s.settledMs;
        small.longestWaitMs = std::max(small.longestWaitMs, s.longestWaitMs);
        large.firstFrameMs += l.firstFrameMs;
        large.settledMs += l.settledMs;
        large.longestWaitMs = std::max(large.longestWaitMs, l.longestWaitMs);
    }
    const double n = double(state.iterations());
    state.counters["ms_frame_150"] = small.firstFrameMs / n;
    state.counters["ms_frame_15000"] = large.firstFrameMs / n;
    state.counters["ms_settled_150"] = small.settledMs / n;
    state.counters["ms_settled_15000"] = large.settledMs / n;
    state.counters["ms_longest_wait_15000"] = large.longestWaitMs;
    state.counters["ratio_frame_15000_over_150"] = large.firstFrameMs / small.firstFrameMs;
}

// What the page's thread spends reading an answer before the page sees it: the JSON parsed, then
// its lines read.
void BM_ReadAnswer15000Over150(benchmark::State& state)
{
    const QByteArray small = QJsonDocument(answerOf(150)).toJson(QJsonDocument::Compact);
    const QByteArray large = QJsonDocument(answerOf(15'000)).toJson(QJsonDocument::Compact);
    double parseMs = 0, readMs = 0, smallMs = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(purchaseAnomalyPageFromJson(QJsonDocument::fromJson(small).object()));
        smallMs += bench::msSince(start);
        start = std::chrono::steady_clock::now();
        const QJsonObject parsed = QJsonDocument::fromJson(large).object();
        parseMs += bench::msSince(start);
        start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(purchaseAnomalyPageFromJson(parsed));
        readMs += bench::msSince(start);
    }
    const double n = double(state.iterations());
    state.counters["bytes_15000"] = double(large.size());
    state.counters["ms_150"] = smallMs / n;
    state.counters["ms_parse_15000"] = parseMs / n;
    state.counters["ms_read_15000"] = readMs / n;
    state.counters["ratio_15000_over_150"] = (parseMs + readMs) / smallMs;
}

void BM_TableRefresh15000Over150(benchmark::State& state) { fillsAt(state, 1366); }
void BM_CardsRefresh15000Over150(benchmark::State& state) { fillsAt(state, 650); }

} // namespace

BENCHMARK(BM_ReadAnswer15000Over150)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_TableRefresh15000Over150)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CardsRefresh15000Over150)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    AppTheme::apply(app);
    benchmark::Initialize(&argc, argv);
    test::AppFixture fixture(
        test::AppFixtureOptions { .manualClock = true, .receiveTimeout = std::chrono::minutes(5) });
    fixture.storeDemoAdminToken();
    g_fixture = &fixture;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
