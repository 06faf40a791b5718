// Keep-alive links: an auto-disposed instance held without watchers, released by its link, by its
// next build or by its end.
#include "core/state/state.h"

#include <QTest>
#include <QTimer>

#include <optional>

using namespace zantiro;

namespace {

bool nextTurn()
{
    bool done = false;
    QTimer::singleShot(0, [&] { done = true; });
    return QTest::qWaitFor([&] { return done; });
}

const StateProvider<int> sourceProvider([](Ref&) { return 1; });

// A provider that takes a link in each build when asked to, and hands it to the test.
struct Kept {
    int builds = 0;
    bool takeLink = true;
    std::optional<KeepAliveLink> link;
};

} // namespace

class TstKeepAlive : public QObject {
    Q_OBJECT
private slots:
    void heldUntilTheLinkCloses_data();
    void heldUntilTheLinkCloses();
    void aRebuildReleasesTheLink();
    void aHeldInstanceWithoutWatchersRebuildsOnItsNextRead();
    void aLinkOutlivingItsInstanceDoesNothing();
};

void TstKeepAlive::heldUntilTheLinkCloses_data()
{
    QTest::addColumn<bool>("byDestruction");
    QTest::newRow("closed") << false;
    QTest::newRow("handle destroyed") << true;
}

void TstKeepAlive::heldUntilTheLinkCloses()
{
    QFETCH(bool, byDestruction);
    Kept kept;
    const Provider<int> provider(autoDispose, [&](Ref& ref) {
        kept.link.emplace(ref.keepAlive());
        return ++kept.builds;
    });
    ProviderContainer container;
    {
        auto watching = container.listen(provider, [](int) {});
        QCOMPARE(container.read(provider), 1);
    }
    QVERIFY(nextTurn());
    QVERIFY(container.exists(provider)); // nobody watches, the link holds it
    QVERIFY(kept.link->isActive());

    if (byDestruction)
        kept.link.reset();
    else
        kept.link->close();
    QVERIFY(nextTurn());
    QVERIFY(!container.exists(provider));
}

void TstKeepAlive::aRebuildReleasesTheLink()
{
    Kept kept;
    const Provider<int> provider(autoDispose, [&](Ref& ref) {
        const int source = ref.watch(sourceProvider);
        if (kept.takeLink)
            kept.link.emplace(ref.keepAlive());
        ++kept.builds;
        return source;
    });
    ProviderContainer container;
    auto watching = container.listen(provider, [](int) {});
    QVERIFY(kept.link->isActive());

    kept.takeLink = false;
    container.setState(sourceProvider, 2); // rebuilt at once: it is watched
    QCOMPARE(kept.builds, 2);
    QVERIFY(!kept.link->isActive());

    watching.close();
    QVERIFY(nextTurn());
    QVERIFY(!container.exists(provider)); // the old build's link held nothing any more
}

void TstKeepAlive::aHeldInstanceWithoutWatchersRebuildsOnItsNextRead()
{
    Kept kept;
    const Provider<int> provider(autoDispose, [&](Ref& ref) {
        kept.link.emplace(ref.keepAlive());
        ++kept.builds;
        return ref.watch(sourceProvider) * 10;
    });
    ProviderContainer container;
    auto source = container.listen(sourceProvider, [](int) {});
    QCOMPARE(container.read(provider), 10);
    QVERIFY(nextTurn());

    // Held but not watched: nothing is computed for nobody...
    container.setState(sourceProvider, 3);
    QCOMPARE(kept.builds, 1);
    // ...until someone asks.
    QCOMPARE(container.read(provider), 30);
    QCOMPARE(kept.builds, 2);
    QVERIFY(kept.link->isActive()); // the new build's own link
}

void TstKeepAlive::aLinkOutlivingItsInstanceDoesNothing()
{
    Kept kept;
    const Provider<int> provider(autoDispose, userScoped, [&](Ref& ref) {
        kept.link.emplace(ref.keepAlive());
        return ++kept.builds;
    });
    {
        ProviderContainer container;
        QCOMPARE(container.read(provider), 1);
        container.endUserScope();
        QVERIFY(!kept.link->isActive());
        QCOMPARE(container.read(provider), 2); // a fresh instance for the next user
    }
    QVERIFY(!kept.link->isActive()); // the container is gone with its instances
    kept.link->close();
    kept.link.reset();
}

QTEST_GUILESS_MAIN(TstKeepAlive)
#include "test_keep_alive.moc"
