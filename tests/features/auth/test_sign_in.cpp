#include "auth_fixture.h"
#include "support/snackbar_probe.h"

#include "common/widgets/custom_text_field.h"
#include "common/widgets/language_selector.h"
#include "common/widgets/ui_locale.h"
#include "core/navigation/nav_service.h"
#include "core/navigation/navigator.h"
#include "core/network/api_constants.h"
#include "core/network/dio_client.h"
#include "features/auth/data/session_retention.h"
#include "features/auth/presentation/auth_page.h"
#include "features/auth/presentation/login_form.h"
#include "features/auth/presentation/splash_router.h"
#include "features/pos/data/pos_device_local_datasource.h"
#include "gen_l10n/app_localizations.h"

#include <QApplication>
#include <QCheckBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace zantiro;
using namespace zantiro::test;

namespace {

// The French texts, matching the locale that SignInScreen applies; with another locale on either
// side the message comparisons would fail.
const AppLocalizations& fr() { return appLocalizationsFor(QLocale(QLocale::French)); }

// The root navigator in a window, the sign-in page on it, and the shell's route.
struct SignInScreen {
    // Held by reference and used again in the destructor, so the fixture has to outlive the
    // screen.
    AuthFixture& f;
    QWidget window;
    // Declared after the window, its parent: members are destroyed in reverse order, so the
    // navigator leaves the window before the window deletes its remaining children. The other
    // order would delete a member as if it were on the heap.
    Navigator navigator { &window };

    explicit SignInScreen(AuthFixture& fixture)
        : f(fixture)
    {
        // The app starts in French whatever the system says; the test process starts in "C".
        applyUiLocale(QLocale(QLocale::French));
        window.resize(1280, 800);
        navigator.resize(window.size());
        // Lets the shell opened by a sign-in land in this navigator, where shellShown() looks for
        // it.
        f.navigation.setNavigator(&navigator);
        navigator.replaceAll(std::make_unique<AuthPage>(*f.container));
        window.show();
    }
    // The navigator dies with this object while the fixture lives on, so the navigation service
    // must not keep the pointer.
    ~SignInScreen() { f.navigation.setNavigator(nullptr); }

    // Null as soon as the current page is not an AuthPage, for instance once the shell has opened.
    // field(), button() and staySignedIn() search inside the result without a check, so they may
    // be called only while the sign-in page is up.
    AuthPage* page() const { return qobject_cast<AuthPage*>(navigator.currentPage()); }
    // Found by object name, so renaming a widget's object name in the page breaks these lookups.
    CustomTextField* field(const char* name) const { return page()->findChild<CustomTextField*>(name); }
    QPushButton* button() const { return page()->findChild<QPushButton*>("signInButton"); }
    QCheckBox* staySignedIn() const { return page()->findChild<QCheckBox*>("staySignedInBox"); }

    // Sets the texts directly instead of typing them, so it needs no focus and no active window.
    // Blanks and control characters can be passed in as well.
    void fill(const QString& company, const QString& username, const QString& password) const
    {
        field("companyCodeField")->setText(company);
        field("usernameField")->setText(username);
        field("passwordField")->setText(password);
    }
    bool shellShown() const { return isShellStub(navigator.currentPage()); }
};

// Taken from a default StandinSettings rather than written out here; the tests that expect a
// sign-in to succeed rely on the server accepting it.
QString demoPassword() { return standin::StandinSettings().demoPassword; }

// Null when no widget of the application has the focus. Tests that send keys this way therefore
// wait for the window to be active first.
QWidget* focused() { return QApplication::focusWidget(); }
void typeInFocus(const QString& text) { QTest::keyClicks(focused(), text); }
void pressInFocus(Qt::Key key) { QTest::keyClick(focused(), key); }

} // namespace

