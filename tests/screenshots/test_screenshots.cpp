// The gallery for review: every page and dialog built so far, as a user reaches them, at a common
// laptop size (1366 x 768) and at 800 pixels wide, in French and in Arabic (right to left), saved
// into the test output folder as "<scene>_<language>_<width>.png".
#include "app/my_app.h"
#include "common/widgets/confirm_deletion.h"
#include "common/widgets/confirm_dialog.h"
#include "common/widgets/language_selector.h"
#include "common/widgets/snackbar_host.h"
#include "core/navigation/navigator.h"
#include "core/theme/app_theme.h"
#include "features/articles/presentation/detail_article_page.h"
#include "features/articles/presentation/detail_famille_page.h"
#include "features/articles/presentation/stock_investigation_page.h"
#include "features/auth/presentation/auth_page.h"
#include "features/auth/presentation/splash_router.h"
#include "features/clients/presentation/detail_client_page.h"
#include "features/clients/presentation/history/client_history_page.h"
#include "features/clients/presentation/public/quick_client_dialog.h"
#include "features/clients/public/client_model.h"
#include "features/debts/presentation/pages/debt_client_detail_page.h"
#include "features/home/presentation/home_layout_page.h"
#include "features/pos/presentation/cart/pos_cart_panel.h"
#include "features/pos/presentation/entry/pos_quick_add_bar.h"
#include "features/pos/presentation/payment/payment_retry_dialog.h"
#include "features/pos/presentation/shell/pos_shell.h"
#include "features/selling/editor/presentation/selling_detail_page.h"
#include "features/selling/ticket_details/presentation/sale_ticket_details_page.h"
#include "gallery.h"
#include "page_checks.h"
#include "standin/books/article_book.h"
#include "standin/books/client_book.h"
#include "standin/books/sales_book.h"
#include "standin/demo_data.h"
#include "support/app_fixture.h"
#include "support/offscreen_screens.h"

#include <QAction>
#include <QMainWindow>

#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QToolButton>
#include <algorithm>

#include <functional>
#include <memory>

using namespace zantiro;
using namespace zantiro::test;

namespace {

// Upper limit for the waits that are given it, not a delay: qWaitFor and the QTRY macros return as
// soon as their condition holds, so a generous value costs time only when something fails.
constexpr int kWaitMs = 15000;

// The application as main() builds it, in a window of the size asked.
struct RunningApp {
    // Declared before `app`, which takes a reference to it: members are built in this order and
    // destroyed in reverse, so the window outlives the application object that uses it.
    QMainWindow window;
    MyApp app;
    QString suffix; // "fr_1366"

    // The container is taken by reference, so the AppFixture must outlive this object. The tests
    // see to it by declaring the fixture first.
    RunningApp(AppFixture& f, QSize size, QString suffixOfShots)
        : app(*f.container, window)
        , suffix(std::move(suffixOfShots))
    {
        window.resize(size);
        window.show();
    }
    // A failed QVERIFY returns from the test at once and may leave a dialog open. The other
    // visible top-level windows are closed here, before the members go, so the next row doesn't
    // start with a window of this one.
    ~RunningApp()
    {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top != &window && top->isVisible())
                top->close();
    }
    // The sign-in page sits two levels down: the navigator shows a SplashRouter, whose own current
    // page is the AuthPage. Null whenever either level shows something else, which lets
    // chooseLanguage poll it while the application starts.
    AuthPage* authPage() const
    {
        auto* router = qobject_cast<SplashRouter*>(app.navigator().currentPage());
        return router ? qobject_cast<AuthPage*>(router->currentPage()) : nullptr;
    }
    // Null until sign-in has brought the home page, and also while another page is pushed over it,
    // so a caller that pushes pages has to ask again after the pop.
    HomeLayoutPage* shell() const { return qobject_cast<HomeLayoutPage*>(app.navigator().currentPage()); }
    QWidget* current() const { return app.navigator().currentPage(); }
    // The main window is what saveScreen is given even for a dialog's scene. The scene "shell" in
    // the row "fr_1366" is saved under "shell_fr_1366".
    bool shoot(const QString& scene) { return saveScreen(window, scene + QLatin1Char('_') + suffix); }
};

