// The till's payment, on the loopback stand-in, in milliseconds:
//  - a key typed in the payment sheet's amount field until the sheet is repainted, in the expanded
//    and the compact layout, in 16 ms frames;
//  - PosStateNotifier::pay from the sheet's answer to the next cart (the sheet answers at once), as
//    a ratio to its two round trips made bare with DioClient: the validation of a cart of the same
//    line and the creation of the next cart.
#include "features/pos/scripted_pos_view.h"
#include "features/pos/state/pos_fixture.h"

#include "features/pos/data/pos_endpoints.h"
#include "features/pos/domain/validate_cart_request.h"
#include "features/pos/presentation/payment/payment_sheet.h"
#include "features/pos/presentation/payment/pos_payment_dialog_surface.h"

#include "widget_bench.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QTest>
#include <QUuid>

#include <benchmark/benchmark.h>

#include <chrono>

using namespace zantiro;
using zantiro::bench::msSince;

namespace {

// Two at 10 come to 20, the amount that both payments below settle. Change them together.
PosLine saleLine()
{
    PosLine line;
    line.productId = 5;
    line.name = QStringLiteral("Article 5");
    line.quantity = 2;
    line.unitPrice = 10;
    return line;
}

// The demo cashier's till with an open session and its cart.
struct Bench : test::PosFixture {
    // Shared, because pay takes the view as a shared pointer; the benchmark keeps this one to
    // queue the sheet's answers.
    std::shared_ptr<test::ScriptedPosView> scripted = std::make_shared<test::ScriptedPosView>();
    qint64 sessionId = 0;

    Bench()
    {
        sessionId = openTill().id;
        const QDeadlineTimer deadline(10000);
        // Starting the till goes on after openTill returns, so the state is polled every 5 ms, for
        // 10 seconds at most.
        while (!(started() && state().shoppingCartId > 0) && !deadline.hasExpired())
            QTest::qWait(5);
        if (state().shoppingCartId < 1)
            qFatal("the till made no cart");
    }

    QJsonObject createCart()
    {
        // Needs sessionId, so it can only be called once openTill has returned.
        const QJsonObject body { { QStringLiteral("cashierUserId"), cashierId },
            { QStringLiteral("cashRegisterSessionId"), sessionId } };
        return test::awaitTask(client->postJson<QJsonObject>(
            PosEndpoints::shoppingCartUrl() + QStringLiteral("/cash-register/1/create"), RequestData(body)));
    }
    void addBare(qint64 cartId)
    {
        test::awaitTask(client->postJson<QJsonObject>(
            PosEndpoints::cartItemUrl() + QStringLiteral("/shopping-cart/%1").arg(cartId),
            RequestData(saleLine().toJson())));
    }
    void validateBare(qint64 cartId)
    {
        // A new UUID for each call keeps one validation from passing for a repeat of another. The
        // amounts match saleLine.
        const ValidateCartRequest request = ValidateCartRequest::fromPaymentResult(cartId,
            PaymentModels { 20, 20, 0, 0, 0, 0, 0 }, std::nullopt,
            QUuid::createUuid().toString(QUuid::WithoutBraces), std::nullopt, QStringLiteral("SALE"), 0);
        HttpOptions options;
        // The header takes its key from the request itself, so the two cannot differ.
        options.headers.set("Idempotency-Key", request.idempotencyKey.toUtf8());
        test::awaitTask(client->postJson<QJsonObject>(
            PosEndpoints::shoppingCartUrl() + QStringLiteral("/validate/shopping/%1").arg(cartId),
            RequestData(request.toSaleDtoJson()), {}, options));
    }
};

Bench* g_bench = nullptr;

void keyToRepaint(benchmark::State& state, int width, const QString& layoutKey)
{
    // The width decides the layout, so it is set before the dialog is built.
    g_bench->window.resize(width, 800);
    auto* dialog = new PosPaymentDialogSurface(*g_bench->container, 63.25, std::nullopt, &g_bench->window);
    dialog->show();
    // Looks for the named layout as well, so a figure is never reported for the wrong one.
    if (!QTest::qWaitForWindowExposed(dialog) || !dialog->sheet()->findChild<QWidget*>(layoutKey))
        qFatal("the payment sheet is not shown in that layout");
    auto* field = dialog->sheet()->findChild<QLineEdit*>(QStringLiteral("pos-payment-amount"));
    // Typing over the selection leaves exactly "1", whatever amount the sheet filled in. Each
    // round then goes from "1" to "15" and back.
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("1"));
    double ms = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        QTest::keyClick(field, Qt::Key_5);
        // Paints at once, so the frame falls inside the timed span.
        dialog->repaint();
        ms += msSince(start);
        if (field->text() != QStringLiteral("15"))
            qFatal("the key did not reach the amount field");
        // Restores "1" for the next round, after the time has been taken.
        QTest::keyClick(field, Qt::Key_Backspace);
    }
    // The window is shared by the benchmarks, so the dialog is removed before another one opens on
    // it.
    delete dialog;
    const double n = double(state.iterations());
    state.counters["key_to_repaint_ms"] = ms / n;
    // Share of a 16 ms frame: 8 ms would give 0.5.
    state.counters["frames16"] = ms / n / 16.0;
}

