// The portal's catalogue, product page, cart, orders and order sheet as a buyer uses them, inside
// the portal page against the stand-in: the debounced search, the pages, what can be added, the
// placement and its failure, the filters and the cancellation. Screenshots of each page go to the
// test output folder, in French and with the application in Arabic.
#include "common/widgets/second_write.h"
#include "common/widgets/snackbar.h"
#include "common/widgets/snackbar_host.h"
#include "common/widgets/ui_locale.h"
#include "core/platform/clock.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "features/b2b_portal/domain/cart_controller.h"
#include "features/b2b_portal/domain/catalog_controller.h"
#include "features/b2b_portal/domain/orders_controller.h"
#include "features/b2b_portal/presentation/b2b_embedded_app.h"
#include "features/b2b_portal/presentation/b2b_module_page.h"
#include "features/b2b_portal/presentation/cart_screen.h"
#include "features/b2b_portal/presentation/catalog_view.h"
#include "features/b2b_portal/presentation/home_shell.h"
#include "features/b2b_portal/presentation/order_detail_screen.h"
#include "features/b2b_portal/presentation/orders_screen.h"
#include "features/b2b_portal/presentation/portal_image_loader.h"
#include "features/b2b_portal/presentation/portal_views.h"
#include "features/b2b_portal/presentation/product_card.h"
#include "features/b2b_portal/presentation/product_detail_screen.h"
#include "features/b2b_portal/presentation/qty_stepper.h"
#include "features/b2b_portal/public/b2b_host_hooks.h"
#include "features/b2b_portal/public/b2b_session.h"
#include "features/b2b_portal/public/providers.h"
#include "features/b2b_portal/session/portal_router.h"
#include "standin/books/b2b_portal_book.h"
#include "standin/books/b2b_shop_book.h"
#include "support/app_fixture.h"
#include "support/snackbar_probe.h"
#include "support/test_output.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

using namespace zantiro;
using namespace zantiro::b2b;
using namespace zantiro::test;

Q_DECLARE_METATYPE(zantiro::b2b::OrderStatus)
Q_DECLARE_METATYPE(zantiro::b2b::OrderDetailScreen::Action)
Q_DECLARE_METATYPE(zantiro::standin::Fault)

namespace {

// The catalogue and the placing of an order sit under the supplier's own path; the list of orders
// is common to the suppliers and is narrowed by a supplierId in its query.
const QString kCatalogPath = QStringLiteral("/api/v1/b2b/suppliers/laiterie-cap-bon/catalog");
const QString kPlacePath = QStringLiteral("/api/v1/b2b/suppliers/laiterie-cap-bon/orders");
const QString kOrdersPath = QStringLiteral("/api/v1/b2b/orders");
const QString kDairy = QStringLiteral("laiterie-cap-bon");

// The portal page opened on the main session, the manual scheduler behind its timers.
struct ShopFixture : AppFixture {
    // Held by pointer so that the destructor can close the page at a moment it chooses, before the
    // hooks and the container go.
    std::unique_ptr<B2BModulePage> page;

    ShopFixture()
        : AppFixture(AppFixtureOptions { .manualClock = true })
    {
        // The order counts: the main session and the server's address must both be in place before
        // the page is made, because the page opens the portal from them.
        signInAs(QStringLiteral("admin"), { QStringLiteral("ADMIN") });
        hostHooks().baseUrl = server.baseUrl().toString();
        page = std::make_unique<B2BModulePage>(*container);
        page->resize(1366, 768);
        page->show();
        // The portal opens after some requests, and portal() is null until then. The helpers below
        // use it without a check, so no test may start before this wait ends.
        if (!QTest::qWaitFor([this] { return page->portal() != nullptr; }, 10000))
            qWarning("the portal did not open");
    }
    ~ShopFixture()
    {
        // The page goes first, while the container it was built on still exists; the shared hooks
        // are put back afterwards, so the portal does not see them change while it is open.
        page.reset();
        hostHooks() = HostHooks {};
    }

    B2BEmbeddedApp* portal() { return page->portal(); }
    HomeShell* home() { return portal()->homeShell(); }
    PortalRouter& router() { return portal()->router(); }
    // Null when the current view is of another type. Tests rely on this both to wait for a screen
    // to appear and, negated, to wait until it has been left.
    template <class Screen> Screen* screen() { return qobject_cast<Screen*>(portal()->currentView()); }
    CatalogView* catalog()
    {
        // Asking for the catalogue also brings its tab to the front, so calling this in the middle
        // of a test changes what is on screen.
        home()->setCurrentTab(1);
        return home()->tab(1)->findChild<CatalogView*>();
    }
    CartController* cart() { return container->notifier(cartProvider); }
    // The demo company's orders with the dairy, as the stand-in holds them, newest first.
    QList<standin::B2BOrderRecord> dairyOrders()
    {
        // The portal account is found from the main application's company, "demo". Without one the
        // list is empty rather than an error.
        const std::optional<standin::B2BAccountRecord> account
            = server.book<standin::B2BPortalBook>().accountForCompany(QStringLiteral("demo"));
        return account ? server.book<standin::B2BShopBook>().orders(account->accountId, kDairy, {})
                       : QList<standin::B2BOrderRecord> {};
    }
    QStringList queries(const QString& path)
    {
        // The raw query text in the order the requests came, so a test can check their number,
        // their order and the exact parameters in one comparison.
        QStringList list;
        for (const standin::HttpRequest& request : server.requestsTo(path, "GET"))
            list.append(request.rawQuery);
        return list;
    }
    Product product(const QString& id)
    {
        // Looks among the products already loaded, so the catalogue must have shown its first page
        // before. A product on a later page is not found, which is logged, and an empty product is
        // returned.
        const CatalogState state = container->read(catalogControllerProvider(kDairy));
        for (const Product& p : state.items) {
            if (p.productId == id)
                return p;
        }
        qWarning("no product %s", qPrintable(id));
        return {};
    }
    // The catalogue's first page on screen.
    CatalogView* loadedCatalog()
    {
        // Twenty cards is one full page. The height of the first card shows that the layout has
        // been done: before that, the cards exist but a click aimed at their middle would not land
        // where a user's would.
        if (!QTest::qWaitFor(
                [this] {
                    return catalog() && catalog()->cards().size() == 20
                        && catalog()->cards().first()->height() >= 80;
                },
                10000))
            qWarning("the catalogue did not load");
        return catalog();
    }
};

void saveShot(QWidget& widget, const QString& file)
{
    // The size is set again because a page may have changed it, and the event loop is turned a few
    // times so that layout and painting asked for by the resize are done before the picture is
    // taken.
    widget.resize(1366, 768);
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    // A failed check here marks the test as failed but returns from this helper alone; the calling
    // test goes on to its next line.
    QVERIFY(widget.grab().save(QDir(testOutputDir()).filePath(file)));
}

// Null when no card on screen carries that product, for example when its page has not been loaded.
ProductCard* cardOf(CatalogView* view, const QString& id)
{
    for (ProductCard* card : view->cards()) {
        if (card->productId() == id)
            return card;
    }
    return nullptr;
}

// Null means that the label was not made at all. The card and product tests use this to tell a
// missing row from a hidden one.
QLabel* labelNamed(QWidget* root, const char* name)
{
    return root->findChild<QLabel*>(QString::fromLatin1(name));
}

QStringList bodyKeys(const standin::HttpRequest& request)
{
    // A JSON object in Qt gives its keys in alphabetical order, so the expected lists are written
    // in that order whatever order the portal sent them in.
    return QJsonDocument::fromJson(request.body).object().keys();
}

} // namespace