struct Row {
    int language; // entry of the language selector
    QString suffix;
    QSize size;
};

// Gives each of the four tests the same four rows, so each runs four times with its own fixture
// and application. The column names and types must match the QFETCH lines of the tests.
void addRows()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QSize>("size");
    QTest::newRow("French 1366") << 0 << "fr_1366" << QSize(1366, 768);
    QTest::newRow("French 800") << 0 << "fr_800" << QSize(800, 768);
    // 2 is the position of Arabic in the selector's menu, and also the value chooseLanguage takes
    // to mean right to left. Moving the entry in the menu means changing both places.
    QTest::newRow("Arabic 1366") << 2 << "ar_1366" << QSize(1366, 768);
    QTest::newRow("Arabic 800") << 2 << "ar_800" << QSize(800, 768);
}

// Chooses the language on the sign-in page.
bool chooseLanguage(RunningApp& running, int language)
{
    // typeSignIn names no widget for its keys: they go to the one with the focus, and Qt gives the
    // focus only within an active window.
    if (!QTest::qWaitForWindowActive(&running.window))
        return false;
    if (!QTest::qWaitFor([&] { return running.authPage() != nullptr; }, kWaitMs))
        return false;
    auto* selector = running.authPage()->findChild<LanguageSelector*>();
    // The action is triggered directly, so the menu never pops up and can't stand in the first
    // shot. It is chosen by position because its label is not known here.
    selector->menu()->actions().at(language)->trigger();
    // The layout direction belongs to the whole process, so a French row can start right to left
    // after the Arabic rows of the test before it. Waiting for the expected direction, in French
    // too, tells that the choice has taken effect.
    const Qt::LayoutDirection direction = language == 2 ? Qt::RightToLeft : Qt::LeftToRight;
    return QTest::qWaitFor([&] { return QGuiApplication::layoutDirection() == direction; }, kWaitMs);
}

// Signs in from the sign-in page by the keyboard as a user would, in the language shown.
bool typeSignIn(RunningApp& running, const QString& user)
{
    // The page must have its first field focused and keep the tab order "demo", user, password,
    // with Return sending the form. With another order the texts land in the wrong fields and the
    // wait below runs out.
    typeInFocus(QStringLiteral("demo"));
    pressInFocus(Qt::Key_Tab);
    typeInFocus(user);
    pressInFocus(Qt::Key_Tab);
    typeInFocus(standin::StandinSettings().demoPassword);
    pressInFocus(Qt::Key_Return);
    if (!QTest::qWaitFor(
            [&] {
                // shell() is asked again at each poll because it is null until the navigator
                // leaves the sign-in page. The body must then be visible and the page settled, so
                // that the next shot doesn't catch it half built.
                const QWidget* home = running.shell()
                    ? running.shell()->findChild<QWidget*>(QStringLiteral("homeBody"))
                    : nullptr;
                return home && home->isVisible() && settled(running.shell());
            },
            kWaitMs))
        return false;
    // The welcome message would stand over every page shot in its first seconds.
    SnackbarHost::of(&running.window)->dismiss();
    return true;
}

// Chooses the language on the sign-in page, then signs in.
bool signIn(RunningApp& running, int language, const QString& user = QStringLiteral("admin"))
{
    // Stops at the first half that fails. shellPages calls the two halves itself because it shoots
    // the sign-in page between them.
    return chooseLanguage(running, language) && typeSignIn(running, user);
}

