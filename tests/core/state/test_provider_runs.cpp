/*
 * Checks what becomes of a provider's build coroutine when its run ends while suspended at a
 * co_await. The tests park a build on a Gate, end the run by destroying the container, dropping
 * the last watcher or rebuilding, then look at flags and counters the lambdas capture by
 * reference. The flags must show that the frame was destroyed and the counters that no statement
 * after the wait ran. Two further tests cover the opposite case, a live run that resumes with an
 * error, and the release of a family's key.
 */
#include "core/state/state.h"
#include "support/gate.h"

#include <QTest>

#include <exception>
#include <memory>
#include <type_traits>

using namespace zantiro;
using zantiro::test::Gate;

// Builds may catch std::exception to turn a failure into a value, as liveRunsResumeNormally does;
// a disposal must pass through such a handler.
static_assert(!std::is_base_of_v<std::exception, RunDisposed>,
    "a catch of std::exception must not end a run's disposal");

namespace {

// Sets its flag when the run's frame is destroyed: the positive event before proving that no code ran.
struct FrameGone {
    // Must outlive the frame, so the tests declare the bool before the provider and the container.
    bool& flag;
    // Also runs on a normal co_return, so the flag alone does not prove the run was cut short; the
    // tests pair it with a second flag or a line count.
    ~FrameGone() { flag = true; }
};

// A key that counts its live copies, to see when a family lets go of it.
struct CountedKey {
    int id = 0;
    std::shared_ptr<int> copies;
    CountedKey(int key, std::shared_ptr<int> counter)
        : id(key)
        , copies(std::move(counter))
    {
        ++*copies;
    }
    // Declaring this copy constructor suppresses the implicit move, so a moved key is counted as a
    // copy and the destructor's decrement stays balanced.
    CountedKey(const CountedKey& other)
        : id(other.id)
        , copies(other.copies)
    {
        ++*copies;
    }
    CountedKey& operator=(const CountedKey&) = delete;
    ~CountedKey() { --*copies; }
    friend bool operator==(const CountedKey& a, const CountedKey& b) { return a.id == b.id; }
};

} // namespace

// Uses the id alone, as operator== does, so equal keys hash alike whatever counter they carry. It
// has to be declared before anything instantiates std::hash for CountedKey.
template <> struct std::hash<CountedKey> {
    std::size_t operator()(const CountedKey& key) const noexcept { return std::hash<int> {}(key.id); }
};

class TstProviderRuns : public QObject {
    Q_OBJECT
private slots:
    void endedBuildRunsNoCodeAfterItsWait_data();
    void endedBuildRunsNoCodeAfterItsWait();
    void catchAllAroundAwaitedProviderDoesNotKeepTheRun();
    void swallowedDisposalEndsAtTheNextWait();
    void helperTakingTheRefEndsWithIt();
    void liveRunsResumeNormally();
    void familyKeyFreedAfterLastWatcher();
};

void TstProviderRuns::endedBuildRunsNoCodeAfterItsWait_data()
{
    QTest::addColumn<QString>("ending");
    QTest::newRow("container destroyed") << QStringLiteral("container");
    QTest::newRow("last watcher gone") << QStringLiteral("dispose");
    QTest::newRow("superseded by a rebuild") << QStringLiteral("rebuild");
}

void TstProviderRuns::endedBuildRunsNoCodeAfterItsWait()
{
    QFETCH(QString, ending);
    Gate first;
    bool firstGone = false;
    int runs = 0;
    int linesAfterWait = 0;
    const FutureProvider<int> p(autoDispose, [&](Ref&) -> QCoro::Task<int> {
        // Lets the build started by the rebuild row finish at once: the first run sees 0 and
        // waits, the second sees 1 and returns, leaving runs at 2.
        if (runs++ > 0)
            co_return 0;
        FrameGone gone { firstGone };
        const int value = co_await first.wait();
        ++linesAfterWait;
        co_return value;
    });
    auto container = std::make_unique<ProviderContainer>();
    auto subscription = container->listen(p, [](const AsyncValue<int>&) {});
    if (ending == QLatin1String("container")) {
        subscription.close();
        container.reset();
    } else if (ending == QLatin1String("dispose")) {
        subscription.close();
        // Needs the event loop: closing the last subscription does not have to remove the instance
        // before it returns.
        QTRY_VERIFY(!container->exists(p));
    } else {
        container->invalidate(p);
        // A plain compare, with no event loop turn: invalidate() must have started the second
        // build before it returned.
        QCOMPARE(runs, 2);
    }
    QVERIFY(!firstGone); // still waiting
    first.resolve(1);
    // Checked before the count, because a count of 0 could otherwise mean that the waiter has
    // simply not been resumed yet.
    QVERIFY(firstGone);
    QCOMPARE(linesAfterWait, 0);
}