class TestB2BShopScreens : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Runs once before the first test. The expected messages are compared word for word in
        // French, so the language must not depend on the machine.
        AppTheme::apply(*qApp);
        applyUiLocale(QLocale(QLocale::French, QLocale::France));
    }
    void theSearchWaitsForTheLastKeystrokeAndClearsAtOnce();
    void scrollingLoadsThePagesUntilTheLast();
    void cards_data();
    void cards();
    void imagesGoWithoutTheToken();
    void theProductPageAddsAndCloses();
    void aPortalPageLeavesByTheKeys_data();
    void aPortalPageLeavesByTheKeys();
    void stepperAndBadge();
    void placingSendsOnlyWhatWasGivenAndOpensTheOrder();
    void aRefusedOrderKeepsEverythingAndANewPressHasANewKey();
    void aLostAnswerPlacesTheOrderOnce_data();
    void aLostAnswerPlacesTheOrderOnce();
    void anOrderSettledWithNoCartShownIsSaidOnTheNext();
    void aChangedCartSettlesTheFirstOrder_data();
    void aChangedCartSettlesTheFirstOrder();
    void ordersFilterAndCards();
    void bottomBar_data();
    void bottomBar();
    void cancellingReadsTheOrderAgainAndRefreshesTheList();
    void aLostCancellationIsReadBack_data();
    void aLostCancellationIsReadBack();
    void screenshotsInArabic();
};

void TestB2BShopScreens::theSearchWaitsForTheLastKeystrokeAndClearsAtOnce()
{
    ShopFixture f;
    CatalogView* view = f.loadedCatalog();
    QVERIFY(view);
    saveShot(*f.page, QStringLiteral("b2b_portal_catalogue.png"));
    // Drops the request for the first page made while the catalogue opened, so the counts below
    // start at zero.
    f.server.clearLog();
    QTest::keyClicks(view->searchField(), QStringLiteral("Yao"));
    // The delay is 400 ms after the last key. "Yao" has waited 300 when "urt" starts it again; 399
    // more make 699 since the first key, still with no request, and the one millisecond after that
    // sends a single search for the whole word.
    f.scheduler.advance(std::chrono::milliseconds(300));
    QTest::keyClicks(view->searchField(), QStringLiteral("urt"));
    f.scheduler.advance(std::chrono::milliseconds(399));
    QCOMPARE(f.queries(kCatalogPath).size(), 0);
    f.scheduler.advance(std::chrono::milliseconds(1));
    QTRY_COMPARE(f.queries(kCatalogPath), QStringList { QStringLiteral("q=Yaourt&page=0&size=20") });
    // The request having been sent is not enough: the cards must be there and the list must be the
    // state shown, or the loop below would look at the earlier results or at none.
    QTRY_VERIFY(!view->cards().isEmpty() && view->shownState() == view->list());
    for (ProductCard* card : view->cards())
        QVERIFY(card->accessibleName().contains(QStringLiteral("Yaourt")));

    // The clear button sends at once, and cancels a search still waiting.
    QTest::keyClicks(view->searchField(), QStringLiteral(" nature"));
    QAction* clear = nullptr;
    // The clear button is an action inside the line edit, not a child button with a name, so it is
    // found by its French tip.
    for (QAction* action : view->searchField()->actions()) {
        if (action->toolTip() == QStringLiteral("Effacer"))
            clear = action;
    }
    QVERIFY(clear && clear->isVisible());
    clear->trigger();
    QVERIFY(view->searchField()->text().isEmpty());
    QTRY_COMPARE(f.queries(kCatalogPath).size(), 2);
    // Clearing drops the q parameter altogether instead of sending it empty, and starts again at
    // page 0.
    QCOMPARE(f.queries(kCatalogPath).last(), QStringLiteral("page=0&size=20"));
    // Well past the 400 ms delay: if the search for "Yaourt nature" were still waiting it would go
    // out now and make a third request.
    f.scheduler.advance(std::chrono::milliseconds(1000));
    QTRY_COMPARE(view->cards().size(), 20);
    QCOMPARE(f.queries(kCatalogPath).size(), 2);
}

void TestB2BShopScreens::scrollingLoadsThePagesUntilTheLast()
{
    ShopFixture f;
    CatalogView* view = f.loadedCatalog();
    QVERIFY(view);
    QVERIFY(view->progressRow()->isVisibleTo(view));
    QScrollBar* bar = view->list()->verticalScrollBar();
    // The cards are laid out after they arrive; until then the bar has no range, and the positions
    // computed from its maximum would mean nothing.
    QTRY_VERIFY(bar->maximum() > 300);
    // Far from the end: nothing more is asked.
    bar->setValue(bar->maximum() - 400);
    QCOMPARE(f.queries(kCatalogPath).size(), 1);
    // At 400 from the end nothing was asked, at 250 the next page is: the list loads ahead of the
    // end, at a distance between the two.
    bar->setValue(bar->maximum() - 250);
    QTRY_COMPARE(view->cards().size(), 40);
    // Wait for the new cards to be laid out. Until the range has grown, the maximum is still the
    // old end and the next scroll would not reach the new one.
    QTRY_VERIFY(bar->maximum() > bar->value() + 300);
    bar->setValue(bar->maximum());
    // Twenty, twenty and five: the short third page is the last one, so the row that announces
    // more is gone.
    QTRY_COMPARE(view->cards().size(), 45);
    QVERIFY(!view->progressRow()->isVisibleTo(view));
    // A scroll bar reports a change of value and nothing when set to the value it has. Stepping
    // back by one and forward again makes the end of the list be reached a second time.
    bar->setValue(bar->maximum() - 1);
    bar->setValue(bar->maximum());
    // Three requests in all, although the end was reached again after the last page.
    QCOMPARE(f.queries(kCatalogPath),
        (QStringList { QStringLiteral("page=0&size=20"), QStringLiteral("page=1&size=20"),
            QStringLiteral("page=2&size=20") }));
}

void TestB2BShopScreens::cards_data()
{
    QTest::addColumn<QString>("productId");
    QTest::addColumn<bool>("canAdd");
    QTest::addColumn<bool>("promoBadge");
    QTest::addColumn<bool>("struckPrice");
    // The badge and the struck price are separate columns because a promotion may come without its
    // price: such a card has the badge but strikes nothing out.
    QTest::newRow("promotion with its price") << "lcb-p01" << true << true << true;
    QTest::newRow("promotion without a price") << "lcb-p02" << true << true << false;
    QTest::newRow("out of stock") << "lcb-p03" << false << false << false;
    // An unknown stock does not forbid the order. A product stays available unless it is said to
    // be out of stock or its quantity is used up, as the rows around this one show.
    QTest::newRow("unknown stock") << "lcb-p05" << true << false << false;
    QTest::newRow("stock told by the quantity") << "lcb-p06" << true << false << false;
    QTest::newRow("no quantity left") << "lcb-p07" << false << false << false;
}

void TestB2BShopScreens::cards()
{
    QFETCH(QString, productId);
    QFETCH(bool, canAdd);
    QFETCH(bool, promoBadge);
    QFETCH(bool, struckPrice);
    ShopFixture f;
    CatalogView* view = f.loadedCatalog();
    QVERIFY(view);
    ProductCard* card = cardOf(view, productId);
    QVERIFY(card);
    QCOMPARE(card->addButton()->isEnabled(), canAdd);
    // The labels are made when they apply and are otherwise absent, so the check is on their
    // existence, not on their visibility.
    QCOMPARE(labelNamed(card, "portalPromoBadge") != nullptr, promoBadge);
    QCOMPARE(labelNamed(card, "portalPriceStruck") != nullptr, struckPrice);
    if (canAdd) {
        QTest::mouseClick(card->addButton(), Qt::LeftButton);
        // One line in the cart, whatever the smallest quantity of the product: the count is of
        // lines, and the button below repeats it.
        QCOMPARE(f.container->read(cartProvider).count(), 1);
        QCOMPARE(shownSnackbar(view), f.product(productId).name + QStringLiteral(" ajouté au panier"));
        // The button to the cart appears once something has been added, which is why this is
        // checked in the rows that allow adding and no others.
        QTRY_VERIFY(view->cartButton()->isVisible());
        QCOMPARE(view->cartButton()->text(), QStringLiteral("Voir le panier (1)"));
    }
}

