#include "app/my_app.h"
#include "common/widgets/custom_text_field.h"
#include "common/widgets/generic_list/generic_list_page_base.h"
#include "common/widgets/ui_locale.h"
#include "core/navigation/nav_service.h"
#include "core/navigation/navigator.h"
#include "core/network/dio_client.h"
#include "core/network/reauth_interceptor.h"
#include "core/notifications/notification_sse_service.h"
#include "core/notifications/notification_stream_provider.h"
#include "core/session/logout_flow.h"
#include "core/ui/logout_navigation.h"
#include "core/ui/relogin_dialog.h"
#include "core/ui/widget_relogin_prompt.h"
#include "features/app_context/public/providers.h"
#include "features/app_version/public/providers.h"
#include "features/articles/public/providers.h"
#include "features/auth/presentation/auth_page.h"
#include "features/auth/presentation/login_form.h"
#include "features/auth/presentation/splash_router.h"
#include "features/clients/public/client_controller.h"
#include "features/clients/public/providers.h"
#include "features/dashboard/presentation/notification_dropdown.h"
#include "features/dashboard/presentation/public/top_bar_buttons.h"
#include "features/dashboard/public/providers.h"
#include "features/depots/presentation/depot_page.h"
#include "features/home/presentation/home_layout_page.h"
#include "features/home/presentation/responsive_account_menu_button.h"
#include "features/pos/presentation/entry/pos_quick_add_bar.h"
#include "features/pos/presentation/shell/pos_shell.h"
#include "features/pos/state/pos_state_notifier.h"
#include "standin/books/till_book.h"
#include "standin/demo_data.h"
#include "standin/routes/notification_routes.h"
#include "standin/standin_settings.h"
#include "standin/till_demo_data.h"
#include "support/app_fixture.h"
#include "support/list_probe.h"
#include "support/snackbar_probe.h"

#include <algorithm>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

using namespace zantiro;
using namespace zantiro::test;

namespace {

const QString kStreamPath = QStringLiteral("/api/notifications/stream");

// The whole app over the stand-in, started with a stored session of the demo administrator.
struct App {
    // Comes first because the stream below is built from its client, stores and scheduler. Members
    // go in reverse order, so the fixture outlives the stream, the window and the app.
    AppFixture f;
    NotificationSseService stream { NotificationSseService::Dependencies {
        .client = *f.client,
        .preferences = f.preferences,
        .secureStore = f.secureStore,
        .scheduler = f.scheduler,
    } };
    QMainWindow window;
    std::unique_ptr<MyApp> app;

    // signedIn stores a token and user before the app starts, so it goes straight to the shell.
    // atSignIn stores only the till's device and store, so the app stops at the sign-in page and
    // the test has to log in through the form.
    enum class Start { signedIn, atSignIn };

    explicit App(int width = 1280, Start start = Start::signedIn)
    {
        // Has to come before MyApp is built from the container: the app then uses this very stream
        // object, and tests can ask it whether it is stopped or has listeners.
        f.container->overrideWithValue(notificationStreamProvider, &stream);
        if (start == Start::signedIn) {
            f.signInAs(QStringLiteral("admin"), { QStringLiteral("ROLE_ADMIN") });
            // A marker value for the logout test, which checks that the store choice is still
            // there after the user's own keys are removed.
            f.preferences.setString(QStringLiteral("pos.store_id"), QStringLiteral("kept"));
        } else {
            // A till of store 1, as a paired computer has.
            f.preferences.setString(QStringLiteral("pos.device_uuid"), kDevice);
            f.preferences.setInt(QStringLiteral("pos.store_id"), 1);
        }
        window.resize(width, 800);
        app = std::make_unique<MyApp>(*f.container, window);
        window.show();
    }
    ~App() { app.reset(); }

