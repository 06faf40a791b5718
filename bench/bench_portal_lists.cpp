// The portal's lists as they grow, in milliseconds of this thread's processor time, on the
// loopback stand-in:
//  - a further catalogue page until the list is painted, the 50th page (1,000 products loaded)
//    against the first page appended to the first one (the 2nd), as a ratio: appending must not
//    cost what is already shown;
//  - a stepper click until the cart is painted, in a 200-line cart against a 10-line one.
#include "core/state/provider_container.h"
#include "features/b2b_portal/domain/cart_controller.h"
#include "features/b2b_portal/domain/catalog_controller.h"
#include "features/b2b_portal/presentation/cart_screen.h"
#include "features/b2b_portal/presentation/catalog_view.h"
#include "features/b2b_portal/presentation/product_card.h"
#include "features/b2b_portal/presentation/qty_stepper.h"
#include "features/b2b_portal/public/b2b_host_hooks.h"
#include "features/b2b_portal/public/b2b_session.h"
#include "features/b2b_portal/public/providers.h"
#include "standin/books/b2b_portal_book.h"
#include "support/app_fixture.h"
#include "support/await_task.h"

#include "widget_bench.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <benchmark/benchmark.h>

using namespace zantiro;
using namespace zantiro::b2b;
using zantiro::bench::threadCpuMs;

namespace {

// The controller family is keyed by this slug, and the route in Bench spells the same slug out in
// its path. Change both together.
const QString kSupplier = QStringLiteral("laiterie-cap-bon");
// Must stay above 50, so that a further page is still on offer when the benchmark asks for the
// 50th. 60 pages of 20 make 1,200 products.
constexpr int kPages = 60;

// Pages of 20 made-up products, answered at once.
standin::Answer pageAnswer(const standin::HttpRequest& request)
{
    // Pages count from zero. A missing or unreadable page parameter turns into 0 and so gives the
    // first page.
    const int page = request.queryValue(QStringLiteral("page")).toInt();
    QJsonArray content;
    for (int i = 0; i < 20; ++i) {
        // Numbers run on across pages, so no product id repeats: page 1 holds 20 to 39, and page
        // 49 ends at 49 * 20 + 19 = 999.
        const int n = page * 20 + i;
        content.append(QJsonObject { { QStringLiteral("productId"), QStringLiteral("b%1").arg(n) },
            { QStringLiteral("reference"), QStringLiteral("REF-%1").arg(n) },
            { QStringLiteral("name"), QStringLiteral("Produit %1").arg(n) },
            { QStringLiteral("priceHt"), 1.0 + n % 7 }, { QStringLiteral("priceTtc"), 1.19 + n % 7 },
            { QStringLiteral("stockStatus"), QStringLiteral("AVAILABLE") } });
    }
    return standin::Answer::json(200,
        QJsonObject { { QStringLiteral("content"), content }, { QStringLiteral("page"), page },
            { QStringLiteral("totalPages"), kPages } });
}

// The id differs for each n, so a loop over n puts distinct products in the cart.
Product productOf(int n)
{
    Product product;
    product.productId = QStringLiteral("c%1").arg(n);
    product.name = QStringLiteral("Produit %1").arg(n);
    product.unit = QStringLiteral("U");
    product.priceTtc = 1.5;
    return product;
}

struct Bench : test::AppFixture {
    // Destroyed before the fixture base, whose container the view refers to.
    std::unique_ptr<CatalogView> catalog;

    Bench()
    {
        hostHooks().baseUrl = server.baseUrl().toString();
        test::awaitTask(container->notifier(authControllerProvider)
                            ->login(QString::fromLatin1(standin::B2BPortalBook::kDemoEmail),
                                server.settings().demoPassword));
        // Registered before the view is made, so that its first page already comes from
        // pageAnswer.
        server.route("GET", QStringLiteral("/api/v1/b2b/suppliers/laiterie-cap-bon/catalog"), pageAnswer,
            standin::StandinServer::Access::Public);
        // The dereference needs a supplier to be selected by now, so the login has to come first.
        catalog = std::make_unique<CatalogView>(
            *container, *container->read(selectedSupplierProvider), [](const QString&) {});
        catalog->resize(1366, 700);
        catalog->show();
        waitForCards(20);
    }

    CatalogController* controller() { return container->notifier(catalogControllerProvider(kSupplier)); }

