/*
 * Pins down the rules a ProviderContainer keeps for synchronous providers: when a value is built
 * and rebuilt, who hears of it, and when it is disposed of. The factories count their builds or
 * write to a log, and each test drives a container through calls such as read(), listen() and
 * setState(), then compares the counts, values or log. A listened-to instance is rebuilt inside
 * the call that changed its source, so those checks follow directly, while auto-disposal is
 * deferred and needs the event loop to turn. Counters and logs written by onDispose callbacks are
 * declared before the container, because its destruction still runs those callbacks.
 */
#include "core/state/state.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <stdexcept>

using namespace zantiro;

namespace {

// Declared the way features declare them: globals whose address is their identity.
const StateProvider<int> counterProvider([](Ref&) { return 1; });
// The factory only runs when a container first needs the value, so referring to another global
// here does no work during static initialisation.
const Provider<int> doubledProvider([](Ref& ref) { return ref.watch(counterProvider) * 2; });

// Lets zero-delay timers queued so far (the deferred disposal among them) run.
bool nextTurn()
{
    bool done = false;
    QTimer::singleShot(0, [&] { done = true; });
    // Gives false if the wait times out, which is why callers wrap the result in QVERIFY.
    return QTest::qWaitFor([&] { return done; });
}

// A family key needs equality as well as a hash: the hash finds the candidates and operator==
// decides whether two keys mean the same instance.
struct Pair {
    QString name;
    int number = 0;
    bool operator==(const Pair&) const = default;
};
// No std::hash: the family falls back to qHash.
size_t qHash(const Pair& key, size_t seed = 0) { return qHashMulti(seed, key.name, key.number); }

struct CartState {
    QList<int> lines;
    // Equality is what allows a write of the same state to be recognised as no change; see
    // touch().
    bool operator==(const CartState&) const = default;
};

// The smallest notifier with one write that changes the state and one that does not.
class CartNotifier : public StateNotifier<CartState> {
public:
    // The inner braces make a list holding the single element first, not a list of that length.
    explicit CartNotifier(int first)
        : StateNotifier<CartState>(CartState { { first } })
    {
    }
    void add(int line)
    {
        // Works on a copy, so the current state stays intact until setState() and listeners can be
        // given both the old and the new one.
        CartState next = state();
        next.lines.append(line);
        setState(next);
    }
    // Writes back an equal state, which must not reach listeners or the stateChanged signal.
    void touch() { setState(state()); }
};

} // namespace

class TstProviderContainer : public QObject {
    Q_OBJECT
private slots:
    void globalsAreUsable();
    void createdLazilyOnce();
    void familyKeepsOneInstancePerKey_data();
    void familyKeepsOneInstancePerKey();
    void familyKeyWithQHashOnly();
    void changedOrInvalidatedDependencyRebuildsChain_data();
    void changedOrInvalidatedDependencyRebuildsChain();
    void diamondRebuildsOnceWithConsistentValues();
    void unobservedDependentRecomputesOnRead();
    void readRecordsNoDependency();
    void dependenciesAreReRecordedEachBuild();
    void stateProviderNotifiesOnlyOnChange_data();
    void stateProviderNotifiesOnlyOnChange();
    void listenGetsPreviousAndNext();
    void subscriptionEndsWithItsHandle();
    void refListenEndsWithTheBuild();
    void onDisposeRunsBeforeRebuild();
    void invalidateSelfRebuilds();
    void autoDisposeAfterLastWatcher();
    void autoDisposeWaitsForEveryWatcher();
    void autoDisposeSkippedWhenWatcherReturns();
    void autoDisposeOfReadOnlyInstanceAndChain();
    void familyMembersDisposeOnTheirOwn();
    void stateNotifierProvider();
    void overrides_data();
    void overrides();
    void overrideAfterFirstUseThrows();
    void factoryExceptionLeavesNoInstance();
    void cycleIsReported();
    void destructionDisposesDependentsFirst();
    void dependencyCreatedAfterItsDependentIsDisposedAfterIt();
};