    // The page on top, in the start's router or, after a sign-in or a logout, in its place.
    template <class Page> Page* onTop() const
    {
        // After a start the page sits inside a SplashRouter, so that one is unwrapped first. The
        // result is null when the top page is of another type, which lets tests poll shell() and
        // signInPage() until the right page arrives.
        QWidget* current = app->navigator().currentPage();
        if (auto* router = qobject_cast<SplashRouter*>(current))
            current = router->currentPage();
        return qobject_cast<Page*>(current);
    }
    HomeLayoutPage* shell() const { return onTop<HomeLayoutPage>(); }
    AuthPage* signInPage() const { return onTop<AuthPage>(); }
    bool shellLoaded() const
    {
        // Looks the shell up anew on every try, because the page may be missing or replaced while
        // waiting. A page that exists is not enough: its shellFrame must be visible too. Returns
        // false when the wait runs out, so callers wrap it in QVERIFY.
        return QTest::qWaitFor([this] {
            HomeLayoutPage* page = shell();
            QWidget* frame = page ? page->findChild<QWidget*>(QStringLiteral("shellFrame")) : nullptr;
            return frame && frame->isVisible();
        });
    }
    ResponsiveAccountMenuButton* account() const
    {
        // Needs the shell on top, as shell() is used without a null check; call shellLoaded()
        // first.
        return shell()->findChild<ResponsiveAccountMenuButton*>();
    }
    void chooseInAccountMenu(const char* value) const
    {
        // The click on the button opens the menu, and the item is then found by object name:
        // "logout" gives "accountMenuItem-logout". It returns without waiting for the effect, so
        // callers poll for the dialog or page they expect.
        QTest::mouseClick(account(), Qt::LeftButton);
        QMenu* menu = account()->popupMenu();
        QWidget* item = menu->findChild<QWidget*>(QStringLiteral("accountMenuItem-") + QLatin1String(value));
        QTest::mouseClick(item, Qt::LeftButton);
    }
    int openStreams() const { return int(f.server.openStreams(kStreamPath).size()); }
    // Through the sign-in form, as a user does.
    void signIn(const QString& company, const QString& username) const
    {
        // Must be called with the sign-in page on top. It only fills the form and presses the
        // button; the outcome, a loaded shell or a failure message, is for the caller to wait for.
        LoginForm* form = signInPage()->findChild<LoginForm*>();
        form->findChild<CustomTextField*>(QStringLiteral("companyCodeField"))->setText(company);
        form->findChild<CustomTextField*>(QStringLiteral("usernameField"))->setText(username);
        form->findChild<CustomTextField*>(QStringLiteral("passwordField"))
            ->setText(standin::StandinSettings().demoPassword);
        QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("signInButton")), Qt::LeftButton);
    }
    // The page of a menu key, opened in the shell.
    QWidget* open(const char* pageKey) const
    {
        // Returns the shell's page right after the navigation, before its data has arrived. Tests
        // rely on this to look at what a page shows before any answer.
        shell()->navigateFromPageKey(QLatin1String(pageKey));
        return shell()->currentPageWidget();
    }
    static inline const QString kDevice = QStringLiteral("till-device-1");
    // The stand-in answered `path` more than `before` times, the provider holds that answer, and
    // what the answer posts has run: a dialog it opens is open by then.
    template <class Provider>
    bool answered(const Provider& provider, const QString& path, qsizetype before = 0) const
    {
        // The request count must exceed `before`, so an answer held from an earlier read does not
        // count. With before = 2, a third GET has to be logged and the provider must have stopped
        // loading. An error settles the wait as well as a value does.
        const bool settled = QTest::qWaitFor([&] {
            const auto state = f.container->read(provider);
            return f.server.requestsTo(path, "GET").size() > before && !state.isLoading()
                && (state.hasValue() || state.hasError());
        });
        QCoreApplication::processEvents();
        return settled;
    }
    QDialog* dialog(const QString& name) const
    {
        // A dialog may itself be a top-level widget or be a child of one, so both are searched.
        // Only a visible one counts: a closed dialog that still exists must read as gone, since
        // tests use a null result to prove that nothing is open.
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (auto* found = qobject_cast<QDialog*>(top);
                found && found->objectName() == name && found->isVisible())
                return found;
            if (auto* found = top->findChild<QDialog*>(name); found && found->isVisible())
                return found;
        }
        return nullptr;
    }
};

} // namespace

// Qt Test runs the private slots in the order they are declared, and a slot named with _data fills
// the table for the test of the same name, which then runs once per row.
class TestHomeSession : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the tests. The expected texts are French, so the locale has to be set
    // before any App is built.
    void initTestCase() { applyUiLocale(QLocale(QLocale::French, QLocale::France)); }
    void accountButtonFollowsTheWidth();
    void profileDialogShowsTheUser();
    void logoutReturnsToSignIn();
    void logoutWithUnwritablePreferencesStillSignsOut();
    void reloginDialogLogsOut_data();
    void reloginDialogLogsOut();
    void badgesCountUnseenNewsAndUnreadReminders();
    void urgentNotificationsAreAnnounced_data();
    void urgentNotificationsAreAnnounced();
    void requiredUpdateOpensOneDialogPerShell();
    void majorAnnouncementIsShownOnce();
    void warehousePageOpensFromTheMenu();
    void aShellDeletedLateLeavesTheNewOnesStream();
    void theNextUserSeesAndSendsNothingOfTheLast();
    void aCartHoldingLinesAsksBeforeTheLogout_data();
    void aCartHoldingLinesAsksBeforeTheLogout();
    void demoHomeLeadsToFinanceReadsAndNews();
    void cashierSeesOnlyItsMenusShortcuts();
};

void TestHomeSession::accountButtonFollowsTheWidth()
{
    // Starts narrow on purpose, then widens the same window: the button has to switch from the
    // fixed 42 by 42 form to the wide one while the shell is alive, not just pick a form when it
    // is created.
    App a(500);
    QVERIFY(a.shellLoaded());
    QVERIFY(a.account()->isCompact());
    QCOMPARE(a.account()->size(), QSize(42, 42));
    a.window.resize(1280, 800);
    QTRY_VERIFY(!a.account()->isCompact());
    QVERIFY(a.account()->width() <= 240);
    QCOMPARE(a.account()->toolTip(), QStringLiteral("Compte"));
}

