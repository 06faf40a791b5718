// The portal's screens as a user meets them: the page that exchanges the main session and opens
// the portal, its error page, the sign-in and account-creation forms, the supplier selector and
// the wait for an active supplier. Screenshots of each go to the test output folder.
#include "common/widgets/ui_locale.h"
#include "core/platform/secure_store.h"
#include "core/session/session_service.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "features/b2b_portal/data/erp_exchange_token_provider.h"
#include "features/b2b_portal/data/token_storage.h"
#include "features/b2b_portal/presentation/auth_screens.h"
#include "features/b2b_portal/presentation/b2b_embedded_app.h"
#include "features/b2b_portal/presentation/b2b_module_page.h"
#include "features/b2b_portal/presentation/home_shell.h"
#include "features/b2b_portal/presentation/portal_views.h"
#include "features/b2b_portal/presentation/supplier_selector.h"
#include "features/b2b_portal/public/b2b_host_hooks.h"
#include "features/b2b_portal/public/b2b_session.h"
#include "features/b2b_portal/public/providers.h"
#include "features/b2b_portal/session/portal_router.h"
#include "standin/books/b2b_portal_book.h"
#include "support/app_fixture.h"
#include "support/await_task.h"
#include "support/snackbar_probe.h"
#include "support/test_output.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace zantiro;
using namespace zantiro::b2b;
using namespace zantiro::test;

namespace {

const QString kDemoEmail = QString::fromLatin1(standin::B2BPortalBook::kDemoEmail);
const QString kLoginPath = QStringLiteral("/api/v1/b2b/auth/login");
const QString kExchangePath = QStringLiteral("/api/v1/b2b/auth/exchange");

struct ScreenFixture : AppFixture {
    ScreenFixture()
    {
        signInAs(QStringLiteral("admin"), { QStringLiteral("ADMIN") });
        hostHooks().baseUrl = server.baseUrl().toString();
    }
    // The hooks live outside the fixture, so they are reset as a whole. This also drops a
    // tokenProvider that a test installed, which would otherwise serve the next one.
    ~ScreenFixture() { hostHooks() = HostHooks {}; }

    standin::B2BPortalBook& book() { return server.book<standin::B2BPortalBook>(); }
    B2BSessionController* session() { return container->notifier(b2bSessionProvider); }
    int requestCount(const QString& path) { return int(server.requestsTo(path).size()); }
};

// Builds a membership with just the fields the supplier selector tests need; the rest keep their
// defaults.
Membership link(const QString& tenant, const QString& name, LinkStatus status)
{
    Membership membership;
    membership.supplierTenantId = tenant;
    membership.supplierName = name;
    membership.linkStatus = status;
    return membership;
}

// Waits until the window is exposed and then drains pending events, so that layout and painting
// are done before the grab. The widget stays shown afterwards and tests go on clicking in it. A
// failed QVERIFY here marks the test as failed but returns only from this helper.
void saveShot(QWidget& widget, const QString& file)
{
    widget.resize(1366, 768);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    QCoreApplication::processEvents();
    QVERIFY(widget.grab().save(QDir(testOutputDir()).filePath(file)));
}

// Collects the texts of the error labels by their shared object name. isHidden reads the label's
// own flag, whereas isVisible would also depend on its ancestors. The order is that of the widget
// tree, and the "both" row of signInChecks relies on it.
QStringList visibleErrors(QWidget* screen)
{
    QStringList texts;
    for (QLabel* label : screen->findChildren<QLabel*>(QStringLiteral("portalFieldError"))) {
        if (!label->isHidden())
            texts.append(label->text());
    }
    return texts;
}

} // namespace

class TestB2BScreens : public QObject {
    Q_OBJECT

private slots:
    // Runs once for the whole class, so a test that changes the locale has to put French back
    // itself.
    void initTestCase()
    {
        AppTheme::apply(*qApp);
        applyUiLocale(QLocale(QLocale::French, QLocale::France));
    }
    void thePageOpensThePortalOnTheMainSession();
    void aRefusedExchangeShowsTheErrorPageAndRetries();
    void aStalledExchangeEndsInTheErrorPage();
    void signOutShowsTheSignInAndAVisitExchangesAgain();
    void signInChecks_data();
    void signInChecks();
    void signInSendsTheLoginTrimmedAndKeepsTheForm();
    void aRunningSignInDisablesBothButtons();
    void registrationChecks_data();
    void registrationChecks();
    void oneEyeUnmasksBothPasswords();
    void oneActiveLinkIsAPlainRow();
    void requireSupplierWaitsForAnActiveLink();
    void screenshotInArabic();
};

