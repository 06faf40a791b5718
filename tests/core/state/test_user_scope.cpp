// The end of the signed-in user's scope: what is declared userScoped, and what is built on it, ends
// and comes back fresh; what is not stays; work still running ends; the objects go after the
// deletions asked before, or with the container.
#include "core/state/state.h"
#include "support/gate.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTest>

#include <memory>

using namespace zantiro;
using zantiro::test::Gate;

namespace {

// Logs its end, to see when the ended objects are freed.
class LoggedNotifier : public StateNotifier<int> {
public:
    // The log is written to from the destructor, so it must outlive the notifier; the tests
    // declare it before the container for that reason.
    LoggedNotifier(QStringList& log, int first)
        : StateNotifier<int>(first)
        , m_log(log)
    {
    }
    ~LoggedNotifier() override { m_log.append(QStringLiteral("notifier")); }
    void set(int value) { setState(value); }

private:
    QStringList& m_log;
};

class LoggedObject : public QObject {
public:
    explicit LoggedObject(QStringList& log)
        : m_log(log)
    {
    }
    ~LoggedObject() override { m_log.append(QStringLiteral("page")); }

private:
    QStringList& m_log;
};

// Deferred deletions have to be asked for by type, as ordinary event processing may hold them back
// until control returns to an outer loop. The null receiver means every object, served in the
// order the deletions were posted.
void runDeferredDeletions() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

} // namespace

class TstUserScope : public QObject {
    Q_OBJECT
private slots:
    void scopedInstancesEndAndComeBackFresh();
    void whatIsBuiltOnThemEndsWithThem();
    void everyKeyOfAScopedFamilyEnds();
    void aRunStillWaitingNeverSettles();
    void theEndedNotifierHearsNobodyAndGoesAfterThePages();
    void theContainerFreesWhatItEnded();
    void autoDisposedAndScoped();
};

void TstUserScope::scopedInstancesEndAndComeBackFresh()
{
    const StateProvider<int> filter(userScoped, [](Ref&) { return 0; });
    const StateProvider<int> reloadKey([](Ref&) { return 0; });
    ProviderContainer container;
    container.setState(filter, 3);
    container.setState(reloadKey, 7);
    QList<int> heard;
    // Attached after the value became 3, so the list stays empty unless the end of the scope or
    // the next user's change reaches this listener.
    auto subscription = container.listen(filter, [&](int value) { heard.append(value); });

    container.endUserScope();
    QVERIFY(!container.exists(filter));
    QVERIFY(!subscription.isActive());
    QCOMPARE(container.read(reloadKey), 7);
    // The next user starts from the factory's value; the old listener hears nothing of it.
    QCOMPARE(container.read(filter), 0);
    container.setState(filter, 5);
    QVERIFY(heard.isEmpty());
    container.endUserScope();
    container.endUserScope(); // nothing left to end
    QCOMPARE(container.read(filter), 0);
}

void TstUserScope::whatIsBuiltOnThemEndsWithThem()
{
    int builds = 0;
    const StateProvider<int> company(userScoped, [](Ref&) { return 1; });
    // Not declared userScoped itself: it ends because it watches company.
    const Provider<int> shown([&](Ref& ref) {
        ++builds;
        return ref.watch(company) * 10;
    });
    const Provider<int> apart([](Ref&) { return 2; });
    ProviderContainer container;
    auto watching = container.listen(shown, [](int) {});
    // Creates the instance, without which the later exists() check would have nothing to find.
    container.read(apart);
    container.setState(company, 4);
    QCOMPARE(container.read(shown), 40);

    container.endUserScope();
    QVERIFY(!container.exists(shown));
    QVERIFY(!watching.isActive());
    QVERIFY(container.exists(apart));
    QCOMPARE(container.read(shown), 10);
    // One build for the listener, one after company became 4, and one for the read after the end,
    // when company is back at 1 and gives 10.
    QCOMPARE(builds, 3);
}