// The page pushed on the stack, shown once it has loaded and settled; popped afterwards.
bool shootPushed(
    RunningApp& running, const QString& scene, std::unique_ptr<QWidget> page, const QString& shows)
{
    // The address is kept before the navigator takes ownership. After the pop the page may be
    // gone, so from there on the pointer is only compared, never followed.
    QWidget* pushed = page.get();
    running.app.navigator().push(std::move(page));
    // The order counts: until the pushed page is the current one, its text and its layout are not
    // looked at.
    const bool ready = QTest::qWaitFor(
        [&] { return running.current() == pushed && showsText(pushed, shows) && settled(pushed); }, kWaitMs);
    // Nothing is saved for a page that was not ready, and `saved` stays false. The page is popped
    // all the same, so the stack is left as it was found.
    const bool saved = ready && running.shoot(scene);
    running.app.navigator().pop();
    // The pop is waited for as well, so that the next scene is not pushed while this page is still
    // the current one.
    const bool popped = QTest::qWaitFor([&] { return running.current() != pushed; }, kWaitMs);
    if (!ready)
        qWarning("%s never showed \"%s\"", qPrintable(scene), qPrintable(shows));
    return saved && popped;
}

// A window opened by `open`, shot once it shows `shows`, then closed with Escape (or by `close`).
bool shootWindow(RunningApp& running, const QString& scene, const QString& name,
    const std::function<void()>& open, const QString& shows, const std::function<void(QWidget*)>& close = {})
{
    // `open` has to return while its window is still up. A call that blocks until the dialog
    // closes, such as QDialog::exec(), would never let the wait below begin.
    open();
    // Set anew at each poll by the lambda below. After a timeout it still holds a window that
    // opened without ever showing the text, and that window is closed like any other.
    QWidget* top = nullptr;
    const bool ready = QTest::qWaitFor(
        [&] {
            // An empty name takes whatever window anyShownWindow finds, for a dialog whose object
            // name the caller doesn't give. An empty `shows` likewise leaves out the test of the
            // text.
            top = name.isEmpty() ? anyShownWindow(running.window) : shownWindow(name);
            return top && (shows.isEmpty() || showsText(top, shows)) && settled(top);
        },
        kWaitMs);
    const bool saved = ready && running.shoot(scene);
    // Stays false when no window was found, so the function then fails on both counts.
    bool closed = false;
    if (top) {
        QPointer<QWidget> shown = top; // a dialog may delete itself once closed
        if (close)
            close(top);
        else
            QTest::keyClick(top, Qt::Key_Escape);
        // Closed means deleted or hidden, since a dialog may do either. This holds for a `close`
        // passed in too: it only has to start the closing, the wait is done here.
        closed = QTest::qWaitFor([&] { return !shown || !shown->isVisible(); }, kWaitMs);
    }
    if (!ready)
        qWarning("%s: no window %s showing \"%s\"", qPrintable(scene), qPrintable(name), qPrintable(shows));
    return saved && closed;
}

// Unlike findChild, which returns the first match even if it is hidden, this passes over hidden
// widgets of the same name. Null when none is visible, so it serves as a wait condition both ways:
// for a widget to appear and, negated, for it to go.
template <class W> W* shownChild(const QWidget* root, const QString& name)
{
    for (W* found : root->findChildren<W*>(name))
        if (found->isVisible())
            return found;
    return nullptr;
}

} // namespace

// Qt Test calls each `_data` slot before the test of the same name and then runs the test once per
// row: four tests by four rows, sixteen runs. Within a run the scenes follow one another in one
// application, so the first failed QVERIFY also drops the scenes after it.
class TestScreenshots : public QObject {
    Q_OBJECT

private slots:
    // Runs once, before the rows. The theme is applied to the application object, which lives
    // through all the runs, so no test applies it again.
    void initTestCase() { AppTheme::apply(*qApp); }
    void shellPages_data() { addRows(); }
    void shellPages();
    void detailPages_data() { addRows(); }
    void detailPages();
    void dialogs_data() { addRows(); }
    void dialogs();
    void till_data() { addRows(); }
    void till();
};