void TestHomeSession::profileDialogShowsTheUser()
{
    App a;
    a.f.preferences.setString(SessionService::kCompanyName, QStringLiteral("   "));
    QVERIFY(a.shellLoaded());
    // A visible shell does not mean the user has been loaded. Without this wait the dialog could
    // open before there is a name to show.
    QTRY_VERIFY(a.f.container->read(currentUserProvider).hasValue());
    a.chooseInAccountMenu("profile");
    QDialog* profile = nullptr;
    // The assignment runs again on each poll, so the pointer holds the dialog once the check
    // passes. The inner parentheses mark the assignment as intended. The same form is used for
    // other dialogs and labels below.
    QTRY_VERIFY((profile = a.dialog(QStringLiteral("profileDialog"))));
    QCOMPARE(profile->findChild<QLabel*>(QStringLiteral("profileUser"))->text(),
        QStringLiteral("Utilisateur : admin"));
    // A company name of blanks is no company.
    QVERIFY(!profile->findChild<QLabel*>(QStringLiteral("profileCompany")));
    QTest::mouseClick(profile->findChild<QPushButton*>(QStringLiteral("profileClose")), Qt::LeftButton);
    QTRY_VERIFY(!a.dialog(QStringLiteral("profileDialog")));
}

void TestHomeSession::logoutReturnsToSignIn()
{
    App a;
    QVERIFY(a.shellLoaded());
    // Waiting for one open stream first gives the later count of zero its meaning: it then shows
    // that the logout closed a stream, not that none had been opened yet.
    QTRY_COMPARE(a.openStreams(), 1);
    QVERIFY(!a.stream.isStopped());

    a.chooseInAccountMenu("logout");
    QTRY_VERIFY(a.signInPage());
    QVERIFY(a.stream.isStopped());
    QTRY_COMPARE(a.openStreams(), 0);
    QVERIFY(!a.f.hasToken());
    // Logging out removes the user but keeps what belongs to the computer: the company code and
    // the till's store stay for the next sign-in, while the username goes.
    QCOMPARE(a.f.preferences.getString(SessionService::kTenantId), std::optional(QStringLiteral("demo")));
    QCOMPARE(a.f.preferences.getString(SessionService::kUsername), std::nullopt);
    QCOMPARE(
        a.f.preferences.getString(QStringLiteral("pos.store_id")), std::optional(QStringLiteral("kept")));
    QTRY_COMPARE(shownSnackbar(a.signInPage()), QStringLiteral("Déconnexion réussie"));
    // On the desktop there is no push device to unregister.
    QVERIFY(a.f.server.requestsTo(QStringLiteral("/api/notifications/devices/current")).isEmpty());
}

void TestHomeSession::logoutWithUnwritablePreferencesStillSignsOut()
{
    App a;
    QVERIFY(a.shellLoaded());
    QTRY_COMPARE(a.openStreams(), 1);
    // Switched on only after the shell has loaded, so the start-up is normal and the failure hits
    // the logout itself.
    a.f.preferences.setFailWrites(true);

    a.chooseInAccountMenu("logout");
    QTRY_VERIFY(a.signInPage());
    QVERIFY(a.stream.isStopped());
    // The token is gone, the rest could not be removed: said in French instead of the success.
    QVERIFY(!a.f.hasToken());
    QCOMPARE(a.f.preferences.getString(SessionService::kUsername), std::optional(QStringLiteral("admin")));
    QTRY_COMPARE(shownSnackbar(a.signInPage()), LogoutFlow::kPreferencesFailure);

    // The next sign-in cannot keep its session either, and says why.
    a.signIn(QStringLiteral("demo"), QStringLiteral("admin"));
    QTRY_COMPARE(shownSnackbar(a.signInPage()), LoginForm::kPreferencesNotWritten);
    QVERIFY(!a.shell());
}

void TestHomeSession::reloginDialogLogsOut_data()
{
    // The flag also gives the expected state of the username afterwards: writable preferences lose
    // it, failing ones still hold it.
    QTest::addColumn<bool>("preferencesFail");
    QTest::addColumn<QString>("message");
    // The app signed out by itself: no success to report, the reason instead.
    QTest::newRow("stores writable") << false << kSessionExpiredNotice;
    QTest::newRow("preferences unwritable") << true << LogoutFlow::kPreferencesFailure;
}

