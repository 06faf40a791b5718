/*
 * Drives the client's HTTP error path against a local test server and checks how authentication
 * failures turn into one re-login dialog followed by a logout. Before each test or data row a
 * fresh fixture, a scripted prompt and a stored session are set up; the tests then start requests,
 * wait until the prompt is shown, press it and read the error each request ends with. Counters on
 * the prompt and the disconnect hook show how often the flow ran, and the stores show what logout
 * removed. The last test swaps the scripted prompt for the real dialog inside a navigator.
 */
#include "support/http_fixture.h"

#include "core/navigation/nav_service.h"
#include "core/navigation/navigator.h"
#include "core/network/completion.h"
#include "core/network/reauth_interceptor.h"
#include "core/network/relogin_prompt.h"
#include "core/ui/logout_navigation.h"
#include "core/ui/relogin_dialog.h"
#include "core/ui/widget_relogin_prompt.h"
#include "pressable_relogin_prompt.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace zantiro;
using namespace zantiro::test;
using standin::Answer;

namespace {

// Expected user message for a plain 403. The server's own detail in that test is "Réservé", so
// matching this text proves that the detail is not what the user sees.
const QString kPermissionText = QStringLiteral("Vous n'avez pas l'autorisation d'effectuer cette action.");

using TestPrompt = PressableReloginPrompt;

// Only the detail varies between answers, which lets a test tell which answer a request was
// finally given.
Answer unauthorized(const QString& detail)
{
    return Answer::problem(401, QStringLiteral("Unauthorized"), detail, QStringLiteral("INVALID_TOKEN"));
}

} // namespace

class TestReauth : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void concurrentFailuresShareOneDialog();
    void forbiddenWithoutMismatchPassesThrough_data();
    void forbiddenWithoutMismatchPassesThrough();
    void authenticationFailuresFromTheServer_data();
    void authenticationFailuresFromTheServer();
    void withoutNavigatorLogsOutAtOnce_data();
    void withoutNavigatorLogsOutAtOnce();
    void aFailureAfterTheDialogStartsANewOne();
    void aFailedLogoutReachesTheCallerAndFreesTheFlow();
    void aLateFailureOfAnEarlierSessionOnlyFailsItsRequest_data();
    void aLateFailureOfAnEarlierSessionOnlyFailsItsRequest();
    void realDialog_data();
    void realDialog();

private:
    // Dereferences the fixture, so it is valid only between init() and cleanup().
    ReauthInterceptor& reauth() { return m_f->client->reauthInterceptor(); }
    void signIn();

    // Owns the server, the client and both stores. Rebuilding it for each run keeps stored
    // sessions and scripted answers from leaking into the next one.
    std::unique_ptr<HttpFixture> m_f;
    // Held by value and so shared by all tests of the run, unlike the fixture; cleanup() has to
    // undo by hand what realDialog() sets on it.
    NavService m_navigation;
    // Shared with the interceptor, so the test can still read the counters after the interceptor
    // has been given another prompt or none.
    std::shared_ptr<TestPrompt> m_prompt;
    int m_disconnects = 0;
};

// Qt Test calls this before every test function and again for every data row, so the counters
// below start from zero each time.
void TestReauth::init()
{
    m_f = std::make_unique<HttpFixture>();
    m_prompt = std::make_shared<TestPrompt>();
    m_disconnects = 0;
    reauth().setPrompt(m_prompt);
    // Stands in for closing the notification stream; the tests read the count to check that one
    // logout disconnects once.
    reauth().setDisconnectStream([this] { ++m_disconnects; });
    signIn();
}

// Also runs when a check failed and left the test early, which is why the shared navigation state
// is reset here and not at the end of realDialog().
void TestReauth::cleanup()
{
    m_navigation.setNavigator(nullptr);
    m_navigation.routes().unregisterRoute(NavService::kSplashRoute);
    m_f.reset();
}

// Stores a complete session under the token "tok" in the fixture's own stores. Tests call it again
// when a logout has emptied them and another expiry is needed.
void TestReauth::signIn()
{
    SessionService session(m_f->preferences, m_f->secureStore);
    awaitTask(session.persist(SessionData { .accessToken = QStringLiteral("tok"),
        .companyId = 3,
        .companyName = QStringLiteral("Acme"),
        .roles = QStringList { QStringLiteral("ADMIN") },
        .sectorType = QStringLiteral("retail"),
        .tenantId = QStringLiteral("acme"),
        .tokenType = QStringLiteral("Bearer"),
        .user = QStringLiteral("{}"),
        .username = QStringLiteral("ana") }));
    // Till keys written beside the session, not through persist(), so that a test can check that
    // logout leaves them alone.
    m_f->preferences.setString(QStringLiteral("pos.device_uuid"), QStringLiteral("dev"));
    m_f->preferences.setInt(QStringLiteral("pos.store_id"), 4);
}

