// A scanner at every scan field: its digits and Enter sent as key events with no pause between
// them, with the keyboard left where the page's own actions leave it (a pick sheet open on the
// previous code, a list opened, F2, Escape, a refusal). What is counted or added is what was
// scanned, or a refusal is said in words. On the stand-in, a manual clock, the app's theme.
#include "../features/pos/shell/pos_shell_fixture.h"

#include "common/widgets/scan_catcher.h"
#include "common/widgets/ui_locale.h"
#include "core/theme/app_theme.h"
#include "features/inventory/presentation/inventory_detail_page.h"
#include "features/inventory/presentation/inventory_quick_pick.h"
#include "features/inventory/public/inventory_routes.h"
#include "features/inventory/public/inventory_use_cases.h"
#include "features/inventory/public/providers.h"
#include "features/pos/presentation/entry/pos_catalog_cards.h"
#include "features/pos/presentation/entry/pos_quick_pick.h"
#include "standin/answer.h"
#include "standin/books/article_book.h"
#include "standin/demo_data.h"
#include "standin/faults.h"
#include "support/app_fixture.h"
#include "support/list_probe.h"
#include "support/settled.h"
#include "support/snackbar_probe.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QToolButton>

using namespace zantiro;
using namespace zantiro::test;

namespace {

const QString kTenant = standin::demo::companyCode.toString();
const QString kWater = QStringLiteral("6191000007919"); // "Eau minérale petit"
const QString kSearch = QStringLiteral("/api/products/searchByReferenceOrName");
const QString kValidate = QStringLiteral("/api/shopping-cart/validate/shopping/%1");
const QString kValidating = QStringLiteral("Vente en cours de validation");

// A wedge scanner: the characters then Enter, to whatever holds the keyboard at each one.
void scan(const QString& code)
{
    for (const QChar c : code)
        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
}

// Where the next key goes: the focused widget of the window in front (the modal dialog, else the
// till's), which the test activates as a window manager would: the offscreen platform does not.
QWidget* keyboard(QWidget* till)
{
    QWidget* modal = QApplication::activeModalWidget();
    QWidget* window = modal ? modal : till->window();
    if (QApplication::activeWindow() != window)
        QApplication::setActiveWindow(window);
    return window->focusWidget() ? window->focusWidget() : window;
}

// The name of what holds the keyboard now, the windows left as they are.
QString keyboardAt()
{
    QWidget* at = QApplication::focusWidget();
    return at ? at->objectName() : QStringLiteral("<no window has the keyboard>");
}

QList<standin::HttpRequest> cartWrites(const standin::StandinServer& server)
{
    QList<standin::HttpRequest> writes;
    for (const standin::HttpRequest& r : server.requests())
        if (r.method != "GET" && r.path.startsWith(QStringLiteral("/api/cart-item")))
            writes.append(r);
    return writes;
}

QList<standin::HttpRequest> validations(const standin::StandinServer& server)
{
    QList<standin::HttpRequest> found;
    for (const standin::HttpRequest& r : server.requests())
        if (r.method == "POST" && r.path.startsWith(QStringLiteral("/api/shopping-cart/validate/")))
            found.append(r);
    return found;
}

// A text on the till's screen, in a widget the cashier sees.
bool shownOnTheTill(QWidget* till, const QString& text)
{
    for (QWidget* widget : till->findChildren<QWidget*>()) {
        if (!widget->isVisible() || widget->visibleRegion().isEmpty())
            continue;
        QString shown;
        if (auto* label = qobject_cast<QLabel*>(widget))
            shown = label->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            shown = button->text();
        if (shown.contains(text))
            return true;
    }
    return false;
}

// The first tile of this kind the till shows that takes a tap.
template <class Card> Card* shownCard(QWidget* till)
{
    for (Card* card : till->findChildren<Card*>())
        if (card->isVisible() && card->isEnabled() && !card->visibleRegion().isEmpty())
            return card;
    return nullptr;
}

QWidget* shownDialog(const QString& key)
{
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top->objectName() == key)
            return top;
    return nullptr;
}

} // namespace