void TstProviderContainer::globalsAreUsable()
{
    ProviderContainer container;
    QCOMPARE(container.read(doubledProvider), 2);
    // doubledProvider has no listener here, so it is brought up to date by the read that follows:
    // 5 * 2 = 10.
    container.setState(counterProvider, 5);
    QCOMPARE(container.read(doubledProvider), 10);

    ProviderContainer other; // instances are per container
    // The 5 written to the first container does not show here; this one builds from the initial 1.
    QCOMPARE(other.read(doubledProvider), 2);
}

void TstProviderContainer::createdLazilyOnce()
{
    int runs = 0;
    const Provider<QString> provider([&](Ref&) {
        ++runs;
        return QStringLiteral("value");
    });
    ProviderContainer container;
    // exists() only looks; the run count stays at 0 after it.
    QVERIFY(!container.exists(provider));
    QCOMPARE(runs, 0);

    QCOMPARE(container.read(provider), QStringLiteral("value"));
    QVERIFY(container.exists(provider));
    // Listening uses the instance the read created, and so does the read after it, so runs is
    // still 1 at the end.
    auto subscription = container.listen(provider, [](const QString&) {});
    QCOMPARE(container.read(provider), QStringLiteral("value"));
    QVERIFY(nextTurn());
    QCOMPARE(runs, 1);
}

void TstProviderContainer::familyKeepsOneInstancePerKey_data()
{
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<int>("runs");
    // The second column is the number of distinct keys: {1, 2, 1, 2, 1} has five reads but two
    // builds.
    QTest::newRow("one key read twice") << QList<int> { 4, 4 } << 1;
    QTest::newRow("two keys interleaved") << QList<int> { 1, 2, 1, 2, 1 } << 2;
    QTest::newRow("three keys") << QList<int> { 3, 1, 2 } << 3;
}

void TstProviderContainer::familyKeepsOneInstancePerKey()
{
    QFETCH(QList<int>, keys);
    QFETCH(int, runs);

    int built = 0;
    const ProviderFamily<int, int> square([&](Ref&, const int& key) {
        ++built;
        return key * key;
    });
    ProviderContainer container;
    for (int key : keys)
        QCOMPARE(container.read(square(key)), key * key);
    QCOMPARE(built, runs);
    // Providers are identified by address, so the family has to return the same object for equal
    // keys; a new object for each call would mean a new instance for each call.
    QCOMPARE(&square(keys.first()), &square(keys.first())); // one provider object per key
}

void TstProviderContainer::familyKeyWithQHashOnly()
{
    const ProviderFamily<QString, Pair> label(
        [](Ref&, const Pair& key) -> QString { return key.name + QString::number(key.number); });
    ProviderContainer container;
    QCOMPARE(container.read(label(Pair { "a", 1 })), QStringLiteral("a1"));
    // The two keys are separate temporaries, so this holds only if the lookup compares them by
    // value.
    QCOMPARE(&label(Pair { "a", 1 }), &label(Pair { "a", 1 }));
    // Differing in one member is enough to be another key, so both members count in the
    // comparison.
    QVERIFY(&label(Pair { "a", 1 }) != &label(Pair { "a", 2 }));
}

void TstProviderContainer::changedOrInvalidatedDependencyRebuildsChain_data()
{
    QTest::addColumn<bool>("invalidate");
    QTest::newRow("set a new value") << false;
    QTest::newRow("invalidate the source") << true;
}

void TstProviderContainer::changedOrInvalidatedDependencyRebuildsChain()
{
    QFETCH(bool, invalidate);

    int seed = 1; // what the source's factory starts from
    int bBuilds = 0, cBuilds = 0;
    const StateProvider<int> a([&](Ref&) { return seed; });
    const Provider<int> b([&](Ref& ref) {
        ++bBuilds;
        return ref.watch(a) * 10;
    });
    const Provider<int> c([&](Ref& ref) {
        ++cBuilds;
        return ref.watch(b) + 1;
    });
    ProviderContainer container;
    QList<QPair<int, int>> seen;
    auto subscription = container.listen(c, [&](int previous, int next) { seen.append({ previous, next }); });
    QCOMPARE(container.read(c), 11);

    if (invalidate) {
        // Changed before the invalidation, because the rebuilt source runs its factory again and
        // takes its value from seed. With seed still 1 the chain would come out at 11 again.
        seed = 2;
        container.invalidate(a);
    } else {
        container.setState(a, 2);
    }
    // Both ways of changing the source give the same single step: 1 * 10 + 1 = 11 becomes 2 * 10 +
    // 1 = 21.
    QCOMPARE(seen, (QList<QPair<int, int>> { { 11, 21 } }));
    QCOMPARE(container.read(c), 21);
    // One build from the listen and one from the change, for each link of the chain.
    QCOMPARE(bBuilds, 2);
    QCOMPARE(cBuilds, 2);
}