void TestB2BShopScreens::imagesGoWithoutTheToken()
{
    ShopFixture f;
    f.loadedCatalog();
    // Reads the log afresh on each call, as the waiting macro below needs: images are fetched one
    // by one after the cards appear.
    auto imageRequests = [&f] {
        QList<standin::HttpRequest> found;
        for (const standin::HttpRequest& request : f.server.requests()) {
            if (request.path.startsWith(QLatin1String("/dev/b2b/images/")))
                found.append(request);
        }
        return found;
    };
    // Ten is enough to judge by, and avoids depending on how many products have a picture.
    QTRY_VERIFY(imageRequests().size() >= 10);
    const QList<standin::HttpRequest> images = imageRequests();
    for (const standin::HttpRequest& request : images) {
        // Picture addresses come with the products and may lead elsewhere than the portal's
        // server, so neither the sign-in token nor the tenant may travel with them.
        QVERIFY(!request.hasHeader("Authorization"));
        QVERIFY(!request.hasHeader("X-TenantID"));
    }
    QTRY_VERIFY(cardOf(f.catalog(), QStringLiteral("lcb-p01"))->findChild<PortalImage*>()->shown()
        == PortalImage::Shown::image);
    // A product without a picture shows the placeholder; one that cannot be had, the broken frame.
    QCOMPARE(cardOf(f.catalog(), QStringLiteral("lcb-p04"))->findChild<PortalImage*>()->shown(),
        PortalImage::Shown::placeholder);
    // The loader belongs to the container, which outlives the widgets made here.
    PortalImageLoader* loader = f.container->read(portalImageLoaderProvider).get();
    // Declared before the images that take it as parent. Locals are destroyed in reverse order, so
    // the images leave their parent first and it does not try to delete objects that live on the
    // stack.
    QWidget holder;
    // An address that is not of the web is refused at once, with no request: the broken frame is
    // there as soon as the widget is made, hence no waiting. The missing picture below has to be
    // asked for first.
    PortalImage local(QStringLiteral("file:///etc/passwd"), QSize(64, 64), 10, 28, loader, &holder);
    QCOMPARE(local.shown(), PortalImage::Shown::broken);
    PortalImage missing(f.server.url(QStringLiteral("/dev/b2b/images/none.gif")).toString(), QSize(64, 64),
        10, 28, loader, &holder);
    QTRY_COMPARE(missing.shown(), PortalImage::Shown::broken);
}

void TestB2BShopScreens::theProductPageAddsAndCloses()
{
    ShopFixture f;
    CatalogView* view = f.loadedCatalog();
    QVERIFY(view);
    QTest::mouseClick(cardOf(view, QStringLiteral("lcb-p01")), Qt::LeftButton);
    // The address changes with the click itself; the product's details come with a later answer
    // and are waited for below.
    QCOMPARE(f.router().location(), QStringLiteral("/product/lcb-p01"));
    QTRY_VERIFY(f.screen<ProductDetailScreen>() && f.screen<ProductDetailScreen>()->addButton()->isVisible());
    ProductDetailScreen* product = f.screen<ProductDetailScreen>();
    QTRY_VERIFY(labelNamed(product, "portalMinQty"));
    // The smallest order is 5 and the package 6. These two numbers explain the quantities 5, 11
    // and 17 met in the cart tests.
    QCOMPARE(labelNamed(product, "portalMinQty")->text(), QStringLiteral("5.0"));
    QCOMPARE(labelNamed(product, "portalPackageQty")->text(), QStringLiteral("6.0"));
    QVERIFY(labelNamed(product, "portalPromoPrice"));
    saveShot(*f.page, QStringLiteral("b2b_portal_product.png"));
    QTest::mouseClick(product->addButton(), Qt::LeftButton);
    // Adding closes the product page and returns to the home page, with the smallest quantity, 5,
    // in the cart rather than 1.
    QCOMPARE(f.router().location(), QStringLiteral("/"));
    QCOMPARE(f.container->read(cartProvider).lines.first().quantity, 5.0);
    QCOMPARE(shownSnackbar(f.page.get()), QStringLiteral("Lait demi-écrémé 1 L ajouté au panier"));

    // A promotion without its price has no promotion row; out of stock cannot be added.
    f.router().push(QStringLiteral("/product/lcb-p02"));
    QTRY_VERIFY(
        f.screen<ProductDetailScreen>() && labelNamed(f.screen<ProductDetailScreen>(), "portalPriceTtc"));
    // No price, no row: the promotion is left out instead of being shown as zero. The package row
    // is absent in the same way, while a smallest quantity of 1 is still written.
    QVERIFY(!labelNamed(f.screen<ProductDetailScreen>(), "portalPromoPrice"));
    QVERIFY(!labelNamed(f.screen<ProductDetailScreen>(), "portalPackageQty"));
    QCOMPARE(labelNamed(f.screen<ProductDetailScreen>(), "portalMinQty")->text(), QStringLiteral("1.0"));
    // Replace rather than push, so the second product takes the place of the first and the stack
    // does not grow.
    f.router().replace(QStringLiteral("/product/lcb-p03"));
    QTRY_VERIFY(
        f.screen<ProductDetailScreen>() && labelNamed(f.screen<ProductDetailScreen>(), "portalPriceTtc"));
    QVERIFY(!f.screen<ProductDetailScreen>()->addButton()->isEnabled());
}

void TestB2BShopScreens::stepperAndBadge()
{
    ShopFixture f;
    f.loadedCatalog();
    QVERIFY(f.home()->cartBadge()->isHidden());
    const Product milk = f.product(QStringLiteral("lcb-p01"));
    // Adding the same product again raises the quantity of its line instead of making a new one,
    // so the badge still says 1 after three additions. Two other products then bring it to 3.
    for (int i = 0; i < 3; ++i)
        f.cart()->add(kDairy, milk);
    QCOMPARE(f.home()->cartBadge()->text(), QStringLiteral("1"));
    f.cart()->add(kDairy, f.product(QStringLiteral("lcb-p02")));
    f.cart()->add(kDairy, f.product(QStringLiteral("lcb-p04")));
    // Asks whether the badge would show with its parent shown, which does not depend on the tab or
    // page in front.
    QVERIFY(f.home()->cartBadge()->isVisibleTo(f.home()));
    QCOMPARE(f.home()->cartBadge()->text(), QStringLiteral("3"));

    QTest::mouseClick(f.home()->cartButton(), Qt::LeftButton);
    QTRY_VERIFY(f.screen<CartScreen>());
    CartScreen* cart = f.screen<CartScreen>();
    QCOMPARE(cart->lineCards().size(), 3);
    // Looked up again on each call: a change of quantity may rebuild the line cards, and a pointer
    // kept from before could then lead to a widget that is gone.
    auto stepper = [cart] { return cart->lineCards().first()->findChild<QtyStepper*>(); };
    // Three additions of the milk: the smallest quantity first, then a package each time, 5 + 6 +
    // 6 = 17.
    QCOMPARE(stepper()->text(), QStringLiteral("17"));
    // The stepper goes down by one package, 17 to 11 to 5. At 5 another step would fall below the
    // smallest order, so the button is disabled.
    QTest::mouseClick(stepper()->minusButton(), Qt::LeftButton);
    QTRY_COMPARE(stepper()->text(), QStringLiteral("11"));
    QTest::mouseClick(stepper()->minusButton(), Qt::LeftButton);
    QTRY_COMPARE(stepper()->text(), QStringLiteral("5"));
    QVERIFY(!stepper()->minusButton()->isEnabled());
    // 1.250 at 0.999 in promotion, five of them, and the two others at their prices.
    QCOMPARE(f.container->read(cartProvider).lines.first().lineTotalTtc(), 5 * 0.999);
    saveShot(*f.page, QStringLiteral("b2b_portal_cart.png"));

    // Clearing empties the page and hides both its actions; the badge, which hangs on the home
    // page, follows the same cart state.
    QTest::mouseClick(cart->clearButton(), Qt::LeftButton);
    QTRY_VERIFY(cart->emptyView()->isVisible());
    QVERIFY(!cart->clearButton()->isVisible());
    QVERIFY(!cart->placeButton()->isVisible());
    QVERIFY(f.home()->cartBadge()->isHidden());
    // An empty cart sends nothing, even when its button is pressed behind the page's back.
    cart->placeButton()->click();
    QVERIFY(!cart->isPlacing());
    QCOMPARE(f.server.requestsTo(kPlacePath, "POST").size(), 0);
}

