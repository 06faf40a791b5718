/*
 * Checks how a FutureProvider turns the coroutine returned by its factory into a sequence of
 * AsyncValue states, with the end of each run placed by hand. Factories hand out tasks from a Runs
 * object, each parked on its own gate; the test resolves or fails a gate by run number and
 * compares what a listener or a read then sees, flattened to text by describe(). Tasks awaited
 * from the container go through outcome(), so a failure arrives as a string instead of an
 * exception. A gate exists only once its run has started, so a test has to cause the run before it
 * indexes runs[n].
 */
#include "core/state/state.h"
#include "support/gate.h"

#include <QTest>
#include <QTimer>

#include <coroutine>
#include <deque>
#include <stdexcept>

using namespace zantiro;

using zantiro::test::Gate;

namespace {

// Gates in order of the runs that opened them.
struct Runs {
    // A deque, because appending to it leaves references to existing elements valid: a suspended
    // next() still holds its Gate& while later runs add theirs.
    std::deque<Gate> gates;
    // at() throws std::out_of_range when the run has not started, so a wrong run number fails the
    // test instead of touching a missing gate.
    Gate& operator[](int run) { return gates.at(run); }
    int count() const { return int(gates.size()); }
    // QCoro::Task starts eagerly, so the gate is already counted when this call returns; tests
    // rely on that when they check count() right after an invalidate. The coroutine uses this
    // after it resumes, so Runs has to outlive every pending task and is declared before the
    // container.
    QCoro::Task<int> next()
    {
        Gate& gate = gates.emplace_back();
        co_return co_await gate.wait();
    }
};

struct Outcome {
    int value = -1;
    QString error;
};

// The task is taken by value, so this coroutine's frame owns it until the await ends. A success
// leaves error empty; an exception derived from std::exception gives value -1 and its what() text.
QCoro::Task<Outcome> outcome(QCoro::Task<int> task)
{
    try {
        co_return Outcome { co_await task, {} };
    } catch (const std::exception& e) {
        co_return Outcome { -1, QString::fromUtf8(e.what()) };
    }
}

// Spins the event loop until a freshly queued zero-delay timer fires, which gives deferred
// disposal its chance to happen. Returns false if the wait times out.
bool nextTurn()
{
    bool done = false;
    QTimer::singleShot(0, [&] { done = true; });
    return QTest::qWaitFor([&] { return done; });
}

QString describe(const AsyncValue<int>& v)
{
    // Loading is tested before error and the value is added separately, so a reload over an old
    // value reads "loading 1" and a failed reload reads "error 5 (refused)".
    QString text = v.isLoading() ? QStringLiteral("loading")
        : v.hasError()           ? QStringLiteral("error")
                                 : QStringLiteral("data");
    if (v.hasValue())
        text += QStringLiteral(" %1").arg(*v.value());
    if (v.hasError())
        text += QStringLiteral(" (%1)").arg(v.errorMessage());
    return text;
}

} // namespace

class TstFutureProvider : public QObject {
    Q_OBJECT
private slots:
    void loadsThenHoldsData();
    void invalidateKeepsPreviousWhileReloading();
    void supersededRunChangesNothing_data();
    void supersededRunChangesNothing();
    void errorsBecomeErrorStates_data();
    void errorsBecomeErrorStates();
    void refreshAwaitsTheNewRun();
    void awaitKeepsAutoDisposedProviderAlive();
    void watchedDependencyChangeReruns();
    void watchFutureRerunsOnlyOnNewRun();
    void providerWatchingFutureFollowsEveryState();
    void onlyTheCurrentRunActsThroughRef();
    void valueOverrideIsReadyAtOnce();
    void familyOfFutures();
    void disposedWhileLoadingIgnoresLateResult();
    void containerDestructionWakesAwaiters();
};