void TestB2BScreens::thePageOpensThePortalOnTheMainSession()
{
    ScreenFixture f;
    B2BModulePage page(*f.container);
    // The constructor only starts the exchange. The page is still loading here, and the portal
    // appears once the answer has been handled by the event loop.
    QVERIFY(page.isLoading());
    QTRY_VERIFY(page.portal());
    HomeShell* home = page.portal()->homeShell();
    QVERIFY(home);
    QCOMPARE(page.portal()->currentView(), home);
    QCOMPARE(home->title(), QStringLiteral("Accueil"));
    QVERIFY(home->cartBadge()->isHidden());
    // With two active links the selector offers a combo box; with one it shows a plain row, as
    // oneActiveLinkIsAPlainRow checks.
    QComboBox* choice = home->tab(2)->findChild<SupplierSelector*>()->choice();
    QVERIFY(choice);
    QCOMPARE(choice->count(), 2);
    QCOMPARE(choice->itemText(0), QStringLiteral("Laiterie du Cap Bon"));
    QCOMPARE(choice->itemText(1), QStringLiteral("Moulins de Sfax"));
    saveShot(page, QStringLiteral("b2b_portal_home.png"));

    // QComboBox emits activated only for a choice made by the user, not for setCurrentIndex, so
    // the signal is emitted by hand to stand for the click.
    choice->setCurrentIndex(1);
    emit choice->activated(1);
    QTRY_COMPARE(
        f.container->read(selectedSupplierProvider)->supplierName, QStringLiteral("Moulins de Sfax"));

    QTest::mouseClick(home->destination(3), Qt::LeftButton);
    QCOMPARE(home->title(), QStringLiteral("Compte"));
    QCOMPARE(home->currentTab(), 3);
    // The cart opens as a view over the home shell, not as one of its tabs. Going back must return
    // the very same HomeShell object, still on tab 3, which was selected just before.
    QTest::mouseClick(home->cartButton(), Qt::LeftButton);
    QCOMPARE(page.portal()->router().location(), QStringLiteral("/cart"));
    QTRY_VERIFY(page.portal()->currentView()->findChild<QLabel*>(QStringLiteral("portalAppBarTitle")));
    QCOMPARE(page.portal()->currentView()->findChild<QLabel*>(QStringLiteral("portalAppBarTitle"))->text(),
        QStringLiteral("Panier"));
    QTest::mouseClick(
        page.portal()->currentView()->findChild<QToolButton*>(QStringLiteral("portalBack")), Qt::LeftButton);
    QCOMPARE(page.portal()->currentView(), home);
    QCOMPARE(home->currentTab(), 3); // kept alive beneath
}

void TestB2BScreens::aRefusedExchangeShowsTheErrorPageAndRetries()
{
    ScreenFixture f;
    // Fails the exchange with a 403. The retry below goes through, so the fault covers the first
    // exchange only.
    f.server.faults().add(standin::Fault {
        .method = "POST", .path = kExchangePath, .kind = standin::FaultKind::status, .status = 403 });
    B2BModulePage page(*f.container);
    QTRY_VERIFY(page.errorView());
    // The message is the fixed failure sentence, a line break and then the reason. The reason has
    // to be text meant for the user, without the exception's class name.
    QVERIFY(page.errorView()->message().startsWith(B2BModulePage::kFailure + QLatin1Char('\n')));
    QVERIFY(!page.errorView()->message().contains(QLatin1String("ApiException")));
    saveShot(page, QStringLiteral("b2b_portal_error.png"));
    QCOMPARE(f.requestCount(kExchangePath), 1);

    QTest::mouseClick(page.errorView()->retryButton(), Qt::LeftButton);
    QTRY_VERIFY(page.portal());
    // The retry button sends a second exchange instead of reusing the first result.
    QCOMPARE(f.requestCount(kExchangePath), 2);
}

void TestB2BScreens::aStalledExchangeEndsInTheErrorPage()
{
    ScreenFixture f;
    // Replaces the token provider with one that gives up after 300 ms, well within the time
    // QTRY_VERIFY waits. It must be installed before the page is built, because the page starts
    // its exchange right away.
    hostHooks().tokenProvider = std::make_shared<ErpExchangeTokenProvider>(
        f.server.baseUrl().toString(), f.preferences, f.secureStore, std::chrono::milliseconds(300));
    f.server.holdAnswers("POST", kExchangePath);
    B2BModulePage page(*f.container);
    QTRY_VERIFY(page.errorView());
    QCOMPARE(page.errorView()->message(),
        B2BModulePage::kFailure + QStringLiteral("\nLe serveur met trop de temps à répondre."));
    // By now the page has given up and shows its error; this answers the request that the server
    // was still holding.
    f.server.releaseHeld(standin::Answer::empty(204));
}