void TestReauth::concurrentFailuresShareOneDialog()
{
    const QStringList paths { QStringLiteral("/api/a"), QStringLiteral("/api/b"), QStringLiteral("/api/c") };
    for (const QString& path : paths)
        m_f->server.answerWith("GET", path, unauthorized(QStringLiteral("expired ") + path));

    // The tasks start running when created, so all three requests are under way before the first
    // result is awaited. They are kept in a vector because a dropped task could no longer be asked
    // for its error.
    std::vector<QCoro::Task<QJsonValue>> calls;
    for (const QString& path : paths)
        calls.push_back(m_f->client->getJson(path));
    // The notification stream's own failure joins the same re-login.
    QCoro::Task<> stream = reauth().handleAuthFailure(false);
    // Four failures take part, three requests and the stream. One of them runs the dialog, which
    // leaves three waiting.
    QTRY_COMPARE(reauth().waitingCount(), 3);
    QCOMPARE(m_prompt->shows, 1);
    QCOMPARE(m_prompt->mismatchFlags, QList<bool> { false });
    // The session must survive until the button is pressed; showing the dialog alone clears
    // nothing.
    QVERIFY(m_f->hasToken());

    m_prompt->press();
    // Each request must get back its own 401, not that of the failure which opened the dialog. The
    // path inside the detail proves it: the second call must end with "expired /api/b".
    for (qsizetype i = 0; i < paths.size(); ++i) {
        const std::optional<ApiError> error = apiErrorOf(std::move(calls[size_t(i)]));
        QVERIFY(error);
        QCOMPARE(error->status(), std::optional<int>(401));
        QCOMPARE(error->detail(), std::optional<QString>(QStringLiteral("expired ") + paths[i]));
    }
    awaitTask(std::move(stream));
    QVERIFY(!reauth().isPending());
    QCOMPARE(m_prompt->shows, 1);
    QCOMPARE(m_prompt->logins, 1);
    QCOMPARE(m_prompt->closes, 1);
    QCOMPARE(m_disconnects, 1);
    // The session is gone; the tenant and the till keys stay.
    QVERIFY(!m_f->hasToken());
    QVERIFY(!m_f->preferences.contains(SessionService::kUsername));
    QCOMPARE(m_f->preferences.getString(SessionService::kTenantId),
        std::optional<QString>(QStringLiteral("acme")));
    QCOMPARE(m_f->preferences.getString(QStringLiteral("pos.device_uuid")),
        std::optional<QString>(QStringLiteral("dev")));
    QCOMPARE(m_f->preferences.getInt(QStringLiteral("pos.store_id")), std::optional<qint64>(4));
}

// Header values that must not count as a tenant mismatch. The match is exact: a lower-case value
// or the right value sent twice leaves the 403 an ordinary refusal.
void TestReauth::forbiddenWithoutMismatchPassesThrough_data()
{
    QTest::addColumn<QByteArrayList>("authError");
    QTest::newRow("no header") << QByteArrayList();
    QTest::newRow("another value") << QByteArrayList { "SCOPE" };
    QTest::newRow("other case") << QByteArrayList { "tenant_mismatch" };
    QTest::newRow("twice") << QByteArrayList { "TENANT_MISMATCH", "TENANT_MISMATCH" };
}

void TestReauth::forbiddenWithoutMismatchPassesThrough()
{
    QFETCH(QByteArrayList, authError);
    Answer forbidden = Answer::problem(
        403, QStringLiteral("Forbidden"), QStringLiteral("Réservé"), QStringLiteral("DENIED"));
    for (const QByteArray& value : authError)
        forbidden.headers.append({ "x-auth-error", value });
    m_f->server.answerWith("DELETE", QStringLiteral("/api/products/1"), forbidden);

    const std::optional<ApiError> error
        = apiErrorOf(m_f->client->deleteVoid(QStringLiteral("/api/products/1")));
    QVERIFY(error);
    QCOMPARE(error->status(), std::optional<int>(403));
    QCOMPARE(error->toUserMessage(), kPermissionText);
    // No dialog and an intact token: being refused one action does not end the session.
    QCOMPARE(m_prompt->shows, 0);
    QVERIFY(m_f->hasToken());
}