// Each test owns its AuthFixture, and with it a server and stores of its own, so the requests
// counted in one test are not those of another.
class TestSignIn : public QObject {
    Q_OBJECT

private slots:
    void sendsTheTenantHeaderAndTheExactBody();
    void storesTheSessionAndOpensTheShell();
    void showsTheMessageOfEachFailure_data();
    void showsTheMessageOfEachFailure();
    void refusesEmptyFieldsWithoutSending_data();
    void refusesEmptyFieldsWithoutSending();
    void isBusyWhileTheRequestRuns();
    void aFormThatLeftTheScreenShowsNothing();
    void enterMovesOnThenSignsIn();
    void staySignedInDecidesTheNextStart_data();
    void staySignedInDecidesTheNextStart();
    void refusesACompanyCodeWithControlCharacters_data();
    void refusesACompanyCodeWithControlCharacters();
    void saysSoWhenTheKeyStoreIsUnavailable();
    void saysWhatWasRefused_data();
    void saysWhatWasRefused();
    void aSilentServerIsSaidTooSlow();
    void aSlowSignInCanBeCancelled();
    void caretStartsInTheFirstEmptyField_data();
    void caretStartsInTheFirstEmptyField();
    void tabGoesThroughTheFormThenToTheLanguage();
    void signsInByKeysAloneFromAFreshStart();
    void enterOnTheButtonSignsIn();
};

void TestSignIn::sendsTheTenantHeaderAndTheExactBody()
{
    AuthFixture f;
    SignInScreen screen(f);
    // The input is untidy on purpose: "  DeMo " has to reach the server as "demo", trimmed and in
    // lower case, and " admin " as "admin", but the blank before the password has to stay.
    screen.fill(QStringLiteral("  DeMo "), QStringLiteral(" admin "), QStringLiteral(" ") + demoPassword());
    QTest::mouseClick(screen.button(), Qt::LeftButton);
    // Waits for the request and not for the shell, because only what was sent matters here.
    QTRY_COMPARE(f.server.requestsTo(QStringLiteral("/api/auth/signin")).size(), 1);

    const standin::HttpRequest request = f.server.lastRequest();
    QCOMPARE(request.method, QByteArray("POST"));
    QCOMPARE(request.header("X-TenantID"), QByteArray("demo"));
    QCOMPARE(request.header("Content-Type"), QByteArray("application/json"));
    QCOMPARE(request.header("Accept"), QByteArray("application/json"));
    // The password goes as typed, blanks included; the company code is not in the body.
    const QJsonObject expected { { QStringLiteral("username"), QStringLiteral("admin") },
        { QStringLiteral("password"), QString(QStringLiteral(" ") + demoPassword()) } };
    // Comparing parsed objects ignores key order and spacing, yet an additional key, such as the
    // company code, makes the test fail.
    QCOMPARE(QJsonDocument::fromJson(request.body).object(), expected);
}

void TestSignIn::storesTheSessionAndOpensTheShell()
{
    AuthFixture f;
    SignInScreen screen(f);
    screen.fill(QStringLiteral(" DEMO "), QStringLiteral("admin"), demoPassword());
    QTest::mouseClick(screen.button(), Qt::LeftButton);
    QTRY_VERIFY(screen.shellShown());

    // The message is looked up in the window, not in the sign-in page, which has been replaced by
    // now.
    QCOMPARE(shownSnackbar(&screen.window), fr().welcome(QStringLiteral("admin")));
    QVERIFY(!f.storedToken().isEmpty());
    QCOMPARE(f.preferences.getString(SessionService::kTenantId), QStringLiteral("demo"));
    QCOMPARE(f.preferences.getString(SessionService::kUsername), QStringLiteral("admin"));
    // The user is stored as JSON text. A missing value becomes an empty object here, and the user
    // name check below then fails.
    const QJsonObject user
        = QJsonDocument::fromJson(f.preferences.getString(SessionService::kUser).value_or(QString()).toUtf8())
              .object();
    QCOMPARE(user.value(QStringLiteral("username")).toString(), QStringLiteral("admin"));
    // The server's answer carries the token along with the user's data; the token must not be
    // copied into the preferences with the rest.
    QVERIFY(!user.contains(QStringLiteral("accessToken")));
    QVERIFY(user.contains(QStringLiteral("email")));
    QCOMPARE(f.relogin->shown, 0);

    // The next sign-in page offers the stored tenant.
    AuthPage next(*f.container);
    // This page is built without a window or navigator, as only the text it fills in on creation
    // is read.
    QCOMPARE(next.findChild<CustomTextField*>("companyCodeField")->text(), QStringLiteral("demo"));
}

