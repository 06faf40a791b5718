// Each scan at the till waits on its cart-item add: the controller's whole path (use case,
// repository, datasource, line model) against a bare DioClient::postJson of the same body on the same
// loopback stand-in, and the reading of a 200-line cart answer, in microseconds.
#include "features/pos/till_fixture.h"

#include "core/network/dio_client.h"
#include "features/pos/controllers/cart_controllers.h"
#include "features/pos/data/pos_endpoints.h"
#include "features/pos/providers.h"
#include "features/pos/public/pos_line_model.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>

#include <benchmark/benchmark.h>

#include <chrono>

using namespace zantiro;

namespace {

// One process-wide set-up: the demo cashier's till with an open session and a cart.
struct Bench : test::TillFixture {
    qint64 cartId = 0;
    PosLine line;
    QString addUrl;
    QByteArray cartOf200Lines;

    Bench()
    {
        const qint64 session = openSession().id;
        cartId
            = test::awaitTask(carts().createShoppingCart(1, session, std::nullopt, IdempotencyKey::fresh()))
                  .id;
        line.productId = 5;
        line.quantity = 1;
        line.unitPrice = 2.5;
        line.discount = 0;
        addUrl = PosEndpoints::cartItemUrl() + QStringLiteral("/shopping-cart/%1").arg(cartId);

        // A client change answers the whole cart: the answer of a cart of 200 lines, as sent.
        const qint64 full
            = test::awaitTask(carts().createShoppingCart(1, session, std::nullopt, IdempotencyKey::fresh()))
                  .id;
        for (int i = 0; i < 200; ++i)
            test::awaitTask(items().addItem(line, full, IdempotencyKey {}));
        const QJsonObject answer = test::awaitTask(client->patchJson<QJsonObject>(
            PosEndpoints::shoppingCartUrl() + QStringLiteral("/%1/client/1").arg(full)));
        if (answer.value(QStringLiteral("cartItems")).toArray().size() != 200)
            qFatal("the 200-line cart came back with another number of lines");
        cartOf200Lines = QJsonDocument(answer).toJson(QJsonDocument::Compact);
    }

    ShoppingCartController& carts() { return *container->notifier(shoppingCartControllerProvider); }
    CartItemController& items() { return *container->notifier(cartItemControllerProvider); }
};

Bench* g_bench = nullptr;

void runControllerAdd()
{
    benchmark::DoNotOptimize(
        test::awaitTask(g_bench->items().addItem(g_bench->line, g_bench->cartId, IdempotencyKey {})));
}

void runBarePost()
{
    benchmark::DoNotOptimize(test::awaitTask(
        g_bench->client->postJson<QJsonObject>(g_bench->addUrl, RequestData(g_bench->line.toJson()))));
}

double microsecondsOf(void (*run)())
{
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

// Both in the same iterations, alternating, so drift and the stand-in's own cost hit them alike.
void BM_CartItemAddOverBarePost(benchmark::State& state)
{
    double bare = 0;
    double controller = 0;
    for (auto _ : state) {
        bare += microsecondsOf(&runBarePost);
        controller += microsecondsOf(&runControllerAdd);
    }
    const double n = double(state.iterations());
    state.counters["bare_us"] = bare / n;
    state.counters["controller_us"] = controller / n;
    state.counters["ratio"] = controller / bare;
}

void BM_Read200LineCart(benchmark::State& state)
{
    for (auto _ : state) {
        const PosTicketModel cart
            = PosTicketModel::fromJson(QJsonDocument::fromJson(g_bench->cartOf200Lines).object());
        benchmark::DoNotOptimize(cart);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * g_bench->cartOf200Lines.size());
}

} // namespace

BENCHMARK(BM_CartItemAddOverBarePost)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_Read200LineCart)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Bench bench;
    g_bench = &bench;
    // Warm the connection so neither path pays for its first connect.
    for (int i = 0; i < 20; ++i) {
        runBarePost();
        runControllerAdd();
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