void TstProviderContainer::diamondRebuildsOnceWithConsistentValues()
{
    int dBuilds = 0;
    const StateProvider<int> a([](Ref&) { return 1; });
    const Provider<int> b([&](Ref& ref) { return ref.watch(a) + 100; });
    const Provider<int> c([&](Ref& ref) { return ref.watch(a) + 200; });
    const Provider<QString> d([&](Ref& ref) {
        ++dBuilds;
        const int av = ref.watch(a);
        // d reaches a by three paths: directly, through b and through c. One change of a could
        // therefore trigger it three times if rebuilds were not ordered.
        return QStringLiteral("%1 %2 %3").arg(av).arg(ref.watch(b)).arg(ref.watch(c));
    });
    ProviderContainer container;
    QStringList seen;
    auto subscription = container.listen(d, [&](const QString& next) { seen.append(next); });
    container.setState(a, 2);
    // Rebuilding d before b and c would have shown "2 101 201" first.
    QCOMPARE(seen, QStringList { "2 102 202" }); // never a mix of old and new
    // The first build plus one for the change, however many paths lead to it.
    QCOMPARE(dBuilds, 2);
}

void TstProviderContainer::unobservedDependentRecomputesOnRead()
{
    int builds = 0;
    const StateProvider<int> a([](Ref&) { return 1; });
    const Provider<int> b([&](Ref& ref) {
        ++builds;
        return ref.watch(a) + 1;
    });
    ProviderContainer container;
    QCOMPARE(container.read(b), 2);
    container.setState(a, 5);
    // Two writes before the next read cost one rebuild, not two; that read sees only the last
    // value, 6 + 1 = 7.
    container.setState(a, 6);
    QCOMPARE(builds, 1); // nobody listens: nothing to do yet
    QCOMPARE(container.read(b), 7);
    QCOMPARE(builds, 2);
}

void TstProviderContainer::readRecordsNoDependency()
{
    const StateProvider<int> a([](Ref&) { return 1; });
    // read() takes the value of a without subscribing the build to it, unlike watch().
    const Provider<int> snapshot([&](Ref& ref) { return ref.read(a); });
    ProviderContainer container;
    auto subscription = container.listen(snapshot, [](int) {});
    container.setState(a, 9);
    // Still 1 although a is now 9: nothing marked snapshot as out of date, so reading it again
    // returns the stored value.
    QCOMPARE(container.read(snapshot), 1);
}

void TstProviderContainer::dependenciesAreReRecordedEachBuild()
{
    int builds = 0;
    const StateProvider<bool> useX([](Ref&) { return true; });
    const StateProvider<int> x([](Ref&) { return 1; });
    const StateProvider<int> y([](Ref&) { return 2; });
    const Provider<int> pick([&](Ref& ref) {
        ++builds;
        // Only the branch taken calls watch(), so the set of dependencies differs from build to
        // build: useX and x at first, then useX and y.
        return ref.watch(useX) ? ref.watch(x) : ref.watch(y);
    });
    ProviderContainer container;
    auto subscription = container.listen(pick, [](int) {});
    // The rebuild drops the link to x and records one to y, which the next writes to each of them
    // test.
    container.setState(useX, false);
    QCOMPARE(container.read(pick), 2);
    QCOMPARE(builds, 2);

    container.setState(x, 10); // no longer watched
    QCOMPARE(builds, 2);
    container.setState(y, 20);
    QCOMPARE(builds, 3);
    QCOMPARE(container.read(pick), 20);
}