// Here the test server judges the token itself instead of replaying a scripted answer. The first
// row keeps "tok", which the server did not issue; the second uses a token issued for acme while
// the stored tenant is globex, giving a 403 with the mismatch flag.
void TestReauth::authenticationFailuresFromTheServer_data()
{
    QTest::addColumn<bool>("ownToken");
    QTest::addColumn<QString>("tenant");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("mismatch");
    QTest::newRow("unknown token") << false << "acme" << 401 << false;
    QTest::newRow("token of another company") << true << "globex" << 403 << true;
}

void TestReauth::authenticationFailuresFromTheServer()
{
    QFETCH(bool, ownToken);
    QFETCH(QString, tenant);
    QFETCH(int, status);
    QFETCH(bool, mismatch);

    if (ownToken)
        m_f->storeToken(m_f->server.issueToken(QStringLiteral("acme"), QStringLiteral("ana")));
    m_f->preferences.setString(SessionService::kTenantId, tenant);

    QCoro::Task<QJsonObject> call = m_f->client->getJson<QJsonObject>(QStringLiteral("/api/me/context"));
    QTRY_COMPARE(m_prompt->shows, 1);
    QCOMPARE(m_prompt->mismatchFlags, QList<bool> { mismatch });
    m_prompt->press();
    const std::optional<ApiError> error = apiErrorOf(std::move(call));
    QVERIFY(error);
    QCOMPARE(error->status(), std::optional<int>(status));
    QVERIFY(!m_f->hasToken());
}

void TestReauth::withoutNavigatorLogsOutAtOnce_data()
{
    QTest::addColumn<bool>("promptSet");
    QTest::newRow("no prompt") << false;
    QTest::newRow("prompt without context") << true;
}

// With nobody to ask, the failure must go straight to logout instead of waiting for a press that
// cannot come. Both rows must end alike, whether the prompt is missing or reports no context.
void TestReauth::withoutNavigatorLogsOutAtOnce()
{
    QFETCH(bool, promptSet);
    m_prompt->context = false;
    if (!promptSet)
        reauth().setPrompt(nullptr);
    m_f->server.answerWith("GET", QStringLiteral("/api/a"), unauthorized(QStringLiteral("expired")));

    const std::optional<ApiError> error = apiErrorOf(m_f->client->getJson(QStringLiteral("/api/a")));
    QVERIFY(error);
    QCOMPARE(error->status(), std::optional<int>(401));
    QCOMPARE(m_prompt->shows, 0);
    QCOMPARE(m_prompt->logins, 0);
    QCOMPARE(m_disconnects, 1);
    QVERIFY(!m_f->hasToken());
    QVERIFY(m_f->preferences.contains(SessionService::kTenantId));
}

void TestReauth::aFailureAfterTheDialogStartsANewOne()
{
    m_f->server.answerWith("GET", QStringLiteral("/api/a"), unauthorized(QStringLiteral("expired")));
    // The prompt's count adds up over both rounds, so it is compared with the round number: 1
    // after the first failure, 2 after the second.
    for (int round = 1; round <= 2; ++round) {
        // Signed in again after the first logout: only the session stored now can expire.
        if (round > 1)
            signIn();
        QCoro::Task<QJsonValue> call = m_f->client->getJson(QStringLiteral("/api/a"));
        QTRY_COMPARE(m_prompt->shows, round);
        m_prompt->press();
        QVERIFY(apiErrorOf(std::move(call)));
        QVERIFY(!reauth().isPending());
    }
}

void TestReauth::aFailedLogoutReachesTheCallerAndFreesTheFlow()
{
    m_f->server.answerWith("GET", QStringLiteral("/api/a"), unauthorized(QStringLiteral("expired")));
    QCoro::Task<QJsonValue> first = m_f->client->getJson(QStringLiteral("/api/a"));
    QCoro::Task<QJsonValue> second = m_f->client->getJson(QStringLiteral("/api/a"));
    // One of the two requests opened the dialog and the other waits on it. The store may fail only
    // from here on, so that both were sent with a readable token.
    QTRY_COMPARE(reauth().waitingCount(), 1);
    m_f->secureStore.setFailing(true);
    m_prompt->press();

    const std::optional<ApiError> failed = apiErrorOf(std::move(first));
    QVERIFY(failed);
    // The request that ran the flow reports the logout failure in place of its 401, which is how
    // the storage error reaches a caller.
    QCOMPARE(failed->code(), std::optional<QString>(QStringLiteral("unknown")));
    // The waiting caller goes on with its own answer.
    const std::optional<ApiError> waited = apiErrorOf(std::move(second));
    QVERIFY(waited);
    QCOMPARE(waited->status(), std::optional<int>(401));
    QVERIFY(!reauth().isPending());
    QCOMPARE(m_prompt->closes, 1);

    // The store works again, and a new failure must open a second dialog. Had the failed logout
    // left the flow pending, this request would join it and the count would stay at 1.
    m_f->secureStore.setFailing(false);
    QCoro::Task<QJsonValue> later = m_f->client->getJson(QStringLiteral("/api/a"));
    QTRY_COMPARE(m_prompt->shows, 2);
    m_prompt->press();
    QVERIFY(apiErrorOf(std::move(later)));
}

