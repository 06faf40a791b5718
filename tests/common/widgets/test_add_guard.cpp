/*
 * Presses an AddGuard twice and counts how often the work behind it runs. The work is a coroutine
 * that `Hold` can keep suspended, so a second press can come while the first is still running or
 * after it has ended. A manual clock places that press on either side of the 200 ms limit. Another
 * test lets the work throw and looks for the message in the window's snackbar.
 */
#include "common/widgets/add_guard.h"

#include "common/widgets/snackbar.h"
#include "common/widgets/snackbar_host.h"
#include "core/platform/clock.h"
#include "core/theme/app_theme.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <chrono>
#include <coroutine>
#include <memory>
#include <stdexcept>

using namespace zantiro;
using namespace std::chrono_literals;

namespace {

// A step the test ends by hand.
struct Hold {
    bool open = false;
    std::coroutine_handle<> waiting;
    auto wait()
    {
        struct Awaiter {
            Hold* hold;
            // Once released, a later wait goes straight through; the second run in aSecondPress
            // therefore ends without being held.
            bool await_ready() const noexcept { return hold->open; }
            void await_suspend(std::coroutine_handle<> h) { hold->waiting = h; }
            void await_resume() const noexcept { }
        };
        return Awaiter { this };
    }
    void release()
    {
        open = true;
        // The handle is cleared before the resume, so another release() finds nothing and cannot
        // resume the same coroutine twice.
        if (auto h = std::exchange(waiting, {}))
            h.resume();
    }
};

} // namespace

// A line entry's "Ajouter" taken once: while an add runs, within a double press of the last one
// with a clock and at any later time without one, and released after a failure, which is said.
class TestAddGuard : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { AppTheme::apply(*qApp); }
    void aSecondPress_data();
    void aSecondPress();
    void aFailureIsSaidAndReleases();
};

void TestAddGuard::aSecondPress_data()
{
    QTest::addColumn<bool>("withClock");
    QTest::addColumn<bool>("whileRunning");
    QTest::addColumn<int>("after"); // ms after the first began
    QTest::addColumn<int>("runs");
    QTest::newRow("while the first runs") << true << true << 500 << 1;
    // 199 ms is still inside the double press and 200 ms is already outside it. Time counts from
    // the start of the first add, not from its end.
    QTest::newRow("a double press") << true << false << 199 << 1;
    QTest::newRow("after the double press") << true << false << 200 << 2;
    QTest::newRow("no clock: while the first runs") << false << true << 0 << 1;
    QTest::newRow("no clock: at once after it") << false << false << 0 << 2;
}

void TestAddGuard::aSecondPress()
{
    QFETCH(bool, withClock);
    QFETCH(bool, whileRunning);
    QFETCH(int, after);
    QWidget host;
    ManualScheduler time;
    auto* guard = new AddGuard(withClock ? &time : nullptr, 200ms, QStringLiteral("Erreur ajout : "), &host);
    Hold hold;
    int runs = 0;
    int ended = 0;
    auto steps = [&]() -> QCoro::Task<> {
        ++runs;
        co_await hold.wait();
    };
    guard->add(steps, [&] { ++ended; });
    QVERIFY(guard->isAdding());
    // Lets the first add finish before the second press, so that only the clock, if there is one,
    // can still refuse it.
    if (!whileRunning) {
        hold.release();
        QTRY_VERIFY(!guard->isAdding());
    }
    time.advance(std::chrono::milliseconds(after));
    guard->add(steps, [&] { ++ended; });
    // Frees the first add in the rows where it is still running. In the others the hold is already
    // open and this changes nothing.
    hold.release();
    QTRY_VERIFY(!guard->isAdding());
    QTEST(runs, "runs");
    // A refused press must not call the end callback either: one end for each run.
    QCOMPARE(ended, runs);
}

void TestAddGuard::aFailureIsSaidAndReleases()
{
    QWidget host;
    host.resize(600, 300);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    ManualScheduler time;
    auto* guard = new AddGuard(&time, 200ms, QStringLiteral("Erreur ajout rapide : "), &host);
    int ended = 0;
    guard->add(
        []() -> QCoro::Task<> {
            throw std::runtime_error("Dépôt fermé");
            // Never reached, but it makes this lambda a coroutine. The exception then travels in
            // the task instead of being thrown by the call itself.
            co_return;
        },
        [&] { ++ended; });
    SnackbarHost* snackbars = SnackbarHost::of(&host);
    QTRY_VERIFY(snackbars && snackbars->current());
    QCOMPARE(snackbars->current()->message(), QStringLiteral("Erreur ajout rapide : Dépôt fermé"));
    QCOMPARE(snackbars->current()->kind(), SnackbarKind::error);
    QVERIFY(!guard->isAdding());
    // The end callback runs after a failure as well as after a success.
    QCOMPARE(ended, 1);
    // Released: the next press, past the double press, runs.
    time.advance(200ms);
    int runs = 0;
    guard->add([&]() -> QCoro::Task<> {
        ++runs;
        co_return;
    });
    QTRY_COMPARE(runs, 1);
}

QTEST_MAIN(TestAddGuard)
#include "test_add_guard.moc"