void TstProviderContainer::stateProviderNotifiesOnlyOnChange_data()
{
    QTest::addColumn<QStringList>("writes");
    QTest::addColumn<QStringList>("heard");
    // The locale starts as "fr", so writing "fr" first is already no change.
    QTest::newRow("same value") << QStringList { "fr" } << QStringList {};
    QTest::newRow("new then same") << QStringList { "en", "en" } << QStringList { "en" };
    // Each write is compared with the current value, not with the initial one: the second "fr" is
    // dropped, but the return to "ar" is heard.
    QTest::newRow("back and forth") << QStringList { "ar", "fr", "fr", "ar" }
                                    << QStringList { "ar", "fr", "ar" };
}

void TstProviderContainer::stateProviderNotifiesOnlyOnChange()
{
    QFETCH(QStringList, writes);
    QFETCH(QStringList, heard);

    int dependentBuilds = 0;
    const StateProvider<QString> locale([](Ref&) { return QStringLiteral("fr"); });
    const Provider<int> dependent(
        [&](Ref& ref) { return ++dependentBuilds + int(ref.watch(locale).size()); });
    ProviderContainer container;
    QStringList seen;
    auto subscription = container.listen(locale, [&](const QString& next) { seen.append(next); });
    // Listened to so that it rebuilds on each change; without a listener the builds would wait for
    // a read and could not be matched to the writes.
    auto dependentSubscription = container.listen(dependent, [](int) {});
    for (const QString& value : writes)
        container.setState(locale, value);
    QCOMPARE(seen, heard);
    // One build from the listen plus one for each real change; "back and forth" gives 1 + 3 = 4.
    QCOMPARE(dependentBuilds, 1 + int(heard.size()));
}

void TstProviderContainer::listenGetsPreviousAndNext()
{
    const StateProvider<int> a([](Ref&) { return 1; });
    ProviderContainer container;
    QList<QPair<int, int>> pairs;
    QList<int> nexts;
    // The immediate call has no earlier value to report, so it passes the current one twice, hence
    // { 1, 1 }.
    auto both = container.listen(
        a,
        [&](int previous, int next) {
            pairs.append({ previous, next });
        },
        true);
    // A callback with one parameter gets only the new value, and without the flag it hears nothing
    // until the first change.
    auto nextOnly = container.listen(a, [&](const int& next) { nexts.append(next); });
    container.setState(a, 2);
    container.setState(a, 3);
    QCOMPARE(pairs, (QList<QPair<int, int>> { { 1, 1 }, { 1, 2 }, { 2, 3 } }));
    QCOMPARE(nexts, (QList<int> { 2, 3 }));
}

void TstProviderContainer::subscriptionEndsWithItsHandle()
{
    const StateProvider<int> a([](Ref&) { return 0; });
    ProviderContainer container;
    int calls = 0;
    {
        // A view owns its handle; the subscription goes with the view.
        struct View {
            ProviderSubscription subscription;
        };
        // Held by pointer so that the view, and with it the handle, can be destroyed while the
        // container lives on.
        auto view = std::make_unique<View>();
        view->subscription = container.listen(a, [&](int) { ++calls; });
        container.setState(a, 1);
        view.reset();
    }
    // The view is gone, so this write must not call its listener; calls stays at 1.
    container.setState(a, 2);
    QCOMPARE(calls, 1);

    ProviderSubscription handle = container.listen(a, [&](int) { ++calls; });
    QVERIFY(handle.isActive());
    handle = container.listen(a, [&](int) { calls += 10; }); // replacing closes the first
    container.setState(a, 3);
    // Only the second listener ran: 1 + 10 = 11. Had the replaced one still been active, the count
    // would be 12.
    QCOMPARE(calls, 11);
    handle.close();
    QVERIFY(!handle.isActive());
    container.setState(a, 4);
    QCOMPARE(calls, 11);
}

