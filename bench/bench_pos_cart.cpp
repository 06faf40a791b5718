// The till's cart at 200 lines, on the loopback stand-in, in milliseconds:
//  - one more line through PosStateNotifier::addOrInc, and the till's own share of it: the add
//    less a bare DioClient POST of the same line, in 16 ms frames;
//  - quickAddByCode of an article's reference (its look-up, then the add) as a ratio to that bare
//    POST;
//  - a key typed in the line edit dialog's quantity field until the dialog is repainted.
#include "features/pos/state/pos_fixture.h"

#include "features/pos/data/pos_endpoints.h"
#include "features/pos/presentation/widgets/line_edit_dialog.h"
#include "features/pos/presentation/widgets/pos_responsive_dialog_surface.h"

#include "widget_bench.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QTest>

#include <benchmark/benchmark.h>

#include <chrono>

using namespace zantiro;
using zantiro::bench::msSince;

namespace {

constexpr int kCartLines = 200;

PosLine lineOf(qint64 productId)
{
    PosLine line;
    line.productId = productId;
    line.name = QStringLiteral("Article %1").arg(productId);
    line.quantity = 1;
    line.unitPrice = 2.5 + productId % 11;
    return line;
}

// The demo cashier's till with an open session and a cart of 200 lines.
struct Bench : test::PosFixture {
    qint64 nextProduct = 50000;

    Bench()
    {
        openTill();
        const QDeadlineTimer deadline(10000);
        while (!(started() && state().shoppingCartId > 0) && !deadline.hasExpired())
            QTest::qWait(5);
        for (int i = 1; i <= kCartLines; ++i)
            test::awaitTask(pos().addOrInc(lineOf(10000 + i)));
        if (state().cart.size() != kCartLines)
            qFatal("the till's cart holds another number of lines");
    }

    QString addUrl()
    {
        return PosEndpoints::cartItemUrl() + QStringLiteral("/shopping-cart/%1").arg(state().shoppingCartId);
    }
    // Takes the line just added away again, so every round starts at 200 lines.
    void dropLast() { test::awaitTask(pos().deleteLine(state().cart.last())); }
    void dropBare(const QJsonObject& added)
    {
        test::awaitTask(client->deleteVoid(PosEndpoints::cartItemUrl()
            + QStringLiteral("/%1").arg(added.value(QStringLiteral("id")).toInteger())));
    }
    double barePost(const PosLine& line)
    {
        const auto start = std::chrono::steady_clock::now();
        const QJsonObject added
            = test::awaitTask(client->postJson<QJsonObject>(addUrl(), RequestData(line.toJson())));
        const double ms = msSince(start);
        dropBare(added);
        return ms;
    }
};

Bench* g_bench = nullptr;

// Alternating with the bare POST, so drift and the stand-in's own cost hit both alike.
void BM_AddTo200LineCart(benchmark::State& state)
{
    double add = 0;
    double bare = 0;
    for (auto _ : state) {
        const PosLine line = lineOf(++g_bench->nextProduct);
        bare += g_bench->barePost(line);
        const auto start = std::chrono::steady_clock::now();
        test::awaitTask(g_bench->pos().addOrInc(line));
        add += msSince(start);
        g_bench->dropLast();
    }
    const double n = double(state.iterations());
    state.counters["add_ms"] = add / n;
    state.counters["bare_post_ms"] = bare / n;
    state.counters["own_ms"] = (add - bare) / n;
    state.counters["own_frames16"] = (add - bare) / n / 16.0;
}

void BM_QuickAddByCodeOverBarePost(benchmark::State& state)
{
    const QString code = g_bench->product(1).reference;
    double quick = 0;
    double bare = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        test::awaitTask(g_bench->pos().quickAddByCode(code, g_bench->view, 1));
        quick += msSince(start);
        const PosLine added = g_bench->state().cart.last();
        g_bench->dropLast();
        PosLine same = added;
        same.id.reset();
        bare += g_bench->barePost(same);
    }
    const double n = double(state.iterations());
    state.counters["quick_add_ms"] = quick / n;
    state.counters["bare_post_ms"] = bare / n;
    state.counters["ratio"] = quick / bare;
}

void BM_LineDialogKeyToRepaint(benchmark::State& state)
{
    std::optional<std::optional<LineEditResult>> outcome;
    LineEditParams params { .qtyLabel = QStringLiteral("Quantité (pcs)"),
        .minQty = 1,
        .initialQty = 1,
        .initialUnitPrice = 10,
        .initialTotal = 10,
        .showDiscount = true };
    QCoro::Task<std::optional<LineEditResult>> asking = LineEditDialog::ask(&g_bench->window, params);
    auto* frame
        = g_bench->window.findChild<PosResponsiveDialogSurface*>(QStringLiteral("pos-line-edit-dialog"));
    if (!frame)
        qFatal("the line edit dialog did not open");
    if (!QTest::qWaitForWindowExposed(frame))
        qFatal("the line edit dialog is not shown");
    auto* qty = frame->findChild<QLineEdit*>(QStringLiteral("pos-line-edit-qty"));
    qty->setFocus();
    qty->selectAll();
    QTest::keyClicks(qty, QStringLiteral("1"));
    double ms = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        QTest::keyClick(qty, Qt::Key_2);
        frame->repaint();
        ms += msSince(start);
        if (qty->text() != QStringLiteral("12"))
            qFatal("the key did not reach the quantity field");
        QTest::keyClick(qty, Qt::Key_Backspace);
    }
    frame->reject();
    test::awaitTask(std::move(asking));
    const double n = double(state.iterations());
    state.counters["key_to_repaint_ms"] = ms / n;
    state.counters["frames16"] = ms / n / 16.0;
}

} // namespace

BENCHMARK(BM_AddTo200LineCart)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_QuickAddByCodeOverBarePost)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_LineDialogKeyToRepaint)->Unit(benchmark::kMillisecond)->Iterations(200);

int main(int argc, char** argv) { return bench::runWidgetBenchmarks(argc, argv, g_bench); }
