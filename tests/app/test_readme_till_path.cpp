// The README's till path, in the whole app over the stand-in, from a fresh profile and by key
// events alone: sign in, pair this computer with the banner's code in "Paramètres de caisse",
// open the till from the menu, open the cash with its float, scan two codes, change a quantity,
// pick a client, pay in cash and get the receipt; a refused action says why.
#include "app/my_app.h"
#include "common/widgets/custom_text_field.h"
#include "common/widgets/ui_locale.h"
#include "core/navigation/navigator.h"
#include "core/notifications/notification_sse_service.h"
#include "core/notifications/notification_stream_provider.h"
#include "core/theme/app_theme.h"
#include "features/auth/presentation/auth_page.h"
#include "features/auth/presentation/splash_router.h"
#include "features/clients/presentation/public/client_picker_sheet.h"
#include "features/home/presentation/home_layout_page.h"
#include "features/pos/presentation/entry/pos_quick_add_bar.h"
#include "features/pos/presentation/shell/cash_required_overlay.h"
#include "features/pos/presentation/shell/pos_shell.h"
#include "features/pos/presentation/shell/pos_shell_controls.h"
#include "features/pos/state/pos_state_notifier.h"
#include "features/printing/public/printer_prefs.h"
#include "standin/answer.h"
#include "standin/books/article_book.h"
#include "standin/books/cash_register_book.h"
#include "standin/books/till_book.h"
#include "standin/demo_data.h"
#include "support/app_fixture.h"
#include "support/ran_dry.h"
#include "support/snackbar_probe.h"
#include "support/test_output.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <cmath>
#include <functional>

using namespace zantiro;
using namespace zantiro::test;

namespace {

constexpr int kWaitMs = 10000;
const QString kWater = QStringLiteral("6191000007919");
const QString kCoca = QStringLiteral("6191000197975");

// The window the next key reaches: the modal one in front, else the main window, activated as a
// window manager would (the offscreen platform gives the activation back to no window).
QWidget* front(QWidget* main)
{
    QWidget* window = QApplication::activeModalWidget();
    if (!window)
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && top->isModal() && qobject_cast<QDialog*>(top))
                window = top;
    if (!window)
        window = main;
    if (QApplication::activeWindow() != window)
        QApplication::setActiveWindow(window);
    return window;
}

QWidget* focused(QWidget* main)
{
    QWidget* window = front(main);
    return window->focusWidget() ? window->focusWidget() : window;
}

void press(QWidget* main, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(focused(main), Qt::Key(key), modifiers);
    // A person's next key comes after the window has done what this one started.
    QVERIFY(runUntilDry());
}

void type(QWidget* main, const QString& text) { QTest::keyClicks(focused(main), text); }

// Tab until the focus is on what `wanted` accepts, as a cashier goes through the controls; false
// when it is not reached in a round of the window's controls.
bool tabTo(QWidget* main, const std::function<bool(QWidget*)>& wanted)
{
    for (int i = 0; i < 120; ++i) {
        QWidget* now = focused(main);
        if (wanted(now))
            return true;
        press(main, Qt::Key_Tab);
    }
    return wanted(focused(main));
}

bool named(QWidget* widget, const QString& name) { return widget && widget->objectName() == name; }

QWidget* shown(const QString& key)
{
    QWidget* found = nullptr;
    (void)QTest::qWaitFor(
        [&] {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top->isVisible() && top->objectName() == key)
                    found = top;
            return found != nullptr;
        },
        kWaitMs);
    return found;
}

struct App {
    AppFixture f;
    NotificationSseService stream { NotificationSseService::Dependencies {
        .client = *f.client,
        .preferences = f.preferences,
        .secureStore = f.secureStore,
        .scheduler = f.scheduler,
    } };
    QMainWindow window;
    std::unique_ptr<MyApp> app;
    QTemporaryDir printerDir;
    QString printer = printerDir.filePath(QStringLiteral("receipt.bin"));