// Goes from the sign-in page to the shell and then through the pages of its menu, all in one
// session. The checks for cut texts and scroll bars come before the sign-in, while the page they
// look at still exists.
void TestScreenshots::shellPages()
{
    QFETCH(int, language);
    QFETCH(QString, suffix);
    QFETCH(QSize, size);
    AppFixture f;
    RunningApp running(f, size, suffix);
    // The sign-in page in the row's language: the Arabic rows' shot reads right to left.
    QVERIFY(chooseLanguage(running, language));
    // The new language changes the texts and perhaps the direction of the page, so it is left to
    // settle again before the shot.
    QTRY_VERIFY(settled(running.authPage()));
    QVERIFY(running.shoot(QStringLiteral("sign_in")));
    // Whole in the row's window: no text of the card cut, nothing to scroll sideways.
    QCOMPARE(cutTexts(running.authPage()), QStringList());
    QCOMPARE(horizontalScrollBars(running.authPage()), QStringList());
    QVERIFY(typeSignIn(running, QStringLiteral("admin")));
    QVERIFY(running.shoot(QStringLiteral("shell")));

    // Each page of the menu built so far, with a text that says it has loaded.
    const QList<std::pair<QString, QString>> pages {
        { QStringLiteral("depots"), QStringLiteral("Dépôt central Tunis") },
        { QStringLiteral("articles"), QStringLiteral("Eau minérale") },
        { QStringLiteral("familles"), QStringLiteral("Boissons") },
        { QStringLiteral("client"), QStringLiteral("Ben Salah") },
        { QStringLiteral("debts"), QStringLiteral("OPEN") },
        { QStringLiteral("debtsByClient"), QString() },
        { QStringLiteral("selling"), QStringLiteral("Facture") },
        { QStringLiteral("print"), QString() },
        { QStringLiteral("labelsA4"), QString() },
        { QStringLiteral("posSettings"), QString() },
        { QStringLiteral("cashRegisters"), QString() },
    };
    // The key both opens the page and names the picture: "depots" is saved as "page_depots" and
    // the row's suffix. A page with an empty text only has to settle.
    for (const auto& [key, shows] : pages) {
        running.shell()->navigateFromPageKey(key);
        // `shows` is captured by name because it is a structured binding, which not every compiler
        // lets a lambda take through a plain [&]. A page not ready in time gives a warning and is
        // shot all the same: here only a failed save ends the test.
        const bool ready = QTest::qWaitFor(
            [&, &shows = shows] {
                return (shows.isEmpty() || showsText(running.shell(), shows)) && settled(running.shell());
            },
            kWaitMs);
        if (!ready)
            qWarning("page %s never showed \"%s\"", qPrintable(key), qPrintable(shows));
        QVERIFY2(running.shoot(QStringLiteral("page_") + key), qPrintable(key));
    }
}