class TestScannerPaths : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        AppTheme::apply(*qApp);
        applyUiLocale(QLocale(QLocale::French, QLocale::France));
    }
    void theCountSheetCountsTheReferenceTyped_data();
    void theCountSheetCountsTheReferenceTyped();
    void theTillAddsTheCodeScanned_data();
    void theTillAddsTheCodeScanned();
    void duringAValidationEveryLayoutSaysSoAndTakesNoLine_data();
    void duringAValidationEveryLayoutSaysSoAndTakesNoLine();
    void aRetriedPaymentHasTheKeyboardOnItsAmount();
};

void TestScannerPaths::theCountSheetCountsTheReferenceTyped_data()
{
    QTest::addColumn<bool>("paused"); // the pick's pause ended after the second reference
    QTest::addColumn<bool>("held"); // the stand-in holds the second reference's answer a second
    QTest::newRow("typed over the pick, Enter at once") << false << false;
    QTest::newRow("Enter while its answer is held") << true << true;
    QTest::newRow("Enter after the pause, its answer in") << true << false;
}

// A reference and Enter open the pick sheet on it; the next reference typed over its search and
// Enter count that one, never the row the previous search left highlighted.
void TestScannerPaths::theCountSheetCountsTheReferenceTyped()
{
    QFETCH(bool, paused);
    QFETCH(bool, held);
    AppFixture f(AppFixtureOptions { .manualClock = true });
    provideCountableProductSearch(*f.container);
    f.storeDemoAdminToken();
    const qint64 id = awaitTask(
        f.container->read(createInventoryUC)->call(1, QList<qint64> { 1, 2 }, IdempotencyKey::fresh()))
                          .id;
    standin::Catalogue& catalogue = f.server.book<standin::ArticleBook>().catalogue(kTenant);
    const QString first = catalogue.product(1)->code; // "ART0001": the pick opens on it
    const QString second = catalogue.product(2)->code;
    NavigatorWindow window { std::make_unique<QWidget>(), 1366 };
    f.navigation.setNavigator(&window.navigator);
    window.navigator.resize(1366, 768);
    auto page = std::make_unique<InventoryDetailPage>(*f.container, id);
    InventoryDetailPage* sheet = page.get();
    window.navigator.push(std::move(page), InventoryRoutes::kDetail);
    QTRY_VERIFY(sheet->content()->isVisible() && !sheet->progress()->isVisible());
    QApplication::setActiveWindow(window.navigator.window());
    sheet->scanField()->setFocus();
    QTRY_VERIFY(sheet->scanField()->hasFocus());

    QTest::keyClicks(sheet->scanField(), first);
    QTest::keyClick(sheet->scanField(), Qt::Key_Return);
    QTRY_VERIFY(sheet->quickPick());
    PickSheet* pick = sheet->quickPick();
    f.scheduler.advance(InventoryQuickPick::kDebounce);
    QTRY_COMPARE(pick->items<CountableProduct>().size(), 1);
    QCOMPARE(pick->items<CountableProduct>().first().id, 1);
    if (held)
        f.server.faults().add(standin::Fault {
            .method = "GET", .path = kSearch, .kind = standin::FaultKind::hold, .seconds = 1 });
    const qsizetype searches = f.server.requestsTo(kSearch, "GET").size();
    pick->searchField()->selectAll();
    QTest::keyClicks(pick->searchField(), second);
    if (paused)
        f.scheduler.advance(InventoryQuickPick::kDebounce);
    if (held)
        QTRY_COMPARE(f.server.requestsTo(kSearch, "GET").size(), searches + 1);
    else if (paused)
        QTRY_COMPARE(pick->items<CountableProduct>().first().id, 2);
    QTest::keyClick(pick->searchField(), Qt::Key_Return);
    QVERIFY(requestsSettled(f));
    QTRY_VERIFY(!sheet->quickPick());
    const QList<standin::HttpRequest> counted
        = f.server.requestsTo(QStringLiteral("/api/inventory/%1/lines").arg(id), "POST");
    QCOMPARE(counted.size(), 1);
    QCOMPARE(counted.first().jsonObject().value("productId").toInteger(), 2);
    QTRY_COMPARE(shownSnackbar(sheet), QStringLiteral("Ajouté: '") + catalogue.product(2)->name + u'\'');
    f.navigation.setNavigator(nullptr);
}