void TestB2BShopScreens::aPortalPageLeavesByTheKeys_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<bool>("altLeft");
    // Three pages by two keys make six rows. The order needs no real id: the test waits for the
    // page with its back arrow, not for its contents.
    for (const char* location : { "/product/lcb-p01", "/orders/order", "/cart" }) {
        QTest::addRow("%s, Escape", location) << QString::fromLatin1(location) << false;
        QTest::addRow("%s, Alt+Left", location) << QString::fromLatin1(location) << true;
    }
}

// "Produit", "Commande" and every other page above the portal's home go back by Escape and
// Alt+Left, as by their arrow.
void TestB2BShopScreens::aPortalPageLeavesByTheKeys()
{
    QFETCH(QString, location);
    QFETCH(bool, altLeft);
    ShopFixture f;
    // Keys go to the focused widget, and the application has one only while a window is active;
    // without this the focus widget below would be null.
    QApplication::setActiveWindow(f.page.get());
    QVERIFY(QTest::qWaitForWindowActive(f.page.get()));
    f.router().push(location);
    // Both conditions are needed: the view has changed, and the new page has its back arrow, which
    // shows that its frame is built.
    QTRY_VERIFY(f.portal()->currentView() != f.home()
        && f.portal()->currentView()->findChild<QToolButton*>(QStringLiteral("portalBack")));
    // The key is sent to whatever has the focus, as a real keyboard does, so the test also fails
    // if the page opens with the focus somewhere that does not pass the key on.
    QWidget* keyboard = QApplication::focusWidget();
    QVERIFY(keyboard);
    if (altLeft)
        QTest::keyClick(keyboard, Qt::Key_Left, Qt::AltModifier);
    else
        QTest::keyClick(keyboard, Qt::Key_Escape);
    QCOMPARE(f.router().location(), QStringLiteral("/"));
    QCOMPARE(f.portal()->currentView(), f.home());
}

void TestB2BShopScreens::placingSendsOnlyWhatWasGivenAndOpensTheOrder()
{
    ShopFixture f;
    f.loadedCatalog();
    f.cart()->add(kDairy, f.product(QStringLiteral("lcb-p01")));
    f.router().push(QStringLiteral("/cart"));
    QTRY_VERIFY(f.screen<CartScreen>());
    CartScreen* cart = f.screen<CartScreen>();
    QTest::mouseClick(cart->placeButton(), Qt::LeftButton);
    // True as soon as the click returns, with the button disabled: a second click before the
    // answer comes cannot send a second order.
    QVERIFY(cart->isPlacing());
    QVERIFY(!cart->placeButton()->isEnabled());
    QTRY_VERIFY(f.router().location().startsWith(QStringLiteral("/orders/")));
    const QList<standin::HttpRequest> placed = f.server.requestsTo(kPlacePath, "POST");
    QCOMPARE(placed.size(), 1);
    // Fields left blank are left out of the body. An untouched note or delivery date is not sent
    // as an empty text.
    QCOMPARE(bodyKeys(placed.first()), QStringList { QStringLiteral("lines") });
    // The quantity sent is that of the cart line, the smallest order of 5.
    QCOMPARE(QJsonDocument::fromJson(placed.first().body)
                 .object()
                 .value(QStringLiteral("lines"))
                 .toArray()
                 .first()
                 .toObject()
                 .value(QStringLiteral("quantity"))
                 .toDouble(),
        5.0);
    QVERIFY(f.container->read(cartProvider).isEmpty());
    QVERIFY(shownSnackbar(f.page.get()).startsWith(QStringLiteral("Commande CMD-")));
    QVERIFY(shownSnackbar(f.page.get()).endsWith(QStringLiteral(" créée")));
    QVERIFY(f.screen<OrderDetailScreen>());
    // The home page and the order. Going back from the order must not lead to the emptied cart.
    QCOMPARE(f.router().stack().size(), 2); // the cart page was replaced
    QTRY_VERIFY(f.screen<OrderDetailScreen>()->cancelButton()->isVisible());
    // "Commande … créée" stands clear of the sheet's action, shown after it.
    QPushButton* cancel = f.screen<OrderDetailScreen>()->cancelButton();
    // Found through the host of the button's window, where the messages of the page are shown.
    Snackbar* message = SnackbarHost::of(cancel)->current();
    QVERIFY(message);
    // The message is up before the button appears and has to move once it does, so this is waited
    // for. The button's rectangle is mapped to the window to be compared with the message's.
    QTRY_VERIFY(!message->geometry().intersects(
        QRect(cancel->mapTo(cancel->window(), QPoint(0, 0)), cancel->size())));
    saveShot(*f.page, QStringLiteral("b2b_portal_order.png"));
}

void TestB2BShopScreens::aRefusedOrderKeepsEverythingAndANewPressHasANewKey()
{
    ShopFixture f;
    f.loadedCatalog();
    f.cart()->add(kDairy, f.product(QStringLiteral("lcb-p01")));
    f.router().push(QStringLiteral("/cart"));
    QTRY_VERIFY(f.screen<CartScreen>());
    CartScreen* cart = f.screen<CartScreen>();
    QDate offeredFirst, offeredInitial, offeredLast;
    // Stands in for the calendar dialog: it notes the limits it was offered and answers three days
    // after the first one.
    cart->setDatePicker([&](QWidget*, QDate first, QDate initial, QDate last) -> std::optional<QDate> {
        offeredFirst = first;
        offeredInitial = initial;
        offeredLast = last;
        return first.addDays(3);
    });
    QTest::mouseClick(cart->chooseDateButton(), Qt::LeftButton);
    // The day comes from the fixture's manual clock, not from the machine, so it cannot change
    // between the click and the checks.
    const QDate today = f.scheduler.now().date();
    QCOMPARE(offeredFirst, today);
    QCOMPARE(offeredInitial, today.addDays(1));
    QCOMPARE(offeredLast, today.addDays(180));
    // The label shows day, month and year; the request further down carries the same date with the
    // year first.
    QCOMPARE(cart->dateLabel()->text(), today.addDays(3).toString(QStringLiteral("dd/MM/yyyy")));
    QTest::keyClicks(cart->noteField(), QStringLiteral("Quai 3"));
    // "Quai 3" has six characters with its space.
    QCOMPARE(cart->noteCounter()->text(), QStringLiteral("6/1000"));

    // A 409 on a first press is a plain refusal: nothing was made and nothing is in doubt. It is
    // used up by this press, so the next one reaches the server.
    f.server.faults().add(standin::Fault {
        .method = "POST", .path = kPlacePath, .kind = standin::FaultKind::status, .status = 409 });
    QTest::mouseClick(cart->placeButton(), Qt::LeftButton);
    QTRY_VERIFY(!cart->isPlacing());
    QVERIFY(!shownSnackbar(cart).isEmpty());
    // The user must be told the reason in words, without the name of the exception class.
    QVERIFY(!shownSnackbar(cart).contains(QStringLiteral("ApiException")));
    // After a refusal the user corrects and presses again, so the page, the line, the note and the
    // button must be as they were.
    QCOMPARE(f.router().location(), QStringLiteral("/cart"));
    QCOMPARE(f.container->read(cartProvider).count(), 1);
    QCOMPARE(cart->noteField()->toPlainText(), QStringLiteral("Quai 3"));
    QVERIFY(cart->placeButton()->isEnabled());

    // The stand-in's calendar is not the fixture's: only what is sent matters here.
    QTest::mouseClick(cart->placeButton(), Qt::LeftButton);
    QTRY_COMPARE(f.server.requestsTo(kPlacePath, "POST").size(), 2);
    QTRY_VERIFY(!cart->isPlacing());
    const QList<standin::HttpRequest> placed = f.server.requestsTo(kPlacePath, "POST");
    // The refusal settled the first request, so the second press is a new order with a key of its
    // own. This is the opposite of a lost answer, where the key has to stay the same.
    QVERIFY(placed[0].header("Idempotency-Key") != placed[1].header("Idempotency-Key"));
    QCOMPARE(bodyKeys(placed[1]),
        (QStringList {
            QStringLiteral("lines"), QStringLiteral("note"), QStringLiteral("requestedDeliveryDate") }));
    // Sent as a day with no time, so no time zone can move it.
    const QJsonObject body = QJsonDocument::fromJson(placed[1].body).object();
    QCOMPARE(body.value(QStringLiteral("requestedDeliveryDate")).toString(),
        today.addDays(3).toString(QStringLiteral("yyyy-MM-dd")));
}