void TstFutureProvider::loadsThenHoldsData()
{
    Runs runs;
    const FutureProvider<int> p([&](Ref&) { return runs.next(); });
    ProviderContainer container;
    QStringList seen;
    // The final true asks for an immediate call with the current state, which is why "loading"
    // heads the list.
    auto subscription = container.listen(
        p, [&](const AsyncValue<int>& next) { seen.append(describe(next)); }, true);
    QCOMPARE(describe(container.read(p)), QStringLiteral("loading"));
    // Resolving resumes the coroutine inside this call, so the new state can be compared without
    // turning the event loop.
    runs[0].resolve(4);
    QCOMPARE(seen, (QStringList { "loading", "data 4" }));
    QCOMPARE(runs.count(), 1);
}

void TstFutureProvider::invalidateKeepsPreviousWhileReloading()
{
    Runs runs;
    const FutureProvider<int> p([&](Ref&) { return runs.next(); });
    ProviderContainer container;
    QStringList seen;
    // Without the immediate-call flag the initial "loading" is not heard; the first entry is "data
    // 1".
    auto subscription
        = container.listen(p, [&](const AsyncValue<int>& next) { seen.append(describe(next)); });
    runs[0].resolve(1);
    container.invalidate(p);
    QCOMPARE(runs.count(), 2); // observed: rerun at once
    const AsyncValue<int> reloading = container.read(p);
    // While run 1 is pending, the state is loading but still carries the 1 from run 0, so a view
    // can go on showing it.
    QVERIFY(reloading.isRefreshing());
    QCOMPARE(*reloading.value(), 1);
    runs[1].resolve(2);
    QCOMPARE(seen, (QStringList { "data 1", "loading 1", "data 2" }));
}

void TstFutureProvider::supersededRunChangesNothing_data()
{
    QTest::addColumn<bool>("oldFirst"); // the older run ends before the newer one
    QTest::addColumn<bool>("oldFails");
    // The rows cross two questions, which run ends first and how the old one ends, because a late
    // result and a late exception both have to be dropped.
    QTest::newRow("old ends after new") << false << false;
    QTest::newRow("old ends before new") << true << false;
    QTest::newRow("old fails before new: exception swallowed") << true << true;
    QTest::newRow("old fails after new: exception swallowed") << false << true;
}

void TstFutureProvider::supersededRunChangesNothing()
{
    QFETCH(bool, oldFirst);
    QFETCH(bool, oldFails);

    Runs runs;
    const FutureProvider<int> p([&](Ref&) { return runs.next(); });
    ProviderContainer container;
    QStringList heard;
    auto subscription
        = container.listen(p, [&](const AsyncValue<int>& next) { heard.append(describe(next)); });
    // Run 0 supplies the value 1 that both later runs carry as their previous value.
    runs[0].resolve(1);
    container.invalidate(p); // run 1
    container.invalidate(p); // run 2 supersedes run 1
    QCOMPARE(runs.count(), 3);
    // Forgets the notifications from run 0 and the two invalidations, so that only what the
    // endings cause is compared.
    heard.clear();

    auto finishOld = [&] { oldFails ? runs[1].fail("late failure") : runs[1].resolve(2); };
    if (oldFirst) {
        finishOld();
        // The old run has just ended with 2 or an exception, yet the state still waits for run 2
        // and shows the earlier 1.
        QCOMPARE(describe(container.read(p)), QStringLiteral("loading 1"));
    }
    runs[2].resolve(3);
    if (!oldFirst)
        finishOld();
    // Exactly one notification in all four rows: the superseded run is silent whether it ends
    // before or after the current one.
    QCOMPARE(heard, QStringList { "data 3" });
    QCOMPARE(describe(container.read(p)), QStringLiteral("data 3"));
}

void TstFutureProvider::errorsBecomeErrorStates_data()
{
    QTest::addColumn<bool>("throwAtOnce"); // before the first suspension, or after an await
    QTest::newRow("thrown after an await") << false;
    QTest::newRow("thrown at once") << true;
}