void TstProviderContainer::refListenEndsWithTheBuild()
{
    QList<int> heard;
    const StateProvider<int> source([](Ref&) { return 0; });
    const StateProvider<int> generation([](Ref&) { return 0; });
    const Provider<int> listener([&](Ref& ref) {
        const int g = ref.watch(generation);
        // g is captured by value, so each recorded number tells which build registered the
        // listener: the hundreds digit is its generation.
        ref.listen(source, [&heard, g](int next) { heard.append(g * 100 + next); });
        return g;
    });
    ProviderContainer container;
    auto subscription = container.listen(listener, [](int) {});
    container.setState(source, 1);
    container.setState(generation, 1); // rebuild: the first listener goes, a new one comes
    container.setState(source, 2);
    // 0 * 100 + 1 = 1 comes from the first build and 1 * 100 + 2 = 102 from the second. A
    // surviving first listener would have added a 2.
    QCOMPARE(heard, (QList<int> { 1, 102 }));
}

void TstProviderContainer::onDisposeRunsBeforeRebuild()
{
    QStringList log;
    const StateProvider<int> a([](Ref&) { return 0; });
    const Provider<int> b([&](Ref& ref) {
        const int v = ref.watch(a);
        log.append(QStringLiteral("build %1").arg(v));
        // v is copied into the callback, so each cleanup names its own build and not the value
        // current when it runs.
        ref.onDispose([&log, v] { log.append(QStringLiteral("dispose %1").arg(v)); });
        return v;
    });
    {
        ProviderContainer container;
        auto subscription = container.listen(b, [](int) {});
        container.setState(a, 1);
    }
    // "dispose 0" stands before "build 1", so a build can release what it holds before its
    // successor takes it again. The last entry comes from the container's destruction.
    QCOMPARE(log, (QStringList { "build 0", "dispose 0", "build 1", "dispose 1" }));
}

void TstProviderContainer::invalidateSelfRebuilds()
{
    int builds = 0;
    Ref* firstRef = nullptr;
    const Provider<int> p([&](Ref& ref) {
        // Keeps the Ref of the first build only. The test uses it while that build is still the
        // current one and not after the rebuild it asks for.
        if (!firstRef)
            firstRef = &ref;
        return ++builds;
    });
    ProviderContainer container;
    QList<int> seen;
    auto subscription = container.listen(p, [&](int next) { seen.append(next); });
    QVERIFY(firstRef->mounted());
    // The provider is listened to, so the rebuild happens inside this call and the listener hears
    // 2.
    firstRef->invalidateSelf();
    QCOMPARE(seen, QList<int> { 2 });
}

void TstProviderContainer::autoDisposeAfterLastWatcher()
{
    int builds = 0, disposals = 0;
    const Provider<int> p(autoDispose, [&](Ref& ref) {
        ref.onDispose([&] { ++disposals; });
        return ++builds;
    });
    ProviderContainer container;
    auto subscription = container.listen(p, [](int) {});
    // A full turn with a listener in place: auto-disposal must not touch a watched instance.
    QVERIFY(nextTurn());
    QVERIFY(container.exists(p));

    subscription.close();
    QCOMPARE(disposals, 0); // deferred to the next turn
    QVERIFY(container.exists(p));
    QTRY_COMPARE(disposals, 1);
    QVERIFY(!container.exists(p));

    // builds has counted on to 2, which shows that the old instance was not brought back.
    QCOMPARE(container.read(p), 2); // a fresh instance
}

void TstProviderContainer::autoDisposeWaitsForEveryWatcher()
{
    int disposals = 0;
    const Provider<int> shared(autoDispose, [&](Ref& ref) {
        ref.onDispose([&] { ++disposals; });
        return 1;
    });
    const Provider<int> user([&](Ref& ref) { return ref.watch(shared) + 1; }); // kept alive
    ProviderContainer container;
    auto first = container.listen(shared, [](int) {});
    auto second = container.listen(shared, [](int) {});
    // One of two listeners leaves; the other has to be enough to hold the instance through the
    // next turn.
    first.close();
    QVERIFY(nextTurn());
    QVERIFY(container.exists(shared));

    // This read creates user, whose watch() on shared lasts as long as user does. As user is not
    // auto-disposed, it goes on holding shared after the last listener leaves.
    QCOMPARE(container.read(user), 2); // a watching provider counts too
    second.close();
    QVERIFY(nextTurn());
    QVERIFY(container.exists(shared));
    QCOMPARE(disposals, 0);
}