void TestB2BShopScreens::aLostAnswerPlacesTheOrderOnce_data()
{
    QTest::addColumn<QList<standin::Fault>>("faults");
    QTest::addColumn<bool>("pressedAgain");

    const standin::Fault lost { .method = "POST", .path = kPlacePath, .kind = standin::FaultKind::reset };
    // The star stands for whatever id the new order gets. It makes the reading back of the order
    // fail, which leaves the portal not knowing whether the order exists.
    const standin::Fault detailUnread { .method = "GET",
        .path = kOrdersPath + QStringLiteral("/*"),
        .kind = standin::FaultKind::status,
        .status = 500 };
    // The order can be read, so the portal settles the doubt by itself and the user does not press
    // again.
    QTest::newRow("lost, read back") << QList<standin::Fault> { lost } << false;
    QTest::newRow("lost, order unread, pressed again")
        << QList<standin::Fault> { lost, detailUnread } << true;
    QTest::newRow("5xx, pressed again") << QList<standin::Fault> {
        { .method = "POST", .path = kPlacePath, .kind = standin::FaultKind::status, .status = 503 }
    } << true;
    // The second press is answered by a 409. Unlike the refusal of a first press, it here means
    // that the order was already made, and the portal must then find it and open it.
    QTest::newRow("lost, order unread, retry refused as done") << QList<standin::Fault> { lost, detailUnread,
        { .method = "POST", .path = kPlacePath, .kind = standin::FaultKind::status, .status = 409 } }
                                                               << true;
}

void TestB2BShopScreens::aLostAnswerPlacesTheOrderOnce()
{
    QFETCH(QList<standin::Fault>, faults);
    QFETCH(bool, pressedAgain);
    ShopFixture f;
    f.loadedCatalog();
    // The demo company already has orders, so the test compares with the number before instead of
    // expecting one.
    const qsizetype before = f.dairyOrders().size();
    f.cart()->add(kDairy, f.product(QStringLiteral("lcb-p01")));
    f.router().push(QStringLiteral("/cart"));
    QTRY_VERIFY(f.screen<CartScreen>());
    CartScreen* cart = f.screen<CartScreen>();
    QTest::keyClicks(cart->noteField(), QStringLiteral("Quai 3"));
    // Added once the cart page is open, so that the placement meets them and not a request made
    // while the portal loads.
    for (const standin::Fault& fault : faults)
        f.server.faults().add(fault);

    QTest::mouseClick(cart->placeButton(), Qt::LeftButton);
    if (pressedAgain) {
        QTRY_VERIFY(!cart->isPlacing());
        // An answer that is in doubt must not open an order or leave the cart, since there is
        // nothing certain to show yet.
        QCOMPARE(f.router().location(), QStringLiteral("/cart"));
        QVERIFY(shownSnackbar(cart).contains(QStringLiteral("pas confirmée")));
        // Kept on the cart, not only in the passing message.
        QVERIFY(cart->outcomeNote()->isVisibleTo(cart));
        QVERIFY(cart->outcomeNote()->text().contains(QStringLiteral("pas confirmée")));
        // The message stands clear of the button it asks to press again.
        Snackbar* message = SnackbarHost::of(cart)->current();
        QVERIFY(message);
        const QRect button(
            cart->placeButton()->mapTo(cart->window(), QPoint(0, 0)), cart->placeButton()->size());
        // Checked at once, without waiting: the button was already there when the message came.
        QVERIFY(!message->geometry().intersects(button));
        // The cart is kept until the order is known to be made; the second press needs the same
        // lines to repeat the same request.
        QCOMPARE(f.container->read(cartProvider).count(), 1);
        QTest::mouseClick(cart->placeButton(), Qt::LeftButton);
    }
    QTRY_VERIFY(f.router().location().startsWith(QStringLiteral("/orders/")));

    const QList<standin::B2BOrderRecord> orders = f.dairyOrders();
    // One order more, whether the server saw one request or two.
    QCOMPARE(orders.size(), before + 1);
    QCOMPARE(orders.first().note, QStringLiteral("Quai 3"));
    QCOMPARE(f.router().location(), QStringLiteral("/orders/") + orders.first().orderId);
    const QList<standin::HttpRequest> placed = f.server.requestsTo(kPlacePath, "POST");
    QCOMPARE(placed.size(), pressedAgain ? 2 : 1);
    // With one request this compares it with itself; with two it is the heart of the test, as the
    // repeated key is what stops a second order.
    QCOMPARE(placed.last().header("Idempotency-Key"), placed.first().header("Idempotency-Key"));
    QVERIFY(f.container->read(cartProvider).isEmpty());
    QVERIFY(f.screen<OrderDetailScreen>());
}

// The cart page left while its order was on its way: the order made is said on the cart page
// opened next, where the cart emptied without a word before.
void TestB2BShopScreens::anOrderSettledWithNoCartShownIsSaidOnTheNext()
{
    ShopFixture f;
    f.loadedCatalog();
    f.cart()->add(kDairy, f.product(QStringLiteral("lcb-p01")));
    f.router().push(QStringLiteral("/cart"));
    QTRY_VERIFY(f.screen<CartScreen>());
    f.server.holdAnswers("POST", kPlacePath);
    QTest::mouseClick(f.screen<CartScreen>()->placeButton(), Qt::LeftButton);
    QTRY_COMPARE(f.server.heldCount(), 1);
    f.router().pop();
    QTRY_VERIFY(!f.screen<CartScreen>());
    // The answer is made up here, with an id and a number that no book holds, so the words checked
    // later can come from this answer alone. The value returned is how many held requests were let
    // go.
    QCOMPARE(f.server.releaseHeld(standin::Answer::json(201,
                 QJsonObject { { "orderId", "ord-held" }, { "orderNumber", "CMD-HELD" },
                     { "status", "PENDING" }, { "createdAt", "2026-01-05T10:00:00Z" } })),
        1);
    // The cart empties with no cart page open: the outcome is handled by something that lives
    // longer than the page.
    QTRY_VERIFY(f.container->read(cartProvider).isEmpty());
    // A status of 0 marks a request that has not been answered yet. Waiting for none to be left
    // keeps late answers from mixing with the page opened next.
    QTRY_VERIFY(std::ranges::all_of(f.server.requests(), [](const auto& r) { return r.status != 0; }));
    f.router().push(QStringLiteral("/cart"));
    QTRY_VERIFY(f.screen<CartScreen>());
    CartScreen* cart = f.screen<CartScreen>();
    QVERIFY(cart->outcomeNote()->isVisibleTo(cart));
    QCOMPARE(cart->outcomeNote()->text(), QStringLiteral("Commande CMD-HELD créée ; le panier a été vidé."));
    // Said once: the page opened after that has nothing to tell.
    f.router().pop();
    // The page must be really gone before the next one opens, or the check would look at the note
    // of the old page.
    QTRY_VERIFY(!f.screen<CartScreen>());
    f.router().push(QStringLiteral("/cart"));
    QTRY_VERIFY(f.screen<CartScreen>());
    QVERIFY(!f.screen<CartScreen>()->outcomeNote()->isVisibleTo(f.screen<CartScreen>()));
}