void TestSignIn::showsTheMessageOfEachFailure_data()
{
    QTest::addColumn<QString>("company");
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("answer"); // 0: the stand-in's own, else the status answered
    QTest::addColumn<bool>("unreachable");
    QTest::addColumn<bool>("rolesAsNumber");
    QTest::addColumn<QString>("message");
    const QString ok = demoPassword();
    QTest::newRow("400 unknown company")
        << QStringLiteral("nope") << ok << 0 << false << false << fr().companyCodeNotFound();
    // With 0 as the answer the server judges the input by itself, so this row gets its refusal
    // from the wrong password alone.
    QTest::newRow("401 bad credentials") << QStringLiteral("demo") << QStringLiteral("wrong") << 0 << false
                                         << false << fr().incorrectUsernameOrPassword();
    // Statuses without a message of their own share the general one, and so does a connection that
    // fails.
    QTest::newRow("500") << QStringLiteral("demo") << ok << 500 << false << false << fr().loginFailed();
    QTest::newRow("403") << QStringLiteral("demo") << ok << 403 << false << false << fr().loginFailed();
    QTest::newRow("no network") << QStringLiteral("demo") << ok << 0 << true << false << fr().loginFailed();
    // An answer it cannot read is still a failed sign-in, said with its cause.
    QTest::newRow("roles with a number")
        << QStringLiteral("demo") << ok << 0 << false << true << LoginForm::kAnswerUnreadable;
}

void TestSignIn::showsTheMessageOfEachFailure()
{
    QFETCH(QString, company);
    QFETCH(QString, password);
    QFETCH(int, answer);
    QFETCH(bool, unreachable);
    QFETCH(bool, rolesAsNumber);
    QFETCH(QString, message);
    AuthFixture f;
    const QString path = QStringLiteral("/api/auth/signin");
    // Zero leaves the server's own handling in place; 500 or 403 replaces it with a problem answer
    // of that status.
    if (answer)
        f.server.answerWith("POST", path,
            standin::Answer::problem(answer, QStringLiteral("Failure"), QStringLiteral("refused")));
    // A 200 with a token and a user name, but with the number 1 where a role is expected. The
    // checks at the end show that such an answer is refused as a whole and its token is not kept.
    if (rolesAsNumber)
        f.server.answerWith("POST", path,
            standin::Answer::json(200,
                QJsonObject { { QStringLiteral("accessToken"), QStringLiteral("t") },
                    { QStringLiteral("username"), QStringLiteral("admin") },
                    { QStringLiteral("roles"), QJsonArray { 1 } } }));
    // Moves the base address to a loopback port where no server is expected to listen, so the
    // connection fails. It has to happen before the click that sends the request.
    if (unreachable)
        ApiConstants::loadEnvText(QStringLiteral("API_BASE_URL=http://127.0.0.1:1/parameters"));

    SignInScreen screen(f);
    screen.fill(company, QStringLiteral("admin"), password);
    QTest::mouseClick(screen.button(), Qt::LeftButton);
    QTRY_COMPARE(shownSnackbar(&screen.window), message);

    // Polled separately, since the button may come back a moment after the message.
    QTRY_VERIFY(screen.button()->isEnabled());
    QVERIFY(screen.page());
    // A failed attempt keeps what was typed, so the user can correct one field and try again.
    QCOMPARE(screen.field("companyCodeField")->text(), company);
    QCOMPARE(screen.field("passwordField")->text(), password);
    // A 401 to a sign-in is a plain refusal and must not raise the relogin prompt.
    QCOMPARE(f.relogin->shown, 0);
    QVERIFY(!f.hasToken());
    // The tenant is remembered only by a sign-in that succeeded; "demo" was typed in most rows and
    // still must not be stored.
    QVERIFY(!f.preferences.contains(SessionService::kTenantId));
}

void TestSignIn::refusesEmptyFieldsWithoutSending_data()
{
    QTest::addColumn<QString>("company");
    QTest::addColumn<QString>("username");
    QTest::addColumn<QString>("password");
    // Each row spoils a single field and fills the other two, so the refusal can only come from
    // that field. Blanks alone count as empty for the company and the user name.
    QTest::newRow("blank company") << QStringLiteral("  ") << QStringLiteral("admin") << QStringLiteral("x");
    QTest::newRow("blank user name") << QStringLiteral("demo") << QStringLiteral("   ")
                                     << QStringLiteral("x");
    QTest::newRow("empty password") << QStringLiteral("demo") << QStringLiteral("admin") << QString();
}