void TestScannerPaths::theTillAddsTheCodeScanned_data()
{
    QTest::addColumn<QString>("before"); // what the cashier did after a first line was added
    QTest::newRow("the article field ready") << "";
    QTest::newRow("F2: the keyboard in Qté") << "F2";
    QTest::newRow("F2 then Escape") << "F2 Escape";
    QTest::newRow("F2, a quantity refused") << "F2 refused";
    QTest::newRow("Ventes caisse opened by its button") << "sales";
}

// Whatever the cashier did last, the code scanned is the article added, at the default quantity,
// and the line the first scan made keeps its quantity.
void TestScannerPaths::theTillAddsTheCodeScanned()
{
    QFETCH(QString, before);
    PosShellFixture f;
    QTRY_VERIFY(f.ready());
    QVERIFY(f.addCoca());
    const qsizetype lines = f.state().cart.size();
    QTRY_VERIFY(f.article()->hasFocus());
    QLineEdit* quantity = f.shell->quickAddBar()->quantityField();
    if (before.startsWith(u"F2")) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
        QTRY_VERIFY(quantity->hasFocus());
    }
    if (before == u"F2 Escape") {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(f.article()->hasFocus());
        QCOMPARE(f.article()->text(), QString());
    }
    if (before == u"F2 refused") {
        f.server.faults().add(standin::Fault { .method = "*",
            .path = QStringLiteral("/api/cart-item/**"),
            .kind = standin::FaultKind::status,
            .status = 409 });
        quantity->selectAll();
        QTest::keyClicks(quantity, QStringLiteral("3"));
        QTest::keyClick(quantity, Qt::Key_Return);
        QTRY_VERIFY(!shownSnackbar(f.shell).isEmpty());
        QTRY_VERIFY(f.article()->hasFocus());
        QCOMPARE(f.article()->text(), QString());
    }
    if (before == u"sales") {
        QTest::mouseClick(f.shell->salesButton(), Qt::LeftButton);
        QTRY_VERIFY(f.state().showSalesHistory);
        QVERIFY(runUntilDry());
        // The keyboard stays off the article field, on the till itself.
        QVERIFY(!ScanCatcher::takesText(QApplication::focusWidget()));
    }
    scan(kWater);
    QTRY_COMPARE(f.state().cart.size(), lines + 1);
    QVERIFY(!f.state().showSalesHistory);
    QCOMPARE(f.state().cart.first().quantity, 1.0);
    QVERIFY(f.state().cart.last().name.value_or(QString()).endsWith(QStringLiteral("Eau minérale petit")));
    QTRY_VERIFY(f.article()->hasFocus());
    QTRY_COMPARE(f.article()->text(), QString());
}

void TestScannerPaths::duringAValidationEveryLayoutSaysSoAndTakesNoLine_data()
{
    QTest::addColumn<PosLayout>("layout");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("way"); // how the cashier tries to add a line meanwhile
    QTest::addColumn<bool>("arabic");
    QTest::newRow("scan layout, a scan") << PosLayout::scan << 1280 << "scan" << false;
    QTest::newRow("scan layout, F2 and a quantity") << PosLayout::scan << 1280 << "F2" << false;
    QTest::newRow("scan layout compact, a scan") << PosLayout::scan << 560 << "scan" << false;
    QTest::newRow("catalogue, a tile tapped") << PosLayout::grid << 1280 << "tile" << false;
    QTest::newRow("catalogue medium, a scan") << PosLayout::grid << 900 << "scan" << false;
    QTest::newRow("catalogue compact, a tile tapped") << PosLayout::grid << 560 << "tile" << false;
    QTest::newRow("catalogue medium, a scan on a button") << PosLayout::grid << 900 << "button" << false;
    QTest::newRow("kiosk compact, a scan") << PosLayout::kiosk << 560 << "scan" << false;
    QTest::newRow("kiosk, a name picked") << PosLayout::kiosk << 1280 << "pick" << false;
    QTest::newRow("catalogue compact in Arabic, a scan") << PosLayout::grid << 560 << "scan" << true;
    QTest::newRow("scan layout in Arabic, a scan") << PosLayout::scan << 1280 << "scan" << true;
}

