/*
 * Checks the order and timing of delayed calls in two schedulers. ManualScheduler has a clock that
 * the test moves with advance, so its results are exact and need no waiting; TimerScheduler runs
 * on real time and needs the event loop. The handle returned by schedule cancels a call, but
 * dropping it does not: several calls here run with their handle discarded.
 */
#include "core/platform/clock.h"

#include <QTest>

#include <memory>

using namespace zantiro;
using namespace std::chrono_literals;

class TestScheduler : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void manualRunsDueCallsInOrder();
    void manualCancelAndContext();
    void manualCallScheduledFromCall();
    void timerSchedulerFiresAndCancels();
};

void TestScheduler::manualRunsDueCallsInOrder()
{
    ManualScheduler s;
    const QDateTime start = s.now();
    QStringList ran;
    s.schedule(300ms, nullptr, [&] { ran << QStringLiteral("b"); });
    s.schedule(100ms, nullptr, [&] { ran << QStringLiteral("a"); });
    s.schedule(300ms, nullptr, [&] { ran << QStringLiteral("c"); });
    // The clock goes to 99, 100, then 1100 ms. "b" and "c" share the 300 ms mark and run in the
    // order they were scheduled.
    s.advance(99ms);
    QVERIFY(ran.isEmpty());
    s.advance(1ms);
    QCOMPARE(ran, QStringList { QStringLiteral("a") });
    s.advance(1s);
    QCOMPARE(ran, (QStringList { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") }));
    QCOMPARE(s.now(), start.addMSecs(1100));
    QCOMPARE(s.pendingCount(), 0);
}

void TestScheduler::manualCancelAndContext()
{
    ManualScheduler s;
    int ran = 0;
    auto call = s.schedule(10ms, nullptr, [&] { ++ran; });
    auto ctx = std::make_unique<QObject>();
    s.schedule(10ms, ctx.get(), [&] { ++ran; });
    QCOMPARE(s.pendingDelays(), (std::vector<std::chrono::milliseconds> { 10ms, 10ms }));
    call->cancel();
    // Destroying the context object cancels its call, just as cancel does for the other.
    ctx.reset();
    s.advance(1s);
    QCOMPARE(ran, 0);
    QVERIFY(!call->isActive());
}

void TestScheduler::manualCallScheduledFromCall()
{
    // A back-off chain: each call schedules the next; one advance runs what falls due.
    ManualScheduler s;
    QList<qint64> at;
    const QDateTime start = s.now();
    std::function<void()> step = [&] {
        // Records 2000 rather than 5000: during a call, now() is the call's due time, not the end
        // of the advance.
        at << start.msecsTo(s.now());
        if (at.size() < 3)
            s.schedule(2s, nullptr, step);
    };
    s.schedule(2s, nullptr, step);
    s.advance(5s);
    QCOMPARE(at, (QList<qint64> { 2000, 4000 }));
    s.advance(1s);
    QCOMPARE(at, (QList<qint64> { 2000, 4000, 6000 }));
}

void TestScheduler::timerSchedulerFiresAndCancels()
{
    TimerScheduler s;
    QObject ctx;
    int fired = 0;
    auto a = s.schedule(1ms, &ctx, [&] { ++fired; });
    auto b = s.schedule(1ms, &ctx, [&] { fired += 10; });
    b->cancel();
    bool later = false;
    s.schedule(5ms, &ctx, [&] { later = true; });
    // Spins the event loop until the 5 ms call has run, by which time both 1 ms calls were due. A
    // total of 1 shows that the cancelled one added nothing.
    QTRY_VERIFY(later);
    QCOMPARE(fired, 1);
    QVERIFY(!a->isActive());
}

QTEST_GUILESS_MAIN(TestScheduler)
#include "test_scheduler.moc"