void TestSignIn::refusesEmptyFieldsWithoutSending()
{
    QFETCH(QString, company);
    QFETCH(QString, username);
    QFETCH(QString, password);
    AuthFixture f;
    SignInScreen screen(f);
    screen.fill(company, username, password);
    QTest::mouseClick(screen.button(), Qt::LeftButton);
    // Compared without waiting: the form refuses during the click itself, before any request.
    QCOMPARE(shownSnackbar(&screen.window), QStringLiteral("Veuillez remplir tous les champs."));
    QVERIFY(screen.button()->isEnabled());
    // A request wrongly queued by the click gets the chance to go out before the list is checked.
    QCoreApplication::processEvents();
    QVERIFY(f.server.requests().isEmpty());
}

void TestSignIn::isBusyWhileTheRequestRuns()
{
    AuthFixture f;
    // The server keeps the request open until releaseHeld, so the busy state can be examined
    // without racing the answer.
    f.server.holdAnswers("POST", QStringLiteral("/api/auth/signin"));
    SignInScreen screen(f);
    screen.fill(QStringLiteral("demo"), QStringLiteral("admin"), demoPassword());
    QTest::mouseClick(screen.button(), Qt::LeftButton);
    // One held request proves that the sign-in has reached the server; from here until the release
    // the page has to look busy.
    QTRY_COMPARE(f.server.heldCount(), 1);
    QVERIFY(!screen.button()->isEnabled());
    QVERIFY(screen.button()->text().isEmpty());
    QVERIFY(screen.page()->findChild<QWidget*>("signInProgress")->isVisible());
    // Enter while busy sends nothing more.
    QTest::keyClick(screen.field("passwordField")->lineEdit(), Qt::Key_Return);

    // A refusal, not a success, because the same page must remain to show that its button, text
    // and progress indicator return to normal.
    f.server.releaseHeld(standin::Answer::problem(401, QStringLiteral("Unauthorized"), QStringLiteral("no")));
    QTRY_VERIFY(screen.button()->isEnabled());
    QCOMPARE(screen.button()->text(), fr().signIn());
    QVERIFY(!screen.page()->findChild<QWidget*>("signInProgress")->isVisible());
    // Counted last, after the release, so that a second request caused by the Enter above would
    // have had time to arrive.
    QCOMPARE(f.server.requestsTo(QStringLiteral("/api/auth/signin")).size(), 1);
}

void TestSignIn::aFormThatLeftTheScreenShowsNothing()
{
    AuthFixture f;
    f.server.holdAnswers("POST", QStringLiteral("/api/auth/signin"));
    QWidget window;
    window.resize(1280, 800);
    Navigator navigator(&window);
    f.navigation.setNavigator(&navigator);
    // The test owns the page, not the navigator, so it can destroy it in the middle of a request.
    // The window is its parent as well, which makes it visible with the window; deleting a child
    // widget removes it from its parent, so it is not deleted twice.
    auto page = std::make_unique<AuthPage>(*f.container, &window);
    window.show();
    page->findChild<CustomTextField*>("companyCodeField")->setText(QStringLiteral("demo"));
    page->findChild<CustomTextField*>("usernameField")->setText(QStringLiteral("admin"));
    page->findChild<CustomTextField*>("passwordField")->setText(QStringLiteral("wrong"));
    QTest::mouseClick(page->findChild<QPushButton*>("signInButton"), Qt::LeftButton);
    QTRY_COMPARE(f.server.heldCount(), 1);
    // The form goes away while its request is still held; the answer released below finds no page.
    page.reset();

    f.server.releaseHeld(standin::Answer::problem(401, QStringLiteral("Unauthorized"), QStringLiteral("no")));
    // The 401 status tells that the server has answered. The events processed next let that answer
    // reach the client, where a late message would show.
    QTRY_VERIFY(f.server.lastRequest().status == 401);
    QCoreApplication::processEvents();
    QCOMPARE(shownSnackbar(&window), QString());
    // No page was ever put on this navigator, so a depth above 0 would mean that the late answer
    // had opened one.
    QCOMPARE(navigator.depth(), 0);
    f.navigation.setNavigator(nullptr);
}