// While the sale's validation waits for its answer, whichever layout the till shows says so, and a
// line asked for meanwhile is refused in words: it never lands in the cart being paid, nor after.
void TestScannerPaths::duringAValidationEveryLayoutSaysSoAndTakesNoLine()
{
    QFETCH(PosLayout, layout);
    QFETCH(int, width);
    QFETCH(QString, way);
    QFETCH(bool, arabic);
    applyUiLocale(
        QLocale(arabic ? QLocale::Arabic : QLocale::French, arabic ? QLocale::Tunisia : QLocale::France));
    const auto french = qScopeGuard([] { applyUiLocale(QLocale(QLocale::French, QLocale::France)); });
    PosShellFixture f(true, width);
    QTRY_VERIFY(f.ready());
    QVERIFY(f.addCoca());
    awaitTask(f.notifier().setLayout(layout));
    QTRY_VERIFY(f.article()->hasFocus());
    PosCatalogProductCard* tile = nullptr;
    if (way == u"tile") {
        // A family opened first: its articles are the tiles.
        PosCatalogFamilyCard* family = nullptr;
        QTRY_VERIFY((family = shownCard<PosCatalogFamilyCard>(f.shell)));
        QTest::mouseClick(family, Qt::LeftButton, {}, family->rect().center());
        QTRY_VERIFY((tile = shownCard<PosCatalogProductCard>(f.shell)));
    }
    const qint64 paid = f.state().shoppingCartId;
    f.server.holdAnswers("POST", kValidate.arg(paid));
    QTest::keyClick(keyboard(f.shell), Qt::Key_F4);
    QTRY_VERIFY(shownDialog(QStringLiteral("pos-payment-dialog")));
    QTRY_COMPARE(keyboardAt(), QStringLiteral("pos-payment-amount"));
    QTest::keyClick(keyboard(f.shell), Qt::Key_Return);
    QTRY_COMPARE(f.server.heldCount(), 1);
    QVERIFY(f.state().isSubmitting);
    QTRY_VERIFY(!shownDialog(QStringLiteral("pos-payment-dialog")));
    QVERIFY2(shownOnTheTill(f.shell, QStringLiteral("Traitement…")) || shownOnTheTill(f.shell, kValidating),
        "nothing on the till says that the sale is being validated");
    const qsizetype writes = cartWrites(f.server).size();

    if (way == u"scan") {
        keyboard(f.shell);
        QTRY_VERIFY(f.article()->hasFocus());
        scan(kWater);
    } else if (way == u"button") {
        keyboard(f.shell);
        f.shell->findChild<QWidget*>(QStringLiteral("pos-cart-summary"))->setFocus();
        QTRY_VERIFY(!ScanCatcher::takesText(QApplication::focusWidget()));
        scan(kWater);
    } else if (way == u"F2") {
        keyboard(f.shell);
        QTRY_VERIFY(f.article()->hasFocus());
        QTest::keyClick(keyboard(f.shell), Qt::Key_F2);
        QTRY_VERIFY(f.shell->quickAddBar()->quantityField()->hasFocus());
        QTest::keyClicks(keyboard(f.shell), QStringLiteral("3"));
        QTest::keyClick(keyboard(f.shell), Qt::Key_Return);
    } else if (way == u"tile") {
        QTest::mouseClick(tile, Qt::LeftButton, {}, tile->rect().center());
    } else if (way == u"pick") {
        keyboard(f.shell);
        QTRY_VERIFY(f.article()->hasFocus());
        QTest::keyClicks(keyboard(f.shell), QStringLiteral("eau"));
        QTest::keyClick(keyboard(f.shell), Qt::Key_Return);
        PickSheet* pick = nullptr;
        QTRY_VERIFY(
            (pick = f.shell->window()->findChild<PickSheet*>(QString::fromLatin1(PosQuickPick::kName))));
        f.scheduler.advance(PosQuickPick::kDebounce);
        QTRY_VERIFY(!pick->items<Article>().isEmpty());
        QPointer<PickSheet> sheet = pick;
        QTest::keyClick(pick->searchField(), Qt::Key_Return);
        QTRY_VERIFY(!sheet || !sheet->isVisible());
        keyboard(f.shell);
        QTRY_VERIFY(f.shell->quickAddBar()->quantityField()->hasFocus());
        QTest::keyClick(keyboard(f.shell), Qt::Key_Return);
    }
    QTRY_VERIFY2(shownSnackbar(f.shell).startsWith(kValidating), qPrintable(shownSnackbar(f.shell)));
    if (way != u"tile") {
        QTRY_VERIFY(f.article()->hasFocus());
        QCOMPARE(f.article()->text(), QString());
    }

    // The server refuses the sale: the cart stays as it was paid, without the line asked meanwhile.
    f.server.releaseHeld(standin::Answer::problem(
        422, QStringLiteral("Refus"), QStringLiteral("Crédit refusé pour ce client.")));
    QWidget* retry = nullptr;
    QTRY_VERIFY((retry = shownDialog(QStringLiteral("pos-payment-retry-dialog"))));
    QTest::mouseClick(
        retry->findChild<QPushButton*>(QStringLiteral("pos-payment-retry-close")), Qt::LeftButton);
    QTRY_VERIFY(!f.state().isSubmitting);
    QVERIFY(requestsSettled(f));
    QCOMPARE(cartWrites(f.server).size(), writes);
    QCOMPARE(f.state().shoppingCartId, paid);
    QCOMPARE(f.state().cart.size(), 1);
    QCOMPARE(f.state().cart.first().quantity, 1.0);
}