void TestScreenshots::detailPages()
{
    QFETCH(int, language);
    QFETCH(QString, suffix);
    QFETCH(QSize, size);
    AppFixture f;
    RunningApp running(f, size, suffix);
    QVERIFY(signIn(running, language));
    ProviderContainer& container = *f.container;
    const QString tenant = standin::demo::companyCode.toString();

    // A copy of the first product. Its name is also the text waited for in the edit scene, where
    // the page is given the id alone and must load the name itself.
    const standin::StandinProduct product
        = f.server.book<standin::ArticleBook>().catalogue(tenant).products.first();
    // std::nullopt in place of an id opens the page for a new article. The family and client pages
    // below follow the same convention.
    QVERIFY(shootPushed(running, QStringLiteral("article_new"),
        std::make_unique<DetailArticlePage>(container, std::nullopt, [] {}),
        QStringLiteral("Informations de base")));
    QVERIFY(shootPushed(running, QStringLiteral("article_edit"),
        std::make_unique<DetailArticlePage>(container, product.id, [] {}), product.name));
    // Same page and same id as the scene before; the last argument, true, is all that differs.
    QVERIFY(shootPushed(running, QStringLiteral("article_movements"),
        std::make_unique<DetailArticlePage>(
            container, product.id, [] {}, true),
        QString()));
    QVERIFY(shootPushed(running, QStringLiteral("stock_investigation"),
        std::make_unique<StockInvestigationPage>(container,
            StockInvestigationPage::Args { product.id, product.name, StockNumber { 5 }, std::nullopt }),
        product.name));
    QVERIFY(shootPushed(running, QStringLiteral("famille_new"),
        std::make_unique<DetailFamillePage>(container, std::nullopt, [] {}), QString()));

    const std::optional<QJsonObject> customer
        = f.server.book<standin::ClientBook>().find(tenant, standin::demo::clientFileCustomer);
    // Must come before the lines below, which dereference the optional: a customer missing from
    // the demo data ends the test here.
    QVERIFY(customer);
    const Client client = ClientModel::fromJson(*customer).toEntity();
    const QString name = standin::ClientBook::nameOf(*customer);
    QVERIFY(shootPushed(running, QStringLiteral("client_new"),
        std::make_unique<DetailClientPage>(container, std::nullopt, [] {}), QString()));
    QVERIFY(shootPushed(running, QStringLiteral("client_edit"),
        std::make_unique<DetailClientPage>(container, client, [] {}), QString()));
    // The page wants a callback that returns a task. The bare co_return makes the lambda a
    // coroutine that finishes without doing anything.
    QVERIFY(shootPushed(running, QStringLiteral("client_history"),
        std::make_unique<ClientHistoryPage>(
            container, standin::demo::clientFileCustomer, name, client, []() -> QCoro::Task<> { co_return; }),
        QString()));
    QVERIFY(shootPushed(running, QStringLiteral("client_debts"),
        std::make_unique<DebtClientDetailPage>(container, standin::demo::clientFileCustomer, name), name));

    // A new document, a validated invoice (read-only) and a till receipt's ticket.
    std::optional<qint64> invoice;
    std::optional<qint64> receipt;
    // One pass looks for both documents and keeps the first validated one of each type. With a
    // draft invoice, then validated invoices 7 and 9, the draft is passed over, 7 is kept and 9 is
    // ignored because `invoice` is already set.
    for (const QJsonObject& sale : f.server.book<standin::SalesBook>().documents(tenant)) {
        const bool validated
            = sale.value(QLatin1StringView("docStatus")).toString() == QLatin1StringView("VALIDATED");
        const QString type = sale.value(QLatin1StringView("documentType")).toString();
        if (validated && type == QLatin1StringView("INVOICE") && !invoice)
            invoice = sale.value(QLatin1StringView("id")).toInteger();
        if (validated && type == QLatin1StringView("RECEIPT") && !receipt)
            receipt = sale.value(QLatin1StringView("id")).toInteger();
    }
    // Both ids are needed below, where `*receipt` is dereferenced, so demo data without one of the
    // two ends the test here.
    QVERIFY(invoice && receipt);
    QVERIFY(shootPushed(running, QStringLiteral("sale_new"),
        std::make_unique<SellingDetailPage>(container, SellingDetailPageParams {}),
        QStringLiteral("Informations vente")));
    // The saleId is the only thing that tells this scene from "sale_new", whose parameters keep
    // their defaults.
    SellingDetailPageParams validated;
    validated.saleId = invoice;
    QVERIFY(shootPushed(running, QStringLiteral("sale_validated"),
        std::make_unique<SellingDetailPage>(container, validated), QStringLiteral("Informations vente")));
    QVERIFY(shootPushed(running, QStringLiteral("sale_ticket"),
        std::make_unique<SaleTicketDetailsPage>(container, *receipt), QString()));
}