// Rows combine what happens between sending a request and receiving its failure. The dialogs
// column counts the whole test, so the 1 in the rows with a re-login belongs to the other request
// and the late failure adds none.
void TestReauth::aLateFailureOfAnEarlierSessionOnlyFailsItsRequest_data()
{
    QTest::addColumn<bool>("mismatch"); // a 403 marked as a tenant mismatch, else a 401
    QTest::addColumn<bool>("reloginBetween"); // another request's dialog, "Se reconnecter" pressed
    QTest::addColumn<bool>("signInBetween"); // then a new session stored
    QTest::addColumn<int>("dialogs");
    QTest::newRow("401 of the same session") << false << false << false << 1;
    QTest::newRow("401 after Se reconnecter") << false << true << false << 1;
    QTest::newRow("401 after the next sign-in") << false << true << true << 1;
    QTest::newRow("401 after a sign-in without dialog") << false << false << true << 0;
    QTest::newRow("mismatch 403 after the next sign-in") << true << true << true << 1;
}

void TestReauth::aLateFailureOfAnEarlierSessionOnlyFailsItsRequest()
{
    QFETCH(bool, mismatch);
    QFETCH(bool, reloginBetween);
    QFETCH(bool, signInBetween);
    QFETCH(int, dialogs);
    const QString slow = QStringLiteral("/api/slow");
    m_f->server.holdAnswers("GET", slow);
    QCoro::Task<QJsonValue> late = m_f->client->getJson(slow);
    // Waits until the server holds the request, so that it has surely left with the old token
    // before the session changes below.
    QTRY_COMPARE(m_f->server.heldCount(), 1);
    QCOMPARE(m_f->server.requestsTo(slow).first().header("Authorization"), QByteArray("Bearer tok"));

    if (reloginBetween) {
        m_f->server.answerWith("GET", QStringLiteral("/api/a"), unauthorized(QStringLiteral("expired")));
        QCoro::Task<QJsonValue> other = m_f->client->getJson(QStringLiteral("/api/a"));
        QTRY_COMPARE(m_prompt->shows, 1);
        m_prompt->press();
        // Awaiting the other request lets its logout finish, so the token is gone before the next
        // step.
        QVERIFY(apiErrorOf(std::move(other)));
        QVERIFY(!m_f->hasToken());
    }
    if (signInBetween)
        m_f->storeToken(QStringLiteral("tok2"));

    const int status = mismatch ? 403 : 401;
    // The result is the number of answers released; 1 confirms that the held request is the one
    // being answered.
    QCOMPARE(m_f->server.releaseHeld(mismatch
                     ? Answer::problem(403, QStringLiteral("Forbidden"), QStringLiteral("x"))
                           .withHeader("x-auth-error", "TENANT_MISMATCH")
                     : unauthorized(QStringLiteral("late"))),
        1);
    // Only the first row needs a press here. In the others the late request must end by itself,
    // since nobody would press a dialog it opened.
    if (!reloginBetween && !signInBetween) {
        // Still the session it was sent under: the usual re-login.
        QTRY_COMPARE(m_prompt->shows, 1);
        m_prompt->press();
    }
    const std::optional<ApiError> error = apiErrorOf(std::move(late));
    QVERIFY(error);
    QCOMPARE(error->status(), std::optional<int>(status));
    QCOMPARE(m_prompt->shows, dialogs);
    QCOMPARE(m_prompt->logins, dialogs);
    QVERIFY(!reauth().isPending());
    // The newer session must outlive the late failure: "tok2" is still stored, neither cleared nor
    // replaced.
    if (signInBetween)
        QCOMPARE(awaitTask(m_f->secureStore.read(SessionService::kAccessToken)),
            std::optional<QString>(QStringLiteral("tok2")));
    else
        QVERIFY(!m_f->hasToken());
}