void TestHomeSession::reloginDialogLogsOut()
{
    QFETCH(bool, preferencesFail);
    QFETCH(QString, message);
    App a;
    // The expired session is handled by the client's interceptor, which needs a prompt to show the
    // dialog and a callback to end the stream. Both are set before the shell loads, so they are in
    // place when the 401 comes. The callback refers to `a`, which also owns the client, so it is
    // not left behind.
    a.f.client->reauthInterceptor().setPrompt(std::make_shared<WidgetReloginPrompt>(a.f.navigation));
    a.f.client->reauthInterceptor().setDisconnectStream([&a] { a.stream.disconnect(); });
    QVERIFY(a.shellLoaded());
    QTRY_COMPARE(a.openStreams(), 1);
    // A QPointer turns null when its object is deleted, so it can show later that the controller
    // of the user's session was really destroyed.
    QPointer<ClientController> clients = a.f.container->notifier(clientControllerProvider);

    // The answer is changed only once the shell is up with a good session. Invalidating the
    // context then makes the app ask again, and the 401 with INVALID_TOKEN is what brings up the
    // dialog.
    a.f.server.answerWith("GET", QStringLiteral("/api/me/context"),
        standin::Answer::problem(
            401, QStringLiteral("Unauthorized"), QStringLiteral("expired"), QStringLiteral("INVALID_TOKEN")));
    a.f.container->invalidate(appContextProvider);
    QDialog* dialog = nullptr;
    QTRY_VERIFY((dialog = a.dialog(QStringLiteral("reloginDialog"))));
    // Set after the dialog has opened and just before the click, so only the logout that follows
    // meets the failing store.
    a.f.preferences.setFailWrites(preferencesFail);
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("reloginButton")), Qt::LeftButton);

    QTRY_VERIFY(a.signInPage());
    QVERIFY(a.stream.isStopped());
    QTRY_COMPARE(a.openStreams(), 0);
    QVERIFY(!a.f.hasToken());
    QCOMPARE(a.f.preferences.getString(SessionService::kTenantId), std::optional(QStringLiteral("demo")));
    QCOMPARE(a.f.preferences.getString(SessionService::kUsername).has_value(), preferencesFail);
    QTRY_COMPARE(shownSnackbar(a.signInPage()), message);
    // What the user's session held ends with it.
    QTRY_VERIFY(!clients);
    // The forced logout has no push step.
    QVERIFY(a.f.server.requestsTo(QStringLiteral("/api/notifications/devices/current")).isEmpty());
}

void TestHomeSession::badgesCountUnseenNewsAndUnreadReminders()
{
    App a;
    // Of the demo's ten reminders one is read; of its three news items one is seen.
    QVERIFY(a.shellLoaded());
    // This goes straight to the server, so the app's list does not know of it until the provider
    // is invalidated. Ten reminders less this one give the nine expected on the bell.
    awaitTask(a.f.client->postJson(QStringLiteral("/api/notifications/4/read")));
    a.f.container->invalidate(recentNotificationsProvider);
    auto* news = a.shell()->findChild<FeatureAnnouncementIconButton*>();
    auto* bell = a.shell()->findChild<NotificationBellButton*>();
    QTRY_COMPARE(news->count(), 2);
    QTRY_COMPARE(bell->count(), 9);
    // Reads one pixel of the rendered button, 4 from the right edge and 10 down: x = 36 on a
    // button 40 wide. Red above 200 with green below 150 accepts a red tone without fixing the
    // exact theme colour, and rejects a white or grey background.
    const auto badgeDrawn = [](QWidget* button) {
        // The badge sits in the top trailing corner, in the error colour.
        const QColor corner = button->grab().toImage().pixelColor(button->width() - 4, 10);
        return corner.red() > 200 && corner.green() < 150;
    };
    QVERIFY(badgeDrawn(news));
    QVERIFY(badgeDrawn(bell));

    // All seen and read: no badge.
    awaitTask(a.f.client->postJson(QStringLiteral("/api/notifications/read-all")));
    // These are the two unseen items behind the count of 2, so marking both brings it to 0. Both
    // providers are invalidated afterwards, because the changes were again made on the server
    // alone.
    for (const char* id : { "2", "3" })
        awaitTask(a.f.client->postJson(
            QStringLiteral("/api/feature-announcements/%1/seen").arg(QLatin1String(id))));
    a.f.container->invalidate(recentNotificationsProvider);
    a.f.container->invalidate(featureAnnouncementsProvider);
    QTRY_COMPARE(news->count(), 0);
    QTRY_COMPARE(bell->count(), 0);
    QVERIFY(!badgeDrawn(news));
    QVERIFY(!badgeDrawn(bell));
}

void TestHomeSession::urgentNotificationsAreAnnounced_data()
{
    // An empty message means that no announcement may appear. This covers a reminder that is in
    // the list but not urgent, and an id that the list does not contain.
    QTest::addColumn<qint64>("id");
    QTest::addColumn<QString>("message");
    QTest::newRow("late supplier payment")
        << qint64(1) << QStringLiteral("Paiement fournisseur en retard : Grossiste Sud, 1 250,000 TND.");
    QTest::newRow("due today") << qint64(2)
                               << QStringLiteral("Échéance client aujourd'hui : Ben Salah, 380,500 TND.");
    QTest::newRow("not urgent") << qint64(3) << QString();
    QTest::newRow("unknown id") << qint64(999) << QString();
}

void TestHomeSession::urgentNotificationsAreAnnounced()
{
    QFETCH(qint64, id);
    QFETCH(QString, message);
    App a;
    QVERIFY(a.shellLoaded());
    QTRY_COMPARE(a.openStreams(), 1);
    // Counted after the stream is open and before the event is sent, so any larger number is a
    // read that followed the event. Without the open stream the event would have nobody to reach.
    const qsizetype listedBefore = a.f.server.requestsTo(QStringLiteral("/api/notifications"), "GET").size();
    standin::emitNotificationCreated(a.f.server, id);
    // The bell's list is read again in every case.
    QTRY_VERIFY(a.f.server.requestsTo(QStringLiteral("/api/notifications"), "GET").size() > listedBefore);
    if (message.isEmpty()) {
        // The announcement would follow the list's answer inside the shell's hooks: once that
        // answer is read and the hooks have run, none came.
        QVERIFY(a.f.waitForWhatWasSent());
        QVERIFY(shownSnackbar(a.shell()).isEmpty());
    } else {
        QTRY_COMPARE(shownSnackbar(a.shell()), message);
    }
}

