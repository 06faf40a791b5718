/*
 * Drives the helpers that start coroutines from plain code, using gates that a test opens or fails
 * by hand. Opening a gate runs the rest of its task and the handlers before the call returns, so
 * the checks follow at once without an event loop. A probe takes the place of the hook for
 * uncaught errors and gathers the messages, which shows whether an error went to a handler, to the
 * hook or nowhere.
 */
#include "core/async/fire_and_forget.h"
#include "core/async/widget_task.h"
#include "core/state/async_value.h"
#include "support/gate.h"

#include <QObject>
#include <QTest>

#include <memory>
#include <stdexcept>

using namespace zantiro;
using zantiro::test::Gate;

namespace {

// A task that ends when its gate opens, and says so, so a test can wait for the end it proves after.
QCoro::Task<int> gated(Gate& gate, bool& ended)
{
    // Its destructor runs on a value and on an exception alike, so the flag is set in both cases.
    struct Ended {
        bool& flag;
        ~Ended() { flag = true; }
    } ended_ { ended };
    co_return co_await gate.wait();
}

// Collects what reaches the uncaught-async-error hook for the life of the test.
class HookProbe {
public:
    // The hook captures this probe. messages is declared before m_previous and so already exists
    // when the hook is installed.
    HookProbe()
        : m_previous(setUncaughtAsyncErrorHook(
            [this](const std::exception_ptr& error) { messages.append(exceptionMessage(error)); }))
    {
    }
    // Puts the earlier hook back before messages is destroyed, so that no later error is appended
    // to a dead list.
    ~HookProbe() { setUncaughtAsyncErrorHook(std::move(m_previous)); }
    QStringList messages;

private:
    UncaughtAsyncErrorHook m_previous;
};

} // namespace

class TstTaskHelpers : public QObject {
    Q_OBJECT
private slots:
    void continuationRunsWhileContextLives_data();
    void continuationRunsWhileContextLives();
    void errorGoesToItsHandlerOrTheHook();
    void failingContinuationIsReported();
    void latestAnswerWins_data();
    void latestAnswerWins();
    void cancelAndDestructionSilence();
    void ticketsForOwnCoroutines();
    void fireAndForgetReportsEscapingErrors();
};

void TstTaskHelpers::continuationRunsWhileContextLives_data()
{
    QTest::addColumn<bool>("destroyContext");
    QTest::addColumn<bool>("fails");
    QTest::newRow("alive, value") << false << false;
    QTest::newRow("alive, error") << false << true;
    QTest::newRow("destroyed mid-wait, value") << true << false;
    QTest::newRow("destroyed mid-wait, error") << true << true;
}

void TstTaskHelpers::continuationRunsWhileContextLives()
{
    QFETCH(bool, destroyContext);
    QFETCH(bool, fails);
    HookProbe hook;
    Gate gate;
    bool ended = false;
    // -1 stands for never called, as the gate answers 3.
    int seen = -1;
    QString error;
    auto page = std::make_unique<QObject>();
    startTask(
        page.get(), gated(gate, ended), [&](int value) { seen = value; },
        [&](const std::exception_ptr& e) { error = exceptionMessage(e); });
    // The task is already waiting on its gate here, so the context goes in mid-wait.
    if (destroyContext)
        page.reset();
    if (fails)
        gate.fail("refused");
    else
        gate.resolve(3);
    // The task runs to its end even without its context; what must not run then is a handler.
    QVERIFY(ended);
    QCOMPARE(seen, destroyContext || fails ? -1 : 3);
    QCOMPARE(error, !destroyContext && fails ? QStringLiteral("refused") : QString());
    // An error whose context is gone is dropped, not passed on to the hook.
    QVERIFY(hook.messages.isEmpty());
}

void TstTaskHelpers::errorGoesToItsHandlerOrTheHook()
{
    HookProbe hook;
    Gate gate;
    bool ended = false;
    bool called = false;
    QObject page;
    startTask(&page, gated(gate, ended), [&] { called = true; }); // no error handler
    gate.fail("lost connection");
    QVERIFY(!called);
    QCOMPARE(hook.messages, QStringList { "lost connection" });
}

void TstTaskHelpers::failingContinuationIsReported()
{
    HookProbe hook;
    Gate gate;
    bool ended = false;
    QObject page;
    // The throw comes from the continuation, not the task, and still ends in the hook.
    startTask(&page, gated(gate, ended), [](int) { throw std::runtime_error("bad row"); });
    gate.resolve(1);
    QCOMPARE(hook.messages, QStringList { "bad row" });
}

void TstTaskHelpers::latestAnswerWins_data()
{
    QTest::addColumn<bool>("olderEndsFirst");
    QTest::newRow("older answer first") << true;
    QTest::newRow("older answer last") << false;
}

void TstTaskHelpers::latestAnswerWins()
{
    QFETCH(bool, olderEndsFirst);
    Gate older;
    Gate newer;
    bool olderEnded = false;
    bool newerEnded = false;
    QList<int> shown;
    QObject page;
    LatestAnswer search;
    search.start(&page, gated(older, olderEnded), [&](int rows) { shown.append(rows); });
    // The second start outdates the first at once, so 1 is dropped even when it arrives before 2.
    search.start(&page, gated(newer, newerEnded), [&](int rows) { shown.append(rows); });
    if (olderEndsFirst) {
        older.resolve(1);
        newer.resolve(2);
    } else {
        newer.resolve(2);
        older.resolve(1);
    }
    QVERIFY(olderEnded && newerEnded);
    QCOMPARE(shown, QList<int> { 2 });
}

void TstTaskHelpers::cancelAndDestructionSilence()
{
    Gate first;
    Gate second;
    bool firstEnded = false;
    bool secondEnded = false;
    int calls = 0;
    QObject page;
    auto search = std::make_unique<LatestAnswer>();
    search->start(&page, gated(first, firstEnded), [&](int) { ++calls; });
    // Silences the pending answer without stopping its task; the same object can start another one
    // below.
    search->cancel();
    first.resolve(1);
    QVERIFY(firstEnded);
    search->start(&page, gated(second, secondEnded), [&](int) { ++calls; });
    search.reset(); // its owner went: nothing to show the answer in
    second.resolve(2);
    QVERIFY(secondEnded);
    QCOMPARE(calls, 0);
}

void TstTaskHelpers::ticketsForOwnCoroutines()
{
    LatestAnswer latest;
    // Each take makes its ticket the latest and outdates the one before; cancel outdates the
    // current one without giving a new one.
    const LatestAnswer::Ticket first = latest.take();
    QVERIFY(first.isLatest());
    const LatestAnswer::Ticket second = latest.take();
    QVERIFY(!first.isLatest());
    QVERIFY(second.isLatest());
    latest.cancel();
    QVERIFY(!second.isLatest());
}

void TstTaskHelpers::fireAndForgetReportsEscapingErrors()
{
    HookProbe hook;
    Gate gate;
    bool ended = false;
    // No context and no handlers are given, so the hook is where this error has to show up.
    fireAndForget(gated(gate, ended));
    gate.fail("stream refused");
    QVERIFY(ended);
    QCOMPARE(hook.messages, QStringList { "stream refused" });
    fireAndForget([]() -> QCoro::Task<> { co_return; }()); // a clean end reports nothing
    QCOMPARE(hook.messages.size(), 1);
}

QTEST_GUILESS_MAIN(TstTaskHelpers)
#include "test_task_helpers.moc"