void TestSignIn::enterMovesOnThenSignsIn()
{
    AuthFixture f;
    SignInScreen screen(f);
    // A widget reports the focus only in an active window; without this wait the hasFocus() checks
    // could fail.
    QVERIFY(QTest::qWaitForWindowActive(&screen.window));
    screen.fill(QStringLiteral("demo"), QStringLiteral("admin"), demoPassword());
    QLineEdit* company = screen.field("companyCodeField")->lineEdit();
    company->setFocus();
    QTest::keyClick(company, Qt::Key_Return);
    QTRY_VERIFY(screen.field("usernameField")->lineEdit()->hasFocus());
    QTest::keyClick(screen.field("usernameField")->lineEdit(), Qt::Key_Return);
    QTRY_VERIFY(screen.field("passwordField")->lineEdit()->hasFocus());
    // Checked before the last Enter: all three fields are filled already, so the first two Enters
    // really only moved the caret.
    QVERIFY(f.server.requests().isEmpty());
    QTest::keyClick(screen.field("passwordField")->lineEdit(), Qt::Key_Return);
    QTRY_VERIFY(screen.shellShown());
}

void TestSignIn::staySignedInDecidesTheNextStart_data()
{
    QTest::addColumn<bool>("stay");
    QTest::newRow("ticked") << true;
    QTest::newRow("unticked") << false;
}

void TestSignIn::staySignedInDecidesTheNextStart()
{
    QFETCH(bool, stay);
    AuthFixture f;
    // A ticked sign-in drops a choice left by an earlier unticked one.
    f.preferences.setBool(SessionRetention::kForgetOnNextStart, true);
    // Seeded to show at the end that forgetting a session leaves the device id alone.
    const QString deviceId = QStringLiteral("device-1");
    f.preferences.setString(PosDeviceLocalDatasource::kDeviceUuid, deviceId);
    {
        // The inner scope closes the first window and detaches its navigator before the restart
        // below.
        SignInScreen screen(f);
        // The box starts ticked, even with the leftover choice from the earlier sign-in in the
        // preferences.
        QVERIFY(screen.staySignedIn()->isChecked());
        // Clicks near the corner, on the box itself. The default point is the widget's centre,
        // which can lie past the label when the widget is wide.
        if (!stay)
            QTest::mouseClick(screen.staySignedIn(), Qt::LeftButton, {}, QPoint(4, 4));
        QCOMPARE(screen.staySignedIn()->isChecked(), stay);
        screen.fill(QStringLiteral("Demo"), QStringLiteral("admin"), demoPassword());
        QTest::mouseClick(screen.button(), Qt::LeftButton);
        QTRY_VERIFY(screen.shellShown());
    }
    // For the rest of this run the session and its tenant stay.
    QVERIFY(f.hasToken());
    QCOMPARE(f.preferences.getString(SessionService::kTenantId), QStringLiteral("demo"));

    // Restart: a new scope over the same stores and a new boot view.
    SplashRouter router(f.newContainer());
    // The boot decides asynchronously, so the loading view has to be gone before the page can be
    // judged.
    QTRY_VERIFY(!router.currentPage()->inherits("zantiro::LoadingAnimation"));
    if (stay) {
        QVERIFY(isShellStub(router.currentPage()));
        QVERIFY(!f.preferences.contains(SessionRetention::kForgetOnNextStart));
        QCOMPARE(f.preferences.getString(SessionService::kTenantId), QStringLiteral("demo"));
        return;
    }
    // Unticked: the boot drops the session and its tenant and opens the sign-in page, so the
    // company field is empty, unlike after an ordinary sign-in.
    auto* page = qobject_cast<AuthPage*>(router.currentPage());
    QVERIFY(page);
    QCOMPARE(page->findChild<CustomTextField*>("companyCodeField")->text(), QString());
    QVERIFY(!f.hasToken());
    QVERIFY(!f.preferences.contains(SessionService::kTenantId));
    QVERIFY(!f.preferences.contains(SessionService::kUsername));
    // The choice is used up by this start; left in place, it would make the next start forget a
    // newer session too.
    QVERIFY(!f.preferences.contains(SessionRetention::kForgetOnNextStart));
    // The device id belongs to the till and not to the session, so it survives.
    QCOMPARE(f.preferences.getString(PosDeviceLocalDatasource::kDeviceUuid).value_or(QString()), deviceId);
}

