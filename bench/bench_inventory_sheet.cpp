// A scan in the count sheet until the frame is painted, on counts of 300 and 5,000 lines (a whole
// warehouse) against one of 10, with the app's theme and language: Enter in the scan field, the
// reference look-up and the increment on the stand-in, the counted line brought up to date and the
// sheet repainted. The stand-in answers from a thread of its own, so this thread's processor time
// is the sheet's local work; the time to the frame, round trips included, is printed beside it. In
// milliseconds, in 16 ms frames, and as ratios of the long counts to the short one: for scans
// spread over the count (in a long one, each brings a screen of lines not shown before into view),
// and for scans of lines already in view, the same five lines at the top of every count. Beside
// them, the lines in view painted once more after each spread scan, everything they show drawn
// before: what rasterising a screen of lines costs, which a scan that scrolls pays on top of one
// that does not, whatever the count's size.
#include "common/widgets/ui_locale.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "features/articles/public/providers.h"
#include "features/inventory/presentation/inventory_detail_page.h"
#include "features/inventory/public/inventory_use_cases.h"
#include "features/inventory/public/providers.h"
#include "standin/books/article_book.h"
#include "standin/demo_data.h"
#include "standin_thread.h"
#include "support/app_fixture.h"
#include "widget_bench.h"

#include <QEventLoop>
#include <QLineEdit>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <memory>

using namespace zantiro;

namespace {

constexpr int kWarehouseArticles = 5000;

struct Fixture {
    test::AppFixture f { test::AppFixtureOptions { .manualClock = true } };
    qint64 shortCount = 0;
    qint64 longCount = 0;
    qint64 warehouseCount = 0;
    std::unique_ptr<bench::StandinOnItsThread> server;