void TstFutureProvider::errorsBecomeErrorStates()
{
    QFETCH(bool, throwAtOnce);

    Runs runs;
    bool fail = true;
    // The lambda is itself a coroutine, so even the throw before its first await is stored in the
    // returned task and does not escape from the factory call.
    const FutureProvider<int> p([&](Ref&) -> QCoro::Task<int> {
        if (fail && throwAtOnce)
            throw std::runtime_error("refused");
        const int value = co_await runs.next();
        co_return value;
    });
    // A run that throws at once never reaches runs.next() and opens no gate, so there is nothing
    // to fail in that case.
    auto failRun = [&](int run) {
        if (!throwAtOnce)
            runs[run].fail("refused");
    };
    ProviderContainer container;
    QStringList seen;
    auto subscription
        = container.listen(p, [&](const AsyncValue<int>& next) { seen.append(describe(next)); });
    failRun(0);
    QCOMPARE(describe(container.read(p)), QStringLiteral("error (refused)"));

    fail = false;
    container.invalidate(p);
    // Gate numbers differ between the rows: when the first run threw at once it opened no gate, so
    // the successful second run owns gate 0; otherwise gate 0 belongs to the failed run and this
    // one has gate 1.
    runs[throwAtOnce ? 0 : 1].resolve(5);
    fail = true;
    container.invalidate(p);
    failRun(2);
    const AsyncValue<int> afterFailedRefresh = container.read(p);
    QCOMPARE(describe(afterFailedRefresh), QStringLiteral("error 5 (refused)")); // previous value kept
    // when() picks the error branch although a value is still held, so keeping the 5 does not hide
    // the failure.
    QCOMPARE(
        afterFailedRefresh.when([](int) { return QStringLiteral("data"); },
            [] { return QStringLiteral("loading"); }, [](const QString&) { return QStringLiteral("error"); }),
        QStringLiteral("error"));
    // The first "loading" has no number because the failed first run left no value to keep; the
    // later "loading 5" does. When the first run throws at once, its error is already in place
    // before the listener can hear a change, so that list starts with the reload.
    const QStringList expected = throwAtOnce // a run failing at once changes the state only once
        ? QStringList { "loading", "data 5", "error 5 (refused)" }
        : QStringList { "error (refused)", "loading", "data 5", "loading 5", "error 5 (refused)" };
    QCOMPARE(seen, expected);
}

void TstFutureProvider::refreshAwaitsTheNewRun()
{
    Runs runs;
    const FutureProvider<int> p([&](Ref&) { return runs.next(); });
    ProviderContainer container;
    auto subscription = container.listen(p, [](const AsyncValue<int>&) {});
    runs[0].resolve(1);

    // refresh() starts run 1 immediately, and its task delivers that run's result, 2, not the 1
    // already held.
    auto refreshed = outcome(container.refresh(p));
    // The gate is opened from a timer so that it happens while waitFor() below is turning the
    // event loop, with the await truly pending.
    QTimer::singleShot(0, [&] { runs[1].resolve(2); });
    QCOMPARE(QCoro::waitFor(refreshed).value, 2);

    auto failed = outcome(container.refresh(p));
    QTimer::singleShot(0, [&] { runs[2].fail("offline"); });
    QCOMPARE(QCoro::waitFor(failed).error, QStringLiteral("offline"));
    // The failed refresh reports "offline" to its awaiter, but the state keeps the 2 from the run
    // before.
    QCOMPARE(*container.read(p).value(), 2);
}

void TstFutureProvider::awaitKeepsAutoDisposedProviderAlive()
{
    Runs runs;
    int disposals = 0;
    const FutureProvider<int> p(autoDispose, [&](Ref& ref) {
        ref.onDispose([&] { ++disposals; });
        return runs.next();
    });
    ProviderContainer container;
    auto awaited = outcome(container.future(p)); // nobody listens, but this await needs the value
    // Gives the deferred disposal a full turn; the instance must survive it because of the pending
    // await alone.
    QVERIFY(nextTurn());
    QVERIFY(container.exists(p));
    runs[0].resolve(8);
    QCOMPARE(QCoro::waitFor(awaited).value, 8);
    // Once the await is over nothing holds the instance, and it goes on a later turn, hence the
    // retrying compare.
    QTRY_COMPARE(disposals, 1);
}