    App()
    {
        f.container->overrideWithValue(notificationStreamProvider, &stream);
        // The README's receipts in a file: the device exists, the app writes into it.
        QFile(printer).open(QIODevice::WriteOnly);
        PrinterPrefs prefs;
        prefs.mode = PrinterMode::linuxDevice;
        prefs.linuxDevice = printer;
        prefs.showSuccessSnack = false;
        PrinterPrefs::save(f.preferences, prefs);
        window.resize(1366, 768);
        app = std::make_unique<MyApp>(*f.container, window);
        window.show();
    }
    ~App()
    {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QDialog*>(top); dialog && dialog->isVisible())
                dialog->reject();
        app.reset();
    }
    QWidget* page() const
    {
        // At start-up inside the router; once signed in, the navigator's own page.
        QWidget* top = app->navigator().currentPage();
        auto* router = qobject_cast<SplashRouter*>(top);
        return router ? router->currentPage() : top;
    }
    HomeLayoutPage* shell() const { return qobject_cast<HomeLayoutPage*>(page()); }
    QWidget* current() const { return shell() ? shell()->currentPageWidget() : nullptr; }
    PosShell* till() const { return qobject_cast<PosShell*>(current()); }
    const PosState& state() const { return f.container->notifier(posStateProvider)->state(); }
    standin::TillBook& book() { return f.server.book<standin::TillBook>(); }
    QString tenant() const { return standin::demo::companyCode.toString(); }
    qint64 product(const QString& reference)
    {
        return f.server.book<standin::ArticleBook>().catalogue(tenant()).productByReference(reference)->id;
    }
    const PosLine* line(qint64 productId) const
    {
        for (const PosLine& l : state().cart)
            if (l.productId == productId)
                return &l;
        return nullptr;
    }
    QByteArray receipt() const
    {
        QFile file(printer);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The caret is in the till's article field, ready for the next code.
    bool articleReady() const
    {
        return QTest::qWaitFor(
            [this] {
                PosShell* page = till();
                return page && page->quickAddBar() && !page->quickAddBar()->isWorking()
                    && focused(const_cast<QMainWindow*>(&window)) == page->quickAddBar()->articleField();
            },
            kWaitMs);
    }
    // Opens a page of the menu by its sidebar entries: its group by the keys, then the entry.
    bool openFromTheMenu(const QString& group, const QString& entry)
    {
        const QString header = QStringLiteral("sidebar-group-header-") + group;
        const QString item = QStringLiteral("sidebar-item-") + entry;
        if (!tabTo(&window, [&](QWidget* w) { return named(w, header) || named(w, item); }))
            return false;
        if (named(focused(&window), header)) {
            if (!shell()->findChild<QWidget*>(item) || !shell()->findChild<QWidget*>(item)->isVisible())
                press(&window, Qt::Key_Right); // opens the group; the focus stays on it
            if (!tabTo(&window, [&](QWidget* w) { return named(w, item); }))
                return false;
        }
        press(&window, Qt::Key_Return);
        return true;
    }
};

} // namespace

class TestReadmeTillPath : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        applyUiLocale(QLocale(QLocale::French, QLocale::France));
        AppTheme::apply(*qApp);
    }
    void theReadmeTillPathByKeysAlone();
};