void TestSignIn::refusesACompanyCodeWithControlCharacters_data()
{
    QTest::addColumn<QString>("company");
    // The company code is sent as the X-TenantID header, where CR LF would end the line and begin
    // another header.
    QTest::newRow("CR LF and a header") << QStringLiteral("demo\r\nX-Injected: 1");
    QTest::newRow("LF") << QStringLiteral("de\nmo");
    // Trimming would remove a CR at the end, so this row shows that the text is checked before it
    // is trimmed.
    QTest::newRow("CR at the end") << QStringLiteral("demo\r");
    QTest::newRow("NUL") << QString(QStringLiteral("demo") + QChar(0));
    QTest::newRow("tab") << QStringLiteral("de\tmo");
    // The hex escape stops at "m", which is no hex digit, so the text is "de", the escape
    // character, "mo". The next row works the same way.
    QTest::newRow("escape") << QStringLiteral("de\x1bmo");
    QTest::newRow("delete") << QStringLiteral("de\x7fmo");
}

void TestSignIn::refusesACompanyCodeWithControlCharacters()
{
    QFETCH(QString, company);
    AuthFixture f;
    SignInScreen screen(f);
    screen.fill(company, QStringLiteral("admin"), demoPassword());
    // Makes sure that the field hands the characters on unchanged, so the refusal comes from the
    // form's check and not from altered input.
    QCOMPARE(screen.field("companyCodeField")->text(), company);
    QTest::mouseClick(screen.button(), Qt::LeftButton);
    // No wait here either: the form refuses before anything is sent.
    QCOMPARE(shownSnackbar(&screen.window), LoginForm::kCompanyCodeControlCharacters);
    QVERIFY(screen.button()->isEnabled());
    QCoreApplication::processEvents();
    QVERIFY(f.server.requests().isEmpty());
    QVERIFY(!f.preferences.contains(SessionService::kTenantId));
    QVERIFY(!f.hasToken());
}

void TestSignIn::saysSoWhenTheKeyStoreIsUnavailable()
{
    AuthFixture f;
    // The server would accept this sign-in; it fails only because the token cannot be put in the
    // secure store.
    f.secureStore.setFailing(true);
    SignInScreen screen(f);
    screen.fill(QStringLiteral("demo"), QStringLiteral("admin"), demoPassword());
    QTest::mouseClick(screen.button(), Qt::LeftButton);
    QTRY_COMPARE(shownSnackbar(&screen.window), LoginForm::kSecureStoreUnavailable);
    // Guards the check above: if both texts were the same, it could not tell this cause from a
    // general failure.
    QVERIFY(shownSnackbar(&screen.window) != fr().loginFailed());
    QVERIFY(!screen.shellShown());
    QTRY_VERIFY(screen.button()->isEnabled());
}

void TestSignIn::saysWhatWasRefused_data()
{
    QTest::addColumn<QByteArray>("body"); // empty: the answer is fine
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QString>("message");
    // One byte over the limit. The blanks are not valid JSON either, yet the expected message is
    // about the size, so the size is judged before the content.
    QTest::newRow("an answer over the size limit") << QByteArray(DioClient::kMaxJsonAnswerBytes + 1,
        ' ') << QByteArray("application/json") << LoginForm::kAnswerTooLarge;
    // What a Wi-Fi portal typically returns in place of the server: status 200 with a web page.
    QTest::newRow("an HTML page") << QByteArray("<!DOCTYPE html><html><body>Portail Wi-Fi</body></html>")
                                  << QByteArray("text/html") << LoginForm::kAnswerUnreadable;
    // Valid JSON, but the token is the number 12 where a text is expected.
    QTest::newRow("JSON of another shape") << QByteArray(R"({"accessToken":12})")
                                           << QByteArray("application/json") << LoginForm::kAnswerUnreadable;
    // The empty body selects the other branch of the test: the server answers normally and the
    // preferences refuse the write.
    QTest::newRow("preferences that cannot be written")
        << QByteArray() << QByteArray() << LoginForm::kPreferencesNotWritten;
}

