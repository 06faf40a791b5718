// The portal's catalogue, cart and orders as state holders against the stand-in: what each change
// sends, the pages, the late answers that must not win, the cart's quantities and prices, and what
// a portal sign-out keeps while the main logout ends it.
#include "core/network/http_pipeline.h"
#include "core/network/interceptor.h"
#include "core/state/provider_container.h"
#include "features/b2b_portal/domain/cart_controller.h"
#include "features/b2b_portal/domain/catalog_controller.h"
#include "features/b2b_portal/domain/orders_controller.h"
#include "features/b2b_portal/public/b2b_host_hooks.h"
#include "features/b2b_portal/public/b2b_session.h"
#include "features/b2b_portal/public/providers.h"
#include "standin/books/b2b_portal_book.h"
#include "support/app_fixture.h"
#include "support/await_task.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

using namespace zantiro;
using namespace zantiro::b2b;
using namespace zantiro::test;

// Drives the portal's catalogue, product, cart and order controllers and compares both their state
// and the requests they sent. The network tests build a PortalFixture, which points the host hooks
// at its own server, signs in and clears the request log, so later counts start from zero. Loads
// run asynchronously: a test triggers a change, lets settledCatalog or settledOrders wait for the
// loading flags, then reads the state and the recorded queries. The cart tests need neither server
// nor container and call a CartController directly. The metatypes declared here let optional
// values travel through QTest data columns.
Q_DECLARE_METATYPE(std::optional<double>)
Q_DECLARE_METATYPE(std::optional<zantiro::b2b::OrderStatus>)

namespace {

const QString kDairy = QStringLiteral("laiterie-cap-bon");
const QString kMill = QStringLiteral("moulins-sfax");
const QString kCatalogPath = QStringLiteral("/api/v1/b2b/suppliers/laiterie-cap-bon/catalog");
const QString kOrdersPath = QStringLiteral("/api/v1/b2b/orders");

// hostHooks() is shared by whatever fixtures are alive, so a second PortalFixture redirects it for
// the first one too. A test that builds two must finish its requests with the first before it
// makes the second, as theProductFollowsTheSelectedSupplier does.
struct PortalFixture : AppFixture {
    explicit PortalFixture(bool signIn = true)
    {
        // Set before the login below, which already has to reach this fixture's server, and set
        // for signed-out fixtures as well.
        hostHooks().baseUrl = server.baseUrl().toString();
        if (signIn) {
            awaitTask(container->notifier(authControllerProvider)
                          ->login(QString::fromLatin1(standin::B2BPortalBook::kDemoEmail),
                              server.settings().demoPassword));
            // Drops the requests of the login, so a test that counts requests or lists queries
            // sees what it caused itself.
            server.clearLog();
        }
    }
    // Puts the hooks back to their defaults so the next test does not inherit the address of a
    // server that is gone. The body runs before the inherited server is destroyed.
    ~PortalFixture() { hostHooks() = HostHooks {}; }