void TestHomeSession::requiredUpdateOpensOneDialogPerShell()
{
    App a;
    // Set before the wait for the shell, so that its first version check finds no update. This
    // gives the test a clean start in which no dialog is open.
    a.f.server.answerWith("GET", QStringLiteral("/api/app-version/check"),
        standin::Answer::json(200, QJsonObject { { QStringLiteral("updateAvailable"), false } }));
    QVERIFY(a.shellLoaded());
    const QString check = QStringLiteral("/api/app-version/check");
    QVERIFY(a.answered(appVersionProvider, check));
    QVERIFY(!a.dialog(QStringLiteral("updateRequiredNoUrlDialog")));

    // A later status that needs an update opens the warning once; the next one opens nothing.
    a.f.server.answerWith("GET", QStringLiteral("/api/app-version/check"),
        standin::Answer::json(200,
            QJsonObject {
                { QStringLiteral("updateAvailable"), true }, { QStringLiteral("mandatory"), true } }));
    a.f.container->invalidate(appVersionProvider);
    QDialog* warning = nullptr;
    QTRY_VERIFY((warning = a.dialog(QStringLiteral("updateRequiredNoUrlDialog"))));
    warning->close();
    // Taken after the warning is closed. The second invalidation must then cause one more request,
    // and its answer must be handled, before the missing dialog proves anything; checked at once,
    // it would be missing simply because no answer had come.
    const qsizetype checked = a.f.server.requestsTo(check, "GET").size();
    a.f.container->invalidate(appVersionProvider);
    QVERIFY(a.answered(appVersionProvider, check, checked));
    QVERIFY(!a.dialog(QStringLiteral("updateRequiredNoUrlDialog")));
}

void TestHomeSession::majorAnnouncementIsShownOnce()
{
    App a;
    // Both parts matter for the dialog: the item is of MAJOR importance and has not been seen.
    const QJsonObject major { { QStringLiteral("id"), 9 },
        { QStringLiteral("title"), QStringLiteral("Nouveau") },
        { QStringLiteral("shortDescription"), QStringLiteral("Une nouveauté.") },
        { QStringLiteral("importance"), QStringLiteral("MAJOR") }, { QStringLiteral("seen"), false } };
    a.f.server.answerWith("GET", QStringLiteral("/api/feature-announcements"),
        standin::Answer::json(200, QJsonObject { { QStringLiteral("items"), QJsonArray { major } } }));
    QVERIFY(a.shellLoaded());
    QDialog* announcement = nullptr;
    QTRY_VERIFY((announcement = a.dialog(QStringLiteral("majorAnnouncementDialog"))));
    announcement->close();
    const QString listed = QStringLiteral("/api/feature-announcements");
    // As with the update check, the list has to be fetched and handled once more before the
    // absence of a second dialog counts.
    const qsizetype asked = a.f.server.requestsTo(listed, "GET").size();
    a.f.container->invalidate(featureAnnouncementsProvider);
    QVERIFY(a.answered(featureAnnouncementsProvider, listed, asked));
    QVERIFY(!a.dialog(QStringLiteral("majorAnnouncementDialog")));
}

void TestHomeSession::warehousePageOpensFromTheMenu()
{
    App a;
    QVERIFY(a.shellLoaded());
    a.shell()->navigateFromPageKey(QStringLiteral("depots"));
    // The page must be there as soon as the navigation returns; only its search request is waited
    // for.
    QVERIFY(qobject_cast<DepotPage*>(a.shell()->currentPageWidget()));
    QTRY_VERIFY(!a.f.server.requestsTo(QStringLiteral("/api/warehouses/search")).isEmpty());
}

void TestHomeSession::aShellDeletedLateLeavesTheNewOnesStream()
{
    App a;
    QVERIFY(a.shellLoaded());
    // Follows the old shell to its deletion. The stream is checked only after that, because the
    // danger lies in the old shell's teardown: it must not stop the stream or drop the listeners
    // that the new shell has already set up.
    QPointer<HomeLayoutPage> first = a.shell();
    // The old stack goes with deleteLater, after the new shell has connected.
    a.app->navigator().replaceAll(std::make_unique<HomeLayoutPage>(*a.f.container), NavService::kHomeRoute);
    QTRY_VERIFY(!first);
    QVERIFY(!a.stream.isStopped());
    QVERIFY(a.stream.hasListeners());
}

namespace {

// Every cell the list of a page shows, row by row.
QStringList listCells(QWidget* page)
{
    // An empty result can mean no page, no list in the page or no rows. Tests that need data
    // therefore wait for a non-empty list first.
    auto* list = page ? page->findChild<GenericListPageBase*>() : nullptr;
    if (!list)
        return {};
    const ListProbe probe { *list };
    QStringList cells;
    for (int i = 0; i < probe.rowCount(); ++i)
        cells += probe.cells(i);
    return cells;
}

} // namespace