void TestReadmeTillPath::theReadmeTillPathByKeysAlone()
{
    App a;
    QWidget* main = &a.window;
    // The banner's one-time code for the demo register POS3.
    const standin::StandinCashRegister demo
        = a.f.server.book<standin::CashRegisterBook>().demoPairing(QDateTime::currentDateTimeUtc());

    // 1. Sign in as the administrator: company, Tab, user, Tab, password, Enter.
    QTRY_VERIFY(qobject_cast<AuthPage*>(a.page()));
    QTRY_VERIFY(qobject_cast<QLineEdit*>(focused(main)));
    type(main, a.tenant());
    press(main, Qt::Key_Tab);
    type(main, standin::demo::adminUser.toString());
    press(main, Qt::Key_Tab);
    type(main, standin::StandinSettings().demoPassword);
    press(main, Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(
        a.shell() && a.shell()->findChild<QWidget*>(QStringLiteral("shellFrame")), kWaitMs);
    QTRY_VERIFY(a.shell()->findChild<QWidget*>(QStringLiteral("shellFrame"))->isVisible());

    // The till says this computer is not paired, with the way to the settings.
    QVERIFY(a.openFromTheMenu(QStringLiteral("SALES"), QStringLiteral("POS")));
    QTRY_VERIFY(a.till());
    QTRY_VERIFY(!a.till()->isLoading());
    QVERIFY(!a.till()->isPaired());
    QTRY_VERIFY(a.till()->overlay()->unpairedCard()->isVisible());
    QVERIFY(
        a.till()->grab().save(QDir(testOutputDir()).filePath(QStringLiteral("readme_till_unpaired.png"))));
    QVERIFY(!shownSnackbar(main).contains(QStringLiteral("ApiError")));

    // 2. Pair: the card's "Paramètres POS", Store ID 1, the code, Associer.
    QTRY_VERIFY(named(focused(main), QStringLiteral("pos-unpaired-settings")));
    press(main, Qt::Key_Return);
    QTRY_VERIFY(a.current() && a.current()->objectName() == QStringLiteral("posSettingsPage"));
    QVERIFY(tabTo(main, [](QWidget* w) { return named(w, QStringLiteral("storeId")); }));
    type(main, QStringLiteral("1"));
    QVERIFY(tabTo(main, [](QWidget* w) { return named(w, QStringLiteral("pairingCode")); }));
    type(main, demo.pairingCode);
    QVERIFY(tabTo(main, [](QWidget* w) { return named(w, QStringLiteral("pair")); }));
    press(main, Qt::Key_Space);
    QWidget* settings = a.current();
    QTRY_COMPARE_WITH_TIMEOUT(settings->findChild<QLabel*>(QStringLiteral("currentRegister"))->text(),
        QStringLiteral("#%1 • POS3 • Caisse démo").arg(demo.id), kWaitMs);
    // The focus is back on "Associer": the next key does not land in the shop's name.
    auto* shopName = settings->findChild<QLineEdit*>(QStringLiteral("shopName"));
    const QString shopBefore = shopName->text();
    QTRY_VERIFY(named(focused(main), QStringLiteral("pair")));
    type(main, QStringLiteral("x"));
    QCOMPARE(shopName->text(), shopBefore);

    // 3. Ventes → Caisse from the menu.
    QVERIFY(a.openFromTheMenu(QStringLiteral("SALES"), QStringLiteral("POS")));
    QTRY_VERIFY(a.till() && !a.till()->isLoading());
    QVERIFY(a.till()->isPaired());

    // 4. F4, the float, Enter.
    QTRY_VERIFY(a.till()->isAncestorOf(focused(main)));
    press(main, Qt::Key_F4);
    QWidget* open = shown(QStringLiteral("pos-cash-open-dialog"));
    QVERIFY(open);
    QTRY_VERIFY(named(focused(main), QStringLiteral("pos-cash-open-amount")));
    type(main, QStringLiteral("100"));
    press(main, Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(a.state().hasOpenCash && a.state().shoppingCartId > 0, kWaitMs);
    const standin::TillSession* session = a.book().openSession(
        a.tenant(), a.f.preferences.getString(QStringLiteral("pos.device_uuid")).value_or(QString()));
    QVERIFY(session);
    QCOMPARE(session->openingCashAmount, 100.0);
    QCOMPARE(session->cashRegisterId, demo.id);

    // 5. Two codes, each with Enter.
    const qint64 water = a.product(kWater);
    const qint64 coca = a.product(kCoca);
    QVERIFY(a.articleReady());
    type(main, kWater);
    press(main, Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(a.line(water), kWaitMs);
    QVERIFY(a.articleReady());
    type(main, kCoca);
    press(main, Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(a.line(coca), kWaitMs);

    // 6. F2, the new quantity, Enter.
    QVERIFY(a.articleReady());
    press(main, Qt::Key_F2);
    QTRY_VERIFY(focused(main) == a.till()->quickAddBar()->quantityField());
    type(main, QStringLiteral("3"));
    press(main, Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(a.line(coca) && a.line(coca)->quantity == 3.0, kWaitMs);

    // A refused action says why: the server refuses the next scan.
    QVERIFY(a.articleReady());
    a.f.server.answerWith("POST",
        QStringLiteral("/api/cart-item/shopping-cart/%1").arg(a.state().shoppingCartId),
        standin::Answer::problem(409, QStringLiteral("Refus"), QStringLiteral("Article bloqué à la vente.")));
    QString third; // a code not in the cart yet: its line is a new one
    for (const standin::StandinProduct& p :
        a.f.server.book<standin::ArticleBook>().catalogue(a.tenant()).products)
        if (p.reference.size() == 13 && p.reference != kWater && p.reference != kCoca)
            third = p.reference;
    QVERIFY(!third.isEmpty());
    type(main, third);
    press(main, Qt::Key_Return);
    QTRY_COMPARE(shownSnackbar(a.till()), QStringLiteral("Article bloqué à la vente."));
    a.f.server.removeRoute(
        "POST", QStringLiteral("/api/cart-item/shopping-cart/%1").arg(a.state().shoppingCartId));

    // 7. The client chip: Tab to it, Space, Down, Enter; the caret is back in the article field.
    QVERIFY(tabTo(main, [](QWidget* w) { return named(w, QStringLiteral("pos-client-chip-pick")); }));
    press(main, Qt::Key_Space);
    auto* picker = qobject_cast<ClientPickerSheet*>(shown(QStringLiteral("pos-client-picker")));
    QVERIFY(picker);
    QTRY_VERIFY(picker->shownRows() > 0);
    press(main, Qt::Key_Down);
    press(main, Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(a.state().selectedClientId.has_value(), kWaitMs);
    QVERIFY(a.articleReady());

    // 8. F4, the cash handed over, Ctrl+P: the sale and its receipt.
    const double total = a.f.container->notifier(posStateProvider)->total();
    press(main, Qt::Key_F4);
    QVERIFY(shown(QStringLiteral("pos-payment-dialog")));
    QTRY_VERIFY(named(focused(main), QStringLiteral("pos-payment-amount")));
    type(main, QString::number(std::ceil(total) + 10));
    press(main, Qt::Key_P, Qt::ControlModifier);
    QTRY_VERIFY_WITH_TIMEOUT(a.book().sales(a.tenant()).size() == 1, kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(a.receipt().contains("Rendu cash"), kWaitMs);
    QTRY_VERIFY(a.state().cart.isEmpty());
    QVERIFY(a.articleReady());
    QVERIFY(a.till()->grab().save(QDir(testOutputDir()).filePath(QStringLiteral("readme_till_sold.png"))));
}

QTEST_MAIN(TestReadmeTillPath)
#include "test_readme_till_path.moc"
