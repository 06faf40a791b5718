/*
 * Checks how SessionService spreads a session over two stores: the access token goes to the secure
 * store, all other fields to the preferences. The tests persist a session, then read both stores
 * back directly, under literal key names, so a renamed key fails here. They cover the defaults for
 * missing fields, what clear() and clearTenant() leave behind, and how far each operation gets
 * when a store fails. The service objects are often temporaries, since what has to last between
 * calls is in the stores.
 */
#include "core/platform/preferences.h"
#include "core/platform/secure_store.h"
#include "core/session/session_service.h"

#include "support/await_task.h"

#include <QTest>

using namespace zantiro;

class TestSessionService : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void persistWritesEveryKey();
    void persistDefaults();
    void clearKeepsTenantAndTillKeys();
    void clearTenantOnly();
    void storeFailureReachesCaller();
    void clearGoesOnPastAFailure();
};

namespace {

// Fills every field, so a key missing after persist() is the service's doing. The sector type is
// in lower case on purpose for the check on its stored form.
SessionData fullSession()
{
    SessionData d;
    d.accessToken = QStringLiteral("tok-123");
    d.companyId = 42;
    d.companyName = QStringLiteral("Boutique Démo");
    d.roles = QStringList { QStringLiteral("ROLE_ADMIN") };
    d.sectorType = QStringLiteral("restaurant");
    d.tenantId = QStringLiteral("demo");
    d.tokenType = QStringLiteral("Bearer");
    d.user = QStringLiteral(R"({"username":"admin"})");
    d.username = QStringLiteral("admin");
    return d;
}

} // namespace

void TestSessionService::persistWritesEveryKey()
{
    InMemoryPreferences prefs;
    InMemorySecureStore secure;
    // A token left in the plain preferences must be gone after persist(), with the new one in the
    // secure store alone.
    prefs.setString(QStringLiteral("accessToken"), QStringLiteral("old plain token"));
    // The temporary service lives until the end of the full expression, and awaitTask finishes the
    // coroutine within it, so the task never outlives its object.
    test::awaitTask(SessionService(prefs, secure).persist(fullSession()));

    QCOMPARE(test::awaitTask(secure.read(QStringLiteral("accessToken"))),
        std::optional<QString>(QStringLiteral("tok-123")));
    QVERIFY(!prefs.contains(QStringLiteral("accessToken")));
    QCOMPARE(prefs.getString(QStringLiteral("tenantId")).value(), QStringLiteral("demo"));
    QCOMPARE(prefs.getString(QStringLiteral("tokenType")).value(), QStringLiteral("Bearer"));
    QCOMPARE(prefs.getInt(QStringLiteral("companyId")).value(), 42);
    QCOMPARE(prefs.getString(QStringLiteral("companyName")).value(), QStringLiteral("Boutique Démo"));
    QCOMPARE(prefs.getString(QStringLiteral("username")).value(), QStringLiteral("admin"));
    // Stored in upper case: "restaurant" goes in and "RESTAURANT" comes out.
    QCOMPARE(prefs.getString(QStringLiteral("sectorType")).value(), QStringLiteral("RESTAURANT"));
    QCOMPARE(
        prefs.getStringList(QStringLiteral("roles")).value(), QStringList { QStringLiteral("ROLE_ADMIN") });
    QCOMPARE(prefs.getString(QStringLiteral("user")).value(), QStringLiteral(R"({"username":"admin"})"));
}

void TestSessionService::persistDefaults()
{
    InMemoryPreferences prefs;
    InMemorySecureStore secure;
    prefs.setInt(QStringLiteral("companyId"), 9); // left by an earlier session
    SessionData d;
    d.tenantId = QStringLiteral("t");
    d.user = QStringLiteral("{}");
    test::awaitTask(SessionService(prefs, secure).persist(d));

    // An empty token is still a stored token: the next start opens signed in.
    QCOMPARE(test::awaitTask(secure.read(QStringLiteral("accessToken"))), std::optional<QString>(QString()));
    QCOMPARE(prefs.getString(QStringLiteral("tokenType")).value(), QStringLiteral("Bearer"));
    // This session sets no company id, so the old 9 has to be removed; left alone, it would attach
    // the new session to the earlier company.
    QVERIFY(!prefs.contains(QStringLiteral("companyId")));
    // A missing name is stored as an empty string, not left out: value() would throw if the key
    // were absent. Sector type and token type get real defaults, RETAIL and Bearer.
    QCOMPARE(prefs.getString(QStringLiteral("companyName")).value(), QString());
    QCOMPARE(prefs.getString(QStringLiteral("sectorType")).value(), QStringLiteral("RETAIL"));
    QCOMPARE(prefs.getStringList(QStringLiteral("roles")).value(), QStringList());
}