// A user of the demo shop opens the till, the clients and the sales, and logs out; a cashier of
// another company signs in on the same computer: none of it is shown to them, nor sent for them.
void TestHomeSession::theNextUserSeesAndSendsNothingOfTheLast()
{
    App a(1280, App::Start::atSignIn);
    QTRY_VERIFY(a.signInPage());
    // Opens a till session on the server for the same company and device id that the app will
    // present. It is done before the sign-in, so that the till page finds it and can get a cart.
    a.f.server.book<standin::TillBook>().startSession(
        standin::demo::companyCode.toString(), App::kDevice, 1, 100, {}, QDateTime::currentDateTime());
    a.signIn(QStringLiteral("demo"), QStringLiteral("admin"));
    QVERIFY(a.shellLoaded());

    a.open("pos");
    // Starts at -1, the value the state has without a cart; a positive id shows that the server
    // has given one. The id is kept to search the next user's requests for it.
    qint64 firstCart = -1;
    QTRY_VERIFY((firstCart = a.f.container->read(posStateProvider).shoppingCartId) > 0);
    QPointer<PosStateNotifier> firstTill = a.f.container->notifier(posStateProvider);
    QWidget* clients = a.open("client");
    // The first user's data must really be on screen before the logout, or finding nothing of it
    // later would prove nothing.
    QTRY_VERIFY(listCells(clients).join(u' ').contains(QStringLiteral("Ben Salah")));
    QWidget* sales = a.open("selling");
    QStringList firstSales;
    QTRY_VERIFY(!(firstSales = listCells(sales)).isEmpty());

    a.chooseInAccountMenu("logout");
    QTRY_VERIFY(a.signInPage());
    QTRY_VERIFY(!firstTill); // the first user's till is gone once its pages are
    // Marks where the second user's requests begin. It is read only once the first till is gone,
    // so requests made during that user's logout stay out of the check.
    const qsizetype before = a.f.server.requests().size();
    const QString tenant = standin::demo::jewelryCompanyCode.toString();
    a.signIn(tenant, standin::demo::jewelryCashierUser.toString());
    QVERIFY(a.shellLoaded());

    // Shown at once, before any answer, and after the answers.
    QVERIFY(a.open("pos"));
    QCOMPARE(a.f.container->read(posStateProvider).shoppingCartId, -1);
    const QString firstSale = firstSales.first();
    // The client's name is searched for in the joined text, so it is found inside a longer cell
    // too. The first sale is matched as a whole cell, since a short value could turn up by chance
    // within another.
    const auto nothingOfTheFirst = [&firstSale](QWidget* page) {
        const QStringList shown = listCells(page);
        return !shown.join(u' ').contains(QStringLiteral("Ben Salah")) && !shown.contains(firstSale);
    };
    // Looks only at requests after the mark and wants a status above 0, so one that has been sent
    // but not answered does not end the wait. The path is a prefix: "/api/sales" also accepts
    // longer paths below it.
    const auto answered = [&a, before](const QString& path) {
        for (const standin::HttpRequest& request : a.f.server.requests().mid(before)) {
            if (request.path.startsWith(path) && request.status > 0)
                return true;
        }
        return false;
    };
    clients = a.open("client");
    QVERIFY(nothingOfTheFirst(clients));
    QTRY_VERIFY(answered(QStringLiteral("/api/clients")));
    QVERIFY(nothingOfTheFirst(clients));
    sales = a.open("selling");
    QVERIFY(nothingOfTheFirst(sales));
    QTRY_VERIFY(answered(QStringLiteral("/api/sales")));
    QVERIFY(nothingOfTheFirst(sales));

    // Every request since went for the new company, none named the first user's cart.
    const QList<standin::HttpRequest> sent = a.f.server.requests().mid(before);
    const QString cart = QString::number(firstCart);
    // The cart id has to be a whole part of the path: for cart 7, a shopping path with "/7/"
    // counts and one with "/77/" does not. A plain text search would fail on such look-alikes.
    for (const standin::HttpRequest& request : sent) {
        QCOMPARE(request.header("X-TenantID"), tenant.toUtf8());
        const bool aboutTheCart
            = request.path.contains(QStringLiteral("shopping")) && request.path.split(u'/').contains(cart);
        QVERIFY2(!aboutTheCart, qPrintable(request.path));
    }
}

void TestHomeSession::aCartHoldingLinesAsksBeforeTheLogout_data()
{
    QTest::addColumn<bool>("withLine");
    QTest::addColumn<QString>("answer"); // the question's button pressed, or Enter; empty: no question
    QTest::addColumn<bool>("loggedOut");
    // Enter has its own row because the dialog's default must be the harmless choice: a key
    // pressed without reading keeps the cashier logged in.
    QTest::newRow("a line, the cashier stays") << true << "pos-logout-cart_cancel" << false;
    QTest::newRow("a line, Enter stays") << true << "Enter" << false;
    QTest::newRow("a line, the cashier leaves anyway") << true << "pos-logout-cart_confirm" << true;
    QTest::newRow("an empty cart: no question") << false << "" << true;
}