void TestB2BScreens::signOutShowsTheSignInAndAVisitExchangesAgain()
{
    ScreenFixture f;
    {
        B2BModulePage page(*f.container);
        QTRY_VERIFY(page.portal());
        HomeShell* home = page.portal()->homeShell();
        QTest::mouseClick(home->destination(3), Qt::LeftButton);
        QPushButton* signOut = nullptr;
        for (QPushButton* button : home->tab(3)->findChildren<QPushButton*>()) {
            if (button->text() == QStringLiteral("Se déconnecter"))
                signOut = button;
        }
        QVERIFY(signOut);
        QTest::mouseClick(signOut, Qt::LeftButton);
        QDialog* asked = nullptr;
        // The assignment is part of the retried condition, so the search is repeated until the
        // dialog exists. It also means that the dialog may not block inside the click: the test
        // gets here only once mouseClick has returned.
        QTRY_VERIFY((asked = page.findChild<QDialog*>(QStringLiteral("portalSignOutDialog"))) != nullptr);
        QTest::mouseClick(
            asked->findChild<QPushButton*>(QStringLiteral("portalSignOutDialog_confirm")), Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<LoginScreen*>(page.portal()->currentView()));
        saveShot(page, QStringLiteral("b2b_portal_login.png"));
        QTest::mouseClick(
            qobject_cast<LoginScreen*>(page.portal()->currentView())->registerButton(), Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<RegisterScreen*>(page.portal()->currentView()));
        saveShot(page, QStringLiteral("b2b_portal_register.png"));
    }
    B2BModulePage again(*f.container);
    QTRY_VERIFY(again.portal());
    // The new visit must land on the home shell and not on the sign-in left by the previous one.
    QTRY_VERIFY(qobject_cast<HomeShell*>(again.portal()->currentView()));
    // One exchange per visit: neither signing out nor opening the registration screen triggers
    // another.
    QCOMPARE(f.requestCount(kExchangePath), 2);
}

// Three spaces count as a blank login, and five characters are one short of the minimum of six.
// When both fields are wrong, both errors show at once, the login's first.
void TestB2BScreens::signInChecks_data()
{
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QStringList>("errors");

    QTest::newRow("blank login") << "   "
                                 << "secret1" << QStringList { "Champ requis" };
    QTest::newRow("five characters") << kDemoEmail << "12345" << QStringList { "6 caractères minimum" };
    QTest::newRow("both") << ""
                          << "" << QStringList { "Champ requis", "6 caractères minimum" };
}

void TestB2BScreens::signInChecks()
{
    QFETCH(QString, login);
    QFETCH(QString, password);
    QFETCH(QStringList, errors);
    ScreenFixture f;
    LoginScreen screen(*f.container, [](const QString&) {});
    screen.show();
    QTest::keyClicks(screen.loginField(), login);
    QTest::keyClicks(screen.passwordField(), password);
    // Return in the password field submits the form, just as the button does.
    QTest::keyClick(screen.passwordField(), Qt::Key_Return);
    QCOMPARE(visibleErrors(&screen), errors);
    QVERIFY(!screen.isBusy());
    // Gives a request that might have been queued the chance to leave before the count is compared
    // with zero.
    QCoreApplication::processEvents();
    QCOMPARE(f.requestCount(kLoginPath), 0);
}

// Only the login is trimmed. Spaces in a password can be part of it, so it travels exactly as
// typed and stays in the field after the refusal for the user to correct.
void TestB2BScreens::signInSendsTheLoginTrimmedAndKeepsTheForm()
{
    ScreenFixture f;
    LoginScreen screen(*f.container, [](const QString&) {});
    screen.show();
    QTest::keyClicks(screen.loginField(), QStringLiteral("  ") + kDemoEmail + QStringLiteral(" "));
    QTest::keyClicks(screen.passwordField(), QStringLiteral(" faux mot "));
    QTest::keyClick(screen.passwordField(), Qt::Key_Return);
    QTRY_COMPARE(shownSnackbar(&screen), QStringLiteral("Identifiant ou mot de passe incorrect."));
    const QJsonObject sent = f.server.requestsTo(kLoginPath).last().jsonObject();
    QCOMPARE(sent.value(QStringLiteral("login")).toString(), kDemoEmail);
    QCOMPARE(sent.value(QStringLiteral("password")).toString(), QStringLiteral(" faux mot "));
    QTRY_VERIFY(!screen.isBusy());
    QCOMPARE(screen.passwordField()->text(), QStringLiteral(" faux mot "));
    QVERIFY(screen.submitButton()->isEnabled());
    // A refused sign-in leaves the session status as it was before the attempt.
    QCOMPARE(f.container->read(b2bSessionProvider).status, B2BAuthStatus::unknown);

    // The right password opens the session.
    screen.passwordField()->setText(f.server.settings().demoPassword);
    QTest::mouseClick(screen.submitButton(), Qt::LeftButton);
    QTRY_COMPARE(f.container->read(b2bSessionProvider).status, B2BAuthStatus::authenticated);
}