// The first four dialogs are opened from code, without the page that would normally ask for them.
// The last two are reached by clicking on the registers' page. Each is closed before the next
// opens, as shootWindow waits for it.
void TestScreenshots::dialogs()
{
    QFETCH(int, language);
    QFETCH(QString, suffix);
    QFETCH(QSize, size);
    AppFixture f;
    RunningApp running(f, size, suffix);
    QVERIFY(signIn(running, language));
    QWidget* page = running.shell();

    // The window waited for is the given name with "_dialog" added: "gallery_delete" becomes
    // "gallery_delete_dialog". Escape closes it, and the callback is empty in any case.
    QVERIFY(shootWindow(
        running, QStringLiteral("dialog_delete"), QStringLiteral("gallery_delete_dialog"),
        [&] { confirmDeletion(page, QStringLiteral("gallery_delete"), [] {}); },
        QStringLiteral("Supprimer")));
    QVERIFY(shootWindow(
        running, QStringLiteral("dialog_question"), QStringLiteral("gallery_question"),
        [&] {
            // Here the objectName is used as it stands, with nothing added, so it must equal the
            // name given to shootWindow above.
            askConfirmation(page,
                { .title = QStringLiteral("Annuler la vente ?"),
                    .text = QStringLiteral(
                        "Voulez-vous vraiment annuler la vente T-000012 ? Le stock sera ré-ajusté."),
                    .confirmLabel = QStringLiteral("Oui, annuler"),
                    .cancelLabel = QStringLiteral("Non"),
                    .objectName = QStringLiteral("gallery_question"),
                    .destructive = true },
                [] {});
        },
        QStringLiteral("Oui, annuler")));
    // Declared outside the lambda so that the task is still held after `open` returns, while the
    // dialog is up. Its answer is never awaited, as only the picture matters.
    QCoro::Task<bool> retry;
    QVERIFY(shootWindow(
        running, QStringLiteral("dialog_payment_error"), QStringLiteral("pos-payment-retry-dialog"),
        [&] {
            retry = askPaymentRetry(&running.window, QStringLiteral("Erreur de paiement"),
                QStringLiteral("Le serveur n'a pas répondu. Vérifiez la connexion puis réessayez."));
        },
        QStringLiteral("Réessayer")));
    QVERIFY(shootWindow(
        running, QStringLiteral("dialog_quick_client"), QString(),
        [&] {
            // open() shows the dialog and returns at once, as shootWindow requires. Nobody keeps
            // the pointer, so the dialog deletes itself when Escape closes it. It is found without
            // a name, as the only other window shown.
            auto* dialog = new QuickClientDialog(*f.container, &running.window);
            dialog->setAttribute(Qt::WA_DeleteOnClose);
            dialog->open();
        },
        QString()));

    // The registers' page: a new register, a pairing code.
    running.shell()->navigateFromPageKey(QStringLiteral("cashRegisters"));
    QTRY_VERIFY_WITH_TIMEOUT(
        shownChild<QPushButton>(running.shell(), QStringLiteral("newRegister")), kWaitMs);
    QVERIFY(shootWindow(
        running, QStringLiteral("dialog_new_register"), QStringLiteral("createRegisterDialog"),
        [&] {
            QTest::mouseClick(
                shownChild<QPushButton>(running.shell(), QStringLiteral("newRegister")), Qt::LeftButton);
        },
        QString()));
    // Each register may bring such a button; shownChild takes the first visible one, and any of
    // them will do for the picture.
    QTRY_VERIFY_WITH_TIMEOUT(
        shownChild<QAbstractButton>(running.shell(), QStringLiteral("pairingCode")), kWaitMs);
    QVERIFY(shootWindow(
        running, QStringLiteral("dialog_pairing_code"), QStringLiteral("pairingDialog"),
        [&] {
            QTest::mouseClick(
                shownChild<QAbstractButton>(running.shell(), QStringLiteral("pairingCode")), Qt::LeftButton);
        },
        QString()));
}