void TestB2BShopScreens::aChangedCartSettlesTheFirstOrder_data()
{
    QTest::addColumn<QStringList>("first"); // faults of the first press
    QTest::addColumn<QStringList>("settle"); // faults of the press with the changed cart
    QTest::addColumn<bool>("reopened"); // the cart page closed and opened again before the change
    QTest::addColumn<QString>("answer"); // to the question before a second order; empty: none asked
    QTest::addColumn<QList<double>>("placed"); // the quantities of the orders made, oldest first

    const QString lost = QStringLiteral("POST ") + kPlacePath + QStringLiteral(" reset");
    const QString unread = QStringLiteral("GET ") + kOrdersPath + QStringLiteral("/* status=500");
    // Both are needed to leave a doubt: the reset loses the answer, and the failed read keeps the
    // portal from settling it by itself.
    const QStringList lostAndUnread { lost, unread };
    const QStringList refusedFirst { QStringLiteral("POST ") + kPlacePath + QStringLiteral(" status=503") };
    // The first placed, its answer and its read-back lost: sent again as it was, it is replayed,
    // and the page asks before the changed cart.
    QTest::newRow("lost and unread, a second order wanted")
        << lostAndUnread << QStringList() << false << "yes" << QList<double> { 5, 11 };
    // The quantities come from the product: the first press orders the smallest quantity, 5, and
    // the line is then raised by a package to 11. Answering "no" leaves the order of 5 alone.
    QTest::newRow("lost and unread, only the first")
        << lostAndUnread << QStringList() << false << "no" << QList<double> { 5 };
    // The doubt must outlive the page: opened again, it still knows that an order was left
    // unconfirmed.
    QTest::newRow("lost and unread, the page opened anew, only the first")
        << lostAndUnread << QStringList() << true << "no" << QList<double> { 5 };
    // Refused before the write: the first is placed now, then asked.
    QTest::newRow("503 first, only the first")
        << refusedFirst << QStringList() << false << "no" << QList<double> { 5 };
    // The first refused when sent again: it made nothing, the changed cart goes at once.
    QTest::newRow("503 first, refused when sent again, the change goes")
        << refusedFirst
        << QStringList { QStringLiteral("POST ") + kPlacePath + QStringLiteral(" status=422") } << false
        << QString() << QList<double> { 11 };
    // Still unknown when sent again: the changed cart waits; the next press settles the first.
    QTest::newRow("lost and unread twice, the change waits")
        << lostAndUnread << lostAndUnread << false << "no" << QList<double> { 5 };
}

// "Passer la commande" with a quantity raised after the answer of the first press was lost: the
// first order is settled before anything else goes, and a second order only when the user says so.
void TestB2BShopScreens::aChangedCartSettlesTheFirstOrder()
{
    QFETCH(QStringList, first);
    QFETCH(QStringList, settle);
    QFETCH(bool, reopened);
    QFETCH(QString, answer);
    QFETCH(QList<double>, placed);
    ShopFixture f;
    f.loadedCatalog();
    // Taken before the first press, so that the orders made by the whole test can be counted at
    // the end.
    const qsizetype before = f.dairyOrders().size();
    const QString product = QStringLiteral("lcb-p01");
    f.cart()->add(kDairy, f.product(product));
    f.router().push(QStringLiteral("/cart"));
    QTRY_VERIFY(f.screen<CartScreen>());
    CartScreen* cart = f.screen<CartScreen>();
    QTest::keyClicks(cart->noteField(), QStringLiteral("Quai 3"));
    // Turns the written faults of a row into queued ones. It is called twice, so that a fault
    // meant for the second press cannot be met by the first.
    const auto arm = [&f](const QStringList& faults) {
        for (const QString& words : faults)
            f.server.faults().add(*standin::Fault::parse(words));
    };
    arm(first);
    QTest::mouseClick(cart->placeButton(), Qt::LeftButton);
    QTRY_VERIFY(!cart->isPlacing());
    QVERIFY(shownSnackbar(cart).contains(QStringLiteral("pas confirmée")));
    if (reopened) {
        f.router().pop();
        QTRY_VERIFY(!f.screen<CartScreen>());
        f.router().push(QStringLiteral("/cart"));
        // A cart page must be there and must be another one than before; the variable is then
        // moved to the new page, since the old one is gone.
        QTRY_VERIFY(f.screen<CartScreen>() && f.screen<CartScreen>() != cart);
        cart = f.screen<CartScreen>();
        // The order left unconfirmed, as it was sent.
        QCOMPARE(cart->noteField()->toPlainText(), QStringLiteral("Quai 3"));
        QVERIFY(cart->unconfirmedNote()->isVisibleTo(cart));
    }
    // "+" on the line: one package more.
    QtyStepper* stepper = cart->lineCards().first()->findChild<QtyStepper*>();
    // From 5 to 11. The cart now differs from the order sent, which is what makes the next press
    // have two things to settle.
    QTest::mouseClick(stepper->plusButton(), Qt::LeftButton);
    QTRY_COMPARE(f.container->read(cartProvider).line(product)->quantity, 11.0);
    arm(settle);
    QTest::mouseClick(cart->placeButton(), Qt::LeftButton);
    // True for the last row alone, where the same faults are armed again. The repeated first order
    // stays in doubt, so the changed cart must not be sent: the page stays, the line keeps its 11,
    // and a third press finally settles the first order.
    if (settle == first) {
        QTRY_VERIFY(!cart->isPlacing());
        QCOMPARE(f.router().location(), QStringLiteral("/cart"));
        QVERIFY(shownSnackbar(cart).contains(QStringLiteral("pas confirmée")));
        QCOMPARE(f.container->read(cartProvider).line(product)->quantity, 11.0);
        QTest::mouseClick(cart->placeButton(), Qt::LeftButton);
    }
    // An empty answer is the row where the first order is refused for good. There is then nothing
    // to ask about, and the test goes straight to the page of the new order.
    if (!answer.isEmpty()) {
        QDialog* asking = nullptr;
        // The assignment sits inside the condition on purpose: the search is repeated until the
        // dialog exists, and the pointer found is kept for the lines below.
        QTRY_VERIFY(
            (asking = f.page->window()->findChild<QDialog*>(QString::fromLatin1(kSecondWriteDialog))));
        QTRY_VERIFY(asking->isVisible());
        // The question names the order already made by its number, so the user knows which one is
        // saved before deciding on another.
        const QString question = asking->findChild<QLabel*>(QStringLiteral("secondWrite_text"))->text();
        QVERIFY2(
            question.startsWith(QStringLiteral("La commande ") + f.dairyOrders().first().orderNumber
                + QStringLiteral(" est enregistrée. Passer aussi une seconde commande du panier actuel (")),
            qPrintable(question));
        // At the moment of asking, the first order is in the book and the second is not: the
        // question comes before the second write, not after it.
        QCOMPARE(f.dairyOrders().size(), before + 1);
        QTest::mouseClick(asking->findChild<QPushButton*>(answer == QLatin1String("yes")
                                  ? QStringLiteral("secondWrite_confirm")
                                  : QStringLiteral("secondWrite_cancel")),
            Qt::LeftButton);
    }
    QTRY_VERIFY(f.router().location().startsWith(QStringLiteral("/orders/")));
    if (answer == QLatin1String("no"))
        // "Non" says the cart changed since was not ordered, where it emptied it without a word.
        QTRY_VERIFY2(shownSnackbar(f.page.get()).contains(QStringLiteral("le panier modifié depuis")),
            qPrintable(shownSnackbar(f.page.get())));
    const QList<standin::B2BOrderRecord> orders = f.dairyOrders();
    QCOMPARE(orders.size(), before + placed.size());
    // The row lists the oldest first and the book the newest first, so the index is turned round.
    // With 5 and 11 expected, i = 0 looks at orders.at(1), the order of 5, and i = 1 at
    // orders.at(0), the order of 11.
    for (qsizetype i = 0; i < placed.size(); ++i) {
        const standin::B2BOrderRecord& made = orders.at(placed.size() - 1 - i); // newest first
        QCOMPARE(made.lines.size(), 1);
        QCOMPARE(made.lines.first().quantity, placed.at(i));
        QCOMPARE(made.note, QStringLiteral("Quai 3"));
    }
    // The order shown is the last one made; the cart is done with.
    QCOMPARE(f.router().location(), QStringLiteral("/orders/") + orders.first().orderId);
    QVERIFY(f.container->read(cartProvider).isEmpty());
    // Keeps the body last sent under each key. The first order sent again must be the same to the
    // byte, and the changed cart must go under a key of its own; one key with two bodies fails
    // here and prints the key.
    QHash<QByteArray, QByteArray> bodies;
    for (const standin::HttpRequest& post : f.server.requestsTo(kPlacePath, "POST")) {
        const QByteArray key = post.header("Idempotency-Key");
        QVERIFY2(!bodies.contains(key) || bodies.value(key) == post.body, key.constData());
        bodies.insert(key, post.body);
    }
    QVERIFY(f.server.replays().reusedPaths().isEmpty());
}

