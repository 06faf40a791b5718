/*
 * Drives SplashRouter over an AuthFixture and checks which page the boot settles on and what it
 * leaves in the stores. A test that needs stored state seeds the fixture's preferences and secure
 * store first, then builds the router on the fixture's container, since the boot decides from what
 * it finds there. The boot finishes through the event loop, so the tests poll the router's current
 * page before reading any result. That page ends up as either the shell stub or an AuthPage.
 */
#include "auth_fixture.h"
#include "support/snackbar_probe.h"

#include "core/navigation/nav_service.h"
#include "core/navigation/navigator.h"
#include "core/session/session_service.h"
#include "features/auth/presentation/auth_page.h"
#include "features/auth/presentation/splash_router.h"
#include "features/pos/data/pos_device_local_datasource.h"

#include <QTest>
#include <QUuid>

#include <optional>

using namespace zantiro;
using namespace zantiro::test;

// Qt Test runs the private slots in order, and a slot ending in _data supplies the rows for the
// slot of the same name. Each test builds its own AuthFixture, so no stored value passes from one
// to the next.
class TestBoot : public QObject {
    Q_OBJECT

private slots:
    void opensThePageTheStoredSessionDecides_data();
    void opensThePageTheStoredSessionDecides();
    void migratesLegacyTillKeys_data();
    void migratesLegacyTillKeys();
    void createsTheDeviceIdBeforeTheFirstPage();
    void keepsAnExistingDeviceId();
    void writesWhatItHeldBeforeTheShell_data();
    void writesWhatItHeldBeforeTheShell();
    void showsTheLogoutMessageOnlyAfterALogout_data();
    void showsTheLogoutMessageOnlyAfterALogout();
};

void TestBoot::opensThePageTheStoredSessionDecides_data()
{
    // The optional keeps "no token" apart from "a token that is empty": the row with an empty
    // QString still expects the shell, while the rows with none expect the sign-in page.
    QTest::addColumn<std::optional<QString>>("token");
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<bool>("storeFails");
    QTest::addColumn<bool>("opensShell");
    const std::optional<QString> none;
    QTest::newRow("stored session") << std::optional<QString>(QStringLiteral("abc")) << true << false << true;
    QTest::newRow("empty stored token") << std::optional<QString>(QString()) << true << false << true;
    QTest::newRow("no session") << none << false << false << false;
    QTest::newRow("session's preferences, token gone") << none << true << false << false;
    // A token no sign-in recorded (preferences reset): the store is not asked, nor followed.
    QTest::newRow("token without a session")
        << std::optional<QString>(QStringLiteral("abc")) << false << false << false;
    // The stored data equals that of the first row; only the failing store turns the result from
    // shell to sign-in page.
    QTest::newRow("key store error") << std::optional<QString>(QStringLiteral("abc")) << true << true
                                     << false;
}

void TestBoot::opensThePageTheStoredSessionDecides()
{
    QFETCH(std::optional<QString>, token);
    QFETCH(bool, signedIn);
    QFETCH(bool, storeFails);
    QFETCH(bool, opensShell);
    AuthFixture f;
    if (signedIn) {
        // As a sign-in leaves it.
        awaitTask(
            SessionService(f.preferences, f.secureStore)
                .persist({ .accessToken = token.value_or(QString()), .username = QStringLiteral("admin") }));
        // persist was given an empty text in place of the missing token, so the key is removed
        // afterwards. That leaves the preferences of a session without its token.
        if (!token)
            awaitTask(f.secureStore.remove(SessionService::kAccessToken));
    } else if (token) {
        awaitTask(f.secureStore.write(SessionService::kAccessToken, *token));
    }
    // Set only after the seeding, which writes through the same store.
    f.secureStore.setFailing(storeFails);

    SplashRouter router(*f.container);
    QTRY_VERIFY(!router.currentPage()->inherits("zantiro::LoadingAnimation"));
    // Both kinds of page are checked, so a page that is neither fails: with opensShell false, the
    // first line rules out the shell and the second demands an AuthPage.
    QCOMPARE(isShellStub(router.currentPage()), opensShell);
    QCOMPARE(qobject_cast<AuthPage*>(router.currentPage()) != nullptr, !opensShell);
}

void TestBoot::migratesLegacyTillKeys_data()
{
    QTest::addColumn<std::optional<qint64>>("existing");
    QTest::addColumn<qint64>("expected");
    QTest::newRow("copied when missing") << std::optional<qint64>() << qint64(7);
    QTest::newRow("existing key kept") << std::optional<qint64>(3) << qint64(3);
}

void TestBoot::migratesLegacyTillKeys()
{
    QFETCH(std::optional<qint64>, existing);
    QFETCH(qint64, expected);
    AuthFixture f;
    // Both old keys are set in each row and only the new store key varies. With 3 already there,
    // the store stays 3 while the company is still copied as 9, so one key present does not stop
    // the other.
    f.preferences.setInt(QStringLiteral("pos.storeId"), 7);
    f.preferences.setInt(QStringLiteral("pos.companyId"), 9);
    if (existing)
        f.preferences.setInt(PosDeviceLocalDatasource::kStoreId, *existing);

    SplashRouter router(*f.container);
    // No session is stored, so the boot ends on the sign-in page; its arrival tells that the
    // migration has run.
    QTRY_VERIFY(qobject_cast<AuthPage*>(router.currentPage()));
    QCOMPARE(f.preferences.getInt(PosDeviceLocalDatasource::kStoreId), expected);
    QCOMPARE(f.preferences.getInt(PosDeviceLocalDatasource::kCompanyId), qint64(9));
    // The old key keeps its value: the migration copies and does not move.
    QCOMPARE(f.preferences.getInt(QStringLiteral("pos.storeId")), qint64(7));
}