void TestB2BScreens::aRunningSignInDisablesBothButtons()
{
    ScreenFixture f;
    f.server.holdAnswers("POST", kLoginPath);
    LoginScreen screen(*f.container, [](const QString&) {});
    screen.show();
    QTest::keyClicks(screen.loginField(), kDemoEmail);
    QTest::keyClicks(screen.passwordField(), QStringLiteral("secret1"));
    QTest::mouseClick(screen.submitButton(), Qt::LeftButton);
    // One held answer proves that the request has reached the server and that the sign-in is still
    // running, so the checks below look at the busy state.
    QTRY_COMPARE(f.server.heldCount(), 1);
    QVERIFY(!screen.submitButton()->isEnabled());
    QVERIFY(!screen.registerButton()->isEnabled());
    // The label is removed while the sign-in runs and must come back with the answer, as the last
    // comparison checks.
    QVERIFY(screen.submitButton()->text().isEmpty());
    // A second press does nothing while the first runs.
    QTest::keyClick(screen.passwordField(), Qt::Key_Return);
    QCOMPARE(f.server.heldCount(), 1);
    // Any answer ends the busy state, even a refusal: the 401 must bring both buttons back.
    f.server.releaseHeld(
        standin::Answer::json(401, QJsonObject { { QStringLiteral("message"), QStringLiteral("Refusé.") } }));
    QTRY_VERIFY(screen.submitButton()->isEnabled());
    QVERIFY(screen.registerButton()->isEnabled());
    QCOMPARE(screen.submitButton()->text(), QStringLiteral("Se connecter"));
}

void TestB2BScreens::registrationChecks_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("confirm");
    QTest::addColumn<QStringList>("errors");

    QTest::newRow("blank e-mail") << "  "
                                  << "secret1"
                                  << "secret1" << QStringList { "Champ requis" };
    QTest::newRow("no at sign") << "client.example"
                                << "secret1"
                                << "secret1" << QStringList { "Email invalide" };
    // The e-mail check asks only for an at sign, so "@x" passes. The two passwords match, which
    // leaves the length error alone: 5 characters against a minimum of 6.
    QTest::newRow("an at sign anywhere") << "@x"
                                         << "12345"
                                         << "12345" << QStringList { "6 caractères minimum" };
    // Both passwords are long enough, so the mismatch is the only error left.
    QTest::newRow("different") << "a@b.example"
                               << "secret1"
                               << "secret2" << QStringList { "Les mots de passe diffèrent" };
}

void TestB2BScreens::registrationChecks()
{
    QFETCH(QString, email);
    QFETCH(QString, password);
    QFETCH(QString, confirm);
    QFETCH(QStringList, errors);
    ScreenFixture f;
    RegisterScreen screen(*f.container, [] {});
    screen.show();
    QTest::keyClicks(screen.emailField(), email);
    QTest::keyClicks(screen.passwordField(), password);
    QTest::keyClicks(screen.confirmField(), confirm);
    // The confirmation is the last field of the form, and Return there submits it.
    QTest::keyClick(screen.confirmField(), Qt::Key_Return);
    QCOMPARE(visibleErrors(&screen), errors);
    QCoreApplication::processEvents();
    QCOMPARE(f.requestCount(QStringLiteral("/api/v1/b2b/accounts")), 0);
}

// A single eye action governs both fields, so the password and its confirmation are masked and
// unmasked together.
void TestB2BScreens::oneEyeUnmasksBothPasswords()
{
    ScreenFixture f;
    RegisterScreen screen(*f.container, [] {});
    screen.show();
    QCOMPARE(screen.passwordField()->echoMode(), QLineEdit::Password);
    QCOMPARE(screen.confirmField()->echoMode(), QLineEdit::Password);
    QList<QAction*> eyes = screen.findChildren<QAction*>(QStringLiteral("portalEye"));
    QCOMPARE(eyes.size(), 1);
    eyes.first()->trigger();
    QCOMPARE(screen.passwordField()->echoMode(), QLineEdit::Normal);
    QCOMPARE(screen.confirmField()->echoMode(), QLineEdit::Normal);
    eyes.first()->trigger();
    QCOMPARE(screen.confirmField()->echoMode(), QLineEdit::Password);
}