void TstFutureProvider::watchedDependencyChangeReruns()
{
    Runs runs;
    const StateProvider<int> filter([](Ref&) { return 1; });
    QList<int> filters;
    const FutureProvider<int> search([&](Ref& ref) {
        filters.append(ref.watch(filter));
        return runs.next();
    });
    ProviderContainer container;
    auto subscription = container.listen(search, [](const AsyncValue<int>&) {});
    runs[0].resolve(10);
    // search is listened to, so the change reruns its factory within this call: filters goes from
    // {1} to {1, 2} and gate 1 opens.
    container.setState(filter, 2);
    QCOMPARE(filters, (QList<int> { 1, 2 }));
    QVERIFY(container.read(search).isRefreshing());
    runs[1].resolve(20);
    QCOMPARE(describe(container.read(search)), QStringLiteral("data 20"));
}

void TstFutureProvider::watchFutureRerunsOnlyOnNewRun()
{
    Runs contextRuns;
    int userRuns = 0;
    const FutureProvider<int> context([&](Ref&) { return contextRuns.next(); });
    const FutureProvider<int> user([&](Ref& ref) -> QCoro::Task<int> {
        ++userRuns;
        // watchFuture() ties this run to the run of context, not to each of its states. A plain
        // watch() would rerun user when context moves from loading to data.
        const int permissions = co_await ref.watchFuture(context);
        co_return permissions * 2;
    });
    ProviderContainer container;
    auto subscription = container.listen(user, [](const AsyncValue<int>&) {});
    contextRuns[0].resolve(3);
    QTRY_COMPARE(describe(container.read(user)), QStringLiteral("data 6"));
    QCOMPARE(userRuns, 1); // the awaited data arriving is no reason to run again

    container.invalidate(context);
    // user reruns as soon as context does, before the new value exists; that second run then
    // awaits gate 1 and ends with 4 * 2 = 8, without a third run.
    QCOMPARE(userRuns, 2);
    contextRuns[1].resolve(4);
    QTRY_COMPARE(describe(container.read(user)), QStringLiteral("data 8"));
    QCOMPARE(userRuns, 2);
}

void TstFutureProvider::providerWatchingFutureFollowsEveryState()
{
    Runs runs;
    const FutureProvider<int> menu([&](Ref&) { return runs.next(); });
    // Plain watch() hands over the AsyncValue itself, so title is rebuilt for loading, data and
    // reloading alike.
    const Provider<QString> title([&](Ref& ref) { return describe(ref.watch(menu)); });
    ProviderContainer container;
    QStringList seen;
    auto subscription = container.listen(
        title, [&](const QString& next) { seen.append(next); }, true);
    runs[0].resolve(1);
    container.invalidate(menu);
    runs[1].resolve(2);
    QCOMPARE(seen, (QStringList { "loading", "data 1", "loading 1", "data 2" }));
}

void TstFutureProvider::onlyTheCurrentRunActsThroughRef()
{
    Runs runs;
    int contextRuns = 0;
    const FutureProvider<int> context([&](Ref&) -> QCoro::Task<int> { co_return ++contextRuns; });
    const FutureProvider<int> login([&](Ref& ref) -> QCoro::Task<int> {
        const int user = co_await runs.next();
        ref.invalidate(context); // the new user's menu; throws in a superseded run
        co_return user;
    });
    ProviderContainer container;
    // Keeping context listened to makes its rerun happen at once, so contextRuns can be checked
    // straight after a gate opens. This first listen already counts as run 1.
    auto contextSubscription = container.listen(context, [](const AsyncValue<int>&) {});
    auto loginSubscription = container.listen(login, [](const AsyncValue<int>&) {});
    container.invalidate(login);
    // Run 0 resumes past its await, but its ref.invalidate() throws, so context is not rerun and
    // the count stays at 1.
    runs[0].resolve(1); // superseded
    QCOMPARE(contextRuns, 1);
    runs[1].resolve(2);
    QCOMPARE(contextRuns, 2);
    QCOMPARE(describe(container.read(login)), QStringLiteral("data 2"));
}