    CatalogController* catalog(const QString& tenant = kDairy)
    {
        return container->notifier(catalogControllerProvider(tenant));
    }
    CatalogState catalogState(const QString& tenant = kDairy)
    {
        return container->read(catalogControllerProvider(tenant));
    }
    // The catalogue once no load runs (a load still running fails the caller's checks).
    CatalogState settledCatalog(const QString& tenant = kDairy)
    {
        // Asking for the notifier builds the controller, and building it starts the first load:
        // pagesUntilTheLast sees a page=0 request without calling anything else. Without this line
        // there might be no load to wait for.
        catalog(tenant);
        (void)QTest::qWaitFor(
            [&] { return !catalogState(tenant).loading && !catalogState(tenant).loadingMore; }, 5000);
        return catalogState(tenant);
    }
    OrdersState settledOrders()
    {
        // Builds the orders controller in the same way, then waits on its loading flag for at most
        // five seconds. A further page in flight is not waited for here, unlike in settledCatalog.
        container->notifier(ordersControllerProvider);
        (void)QTest::qWaitFor([&] { return !container->read(ordersControllerProvider).loading; }, 5000);
        return container->read(ordersControllerProvider);
    }
    QStringList queries(const QString& path)
    {
        // Queries are kept raw, in the order the server logged them, so the tests also pin the
        // percent-encoding and the order of the parameters.
        QStringList list;
        for (const standin::HttpRequest& request : server.requestsTo(path, "GET"))
            list.append(request.rawQuery);
        return list;
    }
};

// Counts the answers the portal's client received, so a test knows a late one has arrived.
struct AnswerCounter final : Interceptor {
    // A test notes this number before it releases a held answer; a rise of one shows that the late
    // reply has come through the client.
    int answers = 0;
    QCoro::Task<InterceptorResult> onResponse(Response&) override
    {
        ++answers;
        co_return InterceptorResult::next();
    }
};

QJsonObject productJson(const QString& id, const QString& name)
{
    return QJsonObject { { QStringLiteral("productId"), id }, { QStringLiteral("name"), name } };
}

// Page 0 of 1, so a catalogue that loads this answer holds the last page. A test that needs
// loadMore to send something must answer with a larger totalPages.
standin::Answer onePage(const QString& id, const QString& name)
{
    return standin::Answer::json(200,
        QJsonObject { { QStringLiteral("content"), QJsonArray { productJson(id, name) } },
            { QStringLiteral("page"), 0 }, { QStringLiteral("totalPages"), 1 } });
}

// Without a minimum the product gets a minimum order of 1, while a missing package stays empty, so
// the cart has to choose its own step.
Product product(
    const QString& id, double price, std::optional<double> minimum = {}, std::optional<double> package = {})
{
    Product p;
    p.productId = id;
    p.name = id;
    p.priceTtc = price;
    p.minOrderQty = minimum.value_or(1);
    p.packageQty = package;
    return p;
}

QStringList names(const QList<Product>& products)
{
    QStringList list;
    for (const Product& p : products)
        list.append(p.name);
    return list;
}

} // namespace

class TestB2BShopState : public QObject {
    Q_OBJECT

private slots:
    void searchTexts_data();
    void searchTexts();
    void pagesUntilTheLast();
    void aFailedPageKeepsItsItemsAndIsAskedAgain();
    void lateAnswersDoNotWin();
    void theProductFollowsTheSelectedSupplier();
    void cartQuantities_data();
    void cartQuantities();
    void anotherSupplierStartsANewCart();
    void aLineKeepsItsFirstProduct();
    void lineTotals_data();
    void lineTotals();
    void quantitiesAndRemovalKeepTheSupplier();
    void ordersWithoutSupplierAskNothing();
    void ordersStatusFilter_data();
    void ordersStatusFilter();
    void aBareOrderListIsOnePage();
    void anotherSupplierRebuildsTheOrders();
    void signingOutOfThePortalKeepsTheStateTheMainLogoutEndsIt();
};

// Each row lists the texts set one after the other and the exact queries expected for them. Two
// blanks go out untrimmed as %20%20; a text equal to the current search sends nothing, which also
// covers an empty text at the start; clearing leaves the q parameter out instead of sending it
// empty.
void TestB2BShopState::searchTexts_data()
{
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QStringList>("sent");
    QTest::newRow("spaces as typed") << QStringList { QStringLiteral("  ") }
                                     << QStringList { QStringLiteral("q=%20%20&page=0&size=20") };
    QTest::newRow("the same text twice") << QStringList { QStringLiteral("lait"), QStringLiteral("lait") }
                                         << QStringList { QStringLiteral("q=lait&page=0&size=20") };
    QTest::newRow("empty with no search applied") << QStringList { QString() } << QStringList {};
    QTest::newRow("cleared") << QStringList { QStringLiteral("lait"), QString() }
                             << QStringList { QStringLiteral("q=lait&page=0&size=20"),
                                    QStringLiteral("page=0&size=20") };
}

void TestB2BShopState::searchTexts()
{
    QFETCH(QStringList, typed);
    QFETCH(QStringList, sent);
    PortalFixture f;
    f.settledCatalog();
    // The first load's page=0 request is not part of the expected lists, so it is dropped here.
    f.server.clearLog();
    for (const QString& text : typed) {
        f.catalog()->setQuery(text);
        // Lets each search end before the next text is set, so the rows test which texts cause a
        // request and not how overlapping ones behave; lateAnswersDoNotWin covers that.
        f.settledCatalog();
    }
    QCOMPARE(f.queries(kCatalogPath), sent);
}

