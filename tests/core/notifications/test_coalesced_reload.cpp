// One notification reload at a time, with the announcements made meanwhile gathered for the next.

#include "core/notifications/coalesced_reload.h"

#include "core/network/completion.h"

#include <QTest>

#include <memory>
#include <stdexcept>
#include <vector>

using namespace zantiro;

namespace {

using Batches = QList<QSet<qint64>>;

// Reloads that end when the test says so.
struct Reloads {
    Batches started;
    std::vector<std::shared_ptr<Completion>> ends;
    bool failNext = false;

    QCoro::Task<> run(QSet<qint64> ids)
    {
        started.append(ids);
        const std::shared_ptr<Completion> end = ends.emplace_back(std::make_shared<Completion>());
        const bool fail = std::exchange(failNext, false);
        co_await end->wait();
        if (fail)
            throw std::runtime_error("list unavailable");
    }
    void endLast() { ends.back()->complete(); }
};

} // namespace

class TestCoalescedReload : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void announcementsWaitTogetherForTheNextReload();
    void aFailedReloadLeavesTheNextOne();
    void nothingRunsOnceDestroyed();
    void aFloodIsReadOncePerGap_data();
    void aFloodIsReadOncePerGap();
};

void TestCoalescedReload::announcementsWaitTogetherForTheNextReload()
{
    Reloads reloads;
    CoalescedReload coalesced([&reloads](QSet<qint64> ids) { return reloads.run(std::move(ids)); });

    coalesced.add(1);
    QCOMPARE(reloads.started, Batches { { 1 } });
    for (qint64 id = 2; id <= 1'000; ++id)
        coalesced.add(id);
    coalesced.add(2);
    // However many come meanwhile: one run under way, one waiting.
    QCOMPARE(reloads.started.size(), 1);
    QCOMPARE(coalesced.waitingCount(), 999);

    reloads.endLast();
    QCOMPARE(reloads.started.size(), 2);
    QCOMPARE(reloads.started.last().size(), 999);
    QVERIFY(reloads.started.last().contains(1'000));
    coalesced.add(7);
    reloads.endLast();
    QCOMPARE(reloads.started.last(), QSet<qint64> { 7 });
    reloads.endLast();
    QVERIFY(!coalesced.isRunning());
    QCOMPARE(reloads.started.size(), 3);

    // Idle again: the next announcement starts a run at once.
    coalesced.add(8);
    QCOMPARE(reloads.started.last(), QSet<qint64> { 8 });
    reloads.endLast();
}

void TestCoalescedReload::aFailedReloadLeavesTheNextOne()
{
    Reloads reloads;
    CoalescedReload coalesced([&reloads](QSet<qint64> ids) { return reloads.run(std::move(ids)); });
    reloads.failNext = true;
    coalesced.add(1);
    coalesced.add(2);
    // Reported as an error nobody caught, and the ids announced meanwhile are still served.
    QTest::ignoreMessage(QtCriticalMsg, "Uncaught error in a task nobody awaited: list unavailable");
    reloads.endLast();
    QCOMPARE(reloads.started, (Batches { { 1 }, { 2 } }));
    reloads.endLast();
    QVERIFY(!coalesced.isRunning());
}

void TestCoalescedReload::nothingRunsOnceDestroyed()
{
    Reloads reloads;
    auto coalesced = std::make_unique<CoalescedReload>(
        [&reloads](QSet<qint64> ids) { return reloads.run(std::move(ids)); });
    coalesced->add(1);
    coalesced->add(2);
    coalesced.reset();
    // The run under way ends after its owner: the waiting id goes with the owner.
    reloads.endLast();
    QCOMPARE(reloads.started, Batches { { 1 } });
}

void TestCoalescedReload::aFloodIsReadOncePerGap_data()
{
    QTest::addColumn<int>("perSecond"); // announcements
    QTest::addColumn<int>("seconds");
    QTest::addColumn<int>("reads"); // at most, over that time
    QTest::newRow("20 a second for 10 s") << 20 << 10 << 6;
    QTest::newRow("200 a second for 10 s") << 200 << 10 << 6;
    QTest::newRow("one alone") << 1 << 1 << 1;
}

// A server that answers at once: without the gap every answer would start the next read.
void TestCoalescedReload::aFloodIsReadOncePerGap()
{
    QFETCH(int, perSecond);
    QFETCH(int, seconds);
    QFETCH(int, reads);
    ManualScheduler time;
    int started = 0;
    QSet<qint64> served;
    CoalescedReload coalesced(
        [&](QSet<qint64> ids) -> QCoro::Task<> {
            ++started;
            served.unite(ids);
            co_return;
        },
        &time, std::chrono::seconds(2));
    qint64 id = 0;
    const auto step = std::chrono::milliseconds(1000 / perSecond);
    for (int i = 0; i < perSecond * seconds; ++i) {
        coalesced.add(++id);
        time.advance(step);
    }
    QVERIFY2(started <= reads, qPrintable(QString::number(started)));
    // Every announcement is still served, the last ones once the gap has passed.
    time.advance(std::chrono::seconds(2));
    QCOMPARE(served.size(), qsizetype(id));
    QVERIFY(!coalesced.isPausing());
    QVERIFY(!coalesced.isRunning());
}

QTEST_GUILESS_MAIN(TestCoalescedReload)
#include "test_coalesced_reload.moc"
