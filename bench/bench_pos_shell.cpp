// The till page on the loopback stand-in: a code and Enter in the article field until the next
// frame is laid out and painted, adding a line to a cart of 200 lines, in the scan and catalogue layouts;
// then 50 scans in a row, with the local work per scan (from the new state to the painted frame) beside the
// rest, which is the round trip of the article lookup and the cart-item add. In milliseconds and in
// 16 ms frames. The cart is drawn by whatever the page's cart slot holds at the time. The bench
// waits on the cart panel's own signal that it shows the new lines, so no polling interval is
// counted. Beside each wall-clock figure, the main thread's processor time for the same step, which
// holds on a busy machine.
#include "features/pos/entry/till_entry_fixture.h"

#include "features/pos/presentation/cart/pos_cart_panel.h"
#include "features/pos/presentation/entry/pos_quick_add_bar.h"
#include "features/pos/presentation/shell/pos_shell.h"

#include "widget_bench.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

using namespace zantiro;
using zantiro::bench::msSince;

namespace {

using Clock = std::chrono::steady_clock;

// The demo cashier's till with a cart of 200 lines, and codes not yet in it.
struct Till : test::TillEntryFixture {
    std::unique_ptr<PosShell> shell;
    Clock::time_point published;
    double publishedCpu = 0; // this thread's processor time then
    qsizetype watchedSize = -1; // the cart size whose publication is timed
    ProviderSubscription watch;
    int nextFresh = 0;

    Till()
    {
        window.resize(1400, 900);
        catalogue().families[1].imageUrl.clear(); // no picture from outside the loopback stand-in
        // Told before the page's own views, so the time taken by them counts as local work.
        watch = container->listen(posStateProvider, [this](const PosState& state) {
            if (state.cart.size() == watchedSize) {
                published = Clock::now();
                publishedCpu = bench::threadCpuMs();
            }
        });
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        shell = std::make_unique<PosShell>(*container, &window);
        layout->addWidget(shell.get());
        window.show();
        if (!QTest::qWaitFor([this] { return started() && shell->quickAddBar(); }, 20000))
            qFatal("the till did not start");
        for (int i = 0; i < 200; ++i)
            if (!scan(code(i)))
                qFatal("line %d did not reach the cart", i);
    }
    ~Till() { shell.reset(); }

    QString code(int index)
    {
        const QString reference = QStringLiteral("20%1").arg(index, 11, 10, QLatin1Char('0'));
        if (!catalogue().productByReference(reference))
            addProduct(QStringLiteral("Article banc %1").arg(index), reference, 1.5 + index % 9);
        return reference;
    }
    QString freshCode() { return code(1000 + nextFresh++); }

    // The cart panel of the layout shown.
    PosCartPanel* panel() const
    {
        for (PosCartPanel* found : shell->findChildren<PosCartPanel*>())
            if (found->isVisible())
                return found;
        return nullptr;
    }

    // Types the code and Enter, waits until the cart panel shows the line; false when it never
    // came.
    bool scan(const QString& reference)
    {
        const qsizetype before = state().cart.size();
        watchedSize = before + 1;
        PosCartPanel* cart = panel();
        if (!cart)
            return false;
        QSignalSpy shown(cart, &PosCartPanel::linesShown);
        QLineEdit* field = shell->quickAddBar()->articleField();
        field->setFocus();
        QTest::keyClicks(field, reference);
        QTest::keyClick(field, Qt::Key_Return);
        while (cart->values().lines.size() != before + 1) {
            if (!shown.wait(10000))
                return false;
        }
        return true;
    }

    // The next frame as the event loop makes it: what waits for a layout is laid out, then what
    // changed is painted (a whole repaint would count the unchanged page as well).
    void paintFrame()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    }

    struct Timing {
        double total = 0;
        double local = 0;
        double localCpu = 0;
    };
    // One scan of a new article to the painted frame; the line is taken away afterwards.
    Timing addOneLine()
    {
        const QString reference = freshCode();
        const auto start = Clock::now();
        if (!scan(reference))
            qFatal("the scanned line did not reach the cart");
        paintFrame();
        const Timing timing { msSince(start), msSince(published), bench::threadCpuMs() - publishedCpu };
        test::awaitTask(notifier().deleteLine(state().cart.last()));
        return timing;
    }
};

Till* g_till = nullptr;

void enterToFrame(benchmark::State& state, PosLayout layout)
{
    test::awaitTask(g_till->notifier().setLayout(layout));
    double total = 0;
    double local = 0;
    double localCpu = 0;
    for (auto _ : state) {
        const Till::Timing timing = g_till->addOneLine();
        total += timing.total;
        local += timing.local;
        localCpu += timing.localCpu;
    }
    const double n = double(state.iterations());
    state.counters["ms_enter_to_frame"] = total / n;
    state.counters["ms_local"] = local / n;
    state.counters["ms_local_cpu"] = localCpu / n;
    state.counters["ms_round_trip"] = (total - local) / n;
    state.counters["frames16_local"] = local / n / 16.0;
}

void BM_EnterToFrameScan(benchmark::State& state) { enterToFrame(state, PosLayout::scan); }
void BM_EnterToFrameCatalogue(benchmark::State& state) { enterToFrame(state, PosLayout::grid); }

// 50 scans one after the other, each new article kept in the cart until the run ends.
void BM_FiftyScansInARow(benchmark::State& state)
{
    test::awaitTask(g_till->notifier().setLayout(PosLayout::scan));
    double total = 0;
    double local = 0;
    double localCpu = 0;
    for (auto _ : state) {
        const qsizetype start = g_till->state().cart.size();
        for (int i = 0; i < 50; ++i) {
            const auto begin = Clock::now();
            if (!g_till->scan(g_till->freshCode()))
                qFatal("a scan of the run did not reach the cart");
            g_till->paintFrame();
            total += msSince(begin);
            local += msSince(g_till->published);
            localCpu += bench::threadCpuMs() - g_till->publishedCpu;
        }
        state.PauseTiming();
        while (g_till->state().cart.size() > start)
            test::awaitTask(g_till->notifier().deleteLine(g_till->state().cart.last()));
        state.ResumeTiming();
    }
    const double scans = double(state.iterations()) * 50;
    state.counters["ms_per_scan"] = total / scans;
    state.counters["ms_local_per_scan"] = local / scans;
    state.counters["ms_local_cpu_per_scan"] = localCpu / scans;
    state.counters["ms_round_trip_per_scan"] = (total - local) / scans;
}

} // namespace

BENCHMARK(BM_EnterToFrameScan)->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_EnterToFrameCatalogue)->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_FiftyScansInARow)->Unit(benchmark::kMillisecond)->Iterations(2);

int main(int argc, char** argv) { return bench::runWidgetBenchmarks(argc, argv, g_till); }