// "Erreur de paiement", then Enter on "Réessayer": the sheet comes back with the keyboard on its
// amount, and one Enter sends the sale again under its key. Closed, a scan adds as before.
void TestScannerPaths::aRetriedPaymentHasTheKeyboardOnItsAmount()
{
    PosShellFixture f;
    QTRY_VERIFY(f.ready());
    QVERIFY(f.addCoca());
    QTRY_VERIFY(f.article()->hasFocus());
    f.server.answerWith("POST", kValidate.arg(f.state().shoppingCartId),
        standin::Answer::problem(
            503, QStringLiteral("Indisponible"), QStringLiteral("Service momentanément indisponible.")));
    QTest::keyClick(keyboard(f.shell), Qt::Key_F4);
    QTRY_VERIFY(shownDialog(QStringLiteral("pos-payment-dialog")));
    QTRY_COMPARE(keyboardAt(), QStringLiteral("pos-payment-amount"));
    QTest::keyClick(keyboard(f.shell), Qt::Key_Return);
    QTRY_VERIFY(shownDialog(QStringLiteral("pos-payment-retry-dialog")));
    QTRY_COMPARE(keyboardAt(), QStringLiteral("pos-payment-retry-again"));
    QTest::keyClick(keyboard(f.shell), Qt::Key_Return);
    QTRY_VERIFY(!shownDialog(QStringLiteral("pos-payment-retry-dialog")));
    QTRY_VERIFY(shownDialog(QStringLiteral("pos-payment-dialog")));
    // The window manager gives the till's window back, as a dialog over it closed.
    QApplication::setActiveWindow(f.shell->window());
    QTRY_COMPARE(keyboardAt(), QStringLiteral("pos-payment-amount"));
    QVERIFY(runUntilDry());
    QCOMPARE(keyboardAt(), QStringLiteral("pos-payment-amount"));
    QTest::keyClick(keyboard(f.shell), Qt::Key_Return);
    QTRY_COMPARE(validations(f.server).size(), 2);
    QCOMPARE(validations(f.server).at(1).header("Idempotency-Key"),
        validations(f.server).at(0).header("Idempotency-Key"));
    QTRY_VERIFY(shownDialog(QStringLiteral("pos-payment-retry-dialog")));
    QTest::keyClick(keyboard(f.shell), Qt::Key_Escape);
    QTRY_VERIFY(!shownDialog(QStringLiteral("pos-payment-retry-dialog")));
    QTRY_VERIFY(!f.state().isSubmitting);
    keyboard(f.shell);
    QTRY_VERIFY(f.article()->hasFocus());
    QCOMPARE(f.article()->text(), QString());
}

QTEST_MAIN(TestScannerPaths)
#include "test_scanner_paths.moc"