// Plays one cashier's session in order, and the steps lean on each other: the cash must be open
// before codes are scanned, and the cart must have lines before one is edited or paid. A step
// moved or taken out changes what the later scenes show.
void TestScreenshots::till()
{
    QFETCH(int, language);
    QFETCH(QString, suffix);
    QFETCH(QSize, size);
    AppFixture f;
    // This computer is a till of the demo's store, its cashier signs in.
    f.preferences.setString(QStringLiteral("pos.device_uuid"), QStringLiteral("till-device-1"));
    f.preferences.setInt(QStringLiteral("pos.store_id"), 1);
    // No family picture from outside the stand-in: its host would be looked up for seconds.
    f.server.book<standin::ArticleBook>()
        .catalogue(standin::demo::companyCode.toString())
        .families[1]
        .imageUrl.clear();
    // Built only now, after the preferences and the catalogue have been changed, so that whatever
    // the application reads at its start or at sign-in already has the new values.
    RunningApp running(f, size, suffix);
    QVERIFY(signIn(running, language, standin::demo::cashierUser.toString()));
    running.shell()->navigateFromPageKey(QStringLiteral("pos"));
    QWidget* shell = running.shell();
    // Keys go where the cashier's go: the article field of the till.
    const auto article = [&] {
        // Looked up at each call rather than kept, so no pointer goes stale when the till changes
        // its layout. Null while the till or its entry bar doesn't exist yet.
        auto* till = shell->findChild<PosShell*>();
        return till && till->quickAddBar() ? till->quickAddBar()->articleField() : nullptr;
    };
    // The card stands for a closed cash session: its presence is waited for here, and its absence
    // once the float has been entered.
    QTRY_VERIFY_WITH_TIMEOUT(
        shownChild<QWidget>(shell, QStringLiteral("pos-cash-required-card")) && settled(shell), kWaitMs);
    QVERIFY(running.shoot(QStringLiteral("till_closed")));
    // The float, then two codes: the cart.
    QVERIFY(shootWindow(
        running, QStringLiteral("till_open_cash"), QStringLiteral("pos-cash-open-dialog"),
        [&] { QTest::keyClick(article(), Qt::Key_F4); }, QString(),
        [](QWidget* dialog) {
            // This dialog is submitted and not left with Escape as the others are, because the
            // rest of the test needs the cash open.
            dialog->findChild<QLineEdit*>(QStringLiteral("pos-cash-open-amount"))
                ->setText(QStringLiteral("100"));
            QTest::mouseClick(
                dialog->findChild<QPushButton*>(QStringLiteral("pos-cash-open-submit")), Qt::LeftButton);
        }));
    QTRY_VERIFY_WITH_TIMEOUT(!shownChild<QWidget>(shell, QStringLiteral("pos-cash-required-card")), kWaitMs);
    // The till says the cash is open; over the sheet below, the message would stand above it or
    // under it as it came before or after the sheet, for its first seconds.
    SnackbarHost* messages = SnackbarHost::of(&running.window);
    // The message must be up before it is dismissed. Dismissed too early, it would still appear
    // afterwards, over the sheet.
    QTRY_VERIFY_WITH_TIMEOUT(
        messages->current() && messages->current()->message() == QStringLiteral("Caisse ouverte."), kWaitMs);
    messages->dismiss();
    // What the session expects, from the cash menu.
    QVERIFY(shootWindow(
        running, QStringLiteral("till_preview"), QStringLiteral("pos-cash-preview-sheet"),
        [&] {
            // The action is found by its data, which doesn't change with the language as its label
            // may, and triggered without popping the menu up. If none matches, no sheet opens and
            // shootWindow fails after its wait.
            auto* menu = shownChild<QToolButton>(shell, QStringLiteral("pos-cash-menu"));
            for (QAction* action : menu->menu()->actions())
                if (action->data() == QStringLiteral("preview"))
                    action->trigger();
        },
        QString()));
    // The cart's rows, in whichever panel holds them (the narrow till keeps its cart off screen).
    const auto cartRows = [&] {
        // The largest count, not the sum, as several panels may exist. Panels with 2 rows and none
        // give 2, and so do two panels that show the same 2 rows, where a sum would say 4.
        int most = 0;
        for (PosCartPanel* panel : shell->findChildren<PosCartPanel*>())
            most = std::max(most, int(panel->rows().size()));
        return most;
    };
    // Each code once the line of the one before shows: the field takes no code while it adds one.
    int lines = 0;
    // Expects one new row per code, 1 and then 2, so the two codes must belong to different lines
    // of the cart.
    for (const QString& code : { QStringLiteral("6191000197975"), QStringLiteral("6191000007919") }) {
        QTest::keyClicks(article(), code);
        QTest::keyClick(article(), Qt::Key_Return);
        ++lines;
        QTRY_COMPARE_WITH_TIMEOUT(cartRows(), lines, kWaitMs);
    }
    QTRY_VERIFY_WITH_TIMEOUT(settled(shell), kWaitMs);
    QVERIFY(running.shoot(QStringLiteral("till_scan")));

    // A word in place of a code: it opens the list of matching articles. Escape then closes the
    // list with nothing picked.
    QVERIFY(shootWindow(
        running, QStringLiteral("till_quick_pick"), QStringLiteral("pos-quick-pick"),
        [&] {
            QTest::keyClicks(article(), QStringLiteral("eau"));
            QTest::keyClick(article(), Qt::Key_Return);
        },
        QStringLiteral("Eau")));
    QVERIFY(shootWindow(
        running, QStringLiteral("till_client_picker"), QStringLiteral("pos-client-picker"),
        [&] {
            QTest::mouseClick(
                shownChild<QAbstractButton>(shell, QStringLiteral("pos-client-chip-pick")), Qt::LeftButton);
        },
        QStringLiteral("Ben Salah")));
    // F2: the chosen line's quantity edited in place, in the cart.
    QTest::keyClick(article(), Qt::Key_F2);
    // There is no named widget to wait for here, so the pending events are handled once to let the
    // editor show before the shot.
    QCoreApplication::processEvents();
    QVERIFY(running.shoot(QStringLiteral("till_line_edit")));
    // Escape is sent only if the focus has moved away from the article field, which is to say that
    // an editor has opened. Otherwise the article field itself would receive it.
    if (QWidget* editing = QApplication::focusWidget(); editing && editing != article())
        QTest::keyClick(editing, Qt::Key_Escape);
    // F4 again: it opened the cash dialog while the cash was closed, and with the cash open and
    // lines in the cart it opens the payment.
    QVERIFY(shootWindow(
        running, QStringLiteral("till_payment"), QStringLiteral("pos-payment-dialog"),
        [&] { QTest::keyClick(article(), Qt::Key_F4); }, QStringLiteral("Espèces"),
        [&](QWidget* dialog) {
            // On account (F6): the rest moves to credit, cash shows what it holds.
            auto* amount = dialog->findChild<QLineEdit*>(QStringLiteral("pos-payment-amount"));
            // The second picture is taken inside the closing callback, the one moment when the
            // dialog is still up and the first picture already saved.
            QTest::keyClick(amount, Qt::Key_F6);
            QCoreApplication::processEvents();
            // The callback returns nothing, so it can't make shootWindow fail: a picture not saved
            // here is only warned about.
            if (!running.shoot(QStringLiteral("till_payment_credit")))
                qWarning("till_payment_credit not saved");
            // Leaves the dialog without submitting any payment. shootWindow then waits for it to
            // go.
            QTest::keyClick(amount, Qt::Key_Escape);
        }));

    QTest::keyClick(article(), Qt::Key_2, Qt::ControlModifier); // the catalogue layout
    QTRY_VERIFY_WITH_TIMEOUT(
        shownChild<QWidget>(shell, QStringLiteral("pos-catalog-view")) && settled(shell), kWaitMs);
    QVERIFY(running.shoot(QStringLiteral("till_catalogue")));
    // Leaves the catalogue layout before the last scene, which first waits for the history button
    // to be visible.
    QTest::keyClick(article(), Qt::Key_1, Qt::ControlModifier);

    QTRY_VERIFY_WITH_TIMEOUT(shownChild<QToolButton>(shell, QStringLiteral("pos-sales-history")), kWaitMs);
    QTest::mouseClick(shownChild<QToolButton>(shell, QStringLiteral("pos-sales-history")), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(
        shownChild<QWidget>(shell, QStringLiteral("pos-sales-history")) && settled(shell), kWaitMs);
    QVERIFY(running.shoot(QStringLiteral("till_sales_history")));
}

// Written out instead of using QTEST_MAIN because the screens have to be described before the
// QApplication exists: Qt sets up its platform and screens while constructing it. The screen stays
// 1366 wide in the 800 rows too, where only the window is narrower.
int main(int argc, char** argv)
{
    // Windows, dialogs and pop-up lists placed as on a 1366 x 768 laptop.
    zantiro::test::useOffscreenScreens({ QRect(0, 0, 1366, 768) });
    QApplication app(argc, argv);
    TestScreenshots test;
    // qExec returns the number of failed tests, so the exit code is zero only when all of them
    // pass.
    return QTest::qExec(&test, argc, argv);
}
#include "test_screenshots.moc"