// Refusals of this computer or of the answer are said as such, not as a plain failure.
void TestSignIn::saysWhatWasRefused()
{
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, contentType);
    QFETCH(QString, message);
    AuthFixture f;
    if (!body.isEmpty())
        f.server.answerWith(
            "POST", QStringLiteral("/api/auth/signin"), standin::Answer::raw(200, body, contentType));
    else
        f.preferences.setFailWrites(true);
    SignInScreen screen(f);
    screen.fill(QStringLiteral("demo"), QStringLiteral("admin"), demoPassword());
    QTest::mouseClick(screen.button(), Qt::LeftButton);
    QTRY_COMPARE(shownSnackbar(&screen.window), message);
    QVERIFY(!screen.shellShown());
    QTRY_VERIFY(screen.button()->isEnabled());
    // This matters most in the row about the preferences: the answer was good there, and the token
    // must still not stay behind without the session data that goes with it.
    QVERIFY(!f.hasToken());
}

// A server that stays silent past the time-out is said to be too slow, not a plain failure.
void TestSignIn::aSilentServerIsSaidTooSlow()
{
    // Shortened to 300 ms so that the time-out falls well within the 5 seconds a QTRY macro waits
    // by default.
    AuthFixture f({ .receiveTimeout = std::chrono::milliseconds(300) });
    // Holding for 30 seconds outlasts both the time-out and the QTRY wait, so the message can only
    // come from the client giving up.
    f.server.faults().add(standin::Fault { .method = "POST",
        .path = QStringLiteral("/api/auth/signin"),
        .kind = standin::FaultKind::hold,
        .seconds = 30,
        .times = 0 });
    SignInScreen screen(f);
    screen.fill(QStringLiteral("demo"), QStringLiteral("admin"), demoPassword());
    QTest::mouseClick(screen.button(), Qt::LeftButton);
    QTRY_COMPARE(shownSnackbar(&screen.window), LoginForm::kServerTooSlow);
    QVERIFY(!screen.shellShown());
    QTRY_VERIFY(screen.button()->isEnabled());
    QVERIFY(!f.hasToken());
}

// While the server is asked, "Annuler" gives the sign-in up: the page says so and is ready to try
// again, which then signs in.
void TestSignIn::aSlowSignInCanBeCancelled()
{
    AuthFixture f;
    // The number of times is left at its default here; the second sign-in below relies on this
    // fault being spent on the first request.
    f.server.faults().add(standin::Fault { .method = "POST",
        .path = QStringLiteral("/api/auth/signin"),
        .kind = standin::FaultKind::hold,
        .seconds = 30 });
    SignInScreen screen(f);
    screen.fill(QStringLiteral("demo"), QStringLiteral("admin"), demoPassword());
    // Looked up while still hidden, which findChild allows, and kept for the whole test. It must
    // not be used once the shell has replaced the page.
    auto* cancel = screen.window.findChild<QPushButton*>(QStringLiteral("signInCancel"));
    QVERIFY(cancel);
    QVERIFY(!cancel->isVisible());
    QTest::mouseClick(screen.button(), Qt::LeftButton);
    // Waits until the server has the request, so the cancel hits one that is under way and the
    // fault has been used.
    QTRY_VERIFY(!f.server.requestsTo(QStringLiteral("/api/auth/signin"), "POST").isEmpty());
    QTRY_VERIFY(cancel->isVisible());
    QCOMPARE(cancel->text(), QStringLiteral("Annuler"));
    // The focus moves to the cancel button while the request runs, so Space alone gives up without
    // the mouse.
    QVERIFY(cancel->hasFocus());
    QTest::keyClick(cancel, Qt::Key_Space);
    QTRY_COMPARE(shownSnackbar(&screen.window), LoginForm::kSignInCancelled);
    // Checked without polling: by the time the message shows, the page must already be ready
    // again.
    QVERIFY(!cancel->isVisible());
    QVERIFY(screen.button()->isEnabled());
    QVERIFY(!screen.shellShown());
    QVERIFY(!f.hasToken());
    // The fields are not filled again, so this also shows that cancelling keeps what was typed.
    QTest::mouseClick(screen.button(), Qt::LeftButton);
    QTRY_VERIFY(screen.shellShown());
    QVERIFY(f.hasToken());
}

void TestSignIn::caretStartsInTheFirstEmptyField_data()
{
    QTest::addColumn<QString>("storedTenant");
    QTest::addColumn<QString>("field");
    // An empty tenant stands for nothing stored; the second column holds the object name of the
    // field that should get the caret.
    QTest::newRow("fresh start") << QString() << "companyCodeField";
    QTest::newRow("company remembered") << QStringLiteral("demo") << "usernameField";
}