// A logout would leave the till's cart unsold on the server: the cashier is asked before it.
void TestHomeSession::aCartHoldingLinesAsksBeforeTheLogout()
{
    QFETCH(bool, withLine);
    QFETCH(QString, answer);
    QFETCH(bool, loggedOut);
    App a(1280, App::Start::atSignIn);
    QTRY_VERIFY(a.signInPage());
    a.f.server.book<standin::TillBook>().startSession(
        standin::demo::companyCode.toString(), App::kDevice, 1, 100, {}, QDateTime::currentDateTime());
    a.signIn(QStringLiteral("demo"), QStringLiteral("admin"));
    QVERIFY(a.shellLoaded());
    auto* till = qobject_cast<PosShell*>(a.open("pos"));
    QVERIFY(till);
    // The cart must exist before an article is typed. The row without a line waits too, so it
    // tests an empty cart and not a missing one.
    QTRY_VERIFY(a.f.container->read(posStateProvider).shoppingCartId > 0);
    if (withLine) {
        QTRY_VERIFY(till->quickAddBar());
        QLineEdit* article = till->quickAddBar()->articleField();
        article->setFocus();
        // Typed key by key and sent with Return, as at the till. It adds a single line, which the
        // question must later report as "1 ligne non encaissée".
        QTest::keyClicks(article, QStringLiteral("6191000197975"));
        QTest::keyClick(article, Qt::Key_Return);
        QTRY_COMPARE(a.f.container->read(posStateProvider).cart.size(), 1);
    }
    // Away from the till, the cart is still the session's.
    a.open("client");

    a.chooseInAccountMenu("logout");
    if (!answer.isEmpty()) {
        QDialog* question = nullptr;
        QTRY_VERIFY((question = a.dialog(QStringLiteral("pos-logout-cart"))));
        QStringList texts;
        for (QLabel* label : question->findChildren<QLabel*>())
            texts.append(label->text());
        QVERIFY2(
            texts.join(u' ').contains(QStringLiteral("1 ligne non encaissée")), qPrintable(texts.join(u'|')));
        QVERIFY(a.f.hasToken()); // nothing ended while it asks
        if (answer == u"Enter") {
            QApplication::setActiveWindow(question);
            // The key goes to whichever widget has the focus inside the dialog, or to the dialog
            // itself if none has, so it is the dialog's own default that answers.
            QTest::keyClick(question->focusWidget() ? question->focusWidget() : question, Qt::Key_Return);
        } else {
            auto* button = question->findChild<QAbstractButton*>(answer);
            QVERIFY(button);
            QTest::mouseClick(button, Qt::LeftButton);
        }
    }
    // Staying must change nothing: the question closes, the shell and token remain and the cart
    // still holds its line. Both rows that stay have a line, so a size of 1 fits them.
    if (loggedOut) {
        QTRY_VERIFY(a.signInPage());
        QVERIFY(!a.f.hasToken());
    } else {
        QTRY_VERIFY(!a.dialog(QStringLiteral("pos-logout-cart")));
        QVERIFY(a.shell());
        QVERIFY(a.f.hasToken());
        QCOMPARE(a.f.container->read(posStateProvider).cart.size(), 1);
    }
}