void TestReauth::realDialog_data()
{
    QTest::addColumn<bool>("mismatch");
    QTest::newRow("expired") << false;
    QTest::newRow("tenant mismatch") << true;
}

void TestReauth::realDialog()
{
    QFETCH(bool, mismatch);
    Navigator navigator;
    // Two pages are pushed so that the route check at the end can show that logout replaces the
    // whole stack and not just the top page.
    navigator.push(std::make_unique<QLabel>(QStringLiteral("home")), QStringLiteral("home"));
    navigator.push(std::make_unique<QLabel>(QStringLiteral("products")), QStringLiteral("products"));
    navigator.resize(800, 600);
    navigator.show();
    m_navigation.setNavigator(&navigator);
    // Copies the route arguments into properties of the page, where the test can read them after
    // the navigation.
    m_navigation.routes().registerRoute(NavService::kSplashRoute, [](const QVariantMap& arguments) {
        auto page = std::make_unique<QLabel>(QStringLiteral("splash"));
        page->setProperty("showLogoutToast", arguments.value(NavService::kShowLogoutToast));
        page->setProperty("logoutNotice", arguments.value(NavService::kLogoutNotice));
        return page;
    });
    const auto prompt = std::make_shared<WidgetReloginPrompt>(m_navigation);
    reauth().setPrompt(prompt);

    Answer failure = mismatch ? Answer::problem(403, QStringLiteral("Forbidden"), QStringLiteral("x"))
                                    .withHeader("x-auth-error", "TENANT_MISMATCH")
                              : unauthorized(QStringLiteral("expired"));
    m_f->server.answerWith("GET", QStringLiteral("/api/a"), failure);
    QCoro::Task<QJsonValue> first = m_f->client->getJson(QStringLiteral("/api/a"));
    QCoro::Task<QJsonValue> second = m_f->client->getJson(QStringLiteral("/api/a"));
    QTRY_VERIFY(prompt->dialog() && prompt->dialog()->isVisible());
    QTRY_COMPARE(reauth().waitingCount(), 1);

    // A QPointer turns null when the dialog is destroyed, which lets the test wait for its
    // deletion further down without touching a dangling pointer.
    const QPointer<ReloginDialog> dialog = prompt->dialog();
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Session expirée"));
    QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("reloginMessage"))->text(),
        ReloginPrompt::textFor(mismatch));
    QCOMPARE(dialog->windowModality(), Qt::WindowModal);
    QCOMPARE(dialog->parentWidget(), &navigator);
    QVERIFY(!(dialog->windowFlags() & Qt::WindowCloseButtonHint));
    const QList<QPushButton*> buttons = dialog->findChildren<QPushButton*>();
    QCOMPARE(buttons.size(), 1);
    QCOMPARE(buttons.first()->text(), QStringLiteral("Se reconnecter"));
    // Two requests failed, yet the navigator has a single dialog as its child.
    QCOMPARE(navigator.findChildren<ReloginDialog*>().size(), 1);

    // No way out but the button.
    QTest::keyClick(dialog, Qt::Key_Escape);
    // close() returns false when the widget refuses the close event, so this covers closing by the
    // window system as well as the Escape key above.
    QVERIFY(!dialog->close());
    QVERIFY(dialog->isVisible());

    QTest::mouseClick(buttons.first(), Qt::LeftButton);
    for (QCoro::Task<QJsonValue>* call : { &first, &second }) {
        const std::optional<ApiError> error = apiErrorOf(std::move(*call));
        QVERIFY(error);
        QCOMPARE(error->status(), std::optional<int>(mismatch ? 403 : 401));
    }
    // Retried because the dialog may be deleted only on a later turn of the event loop, after the
    // requests have already finished.
    QTRY_VERIFY(!dialog);
    QCOMPARE(navigator.routeNames(), QStringList { NavService::kSplashRoute });
    // The app signed out by itself: no success to report, the reason instead.
    QCOMPARE(navigator.currentPage()->property("showLogoutToast"), QVariant(false));
    QCOMPARE(navigator.currentPage()->property("logoutNotice").toString(), kSessionExpiredNotice);
    QVERIFY(!m_f->hasToken());
}

// Supplies main() with the application object that the widgets in realDialog() need. The moc
// include below is required because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestReauth)
#include "test_reauth.moc"