void TestSessionService::clearKeepsTenantAndTillKeys()
{
    InMemoryPreferences prefs;
    InMemorySecureStore secure;
    // These three keys belong to the till and the printer, not to the session, and must come
    // through clear() untouched.
    prefs.setString(QStringLiteral("pos.device_uuid"), QStringLiteral("dev-1"));
    prefs.setInt(QStringLiteral("pos.store_id"), 3);
    prefs.setString(QStringLiteral("printer_prefs_v1"), QStringLiteral("{}"));
    SessionService session(prefs, secure);
    test::awaitTask(session.persist(fullSession()));
    test::awaitTask(session.clear());

    QVERIFY(!secure.containsKey(QStringLiteral("accessToken")));
    // The key is also passed as the failure message, so a failing run names the key that was left.
    for (const char* key :
        { "tokenType", "companyId", "companyName", "username", "sectorType", "roles", "user" })
        QVERIFY2(!prefs.contains(QLatin1StringView(key)), key);
    QCOMPARE(prefs.getString(QStringLiteral("tenantId")).value(), QStringLiteral("demo"));
    QCOMPARE(prefs.getString(QStringLiteral("pos.device_uuid")).value(), QStringLiteral("dev-1"));
    QCOMPARE(prefs.getInt(QStringLiteral("pos.store_id")).value(), 3);
    QVERIFY(prefs.contains(QStringLiteral("printer_prefs_v1")));
}

void TestSessionService::clearTenantOnly()
{
    InMemoryPreferences prefs;
    InMemorySecureStore secure;
    SessionService session(prefs, secure);
    test::awaitTask(session.persist(fullSession()));
    // A plain call with nothing to await: it removes the tenant from the preferences and leaves
    // the rest of the session, token included.
    session.clearTenant();
    QVERIFY(!prefs.contains(QStringLiteral("tenantId")));
    QVERIFY(prefs.contains(QStringLiteral("username")));
    QVERIFY(secure.containsKey(QStringLiteral("accessToken")));
}

void TestSessionService::storeFailureReachesCaller()
{
    InMemoryPreferences prefs;
    InMemorySecureStore secure;
    secure.setFailing(true);
    // The two checks below fix the order inside persist(): the tenant is written before the secure
    // store is tried and the username after it, so a failure in between leaves the first without
    // the second.
    QVERIFY_THROWS_EXCEPTION(
        SecureStoreError, test::awaitTask(SessionService(prefs, secure).persist(fullSession())));
    // Written before the failure: stays written.
    QCOMPARE(prefs.getString(QStringLiteral("tenantId")).value(), QStringLiteral("demo"));
    QVERIFY(!prefs.contains(QStringLiteral("username")));

    secure.setFailing(false);
    // The secure store works again, so the error expected now can come only from the preferences,
    // and it reaches the caller under its own type.
    prefs.setFailWrites(true);
    QVERIFY_THROWS_EXCEPTION(
        PreferencesError, test::awaitTask(SessionService(prefs, secure).persist(fullSession())));
}

void TestSessionService::clearGoesOnPastAFailure()
{
    InMemoryPreferences prefs;
    InMemorySecureStore secure;
    test::awaitTask(SessionService(prefs, secure).persist(fullSession()));
    // Set after persist(), which needs a working store to leave something to clear.
    secure.setFailing(true);
    // The key store fails first; the plain keys still go, then the failure reaches the caller.
    QVERIFY_THROWS_EXCEPTION(SecureStoreError, test::awaitTask(SessionService(prefs, secure).clear()));
    QVERIFY(!prefs.contains(QStringLiteral("username")));
    QVERIFY(!prefs.contains(QStringLiteral("companyName")));
    QCOMPARE(prefs.getString(QStringLiteral("tenantId")).value(), QStringLiteral("demo"));
}

QTEST_GUILESS_MAIN(TestSessionService)
#include "test_session_service.moc"