    Fixture()
    {
        AppTheme::apply(*qApp);
        applyUiLocale(QLocale(QLocale::French, QLocale::France));
        provideCountableProductSearch(*f.container); // as the product feature does in the app
        f.storeDemoAdminToken();
        QList<qint64> ten;
        for (qint64 id = 1; id <= 10; ++id)
            ten.append(id);
        shortCount
            = test::awaitTask(f.container->read(createInventoryUC)->call(1, ten, IdempotencyKey::fresh())).id;
        // The whole warehouse: a line per demo article.
        longCount = test::awaitTask(
            f.container->read(createInventoryUC)->call(1, std::nullopt, IdempotencyKey::fresh()))
                        .id;
        // Then a warehouse of 5,000 articles, counted whole.
        standin::Catalogue& catalogue
            = f.server.book<standin::ArticleBook>().catalogue(standin::demo::companyCode.toString());
        const standin::StandinProduct model = catalogue.products.first();
        while (catalogue.products.size() < kWarehouseArticles) {
            standin::StandinProduct p = model;
            p.id = catalogue.nextProductId++;
            p.code = QStringLiteral("ART%1").arg(p.id, 4, 10, QLatin1Char('0'));
            p.reference = QStringLiteral("620%1").arg(1000000000 + p.id * 7919, 10, 10, QLatin1Char('0'));
            p.name = QStringLiteral("Article %1").arg(p.id);
            p.quantity = double(p.id % 120);
            catalogue.products.append(p);
        }
        warehouseCount = test::awaitTask(
            f.container->read(createInventoryUC)->call(1, std::nullopt, IdempotencyKey::fresh()))
                             .id;
        server = std::make_unique<bench::StandinOnItsThread>(f.server);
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

    struct Spent {
        double wallMs = 0; // Enter to the painted frame
        double localMs = 0; // of it, this thread's processor time
    };

    // From Enter to the painted frame, for a scan of the product's id.
    Spent scan(qint64 productId)
    {
        page->scanField()->setText(QString::number(productId));
        const auto start = std::chrono::steady_clock::now();
        const double cpu = bench::threadCpuMs();
        QTest::keyClick(page->scanField(), Qt::Key_Return);
        settle();
        page->repaint();
        return { bench::msSince(start), bench::threadCpuMs() - cpu };
    }

    // The lines in view painted again, this thread's processor time.
    double repaintLines()
    {
        QWidget* lines = page->findChild<QScrollArea*>("inventoryDetailLines")->widget();
        const double cpu = bench::threadCpuMs();
        lines->repaint();
        return bench::threadCpuMs() - cpu;
    }
};

constexpr int kScansPerOpening = 5;

struct Scans {
    double wallMs = 0;
    double localMs = 0;
    int count = 0;
};

void add(Scans& into, const Sheet::Spent& spent)
{
    into.wallMs += spent.wallMs;
    into.localMs += spent.localMs;
    ++into.count;
}

// After a first scan that reads the search's first answer: scans of lines in view at the top of
// the count, then scans spread over its articles, each followed by a repaint of the lines then in
// view.
void scanInto(Scans& inView, Scans& into, Scans& screen, qint64 countId, qint64 articles)
{
    Sheet sheet(countId);
    sheet.scan(1);
    const QScrollBar* scroll
        = sheet.page->findChild<QScrollArea*>("inventoryDetailLines")->verticalScrollBar();
    for (int i = 0; i < kScansPerOpening; ++i) {
        add(inView, sheet.scan(1 + 2 * i));
        if (scroll->value() != 0)
            qFatal("a line at the top of the count was not in view");
    }
    for (int i = 0; i < kScansPerOpening; ++i) {
        add(into, sheet.scan(1 + i * (articles / kScansPerOpening)));
        add(screen, { 0, sheet.repaintLines() });
    }
}

void BM_ScanToFrameOver10Lines(benchmark::State& state)
{
    Scans ten;
    Scans hundreds;
    Scans warehouse;
    Scans tenInView;
    Scans hundredsInView;
    Scans warehouseInView;
    Scans tenScreen;
    Scans hundredsScreen;
    Scans warehouseScreen;
    for (auto _ : state) {
        scanInto(tenInView, ten, tenScreen, g_fixture->shortCount, 10);
        scanInto(hundredsInView, hundreds, hundredsScreen, g_fixture->longCount, 300);
        scanInto(warehouseInView, warehouse, warehouseScreen, g_fixture->warehouseCount, kWarehouseArticles);
    }
    const auto perScan = [](const Scans& s, double Scans::*figure) { return s.*figure / s.count; };
    state.counters["ms_10_lines"] = perScan(ten, &Scans::wallMs);
    state.counters["ms_300_lines"] = perScan(hundreds, &Scans::wallMs);
    state.counters["ms_5000_lines"] = perScan(warehouse, &Scans::wallMs);
    state.counters["local_ms_10_lines"] = perScan(ten, &Scans::localMs);
    state.counters["local_ms_300_lines"] = perScan(hundreds, &Scans::localMs);
    state.counters["local_ms_5000_lines"] = perScan(warehouse, &Scans::localMs);
    state.counters["local_frames16_5000_lines"] = perScan(warehouse, &Scans::localMs) / 16.0;
    state.counters["local_ratio_300_over_10"] = hundreds.localMs / hundreds.count / (ten.localMs / ten.count);
    state.counters["local_ratio_5000_over_10"]
        = warehouse.localMs / warehouse.count / (ten.localMs / ten.count);
    state.counters["local_ratio_5000_over_300"]
        = perScan(warehouse, &Scans::localMs) / perScan(hundreds, &Scans::localMs);
    state.counters["in_view_local_ms_10_lines"] = perScan(tenInView, &Scans::localMs);
    state.counters["in_view_local_ms_5000_lines"] = perScan(warehouseInView, &Scans::localMs);
    state.counters["in_view_local_ratio_300_over_10"]
        = perScan(hundredsInView, &Scans::localMs) / perScan(tenInView, &Scans::localMs);
    state.counters["in_view_local_ratio_5000_over_10"]
        = perScan(warehouseInView, &Scans::localMs) / perScan(tenInView, &Scans::localMs);
    state.counters["screen_local_ms_10_lines"] = perScan(tenScreen, &Scans::localMs);
    state.counters["screen_local_ms_300_lines"] = perScan(hundredsScreen, &Scans::localMs);
    state.counters["screen_local_ms_5000_lines"] = perScan(warehouseScreen, &Scans::localMs);
}

} // namespace

BENCHMARK(BM_ScanToFrameOver10Lines)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv) { return bench::runWidgetBenchmarks(argc, argv, g_fixture); }
