// The units browser as the answer grows, in milliseconds of this thread's processor time, on the
// loopback stand-in, each against a 100-unit answer in the same run:
//  - a browse answer until the page is painted (local bounds, key figures, first page of 50);
//  - a page change until the page is painted.
#include "features/real_estate/presentation/units/real_estate_units_browse_page.h"
#include "standin/standin_server.h"
#include "support/app_fixture.h"

#include "widget_bench.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonObject>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <memory>

using namespace zantiro;
using zantiro::bench::threadCpuMs;
using Load = RealEstateUnitsBrowsePage::Load;

namespace {

const char* const kStatuses[] = { "AVAILABLE", "RESERVED", "SOLD", "DELIVERED", "CANCELED" };

// The fields cycle with different periods, so neighbouring units differ. The price with tax stays
// 1.19 times the price: i = 7 gives 107,000 and 127,330. Every fourth unit, from the first, is a
// parking space.
QJsonArray unitsOf(int count)
{
    QJsonArray units;
    for (int i = 0; i < count; ++i)
        units.append(QJsonObject { { QStringLiteral("id"), i + 1 }, { QStringLiteral("projectId"), 1 },
            { QStringLiteral("projectName"), QStringLiteral("Résidence Les Jasmins") },
            { QStringLiteral("unitType"), i % 4 ? QStringLiteral("APARTMENT") : QStringLiteral("PARKING") },
            { QStringLiteral("block"), QStringLiteral("B%1").arg(i % 7) }, { QStringLiteral("floor"), i % 9 },
            { QStringLiteral("unitNumber"), QStringLiteral("U-%1").arg(i) },
            { QStringLiteral("surfaceArea"), 60 + i % 80 },
            { QStringLiteral("totalSurfaceArea"), 70 + i % 80 },
            { QStringLiteral("salePrice"), 100'000 + 1'000 * (i % 300) },
            { QStringLiteral("salePriceTtc"), 119'000 + 1'190 * (i % 300) },
            { QStringLiteral("roomCount"), 1 + i % 5 },
            { QStringLiteral("status"), QString::fromLatin1(kStatuses[i % 5]) } });
    return units;
}

// The route's handler reads `answer` at each request, so assigning it and reloading is enough to
// change what the page receives.
struct Bench : test::AppFixture {
    QJsonArray answer;
    std::unique_ptr<RealEstateUnitsBrowsePage> page;

    // The token, the route and the first answer are in place before the page is made and shown, as
    // its first load needs them. With 50 rows a page, even the 100-unit answer has the two pages
    // that pageChangeMs() switches between. The bound of 0 lies below every price made here, which
    // start at 100,000.
    Bench()
    {
        storeDemoAdminToken();
        server.route("GET", QStringLiteral("/api/real-estate/units/browse"),
            [this](const standin::HttpRequest&) { return standin::Answer::json(200, answer); });
        answer = unitsOf(100);
        page = std::make_unique<RealEstateUnitsBrowsePage>(*container);
        page->resize(1366, 768);
        page->show();
        waitLoaded();
        page->setPageSize(50);
        page->applyBounds({ .minPrice = 0 });
    }

    // Sleeps in the event loop until the answer is shown.
    void waitLoaded()
    {
        // The load state is polled every millisecond, and the single shot ends the loop after 30
        // s. A page that is already loaded does not enter the loop at all. The state is read again
        // afterwards because the loop may have ended by the timeout, and a failed load must stop
        // the run rather than give a figure.
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [this, &loop] {
            if (page->loadState() == Load::loaded)
                loop.quit();
        });
        poll.start(1);
        QTimer::singleShot(30000, &loop, &QEventLoop::quit);
        if (page->loadState() != Load::loaded)
            loop.exec();
        if (page->loadState() != Load::loaded)
            qFatal("the units did not load");
    }

    // Building the JSON and going back to the first page come before the clock is read, so they
    // are not counted. The wait costs little processor time while the loop sleeps, and repaint()
    // paints before it returns, which puts the drawing inside the figure.
    double loadMs(int count)
    {
        answer = unitsOf(count);
        page->setPage(0);
        const double start = threadCpuMs();
        page->reload();
        waitLoaded();
        page->repaint();
        return threadCpuMs() - start;
    }

    // Switches between pages 0 and 1, so each call really changes the page. After loadMs(), which
    // starts from page 0, five calls show pages 1, 0, 1, 0, 1.
    double pageChangeMs()
    {
        const double start = threadCpuMs();
        page->setPage(page->page() == 1 ? 0 : 1);
        page->repaint();
        return threadCpuMs() - start;
    }
};

Bench* g_bench = nullptr;

// Both sizes are loaded in each iteration, so a change in the machine's speed touches both sums.
// The ratio of the sums equals the ratio of the means.
void BM_Answer5000Over100(benchmark::State& state)
{
    double small = 0;
    double large = 0;
    for (auto _ : state) {
        small += g_bench->loadMs(100);
        large += g_bench->loadMs(5000);
    }
    const double n = double(state.iterations());
    state.counters["answer_100_ms"] = small / n;
    state.counters["answer_5000_ms"] = large / n;
    state.counters["ratio"] = large / small;
}

// The loads are outside the benchmark's own timing; the counters come from pageChangeMs() and do
// not depend on the pauses.
void BM_PageChange5000Over100(benchmark::State& state)
{
    double small = 0;
    double large = 0;
    for (auto _ : state) {
        state.PauseTiming();
        g_bench->loadMs(100);
        state.ResumeTiming();
        for (int i = 0; i < 5; ++i)
            small += g_bench->pageChangeMs();
        state.PauseTiming();
        g_bench->loadMs(5000);
        state.ResumeTiming();
        for (int i = 0; i < 5; ++i)
            large += g_bench->pageChangeMs();
    }
    // Five page changes per iteration: 3 iterations give 15 for each size.
    const double n = double(state.iterations()) * 5;
    state.counters["page_100_ms"] = small / n;
    state.counters["page_5000_ms"] = large / n;
    state.counters["ratio"] = large / small;
}

} // namespace

BENCHMARK(BM_Answer5000Over100)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PageChange5000Over100)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) { return zantiro::bench::runWidgetBenchmarks<Bench>(argc, argv, g_bench); }