void TestB2BShopState::pagesUntilTheLast()
{
    PortalFixture f;
    // The supplier has 45 products and a page holds 20, so the list grows 20, 40, 45 over pages 0,
    // 1 and 2.
    QCOMPARE(f.settledCatalog().items.size(), 20);
    f.catalog()->loadMore();
    QCOMPARE(f.settledCatalog().items.size(), 40);
    QVERIFY(!f.catalogState().isLast);
    f.catalog()->loadMore();
    const CatalogState last = f.settledCatalog();
    QCOMPARE(last.items.size(), 45);
    QCOMPARE(last.page, 2);
    QVERIFY(last.isLast);
    // On the last page loadMore must not start anything: the flag stays down right after the call,
    // and the query list below still ends at page=2.
    f.catalog()->loadMore();
    QVERIFY(!f.catalogState().loadingMore);
    QCOMPARE(f.queries(kCatalogPath),
        (QStringList { QStringLiteral("page=0&size=20"), QStringLiteral("page=1&size=20"),
            QStringLiteral("page=2&size=20") }));
}

void TestB2BShopState::aFailedPageKeepsItsItemsAndIsAskedAgain()
{
    PortalFixture f;
    f.settledCatalog();
    f.server.faults().add(standin::Fault {
        .method = "GET", .path = kCatalogPath, .kind = standin::FaultKind::status, .status = 500 });
    f.catalog()->loadMore();
    const CatalogState failed = f.settledCatalog();
    QVERIFY(failed.error);
    QCOMPARE(failed.items.size(), 20);
    // The page number moves on only with a page that arrived. Staying at 0 is what makes the next
    // loadMore ask for page 1 again instead of skipping to page 2.
    QCOMPARE(failed.page, 0);
    QVERIFY(!failed.isLast);
    f.catalog()->loadMore();
    const CatalogState again = f.settledCatalog();
    QVERIFY(!again.error);
    QCOMPARE(again.items.size(), 40);
    // mid(1) leaves out the first load; what remains is the failed request and its repeat, both
    // for page 1.
    QCOMPARE(f.queries(kCatalogPath).mid(1),
        (QStringList { QStringLiteral("page=1&size=20"), QStringLiteral("page=1&size=20") }));
}

// A request held by the test answers after a newer one: the newer list stays.
void TestB2BShopState::lateAnswersDoNotWin()
{
    PortalFixture f;
    f.settledCatalog();
    auto counter = std::make_shared<AnswerCounter>();
    f.container->read(b2bClientProvider)->addInterceptor(counter);
    QList<standin::Responder> held;
    // Requests for "lait" or for page 1 are kept unanswered in held until the test replies to
    // them; the available-only list and other searches are answered at once. Each kind has its own
    // product name, so the list shows which answer won.
    f.server.routeAsync(
        "GET", kCatalogPath,
        [&held](const standin::HttpRequest& request, standin::Responder reply) {
            if (request.queryValue(QStringLiteral("q")) == QLatin1String("lait")
                || request.queryValue(QStringLiteral("page")) == QLatin1String("1"))
                held.append(reply);
            else if (request.hasQueryItem(QStringLiteral("onlyAvailable")))
                reply.send(onePage(QStringLiteral("a1"), QStringLiteral("En stock")));
            else
                reply.send(onePage(QStringLiteral("y1"), QStringLiteral("Yaourt")));
        },
        standin::StandinServer::Access::Public);

    // An older search answering after a newer one.
    f.catalog()->setQuery(QStringLiteral("lait"));
    // The older search must have reached the server before the newer one is typed, otherwise no
    // late answer would exist.
    QTRY_COMPARE(held.size(), 1);
    f.catalog()->setQuery(QStringLiteral("yaourt"));
    QCOMPARE(names(f.settledCatalog().items), QStringList { QStringLiteral("Yaourt") });
    int answered = counter->answers;
    // Taking the responder out also empties held, so the second half can wait for a size of 1
    // again.
    held.takeFirst().send(onePage(QStringLiteral("l1"), QStringLiteral("Lait")));
    QTRY_COMPARE(counter->answers, answered + 1);
    // The counter rises inside the interceptor, before the controller has dealt with the response.
    // Running the pending events gives a wrongly accepted answer the chance to show.
    QCoreApplication::processEvents();
    QCOMPARE(names(f.catalogState().items), QStringList { QStringLiteral("Yaourt") });

    // A further page answering after a reload.
    f.server.answerWith("GET", kCatalogPath,
        standin::Answer::json(200,
            QJsonObject { { QStringLiteral("content"),
                              QJsonArray { productJson(QStringLiteral("y1"), QStringLiteral("Yaourt")) } },
                { QStringLiteral("page"), 0 }, { QStringLiteral("totalPages"), 3 } }));
    // The answer set above says 3 pages, so after this reload the list is not at its end and
    // loadMore has a page 1 to ask for.
    f.catalog()->refresh();
    f.settledCatalog();
    f.server.removeRoute("GET", kCatalogPath);
    f.server.routeAsync(
        "GET", kCatalogPath,
        [&held](const standin::HttpRequest& request, standin::Responder reply) {
            if (request.queryValue(QStringLiteral("page")) == QLatin1String("1"))
                held.append(reply);
            else
                reply.send(onePage(QStringLiteral("a1"), QStringLiteral("En stock")));
        },
        standin::StandinServer::Access::Public);
    f.catalog()->loadMore();
    QTRY_COMPARE(held.size(), 1);
    // Reloads from page 0 while page 1 is still held. The reload also has to end loadingMore,
    // since the page that raised that flag no longer counts.
    f.catalog()->toggleAvailable();
    QCOMPARE(names(f.settledCatalog().items), QStringList { QStringLiteral("En stock") });
    answered = counter->answers;
    held.takeFirst().send(onePage(QStringLiteral("p2"), QStringLiteral("Page 2")));
    QTRY_COMPARE(counter->answers, answered + 1);
    QCoreApplication::processEvents();
    QCOMPARE(names(f.catalogState().items), QStringList { QStringLiteral("En stock") });
    QVERIFY(!f.catalogState().loadingMore);
}