void TstFutureProvider::valueOverrideIsReadyAtOnce()
{
    const FutureProvider<int> p([](Ref&) -> QCoro::Task<int> { co_return 0; });
    ProviderContainer container;
    // Set before the first use; the factory's 0 never shows up, neither in the state nor through
    // future().
    container.overrideWithValue(p, 5);
    QStringList seen;
    auto subscription = container.listen(
        p, [&](const AsyncValue<int>& next) { seen.append(describe(next)); }, true);
    QCOMPARE(seen, QStringList { "data 5" }); // no loading state in between
    QCOMPARE(QCoro::waitFor(outcome(container.future(p))).value, 5);
}

void TstFutureProvider::familyOfFutures()
{
    Runs runs;
    QList<int> keys;
    const FutureProviderFamily<int, int> login(
        autoDispose, [&](Ref&, const int& request) -> QCoro::Task<int> {
            keys.append(request);
            const int token = co_await runs.next();
            co_return request + token; // the key is still valid after the await
        });
    ProviderContainer container;
    auto first = outcome(container.future(login(1)));
    auto second = outcome(container.future(login(2)));
    // The same key joins the pending instance, so keys holds only {1, 2} and a single gate serves
    // both awaiters of key 1.
    auto again = outcome(container.future(login(1)));
    QCOMPARE(keys, (QList<int> { 1, 2 }));
    // Gates follow the order of the runs, so gate 1 belongs to key 2. Ending them in reverse shows
    // that results are not mixed up: 1 + 100 = 101 and 2 + 200 = 202.
    runs[1].resolve(200);
    runs[0].resolve(100);
    QCOMPARE(QCoro::waitFor(first).value, 101);
    QCOMPARE(QCoro::waitFor(second).value, 202);
    QCOMPARE(QCoro::waitFor(again).value, 101);

    ProviderContainer faked;
    // Replaces the factory for every key in this container; key 3 gives -3 without opening a gate.
    faked.overrideWith(login, [](Ref&, const int& request) -> QCoro::Task<int> { co_return -request; });
    QCOMPARE(QCoro::waitFor(outcome(faked.future(login(3)))).value, -3);
}

void TstFutureProvider::disposedWhileLoadingIgnoresLateResult()
{
    Runs runs;
    int disposals = 0;
    bool readAfterAwait = false;
    const StateProvider<int> other([](Ref&) { return 0; });
    const FutureProvider<int> p(autoDispose, [&](Ref& ref) -> QCoro::Task<int> {
        ref.onDispose([&] { ++disposals; });
        const int value = co_await runs.next();
        readAfterAwait = ref.mounted();
        co_return value + ref.read(other); // throws: this build is gone
    });
    ProviderContainer container;
    auto subscription = container.listen(p, [](const AsyncValue<int>&) {});
    // Closes the only subscription while the run is still suspended; the disposal follows on a
    // later turn and does not wait for the run.
    subscription.close();
    QTRY_COMPARE(disposals, 1);
    // Resumes the coroutine after its instance is gone: mounted() gives false, ref.read() throws,
    // and the exception goes no further than the run.
    runs[0].resolve(1);
    QVERIFY(!readAfterAwait);
    QVERIFY(!container.exists(p));
}

void TstFutureProvider::containerDestructionWakesAwaiters()
{
    Runs runs;
    const FutureProvider<int> p([&](Ref&) { return runs.next(); });
    // Held by pointer so that the container can be destroyed in mid-test while an await on it is
    // pending.
    auto container = std::make_unique<ProviderContainer>();
    auto awaited = outcome(container->future(p));
    // The awaiter must be woken with an exception here; otherwise waitFor() below would wait on a
    // task that nothing can finish.
    container.reset();
    QCOMPARE(QCoro::waitFor(awaited).error, QStringLiteral("provider disposed before its value was ready"));
    runs[0].resolve(1); // the orphaned run ends quietly
}

QTEST_GUILESS_MAIN(TstFutureProvider)
#include "test_future_provider.moc"