// The demo administrator's home: its reminders lead to the suppliers' schedule, the bell marks one
// then all read, and a news item's "Découvrir" opens the help notes in the shell.
void TestHomeSession::demoHomeLeadsToFinanceReadsAndNews()
{
    App a;
    QVERIFY(a.shellLoaded());
    QCOMPARE(a.shell()->currentPageWidget()->objectName(), QStringLiteral("homeBody"));
    QWidget* home = a.shell()->currentPageWidget();
    QLabel* more = nullptr;
    QTRY_VERIFY((more = home->findChild<QLabel*>(QStringLiteral("homeMoreReminders"))));
    QCOMPARE(more->text(), QStringLiteral("+ 3 autres rappels — voir dans Finance ci-dessous"));
    QTRY_VERIFY(home->findChild<QLabel*>(QStringLiteral("homeGreeting"))
                    ->text()
                    .endsWith(QStringLiteral(", admin 👋")));
    // The pattern is anchored to the start of the object name, so only the shortcut tiles are
    // counted. The administrator gets all seven; the cashier test below expects fewer.
    QCOMPARE(
        home->findChildren<QAbstractButton*>(QRegularExpression(QStringLiteral("^homeShortcut_"))).size(), 7);

    home->findChild<QPushButton*>(QStringLiteral("homeRemindersFinanceButton"))->click();
    QCOMPARE(a.app->navigator().currentRouteName(), QStringLiteral("paymentReminders"));
    // The finance page, opened on its suppliers' schedule.
    QWidget* finance = a.app->navigator().currentPage();
    QCOMPARE(finance->objectName(), QStringLiteral("finance_page"));
    // The tab is recognised by its class name at run time. isVisibleTo asks whether it would show
    // within the finance page, so a schedule that exists on an unselected tab does not pass.
    const auto scheduleShown = [finance] {
        const QList<QWidget*> parts = finance->findChildren<QWidget*>();
        return std::any_of(parts.begin(), parts.end(), [finance](QWidget* part) {
            return part->inherits("zantiro::PurchasePaymentReminderTab") && part->isVisibleTo(finance);
        });
    };
    QTRY_VERIFY(scheduleShown());
    // The finance page lies over the shell. Until it is popped shell() is null, and the bell below
    // could not be looked up.
    QVERIFY(a.app->navigator().pop());

    auto* bell = a.shell()->findChild<NotificationBellButton*>();
    QTRY_COMPARE(bell->count(), 10);
    bell->click();
    NotificationDropdown* list = bell->dropdown();
    QVERIFY(list);
    list->content()->findChild<QAbstractButton*>(QStringLiteral("notificationMarkRead_2"))->click();
    // Waits for the request, then compares the count without polling: the bell must already be
    // down from 10 to 9 by the time the server has logged it.
    QTRY_COMPARE(a.f.server.requestsTo(QStringLiteral("/api/notifications/2/read"), "POST").size(), 1);
    QCOMPARE(bell->count(), 9);
    bell->dropdown()
        ->content()
        ->findChild<QPushButton*>(QStringLiteral("notificationMarkAllReadButton"))
        ->click();
    QTRY_COMPARE(a.f.server.requestsTo(QStringLiteral("/api/notifications/read-all"), "POST").size(), 1);
    QTRY_COMPARE(bell->count(), 0);
    bell->dropdown()->close();

    auto* news = a.shell()->findChild<FeatureAnnouncementIconButton*>();
    // Opening one of the two unseen items marks it as seen, so the count is 1 at the end of the
    // test.
    QTRY_COMPARE(news->count(), 2);
    news->click();
    QWidget* card = nullptr;
    QTRY_VERIFY((card = a.app->navigator().currentPage()->findChild<QWidget*>(QStringLiteral("newsCard_3"))));
    QTest::mouseClick(card, Qt::LeftButton);
    QPushButton* discover = nullptr;
    QTRY_VERIFY((discover
        = a.app->navigator().currentPage()->findChild<QPushButton*>(QStringLiteral("newsDiscoverButton"))));
    discover->click();
    // The news page was opened over the shell, so the shell has to be on top again before its
    // inner page can be read.
    QTRY_VERIFY(a.shell());
    QCOMPARE(a.shell()->currentPage(), QStringLiteral("helpNotes"));
    QTRY_COMPARE(news->count(), 1);
}

// The cashier's home offers the shortcuts of its own menu only.
void TestHomeSession::cashierSeesOnlyItsMenusShortcuts()
{
    App a(1280, App::Start::atSignIn);
    QTRY_VERIFY(a.signInPage());
    a.signIn(QStringLiteral("demo"), QStringLiteral("caissier"));
    QVERIFY(a.shellLoaded());
    // The menu is read out of this value below, so it must have arrived first.
    QTRY_VERIFY(a.f.container->read(appContextProvider).hasValue());
    QSet<QString> menuKeys;
    // Menus nest, so the walk calls itself for the children; it is a std::function because a
    // lambda cannot name itself otherwise. Entries without a page key add nothing, but their
    // children are still visited.
    std::function<void(const QList<AppMenuItem>&)> walk = [&](const QList<AppMenuItem>& items) {
        for (const AppMenuItem& item : items) {
            if (item.pageKey)
                menuKeys.insert(*item.pageKey);
            walk(item.children);
        }
    };
    walk(a.f.container->read(appContextProvider).value()->menu);
    QStringList expected;
    // Keeps the home's own order, since the lists are compared item by item. A menu with only
    // "client" and "pos" would expect homeShortcut_pos, then homeShortcut_client.
    for (const char* key : { "pos", "selling", "purchases", "articles", "client", "inventory", "analytics" })
        if (menuKeys.contains(QLatin1String(key)))
            expected << QStringLiteral("homeShortcut_") + QLatin1String(key);
    // Makes sure the cashier's menu lacks at least one of the seven; with all of them allowed, the
    // test could not tell a filtered home from an unfiltered one.
    QVERIFY(expected.size() < 7);
    QWidget* home = nullptr;
    QTRY_VERIFY((home = a.shell()->currentPageWidget()) && home->objectName() == QStringLiteral("homeBody"));
    QStringList shown;
    // Collects the tiles again on every try, because they may appear after the page does. If the
    // menu allows none, there is nothing to wait for and the loop ends at once.
    QTRY_VERIFY(!(shown =
                        [&] {
                            QStringList names;
                            for (QAbstractButton* tile : home->findChildren<QAbstractButton*>(
                                     QRegularExpression(QStringLiteral("^homeShortcut_"))))
                                names << tile->objectName();
                            return names;
                        }())
                     .isEmpty()
        || expected.isEmpty());
    QCOMPARE(shown, expected);
    // The home still asks its stock counts: the test waits for them before the app goes, as every
    // test waits for the requests it started.
    QTRY_VERIFY(!a.f.container->read(outOfStockCountProvider).isLoading()
        && !a.f.container->read(negativeStockCountProvider).isLoading());
}

// Provides main() with a QApplication and runs the slots. The class is declared in this source
// file, so its generated moc code has to be included after it.
QTEST_MAIN(TestHomeSession)
#include "test_home_session.moc"