void BM_SheetKeyToRepaintExpanded(benchmark::State& state)
{
    keyToRepaint(state, 1280, QStringLiteral("pos-payment-expanded-layout"));
}

void BM_SheetKeyToRepaintCompact(benchmark::State& state)
{
    // A width of 599 has to bring up the compact layout, or keyToRepaint aborts.
    keyToRepaint(state, 599, QStringLiteral("pos-payment-compact-layout"));
}

// Alternating with the bare round trips, so drift and the stand-in's own cost hit both alike.
void BM_PayOverItsRoundTrips(benchmark::State& state)
{
    double pay = 0;
    double bare = 0;
    for (auto _ : state) {
        // Filling the cart is left out of the timing, as it is for the bare cart below.
        test::awaitTask(g_bench->pos().addOrInc(saleLine()));
        // Queued before pay is called, one answer per round, so the scripted view can reply
        // without anyone at the sheet.
        g_bench->scripted->payments.push_back(
            PaymentResult { PaymentModels { 20, 20, 0, 0, 0, 0, 0 }, false });
        // Kept to tell afterwards whether the till has moved on to another cart.
        const qint64 paidCart = g_bench->state().shoppingCartId;
        const auto paying = std::chrono::steady_clock::now();
        test::awaitTask(g_bench->pos().pay(g_bench->scripted));
        pay += msSince(paying);
        // Guards the figure: a payment that was refused or stopped halfway would leave the old
        // cart or its lines, and its time would mean nothing.
        if (g_bench->state().shoppingCartId == paidCart || !g_bench->state().cart.isEmpty())
            qFatal("the sale did not end in a new cart");

        // Creating and filling this cart only prepares the validation, so both come before the
        // clock starts.
        const qint64 cartId = g_bench->createCart().value(QStringLiteral("id")).toInteger();
        g_bench->addBare(cartId);
        const auto trips = std::chrono::steady_clock::now();
        g_bench->validateBare(cartId);
        // Stands for the next cart that pay creates. Only its round trip matters, so the answer is
        // dropped.
        g_bench->createCart();
        bare += msSince(trips);
    }
    const double n = double(state.iterations());
    state.counters["pay_ms"] = pay / n;
    state.counters["round_trips_ms"] = bare / n;
    // A ratio of 1 would mean that pay costs no more than its two requests; what lies above is the
    // till's own work.
    state.counters["ratio"] = pay / bare;
}

} // namespace

BENCHMARK(BM_SheetKeyToRepaintExpanded)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_SheetKeyToRepaintCompact)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_PayOverItsRoundTrips)->Unit(benchmark::kMillisecond)->Iterations(100);

// The fixture type is deduced from g_bench, the pointer that the benchmarks above read.
int main(int argc, char** argv) { return bench::runWidgetBenchmarks(argc, argv, g_bench); }