void TestB2BShopScreens::ordersFilterAndCards()
{
    ShopFixture f;
    QTest::mouseClick(f.home()->destination(2), Qt::LeftButton);
    OrdersScreen* orders = f.home()->tab(2)->findChild<OrdersScreen*>();
    QVERIFY(orders);
    // Nine orders fit in one page of twenty, so no row announcing more may be shown.
    QTRY_COMPARE(orders->cards().size(), 9);
    QVERIFY(!orders->progressRow()->isVisibleTo(orders));
    QCOMPARE(orders->chips().size(), 6);
    // The first chip is the one without a filter, as the queries below confirm: its request has no
    // status.
    QVERIFY(orders->chips().first()->isChecked());
    const QString newest = f.container->read(ordersControllerProvider).items.first().orderId;
    // Makes sure that the title below is really cut: an id of eight characters or fewer would not
    // show it.
    QVERIFY(newest.size() > 8);
    QCOMPARE(orders->cards().first()->findChild<QLabel*>(QStringLiteral("portalOrderTitle"))->text(),
        QStringLiteral("Commande ") + newest.left(8) + QStringLiteral("…"));
    QVERIFY(orders->cards()
                .first()
                ->findChild<QLabel*>(QStringLiteral("portalOrderSubtitle"))
                ->text()
                .startsWith(QStringLiteral("Laiterie du Cap Bon · ")));
    saveShot(*f.page, QStringLiteral("b2b_portal_orders.png"));

    QTest::mouseClick(orders->chips()[1], Qt::LeftButton);
    QTRY_COMPARE(orders->cards().size(), 1);
    // The filter is applied by the server, not on the cards already loaded, and starts again at
    // page 0.
    QCOMPARE(f.queries(kOrdersPath).last(),
        QStringLiteral("supplierId=laiterie-cap-bon&status=PENDING&page=0&size=20"));
    QTest::mouseClick(orders->chips()[0], Qt::LeftButton);
    QTRY_COMPARE(orders->cards().size(), 9);
    QCOMPARE(f.queries(kOrdersPath).last(), QStringLiteral("supplierId=laiterie-cap-bon&page=0&size=20"));
    // Pressing the chosen chip again reloads.
    const qsizetype asked = f.queries(kOrdersPath).size();
    QTest::mouseClick(orders->chips()[0], Qt::LeftButton);
    QTRY_COMPARE(f.queries(kOrdersPath).size(), asked + 1);

    // The mill answers a bare list: one page, no spinner row.
    f.container->notifier(selectedSupplierProvider)->select(QStringLiteral("moulins-sfax"));
    // The orders follow the selected supplier without being asked again by a click.
    QTRY_COMPARE(orders->cards().size(), 1);
    QVERIFY(!orders->progressRow()->isVisibleTo(orders));
    // The ellipsis is added even when the id is shorter than eight characters and nothing has been
    // cut.
    QCOMPARE(OrdersScreen::cardTitle(QStringLiteral("ab12")), QStringLiteral("Commande ab12…"));
}

void TestB2BShopScreens::bottomBar_data()
{
    using Action = OrderDetailScreen::Action;
    QTest::addColumn<OrderStatus>("status");
    QTest::addColumn<bool>("hook");
    QTest::addColumn<Action>("action");
    // The hook is the host's ability to make a purchase from an order. It changes the action once
    // the order is delivered; a pending or confirmed order offers its cancellation.
    QTest::newRow("pending") << OrderStatus::pending << true << Action::cancel;
    QTest::newRow("confirmed, no hook") << OrderStatus::confirmed << false << Action::cancel;
    // Once the supplier is preparing the order it can no longer be cancelled and there is not yet
    // a delivery to turn into a purchase, so the bar is empty.
    QTest::newRow("preparing") << OrderStatus::preparing << true << Action::none;
    QTest::newRow("ready") << OrderStatus::ready << true << Action::none;
    QTest::newRow("delivered with the hook") << OrderStatus::delivered << true << Action::generatePurchase;
    QTest::newRow("delivered without the hook") << OrderStatus::delivered << false << Action::none;
    QTest::newRow("invoiced") << OrderStatus::invoiced << true << Action::generatePurchase;
    QTest::newRow("closed") << OrderStatus::closed << true << Action::generatePurchase;
    QTest::newRow("rejected") << OrderStatus::rejected << true << Action::none;
    QTest::newRow("cancelled") << OrderStatus::cancelled << true << Action::none;
    // A status the portal does not know offers nothing, rather than an action the server might
    // refuse.
    QTest::newRow("unknown") << OrderStatus::unknown << true << Action::none;
}

void TestB2BShopScreens::bottomBar()
{
    QFETCH(OrderStatus, status);
    QFETCH(bool, hook);
    QFETCH(OrderDetailScreen::Action, action);
    // The choice is a plain function of the status and the hook, so the table needs no page and no
    // server.
    QCOMPARE(OrderDetailScreen::actionFor(status, hook), action);
}

void TestB2BShopScreens::cancellingReadsTheOrderAgainAndRefreshesTheList()
{
    ShopFixture f;
    QTest::mouseClick(f.home()->destination(2), Qt::LeftButton);
    OrdersScreen* orders = f.home()->tab(2)->findChild<OrdersScreen*>();
    QTRY_COMPARE(orders->cards().size(), 9);
    // The newest order is the pending one.
    QTest::mouseClick(orders->cards().first(), Qt::LeftButton);
    QTRY_VERIFY(f.screen<OrderDetailScreen>());
    OrderDetailScreen* sheet = f.screen<OrderDetailScreen>();
    // The id is taken from the address just opened, so the counts below are for this order and do
    // not depend on a fixed id.
    const QString orderPath
        = kOrdersPath + QLatin1Char('/') + f.router().current().params.value(QStringLiteral("orderId"));
    QTRY_VERIFY(sheet->cancelButton()->isVisible());
    QVERIFY(sheet->findChild<QWidget*>(QStringLiteral("portalTimeline")));
    QCOMPARE(f.server.requestsTo(orderPath, "GET").size(), 1);
    // The list has been asked for already, so the refresh at the end is measured from here.
    const qsizetype listed = f.queries(kOrdersPath).size();

    QTest::mouseClick(sheet->cancelButton(), Qt::LeftButton);
    QTRY_VERIFY(sheet->cancelDialog());
    QTest::mouseClick(
        sheet->cancelDialog()->findChild<QPushButton*>(QStringLiteral("portalCancelKeep")), Qt::LeftButton);
    // The dialog must be gone before the next press; otherwise the next wait would find this one
    // and click in a dialog that is closing.
    QTRY_VERIFY(!sheet->cancelDialog());
    // Keeping the order sends nothing to the server.
    QCOMPARE(f.server.requestsTo(orderPath + QStringLiteral("/cancel")).size(), 0);

    // A refused cancellation says why and leaves the sheet as it was (a lost answer, read back, in
    // the table below).
    f.server.faults().add(standin::Fault { .method = "POST",
        .path = orderPath + QStringLiteral("/cancel"),
        .kind = standin::FaultKind::status,
        .status = 422 });
    QTest::mouseClick(sheet->cancelButton(), Qt::LeftButton);
    QTRY_VERIFY(sheet->cancelDialog());
    QTest::mouseClick(sheet->cancelDialog()->findChild<QPushButton*>(QStringLiteral("portalCancelConfirm")),
        Qt::LeftButton);
    QTRY_VERIFY(!shownSnackbar(sheet).isEmpty());
    // The words of the refusal depend on the server, so the test checks that something is said and
    // that it is not the message of success.
    QVERIFY(shownSnackbar(sheet) != QStringLiteral("Commande annulée"));
    QTRY_VERIFY(sheet->cancelButton()->isEnabled());
    QVERIFY(sheet->cancelButton()->isVisible());
    // Still the one read made on opening: after a clear refusal the order has not changed and is
    // not read again.
    QCOMPARE(f.server.requestsTo(orderPath, "GET").size(), 1);

    QTest::mouseClick(sheet->cancelButton(), Qt::LeftButton);
    QTRY_VERIFY(sheet->cancelDialog());
    QTest::mouseClick(sheet->cancelDialog()->findChild<QPushButton*>(QStringLiteral("portalCancelConfirm")),
        Qt::LeftButton);
    QTRY_COMPARE(shownSnackbar(sheet), QStringLiteral("Commande annulée"));
    // The sheet does not write "Annulée" by itself: it reads the order again after the success,
    // and the status shown below is the server's.
    QTRY_COMPARE(f.server.requestsTo(orderPath, "GET").size(), 2);
    QTRY_VERIFY(labelNamed(sheet, "portalOrderStatus")
        && labelNamed(sheet, "portalOrderStatus")->text() == QStringLiteral("Annulée"));
    QVERIFY(!sheet->cancelButton()->isVisible());
    // The list was left behind the sheet, yet it must be asked for once more, or it would still
    // show the order as pending.
    QTRY_COMPARE(f.queries(kOrdersPath).size(), listed + 1);

    // The refused press and the accepted one; the dialog closed by keeping the order added none.
    QCOMPARE(f.server.requestsTo(orderPath + QStringLiteral("/cancel"), "POST").size(), 2);
}