void TstProviderRuns::catchAllAroundAwaitedProviderDoesNotKeepTheRun()
{
    Gate gate;
    bool gone = false;
    bool caught = false;
    bool after = false;
    const FutureProvider<int> slow([&](Ref&) -> QCoro::Task<int> { co_return co_await gate.wait(); });
    const FutureProvider<int> p([&](Ref& ref) -> QCoro::Task<int> {
        FrameGone marker { gone };
        int value = 0;
        try {
            // The wait is on another provider's run, not on the gate, so the end reaches this
            // frame through the error given to that run's waiters.
            value = co_await ref.watchFuture(slow);
        } catch (...) {
            caught = true;
        }
        after = true;
        co_return value;
    });
    auto container = std::make_unique<ProviderContainer>();
    auto subscription = container->listen(p, [](const AsyncValue<int>&) {});
    subscription.close();
    container.reset(); // fails the awaited run's waiters with an error, on the next turn
    QTRY_VERIFY(gone);
    // catch (...) would take any C++ exception, so a false flag shows the error was not thrown
    // into this body.
    QVERIFY(!caught);
    QVERIFY(!after);
    gate.resolve(1); // the orphaned run ends quietly
}

void TstProviderRuns::swallowedDisposalEndsAtTheNextWait()
{
    Gate first;
    Gate second;
    bool gone = false;
    bool swallowed = false;
    bool after = false;
    int runs = 0;
    const StateProvider<int> other([](Ref&) { return 0; });
    const FutureProvider<int> p([&](Ref& ref) -> QCoro::Task<int> {
        if (runs++ > 0)
            co_return 0;
        FrameGone marker { gone };
        co_await first.wait();
        // The second build runs inside this call and returns 0, so runs is already 2 when the next
        // line executes.
        ref.invalidateSelf(); // a new build starts at once: this one's Ref is detached
        try {
            ref.read(other);
        } catch (...) {
            swallowed = true; // a careless catch-all
        }
        // The gate named second is never resolved, so the frame can go here only because the wait
        // itself ends the detached run.
        co_await second.wait();
        after = true;
        co_return 1;
    });
    ProviderContainer container;
    auto subscription = container.listen(p, [](const AsyncValue<int>&) {});
    // Drives the whole sequence before returning: resume, rebuild, swallowed exception, second
    // wait, destruction. The checks below therefore need no event loop.
    first.resolve(0);
    QVERIFY(swallowed);
    QVERIFY(gone);
    QVERIFY(!after);
    QCOMPARE(runs, 2);
}

void TstProviderRuns::helperTakingTheRefEndsWithIt()
{
    Gate gate;
    bool helperGone = false;
    // Shared by the helper and its caller, so one check covers both bodies; a run that went on
    // would leave 2.
    int linesAfterWait = 0;
    // A helper coroutine that receives the run's Ref is ended with it, and so is its caller.
    auto load = [&](Ref& ref) -> QCoro::Task<int> {
        // Stands in the helper's own frame, not the caller's. The load closure must also outlive
        // that frame, since a coroutine lambda reaches its captures through the closure object.
        FrameGone marker { helperGone };
        const int value = co_await gate.wait();
        ++linesAfterWait;
        co_return value + int(ref.mounted());
    };
    const FutureProvider<int> p([&](Ref& ref) -> QCoro::Task<int> {
        const int value = co_await load(ref);
        ++linesAfterWait;
        co_return value;
    });
    auto container = std::make_unique<ProviderContainer>();
    auto subscription = container->listen(p, [](const AsyncValue<int>&) {});
    subscription.close();
    container.reset();
    gate.resolve(1);
    QVERIFY(helperGone);
    QCOMPARE(linesAfterWait, 0);
}

void TstProviderRuns::liveRunsResumeNormally()
{
    Gate gate;
    const FutureProvider<int> base([&](Ref&) -> QCoro::Task<int> { co_return co_await gate.wait(); });
    const FutureProvider<QString> p([&](Ref& ref) -> QCoro::Task<QString> {
        int value = 0;
        try {
            value = co_await ref.watchFuture(base);
        } catch (const std::exception& error) {
            // Makes the failure the provider's value, which is how it reaches the hasValue()
            // branch of the listener.
            co_return QString::fromUtf8(error.what());
        }
        co_return QString::number(value * 2);
    });
    ProviderContainer container;
    QStringList seen;
    auto subscription = container.listen(p, [&](const AsyncValue<QString>& next) {
        // States without a value, such as loading, are skipped, so the list must hold exactly one
        // entry.
        if (next.hasValue())
            seen.append(*next.value());
    });
    gate.fail("refused");
    QTRY_COMPARE(seen, QStringList { "refused" });
}

void TstProviderRuns::familyKeyFreedAfterLastWatcher()
{
    auto copies = std::make_shared<int>(0);
    Gate gate;
    const FutureProviderFamily<int, CountedKey> attempt(autoDispose,
        [&](Ref&, CountedKey key) -> QCoro::Task<int> { co_return key.id + co_await gate.wait(); });
    ProviderContainer container;
    {
        const CountedKey key(7, copies);
        auto subscription = container.listen(attempt(key), [](const AsyncValue<int>&) {});
        gate.resolve(1);
        // The key's id plus the gate's value: 7 + 1 = 8.
        QCOMPARE(container.read(attempt(key)).valueOr(0), 8);
    }
    // The test's own key and subscription went with the block, so the copies still counted are
    // held on the provider's side.
    QVERIFY(*copies > 0); // the instance waits for the turn after its last watcher
    QTRY_COMPARE(*copies, 0);
}

QTEST_GUILESS_MAIN(TstProviderRuns)
#include "test_provider_runs.moc"