void TestB2BShopState::theProductFollowsTheSelectedSupplier()
{
    PortalFixture f;
    // productProvider is keyed by the product id alone and takes the supplier from the selection.
    // The test listens once; select(kMill) then has to load the same key again, from the other
    // supplier's path, which does not have this product.
    ProviderSubscription watching
        = f.container->listen(productProvider(QStringLiteral("lcb-p01")), [](const AsyncValue<Product>&) {});
    QTRY_VERIFY(f.container->read(productProvider(QStringLiteral("lcb-p01"))).hasValue());
    QCOMPARE(f.container->read(productProvider(QStringLiteral("lcb-p01"))).value()->minOrderQty, 5.0);
    f.container->notifier(selectedSupplierProvider)->select(kMill);
    QTRY_VERIFY(f.container->read(productProvider(QStringLiteral("lcb-p01"))).hasError());
    QCOMPARE(
        f.server.requestsTo(QStringLiteral("/api/v1/b2b/suppliers/moulins-sfax/catalog/lcb-p01")).size(), 1);

    // Signed out, no supplier is selected, and the product ends in an error carrying
    // kNoSupplierSelected.
    PortalFixture signedOut(false);
    ProviderSubscription none = signedOut.container->listen(
        productProvider(QStringLiteral("lcb-p01")), [](const AsyncValue<Product>&) {});
    QTRY_VERIFY(signedOut.container->read(productProvider(QStringLiteral("lcb-p01"))).hasError());
    QCOMPARE(signedOut.container->read(productProvider(QStringLiteral("lcb-p01"))).errorMessage(),
        kNoSupplierSelected);
}

// The first add puts in the minimum and later ones add one package: 5, then 5 + 6 = 11, then 17. A
// package that is missing, zero or negative counts as a step of 1, so a minimum of 2 with package
// 0 gives 2, 3.
void TestB2BShopState::cartQuantities_data()
{
    QTest::addColumn<std::optional<double>>("minimum");
    QTest::addColumn<std::optional<double>>("package");
    QTest::addColumn<QList<double>>("quantities"); // after each add
    QTest::newRow("minimum 5, package 6")
        << std::optional<double>(5) << std::optional<double>(6) << QList<double> { 5, 11, 17 };
    QTest::newRow("neither") << std::optional<double>() << std::optional<double>()
                             << QList<double> { 1, 2, 3 };
    QTest::newRow("package 0") << std::optional<double>(2) << std::optional<double>(0)
                               << QList<double> { 2, 3 };
    QTest::newRow("negative package")
        << std::optional<double>() << std::optional<double>(-4) << QList<double> { 1, 2 };
    QTest::newRow("half packages") << std::optional<double>(0.5) << std::optional<double>(0.5)
                                   << QList<double> { 0.5, 1.0, 1.5 };
}