void TestB2BShopScreens::aLostCancellationIsReadBack_data()
{
    QTest::addColumn<standin::Fault>("fault");
    QTest::addColumn<bool>("pressedAgain");
    QTest::addColumn<bool>("leave"); // the order left and opened again before the second press
    // The rows give the kind of fault and leave its method and path open, because the path holds
    // the id of an order known only once the sheet is open.
    QTest::newRow("lost, read back") << standin::Fault { .kind = standin::FaultKind::reset } << false
                                     << false;
    QTest::newRow("5xx, pressed again")
        << standin::Fault { .kind = standin::FaultKind::status, .status = 503 } << true << false;
    QTest::newRow("5xx, the order opened again, pressed again")
        << standin::Fault { .kind = standin::FaultKind::status, .status = 503 } << true << true;
}

void TestB2BShopScreens::aLostCancellationIsReadBack()
{
    QFETCH(standin::Fault, fault);
    QFETCH(bool, pressedAgain);
    QFETCH(bool, leave);
    ShopFixture f;
    QTest::mouseClick(f.home()->destination(2), Qt::LeftButton);
    OrdersScreen* orders = f.home()->tab(2)->findChild<OrdersScreen*>();
    QTRY_COMPARE(orders->cards().size(), 9);
    QTest::mouseClick(orders->cards().first(), Qt::LeftButton);
    QTRY_VERIFY(f.screen<OrderDetailScreen>());
    OrderDetailScreen* sheet = f.screen<OrderDetailScreen>();
    const QString cancelPath = kOrdersPath + QLatin1Char('/')
        + f.router().current().params.value(QStringLiteral("orderId")) + QStringLiteral("/cancel");
    QTRY_VERIFY(sheet->cancelButton()->isVisible());
    // The fault is completed here, before the first press, now that the address of the order is
    // known.
    fault.method = "POST";
    fault.path = cancelPath;
    f.server.faults().add(fault);
    // Everything is captured by reference, so after the order has been opened again the same
    // helper presses the button of the new sheet.
    const auto press = [&] {
        QTest::mouseClick(sheet->cancelButton(), Qt::LeftButton);
        QTRY_VERIFY(sheet->cancelDialog());
        QTest::mouseClick(
            sheet->cancelDialog()->findChild<QPushButton*>(QStringLiteral("portalCancelConfirm")),
            Qt::LeftButton);
    };
    press();
    if (pressedAgain) {
        // A 503 leaves the outcome unknown, so the words say that it is not confirmed rather than
        // that it failed.
        QTRY_VERIFY(shownSnackbar(sheet).contains(QStringLiteral("pas confirmée")));
        QTRY_VERIFY(sheet->cancelButton()->isEnabled());
        if (leave) {
            const QString location = f.router().location();
            f.router().pop();
            QTRY_VERIFY(!f.screen<OrderDetailScreen>());
            // The same address as before, but a new sheet; the pointer is moved to it before the
            // second press.
            f.router().push(location);
            QTRY_VERIFY(f.screen<OrderDetailScreen>() && f.screen<OrderDetailScreen>() != sheet);
            sheet = f.screen<OrderDetailScreen>();
            QTRY_VERIFY(sheet->cancelButton()->isVisible());
        }
        press();
    }
    QTRY_COMPARE(shownSnackbar(sheet), QStringLiteral("Commande annulée"));
    QTRY_VERIFY(labelNamed(sheet, "portalOrderStatus")
        && labelNamed(sheet, "portalOrderStatus")->text() == QStringLiteral("Annulée"));
    const QList<standin::HttpRequest> sent = f.server.requestsTo(cancelPath, "POST");
    // When the answer is lost, the order read back shows the cancellation and one request is
    // enough. After a 503 the second press sends the other.
    QCOMPARE(sent.size(), pressedAgain ? 2 : 1);
    // The key is the same even when the sheet was closed in between, so it cannot be kept by the
    // sheet itself.
    QCOMPARE(sent.last().header("Idempotency-Key"), sent.first().header("Idempotency-Key"));
    QVERIFY(f.server.replays().reusedPaths().isEmpty());
}

void TestB2BShopScreens::screenshotsInArabic()
{
    // Set before the fixture is made, so that the whole page is built in Arabic and laid out from
    // right to left.
    applyUiLocale(QLocale(QLocale::Arabic));
    {
        ShopFixture f;
        CatalogView* view = f.loadedCatalog();
        QVERIFY(view);
        QCOMPARE(f.portal()->layoutDirection(), Qt::RightToLeft);
        saveShot(*f.page, QStringLiteral("b2b_portal_catalogue_ar.png"));
        f.cart()->add(kDairy, f.product(QStringLiteral("lcb-p01")));
        f.router().push(QStringLiteral("/product/lcb-p01"));
        QTRY_VERIFY(
            f.screen<ProductDetailScreen>() && labelNamed(f.screen<ProductDetailScreen>(), "portalPriceTtc"));
        saveShot(*f.page, QStringLiteral("b2b_portal_product_ar.png"));
        // The cart takes the place of the product page, and the go that follows drops the whole
        // stack, so the tabs of the home page can be clicked again.
        f.router().replace(QStringLiteral("/cart"));
        QTRY_VERIFY(f.screen<CartScreen>());
        saveShot(*f.page, QStringLiteral("b2b_portal_cart_ar.png"));
        f.router().go(QStringLiteral("/"));
        QTest::mouseClick(f.home()->destination(2), Qt::LeftButton);
        OrdersScreen* orders = f.home()->tab(2)->findChild<OrdersScreen*>();
        QTRY_COMPARE(orders->cards().size(), 9);
        saveShot(*f.page, QStringLiteral("b2b_portal_orders_ar.png"));
        // The third card, an order that is not the newest one, gives this picture another sheet
        // than the French one taken after placing an order.
        QTest::mouseClick(orders->cards()[2], Qt::LeftButton);
        QTRY_VERIFY(
            f.screen<OrderDetailScreen>() && labelNamed(f.screen<OrderDetailScreen>(), "portalOrderNumber"));
        saveShot(*f.page, QStringLiteral("b2b_portal_order_ar.png"));
    }
    // The language belongs to the whole application. It is put back after the inner block has
    // closed the Arabic page, so that page is not translated again while it is open.
    applyUiLocale(QLocale(QLocale::French, QLocale::France));
}

// Real widgets are shown, clicked and photographed here, so the test needs a full application and
// not the bare event loop of a test without windows.
QTEST_MAIN(TestB2BShopScreens)
#include "test_b2b_shop_screens.moc"