void TstProviderContainer::autoDisposeSkippedWhenWatcherReturns()
{
    int builds = 0;
    const Provider<int> p(autoDispose, [&](Ref&) { return ++builds; });
    ProviderContainer container;
    auto subscription = container.listen(p, [](int) {});
    subscription.close();
    // The disposal asked for by close() is still pending here. When it comes due it has to look
    // again and find the new watcher, so the first build stays in use.
    subscription = container.listen(p, [](int) {}); // before the deferred check runs
    QVERIFY(nextTurn());
    QVERIFY(container.exists(p));
    QCOMPARE(container.read(p), 1);
    QCOMPARE(builds, 1);
}

void TstProviderContainer::autoDisposeOfReadOnlyInstanceAndChain()
{
    QStringList disposed;
    const Provider<int> base(autoDispose, [&](Ref& ref) {
        ref.onDispose([&] { disposed.append("base"); });
        return 1;
    });
    const Provider<int> top(autoDispose, [&](Ref& ref) {
        ref.onDispose([&] { disposed.append("top"); });
        return ref.watch(base) + 1;
    });
    ProviderContainer container;
    QCOMPARE(container.read(top), 2); // read, never watched from outside
    // top has no watchers and goes first; that ends its watch on base, which then has none either.
    // The compare retries because this need not be over in one turn.
    QTRY_COMPARE(disposed, (QStringList { "top", "base" })); // one goes, then what it alone watched
    QVERIFY(!container.exists(base));
}

void TstProviderContainer::familyMembersDisposeOnTheirOwn()
{
    QList<int> disposed;
    const ProviderFamily<int, int> item(autoDispose, [&](Ref& ref, const int& id) {
        // The id is copied into the callback, since the callback runs long after the factory's
        // reference parameter is out of scope.
        ref.onDispose([&disposed, id] { disposed.append(id); });
        return id;
    });
    ProviderContainer container;
    auto one = container.listen(item(1), [](int) {});
    auto two = container.listen(item(2), [](int) {});
    one.close();
    // Only key 1 lost its watcher; key 2 stays although both come from the same family.
    QTRY_COMPARE(disposed, QList<int> { 1 });
    QVERIFY(container.exists(item(2)));
}

void TstProviderContainer::stateNotifierProvider()
{
    // The factory gives up ownership through a unique_ptr. Watching or reading the provider yields
    // the notifier's state, while container.notifier() yields the object itself.
    const StateNotifierProvider<CartNotifier> cart([](Ref&) { return std::make_unique<CartNotifier>(1); });
    const Provider<int> lineCount([&](Ref& ref) { return int(ref.watch(cart).lines.size()); });
    // A QPointer becomes null when its object is deleted, so it can tell after the block whether
    // the notifier went with the container.
    QPointer<CartNotifier> notifier;
    {
        ProviderContainer container;
        QList<QPair<CartState, CartState>> changes;
        auto subscription = container.listen(cart, [&](const CartState& previous, const CartState& next) {
            changes.append({ previous, next });
        });
        auto countSubscription = container.listen(lineCount, [](int) {});
        notifier = container.notifier(cart);
        // Asking again returns the same object, so a write through either pointer reaches the same
        // state.
        QCOMPARE(notifier.data(), container.notifier(cart));
        QSignalSpy stateChanged(notifier.data(), &StateNotifierBase::stateChanged);

        notifier->add(2);
        notifier->touch(); // same state: nobody hears of it
        // add() was heard before it returned, as { 1 } to { 1, 2 }, and touch() added nothing. The
        // spy below confirms the same for the signal.
        QCOMPARE(changes.size(), 1);
        QCOMPARE(changes.first().first.lines, QList<int> { 1 });
        QCOMPARE(changes.first().second.lines, (QList<int> { 1, 2 }));
        QCOMPARE(stateChanged.count(), 1);
        QCOMPARE(container.read(lineCount), 2);
        QCOMPARE(container.read(cart).lines, (QList<int> { 1, 2 }));
    }
    QVERIFY(notifier.isNull()); // owned by its provider
}