void TestB2BShopState::cartQuantities()
{
    QFETCH(std::optional<double>, minimum);
    QFETCH(std::optional<double>, package);
    QFETCH(QList<double>, quantities);
    CartController cart;
    const Product milk = product(QStringLiteral("p1"), 1.25, minimum, package);
    for (double expected : quantities) {
        cart.add(kDairy, milk);
        QCOMPARE(cart.state().count(), 1);
        QCOMPARE(cart.state().lines.first().quantity, expected);
    }
}

void TestB2BShopState::anotherSupplierStartsANewCart()
{
    CartController cart;
    cart.add(kDairy, product(QStringLiteral("p1"), 1));
    cart.add(kDairy, product(QStringLiteral("p2"), 2));
    // The cart holds one supplier at a time: adding from another one drops both earlier lines
    // instead of mixing them.
    cart.add(kMill, product(QStringLiteral("m1"), 20));
    QCOMPARE(cart.state().count(), 1);
    QCOMPARE(cart.state().lines.first().product.productId, QStringLiteral("m1"));
    QCOMPARE(cart.state().supplierTenantId, kMill);
}

void TestB2BShopState::aLineKeepsItsFirstProduct()
{
    CartController cart;
    cart.add(kDairy, product(QStringLiteral("p1"), 1.0, 2));
    // The same id raises the existing line. The step comes from the product passed now, package 3,
    // so 2 + 3 = 5, while the price stays that of the first add: 5 × 1.0 = 5.0.
    cart.add(kDairy, product(QStringLiteral("p1"), 2.0, 2, 3));
    QCOMPARE(cart.state().lines.first().product.priceTtc, 1.0);
    QCOMPARE(cart.state().lines.first().quantity, 5.0);
    QCOMPARE(cart.state().totalTtc(), 5.0);
}

// The minimum of 3 makes one add a line of three: 3 × 0.999 = 2.997 with a promotion price, 3 ×
// 1.25 = 3.75 otherwise. The promotion price counts only when the flag is set and a price is
// present.
void TestB2BShopState::lineTotals_data()
{
    QTest::addColumn<bool>("hasPromotion");
    QTest::addColumn<std::optional<double>>("promotionPrice");
    QTest::addColumn<double>("total");
    QTest::newRow("promotion price") << true << std::optional<double>(0.999) << 2.997;
    QTest::newRow("promotion without a price") << true << std::optional<double>() << 3.75;
    QTest::newRow("a price but no promotion") << false << std::optional<double>(0.999) << 3.75;
}

void TestB2BShopState::lineTotals()
{
    QFETCH(bool, hasPromotion);
    QFETCH(std::optional<double>, promotionPrice);
    QFETCH(double, total);
    Product milk = product(QStringLiteral("p1"), 1.25, 3);
    milk.hasPromotion = hasPromotion;
    milk.promotionPriceTtc = promotionPrice;
    CartController cart;
    cart.add(kDairy, milk);
    QCOMPARE(cart.state().lines.first().lineTotalTtc(), total);
    QCOMPARE(cart.state().totalTtc(), total);
}

void TestB2BShopState::quantitiesAndRemovalKeepTheSupplier()
{
    CartController cart;
    cart.add(kDairy, product(QStringLiteral("p1"), 1));
    cart.add(kDairy, product(QStringLiteral("p2"), 1));
    // An id that is not in the cart is ignored: no line is added and the others stay.
    cart.setQuantity(QStringLiteral("unknown"), 4);
    cart.setQuantity(QStringLiteral("p1"), 4);
    QCOMPARE(cart.state().lines.first().quantity, 4.0);
    // A quantity of 0 takes the line out. The supplier outlives the last line; clear() is what
    // drops it.
    cart.setQuantity(QStringLiteral("p1"), 0);
    cart.remove(QStringLiteral("p2"));
    QVERIFY(cart.state().isEmpty());
    QCOMPARE(cart.state().supplierTenantId, kDairy);
    cart.clear();
    QVERIFY(!cart.state().supplierTenantId);
}

