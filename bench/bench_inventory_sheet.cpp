// A scan in the count sheet until the frame is painted, on a count of 300 lines against one of 10:
// Enter in the scan field, the reference look-up and the increment on the stand-in, the count read
// again, its tiles brought up to date and the sheet repainted. Printed in milliseconds, in 16 ms
// frames, and as the ratio of the long count to the short one.
#include "core/state/provider_container.h"
#include "features/articles/public/providers.h"
#include "features/inventory/presentation/inventory_detail_page.h"
#include "features/inventory/public/inventory_use_cases.h"
#include "features/inventory/public/providers.h"
#include "support/app_fixture.h"
#include "widget_bench.h"

#include <QEventLoop>
#include <QLineEdit>
#include <QProgressBar>
#include <QTest>

#include <memory>

using namespace zantiro;

namespace {

struct Fixture {
    test::AppFixture f { test::AppFixtureOptions { .manualClock = true } };
    qint64 shortCount = 0;
    qint64 longCount = 0;

    Fixture()
    {
        provideCountableProductSearch(*f.container); // as the product feature does in the app
        f.storeDemoAdminToken();
        QList<qint64> ten;
        for (qint64 id = 1; id <= 10; ++id)
            ten.append(id);
        shortCount = test::awaitTask(f.container->read(createInventoryUC)->call(1, ten)).id;
        // The whole warehouse: a line per demo article.
        longCount = test::awaitTask(f.container->read(createInventoryUC)->call(1)).id;
    }
};

Fixture* g_fixture = nullptr;

// One sheet open at a desktop size (the sheet's holder is one for all sheets: one at a time).
struct Sheet {
    std::unique_ptr<InventoryDetailPage> page;

    explicit Sheet(qint64 id)
        : page(std::make_unique<InventoryDetailPage>(*g_fixture->f.container, id))
    {
        page->resize(1366, 768);
        page->show();
        settle();
    }

    void settle()
    {
        while (!page->content()->isVisible() || page->progress()->isVisible()
            || !page->scanField()->text().isEmpty())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }

    // Milliseconds from Enter to the painted frame, for a scan of the product's id.
    double scan(qint64 productId)
    {
        page->scanField()->setText(QString::number(productId));
        const auto start = std::chrono::steady_clock::now();
        QTest::keyClick(page->scanField(), Qt::Key_Return);
        settle();
        page->repaint();
        return bench::msSince(start);
    }
};

constexpr int kScansPerOpening = 5;

void BM_ScanToFrame300Over10(benchmark::State& state)
{
    double shortMs = 0;
    double longMs = 0;
    int scans = 0;
    for (auto _ : state) {
        {
            Sheet sheet(g_fixture->shortCount);
            sheet.scan(1); // the first one after opening reads the search's first answer
            for (int i = 0; i < kScansPerOpening; ++i)
                shortMs += sheet.scan(1 + i);
        }
        {
            Sheet sheet(g_fixture->longCount);
            sheet.scan(1);
            for (int i = 0; i < kScansPerOpening; ++i)
                longMs += sheet.scan(1 + i * 59);
        }
        scans += kScansPerOpening;
    }
    state.counters["ms_10_lines"] = shortMs / scans;
    state.counters["ms_300_lines"] = longMs / scans;
    state.counters["frames16_300_lines"] = longMs / scans / 16.0;
    state.counters["ratio_300_over_10"] = longMs / shortMs;
}

} // namespace

BENCHMARK(BM_ScanToFrame300Over10)->Unit(benchmark::kMillisecond)->Iterations(10);

int main(int argc, char** argv) { return bench::runWidgetBenchmarks(argc, argv, g_fixture); }