void TstProviderContainer::overrides_data()
{
    // kind selects the case in the switch of overrides(); each override needs different argument
    // types, so it cannot be a data column itself.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("expected");
    QTest::newRow("value") << 0 << "fake";
    QTest::newRow("factory") << 1 << "fake from factory";
    QTest::newRow("state initial value") << 2 << "real en";
    QTest::newRow("whole family") << 3 << "real fr family 7";
    QTest::newRow("one family member") << 4 << "real fr member";
}

void TstProviderContainer::overrides()
{
    QFETCH(int, kind);
    QFETCH(QString, expected);

    const Provider<QString> preferences([](Ref&) { return QStringLiteral("real"); });
    const StateProvider<QString> locale([](Ref&) { return QStringLiteral("fr"); });
    const ProviderFamily<QString, int> item([](Ref&, const int& id) { return QString::number(id); });
    // A real provider built over the others: overrides reach it through watch().
    const Provider<QString> screen([&](Ref& ref) -> QString {
        // Without overrides this gives "real fr 7", so the expected text shows which of the three
        // parts was replaced.
        return ref.watch(preferences) + " " + ref.watch(locale) + " " + ref.watch(item(7));
    });

    ProviderContainer container;
    switch (kind) {
    case 0:
        container.overrideWithValue(preferences, QStringLiteral("fake"));
        QCOMPARE(container.read(preferences), expected);
        return;
    case 1:
        container.overrideWith(preferences, [](Ref&) { return QStringLiteral("fake from factory"); });
        QCOMPARE(container.read(preferences), expected);
        return;
    // Overriding a StateProvider with a value replaces its initial state; the test adds the
    // untouched item(7) itself, giving "real en 7".
    case 2:
        container.overrideWithValue(locale, QStringLiteral("en"));
        QCOMPARE(container.read(screen), expected + " 7");
        return;
    // The replacement factory still receives the key, so item(7) becomes "family 7".
    case 3:
        container.overrideWith(item, [](Ref&, const int& id) { return QStringLiteral("family %1").arg(id); });
        break;
    // Overrides a single key through its provider object, which works because the family returns
    // the same object for 7 inside screen.
    case 4:
        container.overrideWithValue(item(7), QStringLiteral("member"));
        QCOMPARE(container.read(item(8)), QStringLiteral("8")); // the other keys stay real
        break;
    }
    QCOMPARE(container.read(screen), expected);
}

void TstProviderContainer::overrideAfterFirstUseThrows()
{
    const Provider<int> p([](Ref&) { return 1; });
    const ProviderFamily<int, int> f([](Ref&, const int& id) { return id; });
    ProviderContainer container;
    container.read(p);
    // One member in use is enough to make an override of the whole family too late.
    container.read(f(1));
    // The instance already exists, and others may have been built from its value, so the container
    // refuses instead of swapping it.
    QVERIFY_THROWS_EXCEPTION(std::logic_error, container.overrideWithValue(p, 2));
    QVERIFY_THROWS_EXCEPTION(std::logic_error, container.overrideWith(f, [](Ref&, const int&) { return 0; }));
}

void TstProviderContainer::factoryExceptionLeavesNoInstance()
{
    bool fail = true;
    int disposals = 0;
    const Provider<int> p([&](Ref& ref) {
        // Registered ahead of the throw, so a build that fails halfway still has a cleanup to run.
        ref.onDispose([&] { ++disposals; });
        if (fail)
            throw std::runtime_error("not ready");
        return 3;
    });
    ProviderContainer container;
    // The factory's own exception type comes out of read(), not a wrapper.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, container.read(p));
    QVERIFY(!container.exists(p));
    // The failed build's callback has run once, releasing what it had taken before the throw.
    QCOMPARE(disposals, 1);
    fail = false;
    // The failure is not remembered: with no instance left, the next read runs the factory again.
    QCOMPARE(container.read(p), 3);
}