void TestB2BShopState::ordersWithoutSupplierAskNothing()
{
    PortalFixture f(false);
    // With no supplier there is nothing to ask for, so the state is an empty last page and not an
    // error.
    const OrdersState orders = f.settledOrders();
    QVERIFY(orders.items.isEmpty());
    QVERIFY(orders.isLast);
    QVERIFY(!orders.error);
    QCOMPARE(f.server.requestsTo(kOrdersPath).size(), 0);
}

void TestB2BShopState::ordersStatusFilter_data()
{
    QTest::addColumn<std::optional<OrderStatus>>("status");
    QTest::addColumn<QString>("query");
    QTest::addColumn<int>("count");
    QTest::newRow("every order") << std::optional<OrderStatus>()
                                 << "supplierId=laiterie-cap-bon&page=0&size=20" << 9;
    QTest::newRow("pending") << std::optional<OrderStatus>(OrderStatus::pending)
                             << "supplierId=laiterie-cap-bon&status=PENDING&page=0&size=20" << 1;
}

void TestB2BShopState::ordersStatusFilter()
{
    QFETCH(std::optional<OrderStatus>, status);
    QFETCH(QString, query);
    QFETCH(int, count);
    PortalFixture f;
    f.settledOrders();
    // A different filter is set first, so that the row without a status is a real change back to
    // every order and sends its own request.
    f.container->notifier(ordersControllerProvider)->setStatus(OrderStatus::cancelled);
    f.settledOrders();
    f.container->notifier(ordersControllerProvider)->setStatus(status);
    const OrdersState orders = f.settledOrders();
    QCOMPARE(orders.items.size(), count);
    QCOMPARE(f.queries(kOrdersPath).last(), query);
}

void TestB2BShopState::aBareOrderListIsOnePage()
{
    PortalFixture f;
    // Selected before the orders controller is first read, so the one request counted at the end
    // is this supplier's. loadMore on a last page adds none.
    f.container->notifier(selectedSupplierProvider)->select(kMill);
    const OrdersState orders = f.settledOrders();
    QCOMPARE(orders.items.size(), 1);
    QVERIFY(orders.isLast);
    f.container->notifier(ordersControllerProvider)->loadMore();
    QCOMPARE(f.server.requestsTo(kOrdersPath).size(), 1);
}

void TestB2BShopState::anotherSupplierRebuildsTheOrders()
{
    PortalFixture f;
    f.settledOrders();
    f.container->notifier(ordersControllerProvider)->setStatus(OrderStatus::pending);
    QCOMPARE(f.settledOrders().items.size(), 1);
    // The filter belongs to the supplier it was set for: the rebuilt state has no status and holds
    // the new supplier's order.
    f.container->notifier(selectedSupplierProvider)->select(kMill);
    const OrdersState mill = f.settledOrders();
    QVERIFY(!mill.status);
    QCOMPARE(mill.items.size(), 1);
    QCOMPARE(mill.items.first().supplierTenantId, kMill);
}

void TestB2BShopState::signingOutOfThePortalKeepsTheStateTheMainLogoutEndsIt()
{
    PortalFixture f;
    f.settledCatalog();
    f.catalog()->setQuery(QStringLiteral("Lait"));
    const qsizetype found = f.settledCatalog().items.size();
    // An empty result would let the comparison after the sign-out pass without proving anything.
    QVERIFY(found > 0);
    f.container->notifier(cartProvider)->add(kDairy, f.catalogState().items.first());

    // This is the portal's own sign-out. endUserScope() further down is what the main logout does,
    // and it resets the cart and the catalogue.
    awaitTask(f.container->notifier(authControllerProvider)->logout());
    QCOMPARE(f.catalogState().q, QStringLiteral("Lait"));
    QCOMPARE(f.catalogState().items.size(), found);
    QCOMPARE(f.container->read(cartProvider).count(), 1);

    f.container->endUserScope();
    QVERIFY(f.container->read(cartProvider).isEmpty());
    QVERIFY(f.catalogState().items.isEmpty());
    QVERIFY(f.catalogState().q.isEmpty());
}

// These tests touch no widgets, so a QCoreApplication is enough and no display is needed.
QTEST_GUILESS_MAIN(TestB2BShopState)
#include "test_b2b_shop_state.moc"