void TestBoot::createsTheDeviceIdBeforeTheFirstPage()
{
    AuthFixture f;
    QString idWhenShown;
    SplashRouter router(*f.container);
    QTRY_VERIFY(qobject_cast<AuthPage*>(router.currentPage()));
    idWhenShown = f.preferences.getString(PosDeviceLocalDatasource::kDeviceUuid).value_or(QString());
    // QUuid::fromString gives a null id for text it cannot parse, so a missing value, read as an
    // empty string, fails here too.
    QVERIFY(!QUuid::fromString(idWhenShown).isNull());
}

void TestBoot::keepsAnExistingDeviceId()
{
    AuthFixture f;
    // The blanks, and a text that is no UUID, show that an existing id is neither trimmed nor
    // replaced.
    f.preferences.setString(PosDeviceLocalDatasource::kDeviceUuid, QStringLiteral(" till-1 "));
    SplashRouter router(*f.container);
    QTRY_VERIFY(qobject_cast<AuthPage*>(router.currentPage()));
    QCOMPARE(f.preferences.getString(PosDeviceLocalDatasource::kDeviceUuid), QStringLiteral(" till-1 "));
}

void TestBoot::writesWhatItHeldBeforeTheShell_data()
{
    QTest::addColumn<bool>("storedSession");
    QTest::newRow("stored session") << true;
    QTest::newRow("no session") << false;
}

// The app holds its first writes until its first frame; a restored session's shell sends requests
// carrying the device key at once, so the boot writes them first. The sign-in page sends nothing.
void TestBoot::writesWhatItHeldBeforeTheShell()
{
    QFETCH(bool, storedSession);
    AuthFixture f;
    if (storedSession)
        awaitTask(
            SessionService(f.preferences, f.secureStore)
                .persist({ .accessToken = QStringLiteral("abc"), .username = QStringLiteral("admin") }));
    // Holding starts after the session is seeded and before the router exists.
    f.preferences.holdWrites();
    // Stays empty if the route is not built, and then the comparison with false fails as well.
    std::optional<bool> heldWhenShellMade;
    // The home route is replaced by one that samples holding() at the moment the shell is made.
    // Reading it after the wait could not tell whether the writes went out before or after the
    // shell.
    f.navigation.routes().unregisterRoute(NavService::kHomeRoute);
    f.navigation.routes().registerRoute(NavService::kHomeRoute, [&f, &heldWhenShellMade](const QVariantMap&) {
        heldWhenShellMade = f.preferences.holding();
        return std::make_unique<ShellStub>();
    });
    SplashRouter router(*f.container);
    QTRY_VERIFY(!router.currentPage()->inherits("zantiro::LoadingAnimation"));
    if (storedSession)
        QCOMPARE(heldWhenShellMade, std::optional<bool>(false));
    else {
        QVERIFY(qobject_cast<AuthPage*>(router.currentPage()));
        QVERIFY(f.preferences.holding());
    }
}

void TestBoot::showsTheLogoutMessageOnlyAfterALogout_data()
{
    QTest::addColumn<bool>("afterLogout");
    QTest::addColumn<QString>("message");
    QTest::newRow("after a logout") << true << QStringLiteral("Déconnexion réussie");
    QTest::newRow("ordinary start") << false << QString();
}

void TestBoot::showsTheLogoutMessageOnlyAfterALogout()
{
    QFETCH(bool, afterLogout);
    QFETCH(QString, message);
    AuthFixture f;
    QWidget window;
    window.resize(1100, 760);
    Navigator navigator(&window);
    navigator.resize(window.size());
    f.navigation.setNavigator(&navigator);
    f.navigation.routes().registerRoute(NavService::kSplashRoute, [&f](const QVariantMap& arguments) {
        return std::make_unique<SplashRouter>(
            *f.container, arguments.value(NavService::kShowLogoutToast).toBool());
    });
    window.show();

    // The flag travels as a route argument to the factory above, which hands it to SplashRouter.
    f.navigation.replaceAllWithRoute(
        NavService::kSplashRoute, { { NavService::kShowLogoutToast, afterLogout } });
    // Two levels: the navigator shows the router, and the router shows the sign-in page.
    auto* router = qobject_cast<SplashRouter*>(navigator.currentPage());
    QVERIFY(router);
    QTRY_VERIFY(qobject_cast<AuthPage*>(router->currentPage()));
    if (afterLogout)
        QTRY_COMPARE(shownSnackbar(&window), message);
    else {
        // Waiting for an empty text would succeed at once, so pending events run first to give an
        // unwanted message its chance to appear.
        QCoreApplication::processEvents();
        QCOMPARE(shownSnackbar(&window), message);
    }
    // The factory refers to locals of this test, and the navigator is destroyed before the
    // fixture, so both are taken off the navigation service first.
    f.navigation.routes().unregisterRoute(NavService::kSplashRoute);
    f.navigation.setNavigator(nullptr);
}

QTEST_MAIN(TestBoot)
#include "test_boot.moc"