void TestSignIn::caretStartsInTheFirstEmptyField()
{
    QFETCH(QString, storedTenant);
    QFETCH(QString, field);
    AuthFixture f;
    // Stored before the screen is built, because the page fills in the company when it is created.
    if (!storedTenant.isEmpty())
        f.preferences.setString(SessionService::kTenantId, storedTenant);
    SignInScreen screen(f);
    QVERIFY(QTest::qWaitForWindowActive(&screen.window));
    // The temporary byte array from toLatin1() lives until the end of the full expression, long
    // enough for the lookup by name.
    QTRY_COMPARE(focused(), screen.field(field.toLatin1().constData())->lineEdit());
}

void TestSignIn::tabGoesThroughTheFormThenToTheLanguage()
{
    AuthFixture f;
    SignInScreen screen(f);
    QVERIFY(QTest::qWaitForWindowActive(&screen.window));
    // The starting point has to be settled first, as each Tab moves on from wherever the focus is.
    QTRY_COMPARE(focused(), screen.field("companyCodeField")->lineEdit());
    // The expected stops after the company field. A new control in the form needs its place in
    // this list.
    const QList<QWidget*> order { screen.field("usernameField")->lineEdit(),
        screen.field("passwordField")->lineEdit(), screen.staySignedIn(), screen.button(),
        screen.page()->findChild<LanguageSelector*>() };
    for (QWidget* next : order) {
        // The key goes to the focused widget, not to a named one, so a wrong stop is caught at the
        // very step where it happens.
        pressInFocus(Qt::Key_Tab);
        QCOMPARE(focused(), next);
    }
    // And back again.
    pressInFocus(Qt::Key_Backtab);
    // One step back from the language selector is the sign-in button, the last but one in the
    // list.
    QCOMPARE(focused(), screen.button());
}

void TestSignIn::signsInByKeysAloneFromAFreshStart()
{
    AuthFixture f;
    SignInScreen screen(f);
    QVERIFY(QTest::qWaitForWindowActive(&screen.window));
    QTRY_COMPARE(focused(), screen.field("companyCodeField")->lineEdit());
    // From here the keys go wherever the focus is, and no field is named. A Tab stop out of order
    // would put the user name or password in the wrong field and the shell would not open.
    typeInFocus(QStringLiteral("demo"));
    pressInFocus(Qt::Key_Tab);
    typeInFocus(QStringLiteral("admin"));
    pressInFocus(Qt::Key_Tab);
    typeInFocus(demoPassword());
    pressInFocus(Qt::Key_Return);
    QTRY_VERIFY(screen.shellShown());
    // Confirms that the typed company code reached the server as the tenant.
    QCOMPARE(f.server.lastRequest().header("X-TenantID"), QByteArray("demo"));
    QVERIFY(f.hasToken());
}

void TestSignIn::enterOnTheButtonSignsIn()
{
    AuthFixture f;
    // With the company remembered, the caret starts in the user name, so only two fields need
    // typing.
    f.preferences.setString(SessionService::kTenantId, QStringLiteral("demo"));
    SignInScreen screen(f);
    QVERIFY(QTest::qWaitForWindowActive(&screen.window));
    QTRY_COMPARE(focused(), screen.field("usernameField")->lineEdit());
    typeInFocus(QStringLiteral("admin"));
    pressInFocus(Qt::Key_Tab);
    typeInFocus(demoPassword());
    pressInFocus(Qt::Key_Tab);
    QCOMPARE(focused(), screen.staySignedIn());
    pressInFocus(Qt::Key_Space); // unticks the box
    // Space on the box only changes the choice; the form stays up and the Tab order goes on from
    // there.
    QVERIFY(!screen.staySignedIn()->isChecked());
    pressInFocus(Qt::Key_Tab);
    QCOMPARE(focused(), screen.button());
    // Key_Enter is the keypad's key, while the other tests press Key_Return, the main one.
    pressInFocus(Qt::Key_Enter);
    // The shell opens although the box is unticked, since that choice takes effect only at the
    // next start.
    QTRY_VERIFY(screen.shellShown());
}

// The test class is declared in a .cpp file, so its moc output has to be included after it for
// Q_OBJECT to link.
QTEST_MAIN(TestSignIn)
#include "test_sign_in.moc"