    // Sleeps in the event loop (no spinning) until the list shows count products.
    void waitForCards(int count)
    {
        QEventLoop loop;
        // Both halves are needed: the state can finish loading before the cards exist, and the
        // cards of an earlier load can still be there while a new one runs.
        auto settled = [this, count] {
            const CatalogState state = container->read(catalogControllerProvider(kSupplier));
            return catalog->cards().size() == count && !state.loading && !state.loadingMore;
        };
        ProviderSubscription watching
            = container->listen(catalogControllerProvider(kSupplier), [&loop, settled](const CatalogState&) {
                  // Queued, so the check runs after the current notification has reached the other
                  // listeners, the view among them. With the loop as context, a call still pending
                  // when this method returns is dropped.
                  QMetaObject::invokeMethod(
                      &loop,
                      [&loop, settled] {
                          if (settled())
                              loop.quit();
                      },
                      Qt::QueuedConnection);
              });
        // Bounds the sleep at 20 seconds. The timer is tied to the loop, so it cannot fire into a
        // later wait.
        QTimer::singleShot(20000, &loop, &QEventLoop::quit);
        // Without this check, a list that is already complete would send no further change and the
        // loop would sleep until the timeout.
        if (!settled())
            loop.exec();
        // Reached after a normal wake and after the timeout alike; only this second look tells
        // them apart.
        if (!settled())
            qFatal("the catalogue shows %d products, not %d (loading %d)", int(catalog->cards().size()),
                count, int(container->read(catalogControllerProvider(kSupplier)).loading));
    }
    // From the request to the painted list.
    double nextPageMs(int expected)
    {
        // Processor time of this thread leaves out the sleep in waitForCards, so waiting for the
        // answer does not count.
        const double start = threadCpuMs();
        controller()->loadMore();
        waitForCards(expected);
        catalog->repaint();
        return threadCpuMs() - start;
    }
    void backToFirstPage()
    {
        // When 20 cards are already shown, their number says nothing about the refresh, and the
        // wait rests on the loading flags.
        controller()->refresh();
        waitForCards(20);
    }
};

Bench* g_bench = nullptr;

void BM_FiftiethPageOverSecond(benchmark::State& state)
{
    double second = 0;
    double fiftieth = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Each round starts again from 20 products, whatever the round before has loaded.
        g_bench->backToFirstPage();
        state.ResumeTiming();
        second += g_bench->nextPageMs(40);
        state.PauseTiming();
        // Loads 47 pages without adding them to a sum, the last one taking the list from 960 to
        // 980. With the two pages before and the timed one after, that makes 50.
        for (int loaded = 40; loaded < 980; loaded += 20)
            g_bench->nextPageMs(loaded + 20);
        state.ResumeTiming();
        fiftieth += g_bench->nextPageMs(1000);
    }
    const double n = double(state.iterations());
    state.counters["first_appended_ms"] = second / n;
    state.counters["fiftieth_appended_ms"] = fiftieth / n;
    // The sums cover the same number of rounds, so their quotient is also the ratio of the means.
    state.counters["ratio"] = fiftieth / second;
}

// One click on a line's plus until the cart is painted again.
double stepMs(int lines)
{
    // A container of its own gives each call an empty cart. It is declared before the screen and
    // so outlives it.
    ProviderContainer container;
    for (int i = 0; i < lines; ++i)
        container.notifier(cartProvider)->add(kSupplier, productOf(i));
    CartScreen screen(
        container, [] {}, [](const QString&) {});
    screen.resize(1366, 700);
    screen.show();
    // Handles the events left by showing the screen before the first timing starts.
    QCoreApplication::processEvents();
    double total = 0;
    for (int click = 0; click < 5; ++click) {
        // Looked up afresh for each click, since a cart change may replace the cards. The middle
        // line is taken: index 5 of 10, or 100 of 200.
        QWidget* line = screen.lineCards()[lines / 2];
        const QString before = line->findChild<QtyStepper*>()->text();
        const double start = threadCpuMs();
        line->findChild<QtyStepper*>()->plusButton()->click();
        // The step counts as done once the quantity text differs from the one before the click.
        // The card is fetched again on each pass, and one without a stepper counts as not ready.
        while (screen.lineCards()[lines / 2]->findChild<QtyStepper*>() == nullptr
            || screen.lineCards()[lines / 2]->findChild<QtyStepper*>()->text() == before)
            QCoreApplication::processEvents();
        screen.repaint();
        total += threadCpuMs() - start;
    }
    // Mean of the five clicks.
    return total / 5;
}

void BM_StepIn200LinesOver10(benchmark::State& state)
{
    double small = 0;
    double large = 0;
    for (auto _ : state) {
        small += stepMs(10);
        large += stepMs(200);
    }
    const double n = double(state.iterations());
    state.counters["step_10_lines_ms"] = small / n;
    state.counters["step_200_lines_ms"] = large / n;
    state.counters["ratio"] = large / small;
}

} // namespace

BENCHMARK(BM_FiftiethPageOverSecond)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_StepIn200LinesOver10)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) { return zantiro::bench::runWidgetBenchmarks<Bench>(argc, argv, g_bench); }