void TestB2BScreens::oneActiveLinkIsAPlainRow()
{
    ScreenFixture f;
    // The memberships are put straight into the session controller, so no login or exchange is
    // needed. Pending links do not count as a choice: of these two only the active one is offered,
    // as a label instead of a combo box.
    f.session()->setAuthenticated(Account {},
        { link("a", QStringLiteral("Grossiste du Sahel"), LinkStatus::pending),
            link("b", QStringLiteral("Laiterie du Cap Bon"), LinkStatus::active) });
    SupplierSelector selector(*f.container);
    QVERIFY(!selector.choice());
    QCOMPARE(selector.findChild<QLabel*>(QStringLiteral("portalSupplierName"))->text(),
        QStringLiteral("Laiterie du Cap Bon"));
    f.session()->setAuthenticated(
        Account {}, { link("a", QStringLiteral("Grossiste du Sahel"), LinkStatus::pending) });
    QVERIFY(selector.isHidden());
}

// Follows an account from no active supplier to one. The links are set to pending before the
// login, so the session starts without a selected supplier and the wrapper shows its waiting text
// instead of calling the builder.
void TestB2BScreens::requireSupplierWaitsForAnActiveLink()
{
    ScreenFixture f;
    f.book().setLinkStatus(kDemoEmail, QStringLiteral("laiterie-cap-bon"), QStringLiteral("PENDING"));
    f.book().setLinkStatus(kDemoEmail, QStringLiteral("moulins-sfax"), QStringLiteral("PENDING"));
    // Signed in with the portal's own account, whose links are all pending.
    awaitTask(
        f.container->notifier(authControllerProvider)->login(kDemoEmail, f.server.settings().demoPassword));
    QVERIFY(!f.container->read(selectedSupplierProvider));

    // The label is created without a parent; the wrapper takes it into its own tree, which is why
    // findChild on the wrapper can reach it later.
    RequireSupplier wrapper(*f.container, [](const Membership& supplier) -> QWidget* {
        auto* label = new QLabel(supplier.supplierName);
        label->setObjectName(QStringLiteral("wrapped"));
        return label;
    });
    wrapper.show();
    QTRY_VERIFY(wrapper.findChild<QLabel*>(QStringLiteral("portalNoSupplierText")));
    QVERIFY(wrapper.findChild<QLabel*>(QStringLiteral("portalNoSupplierText"))
                ->text()
                .startsWith(QStringLiteral("Aucun fournisseur actif rattaché à votre compte.")));

    // The link changes on the server only. The screen learns of it when the refresh button asks
    // again, and the builder then receives the newly active supplier.
    f.book().setLinkStatus(kDemoEmail, QStringLiteral("moulins-sfax"), QStringLiteral("ACTIVE"));
    QPushButton* refresh = nullptr;
    for (QPushButton* button : wrapper.findChildren<QPushButton*>()) {
        if (button->text() == QStringLiteral("Rafraîchir"))
            refresh = button;
    }
    QVERIFY(refresh);
    QTest::mouseClick(refresh, Qt::LeftButton);
    QTRY_VERIFY(wrapper.findChild<QLabel*>(QStringLiteral("wrapped")));
    QCOMPARE(
        wrapper.findChild<QLabel*>(QStringLiteral("wrapped"))->text(), QStringLiteral("Moulins de Sfax"));
}

void TestB2BScreens::screenshotInArabic()
{
    // Set before the page is built, so that the portal is laid out right to left from the start.
    // The inner scope closes the page before French is restored.
    applyUiLocale(QLocale(QLocale::Arabic));
    {
        ScreenFixture f;
        B2BModulePage page(*f.container);
        QTRY_VERIFY(page.portal());
        saveShot(page, QStringLiteral("b2b_portal_home_ar.png"));
        // The portal speaks French, laid out right to left as the application in Arabic.
        QCOMPARE(page.portal()->layoutDirection(), Qt::RightToLeft);
    }
    applyUiLocale(QLocale(QLocale::French, QLocale::France));
}

// Widgets need a full QApplication, unlike the repository tests, which run without a GUI.
QTEST_MAIN(TestB2BScreens)
#include "test_b2b_screens.moc"
