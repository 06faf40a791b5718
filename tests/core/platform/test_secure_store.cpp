/*
 * Checks how secure stores report failure: a key store that cannot be reached throws
 * SecureStoreUnavailable, while one that refuses throws another SecureStoreError. The keychain
 * store is tried with the session's environment variables removed, which Qt Test's initTestCase
 * does once before the other tests. The in-memory store is told which failure to give. Operations
 * return tasks, and test::awaitTask waits for each one and passes on its result or exception.
 */
#include "core/platform/secure_store.h"
#include "support/await_task.h"

#include <QTest>

using namespace zantiro;

class TestSecureStore : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void noSessionBusMeansUnavailable_data();
    void noSessionBusMeansUnavailable();
    void inMemoryFailures();
};

void TestSecureStore::initTestCase()
{
    // No way to any session bus or key service: a headless machine, a service account.
    for (const char* name : { "DBUS_SESSION_BUS_ADDRESS", "DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR",
             "XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION" })
        qunsetenv(name);
}

void TestSecureStore::noSessionBusMeansUnavailable_data()
{
    QTest::addColumn<QString>("operation");
    QTest::newRow("read") << "read";
    QTest::newRow("write") << "write";
    QTest::newRow("remove") << "remove";
}

void TestSecureStore::noSessionBusMeansUnavailable()
{
#if !defined(Q_OS_LINUX)
    QSKIP("the session bus is how Linux reaches its key store");
#endif
    QFETCH(QString, operation);
    KeychainSecureStore store(QStringLiteral("ZantiroTest"));
    // Awaits inside the lambda, so that an exception from the chosen operation comes out of run()
    // where the macro expects it.
    const auto run = [&] {
        if (operation == QLatin1String("read"))
            test::awaitTask(store.read(QStringLiteral("accessToken")));
        else if (operation == QLatin1String("write"))
            test::awaitTask(store.write(QStringLiteral("accessToken"), QStringLiteral("t")));
        else
            test::awaitTask(store.remove(QStringLiteral("accessToken")));
    };
    QVERIFY_THROWS_EXCEPTION(SecureStoreUnavailable, run());
}

void TestSecureStore::inMemoryFailures()
{
    InMemorySecureStore store;
    store.setFailure(InMemorySecureStore::Failure::unavailable);
    QVERIFY_THROWS_EXCEPTION(SecureStoreUnavailable, test::awaitTask(store.read(QStringLiteral("k"))));
    // Replaces the unavailable failure set above: the same store must now refuse instead.
    store.setFailing(true);
    try {
        test::awaitTask(store.write(QStringLiteral("k"), QStringLiteral("v")));
        QFAIL("the write was reported as done");
    } catch (const SecureStoreUnavailable&) {
        QFAIL("a refusal is not an unavailable store");
    } catch (const SecureStoreError&) {
    }
    // Clears every failure set so far, so the write and the read that follow both succeed.
    store.setFailing(false);
    test::awaitTask(store.write(QStringLiteral("k"), QStringLiteral("v")));
    QCOMPARE(test::awaitTask(store.read(QStringLiteral("k"))), std::optional<QString>(QStringLiteral("v")));
}

QTEST_GUILESS_MAIN(TestSecureStore)
#include "test_secure_store.moc"