void TstProviderContainer::cycleIsReported()
{
    // A pointer, because a has to refer to b, which can only be declared after it. It is followed
    // when a factory runs, so it must be set before the first read.
    const Provider<int>* partner = nullptr;
    const Provider<int> a([&](Ref& ref) { return ref.watch(*partner) + 1; });
    const Provider<int> b([&](Ref& ref) { return ref.watch(a) + 1; });
    const Provider<int> self([&](Ref& ref) { return ref.read(*partner); });
    partner = &b;
    ProviderContainer container;
    // Reading a builds b, which watches a while a is still being built. The container must report
    // this instead of recursing without end.
    QVERIFY_THROWS_EXCEPTION(std::logic_error, container.read(a));
    // Neither half-built instance may stay behind, or a later read would find one without a value.
    QVERIFY(!container.exists(a));
    QVERIFY(!container.exists(b));
    // Now the provider reads itself. read() records no dependency, so the check cannot rest on
    // recorded dependencies alone.
    partner = &self;
    QVERIFY_THROWS_EXCEPTION(std::logic_error, container.read(self));
}

void TstProviderContainer::destructionDisposesDependentsFirst()
{
    QStringList log;
    // Makes a factory that logs the given name on disposal; name is copied into both inner lambdas
    // because they outlive this call.
    auto logged = [&log](const char* name) {
        return [&log, name](Ref& ref) {
            ref.onDispose([&log, name] { log.append(QString::fromLatin1(name)); });
            return 0;
        };
    };
    const Provider<int> a(logged("a"));
    const Provider<int> other(logged("other"));
    const Provider<int> b([&](Ref& ref) {
        ref.onDispose([&] { log.append("b"); });
        return ref.watch(a);
    });
    const Provider<int> c([&](Ref& ref) {
        ref.onDispose([&] {
            log.append("c");
            throw std::runtime_error("cleanup failed"); // reported, the others still run
        });
        return ref.watch(b);
    });
    const Provider<int> watcherOfOther([&](Ref& ref) {
        ref.onDispose([&] { log.append("watcherOfOther"); });
        return ref.watch(other);
    });
    const Provider<int> late(logged("late"));
    {
        ProviderContainer container;
        container.read(other); // created first, but watched by one created later
        container.read(c);
        container.read(watcherOfOther);
        container.read(late);
        // Has to be registered before the block ends, since the warning is issued while the
        // container is destroyed; the test fails if it does not come.
        QTest::ignoreMessage(QtWarningMsg, "onDispose callback failed: cleanup failed");
    }
    // Each watcher stands before what it watches: c, b, a, and watcherOfOther before other. A
    // cleanup can therefore still rely on its dependencies, and the exception from c does not stop
    // b or a.
    QCOMPARE(log, (QStringList { "late", "watcherOfOther", "c", "b", "a", "other" }));
}

void TstProviderContainer::dependencyCreatedAfterItsDependentIsDisposedAfterIt()
{
    QStringList log;
    const StateProvider<bool> wide([](Ref&) { return false; });
    const Provider<int> extra([&](Ref& ref) {
        ref.onDispose([&] { log.append("extra"); });
        return 1;
    });
    const Provider<int> layout([&](Ref& ref) {
        ref.onDispose([&] { log.append("layout"); });
        return ref.watch(wide) ? ref.watch(extra) : 0;
    });
    {
        ProviderContainer container;
        auto subscription = container.listen(layout, [](int) {});
        // Rebuilds layout at once, and this build is the first to watch extra, which makes the
        // dependency younger than its dependent.
        container.setState(wide, true); // extra is created now, after layout
        QCOMPARE(container.read(layout), 1);
        // Drops the "layout" entry that the rebuild itself logged, leaving only the order of
        // destruction.
        log.clear();
    }
    // Going strictly by age, newest first, would dispose of extra while layout still depends on
    // it; the recorded dependency has to decide.
    QCOMPARE(log, (QStringList { "layout", "extra" }));
}

// Runs the tests under a QCoreApplication, which provides the event loop the timers need without a
// display.
QTEST_GUILESS_MAIN(TstProviderContainer)
#include "test_provider_container.moc"