void TstUserScope::everyKeyOfAScopedFamilyEnds()
{
    int builds = 0;
    const StateProviderFamily<int, int> history(userScoped, [&](Ref&, const int& key) {
        ++builds;
        return key;
    });
    ProviderContainer container;
    container.setState(history(1), 100);
    container.setState(history(2), 200);
    container.endUserScope();
    QCOMPARE(container.read(history(1)), 1);
    QCOMPARE(container.read(history(2)), 2);
    // Each key is built once when its state is set and once more when read after the end: 2 + 2.
    QCOMPARE(builds, 4);
}

void TstUserScope::aRunStillWaitingNeverSettles()
{
    Gate gate;
    bool resumed = false;
    const FutureProvider<int> sales(userScoped, [&](Ref&) -> QCoro::Task<int> {
        const int value = co_await gate.wait();
        resumed = true;
        co_return value;
    });
    ProviderContainer container;
    auto watching = container.listen(sales, [](const AsyncValue<int>&) {});
    // Confirms the build has started and is suspended at the gate, so the end really meets a run
    // in progress.
    QVERIFY(container.read(sales).isLoading());
    container.endUserScope();
    gate.resolve(42); // the answer of the last user's request arrives late
    QVERIFY(!resumed);
    // The late answer must not bring the instance back either.
    QVERIFY(!container.exists(sales));
}

void TstUserScope::theEndedNotifierHearsNobodyAndGoesAfterThePages()
{
    QStringList log;
    const StateNotifierProvider<LoggedNotifier> till(
        userScoped, [&](Ref&) { return std::make_unique<LoggedNotifier>(log, 1); });
    ProviderContainer container;
    QList<int> heard;
    auto subscription = container.listen(till, [&](int value) { heard.append(value); });
    // A QPointer turns null when the object is destroyed, so it follows the notifier's life
    // without prolonging it.
    QPointer<LoggedNotifier> ended = container.notifier(till);

    // A page taken off the screen waits for its deletion and may still hold the notifier.
    (new LoggedObject(log))->deleteLater();
    // Must come after the page's deleteLater(): the notifier's deletion is then queued behind the
    // page's, which gives the order checked at the end.
    container.endUserScope();
    QVERIFY(ended);
    ended->set(9); // late work of the ended holder
    QVERIFY(heard.isEmpty());
    // Compared while the ended notifier is still alive, so the new one cannot have been given the
    // same address.
    QVERIFY(container.notifier(till) != ended.data());
    QCOMPARE(container.read(till), 1);

    runDeferredDeletions();
    QVERIFY(!ended);
    // A single "notifier" entry: the fresh one made for the reads above still belongs to the
    // container.
    QCOMPARE(log, (QStringList { "page", "notifier" }));
}

void TstUserScope::theContainerFreesWhatItEnded()
{
    QStringList log;
    const StateNotifierProvider<LoggedNotifier> till(
        userScoped, [&](Ref&) { return std::make_unique<LoggedNotifier>(log, 1); });
    // Declared outside the block so that it can be examined once the container is gone.
    QPointer<LoggedNotifier> ended;
    {
        ProviderContainer container;
        ended = container.notifier(till);
        container.endUserScope();
        QVERIFY(ended);
    }
    // No event has been processed since the end of the scope, so it is the container's destructor
    // that freed the notifier.
    QVERIFY(!ended);
    runDeferredDeletions(); // nothing left behind to delete
    // A second entry would mean that the notifier was destroyed twice or that another had been
    // built.
    QCOMPARE(log, QStringList { "notifier" });
}

void TstUserScope::autoDisposedAndScoped()
{
    const StateProvider<int> both(autoDispose, userScoped, [](Ref&) { return 0; });
    const StateProviderFamily<int, int> family(
        autoDispose, userScoped, [](Ref&, const int& key) { return key; });
    QVERIFY(both.isAutoDispose() && both.isUserScoped());
    QVERIFY(family(3).isAutoDispose() && family(3).isUserScoped());
    ProviderContainer container;
    // Keeps the instance watched, so that its return to 0 comes from the end of the scope and not
    // from automatic disposal.
    auto watching = container.listen(both, [](int) {});
    container.setState(both, 6);
    container.endUserScope();
    QCOMPARE(container.read(both), 0);
}

// Creates a QCoreApplication, which the posted deletions need; no GUI is involved.
QTEST_GUILESS_MAIN(TstUserScope)
#include "test_user_scope.moc"
