// The product requests against the stand-in: what each call sends, what it reads back, and the
// stock figures built on the search.
#include "article_fixture.h"

#include "core/network/api_error.h"
#include "core/state/provider_container.h"
#include "core/util/json_read.h"
#include "features/articles/data/article_remote_datasource.h"
#include "features/articles/public/article_controller.h"
#include "features/articles/public/providers.h"

#include <QJsonDocument>
#include <QTest>

using namespace zantiro;
using namespace zantiro::test;

// Each case works on its own server, request log and provider container, so the request counts
// below start from nothing and do not depend on the order of the cases.
class TestArticleData : public QObject {
    Q_OBJECT

private slots:
    // Runs before each data row too, not just once per test function.
    void init() { m_f = std::make_unique<ArticleFixture>(); }
    // Runs after a failed case as well, so its fixture does not linger into the next one.
    void cleanup() { m_f.reset(); }
    void eachCallSendsItsRequest_data();
    void eachCallSendsItsRequest();
    void searchesTheDemoCatalogue();
    void createsUpdatesAndDeletes();
    void aWriteAnsweredWithoutAnObjectFails();
    void readsTheEnumerations();
    void countsOneRequestPerStatus();
    void theNegativeListFetchesEveryPage();
    void theNegativeListFailsWholeWhenAPageFails();

private:
    // The first call creates the controller, which starts a page load of its own. Cases that look
    // at the log or at the loading state have to allow for that search. Do not keep the pointer
    // beyond the case, as cleanup() drops the fixture that holds the container.
    ArticleController* controller() { return m_f->container->notifier(articleControllerProvider); }
    std::unique_ptr<ArticleFixture> m_f;
};

using Call = std::function<QCoro::Task<>(ArticleController&)>;
// Lets a std::function travel through a QTest data column and come back out with QFETCH.
Q_DECLARE_METATYPE(Call)

void TestArticleData::eachCallSendsItsRequest_data()
{
    QTest::addColumn<Call>("call");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("rawQuery");
    QTest::addColumn<QJsonDocument>("body"); // null: none
    // The calls return tasks of different types; wrapping them as Task<> lets one column hold them
    // all. The task is taken by value so that it lives in the coroutine's own frame until it is
    // awaited, and the lambda captures nothing that could go away first.
    const auto discard = [](auto task) -> QCoro::Task<> { co_await task; };
    // Without a filter the body is still an empty JSON object, not a missing body.
    QTest::newRow("search without filter")
        << Call([=](ArticleController& c) { return discard(c.searchArticles(std::nullopt, 0, 10)); })
        << QByteArray("POST") << "/api/products/search"
        << "page=0&size=10" << QJsonDocument(QJsonObject {});
    // The unset middle field must be left out of the body altogether, not sent as null.
    QTest::newRow("search with filter") << Call([=](ArticleController& c) {
        return discard(c.searchArticles(
            ArticleFilterRequest { QStringLiteral("Thé"), std::nullopt, StockStatusFilter::zero }, 2, 20));
    }) << QByteArray("POST") << "/api/products/search"
                                        << "page=2&size=20"
                                        << QJsonDocument(
                                               QJsonObject { { "name", "Thé" }, { "stockStatus", "ZERO" } });
    // The plus sign has to go out as %2B, since servers commonly read a bare + in a query as a
    // space. The caller gives only the size; the controller adds page 0.
    QTest::newRow("lookup asks page 0") << Call([=](ArticleController& c) {
        return discard(c.searchByReferenceOrName(QStringLiteral("a+b"), 20));
    }) << QByteArray("GET") << "/api/products/searchByReferenceOrName"
                                        << "value=a%2Bb&page=0&size=20" << QJsonDocument();
    // Arguments not given leave the query empty, rather than sending their names without values.
    QTest::newRow("details without arguments")
        << Call([=](ArticleController& c) { return discard(c.findById(7)); }) << QByteArray("GET")
        << "/api/products/7"
        << "" << QJsonDocument();
    QTest::newRow("details with cost basis and warehouse")
        << Call([=](ArticleController& c) { return discard(c.findById(7, QStringLiteral("PMP"), 3)); })
        << QByteArray("GET") << "/api/products/7"
        << "costBasis=PMP&warehouseId=3" << QJsonDocument();
    QTest::newRow("family products") << Call([=](ArticleController& c) {
        return discard(c.getArticlesByCategoryId(4));
    }) << QByteArray("GET") << "/api/products/category/4"
                                     << "" << QJsonDocument();
    // The raw query is compared, so the encoding counts: é is the UTF-8 bytes C3 A9, and the space
    // becomes %20, not +. The limit of 30 comes from the controller, as the call passes none.
    QTest::newRow("match suggestions limited to 30")
        << Call([=](ArticleController& c) { return discard(c.matchSuggestions(QStringLiteral("thé vert"))); })
        << QByteArray("GET") << "/api/products/match-suggestions"
        << "query=th%C3%A9%20vert&limit=30" << QJsonDocument();
}

void TestArticleData::eachCallSendsItsRequest()
{
    QFETCH(Call, call);
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(QString, rawQuery);
    QFETCH(QJsonDocument, body);
    ArticleController* c = controller();
    QTRY_VERIFY(!c->state().isLoading()); // its own first load
    // Clearing before that load has ended could leave its search as the last request, and the
    // checks would then read the wrong one.
    m_f->server.clearLog();
    awaitTask(call(*c));
    const standin::HttpRequest request = m_f->server.lastRequest();
    QCOMPARE(request.method, method);
    QCOMPARE(request.path, path);
    QCOMPARE(request.rawQuery, rawQuery);
    // The GET rows hold a null document and skip this check. A document made from an empty object
    // is not null, so the search without filter is still compared with {}.
    if (!body.isNull())
        QCOMPARE(request.json(), body);
    QCOMPARE(request.status, 200);
}

void TestArticleData::searchesTheDemoCatalogue()
{
    ArticleController* c = controller();
    const PaginatedResponse<Article> page = awaitTask(c->searchArticles(std::nullopt, 0, 20));
    QCOMPARE(page.totalElements, 300);
    QCOMPARE(page.totalPages, 15);
    QCOMPARE(page.content.size(), 20);
    QVERIFY(page.content.first().category);

    // A reference found exactly is one match, as the till's scan relies on.
    const QString reference = page.content.at(3).reference;
    const PaginatedResponse<Article> scanned = awaitTask(c->searchByReferenceOrName(reference, 10));
    QCOMPARE(scanned.totalElements, 1);
    QCOMPARE(scanned.content.first().id, page.content.at(3).id);

    // Name and stock are checked against the search answer rather than fixed figures, so list and
    // details must agree on the same product.
    const ProductDetails details = awaitTask(c->findById(*page.content.first().id, QStringLiteral("PMP"), 1));
    QCOMPARE(details.article.name, page.content.first().name);
    QCOMPARE(details.pricingSnapshot->appliedCostBasis, QStringLiteral("PMP"));
    QCOMPARE(details.stockSummary.totalOnHand, *page.content.first().quantity);
}

// Takes one product through its whole life. The server keeps it between the calls, so each step
// depends on the one before, and the id found after the creation serves the update, the delete and
// the last reads.
void TestArticleData::createsUpdatesAndDeletes()
{
    ArticleController* c = controller();
    QTRY_VERIFY(!c->state().isLoading());
    ProductUpsertModel body;
    body.name = QStringLiteral("Thé à la menthe");
    body.reference = QStringLiteral("6190000000999");
    body.codeCategory = QStringLiteral("FAM001");
    body.sellingPriceHt = 10;
    body.tva = 0.19;
    const Article made = awaitTask(c->addArticleUpsert(body, IdempotencyKey::fresh()));
    QTRY_VERIFY(!c->state().isLoading()); // the page load that follows the write
    const standin::HttpRequest created = m_f->requests("/api/products", "POST").last();
    // A default QJsonValue is null, while a missing key reads as undefined, and the two are not
    // equal. Both keys must therefore be sent with an explicit null.
    QCOMPARE(created.json().object().value("id"), QJsonValue());
    QCOMPARE(created.json().object().value("tierPrices"), QJsonValue());

    // Looks the product up independently of the creation's answer, so that answer can be checked
    // against what the server really stored.
    const PaginatedResponse<Article> found = awaitTask(c->searchByReferenceOrName(body.reference, 10));
    QCOMPARE(found.totalElements, 1);
    const qint64 id = *found.content.first().id;
    // The creation gives the product the server made.
    QCOMPARE(made.id, std::optional(id));
    QCOMPARE(made.code, found.content.first().code);
    body.id = id;
    body.name = QStringLiteral("Thé vert à la menthe");
    awaitTask(c->updateArticleUpsert(id, body, IdempotencyKey::fresh()));
    QCOMPARE(m_f->requests(QStringLiteral("/api/products/%1").arg(id), "PUT").size(), 1);
    // Reads the product again from the server, which proves the new name was stored and not just
    // sent.
    QCOMPARE(awaitTask(c->findById(id)).article.name, body.name);

    const qsizetype searchesBefore = m_f->requests("/api/products/search", "POST").size();
    awaitTask(c->deleteItem(id, IdempotencyKey::fresh()));
    QCOMPARE(m_f->requests(QStringLiteral("/api/products/%1").arg(id), "DELETE").first().status, 204);
    // The reload may still be under way when the delete's task ends, so the count is waited for:
    // one more search than before.
    QTRY_COMPARE(m_f->requests("/api/products/search", "POST").size(), searchesBefore + 1);
    const std::optional<ApiError> gone = apiErrorOf(c->findById(id));
    QVERIFY(gone);
    QCOMPARE(gone->status(), 404);

    // A refused delete reloads nothing.
    const qsizetype searchesAfter = m_f->requests("/api/products/search", "POST").size();
    // The product is already gone, so the server refuses. The fresh key marks this as a new write,
    // not a repeat of the first delete.
    QVERIFY(apiErrorOf(c->deleteItem(id, IdempotencyKey::fresh())));
    QCOMPARE(m_f->requests("/api/products/search", "POST").size(), searchesAfter);
}

void TestArticleData::aWriteAnsweredWithoutAnObjectFails()
{
    // The status says success, so the failure can only come from reading the body: an array where
    // an object is expected.
    m_f->server.answerWith("POST", "/api/products", standin::Answer::json(201, QJsonArray {}));
    ProductUpsertModel body;
    body.name = QStringLiteral("Thé");
    QVERIFY_THROWS_EXCEPTION(
        JsonTypeError, awaitTask(controller()->addArticleUpsert(body, IdempotencyKey::fresh())));
    // An object naming no product is as unreadable: the editor reads back what the server made.
    m_f->server.answerWith(
        "POST", "/api/products", standin::Answer::json(201, QJsonObject { { "name", "Thé" } }));
    QVERIFY_THROWS_EXCEPTION(
        JsonTypeError, awaitTask(controller()->addArticleUpsert(body, IdempotencyKey::fresh())));
}

void TestArticleData::readsTheEnumerations()
{
    const QList<EnumOptionModel> types = awaitTask(m_f->container->future(productTypesProvider));
    QVERIFY(types.contains(EnumOptionModel { "SERVICE", "Service" }));
    const QList<EnumOptionModel> units = awaitTask(m_f->container->future(productUnitsProvider));
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    QCOMPARE(units.first(), (EnumOptionModel { "PIECE", "Pièce" }));
    // Loaded once and kept.
    awaitTask(m_f->container->future(productUnitsProvider));
    // Two reads of the units, one request: the second was served from what the provider kept.
    QCOMPARE(m_f->requests("/api/product-enums/units", "GET").size(), 1);
}

// A count needs no products, just the total, so it asks for a page of one. The awaits run one
// after the other, which fixes the order in the log: ZERO first, NEGATIVE second.
void TestArticleData::countsOneRequestPerStatus()
{
    const qint64 zero = awaitTask(m_f->container->future(outOfStockCountProvider));
    const qint64 negative = awaitTask(m_f->container->future(negativeStockCountProvider));
    QVERIFY(zero > 0);
    QVERIFY(negative > 0);
    const QList<standin::HttpRequest> searches = m_f->requests("/api/products/search", "POST");
    // Holds because this case does not call controller(), whose first load would add a search of
    // its own.
    QCOMPARE(searches.size(), 2);
    for (const standin::HttpRequest& search : searches)
        QCOMPARE(search.rawQuery, QStringLiteral("page=0&size=1"));
    QCOMPARE(searches.at(0).json().object().value("stockStatus").toString(), QStringLiteral("ZERO"));
    QCOMPARE(searches.at(1).json().object().value("stockStatus").toString(), QStringLiteral("NEGATIVE"));

    const QList<Article> list = awaitTask(m_f->container->future(negativeStockListProvider)).articles;
    // Ties the two providers together: the count and the fetched list must agree.
    QCOMPARE(list.size(), negative);
    QVERIFY(std::all_of(list.cbegin(), list.cend(), [](const Article& a) { return *a.quantity < 0; }));
}

namespace {

// A search route answering 250 products in negative stock, refusing the page given.
void serveNegativeProducts(standin::StandinServer& server, int failingPage = -1)
{
    // The handler runs after this function has returned, so it captures the page by value. The
    // default of -1 matches no page number and refuses nothing.
    server.route("POST", "/api/products/search", [failingPage](const standin::HttpRequest& request) {
        const int page = request.queryValue("page").toInt();
        // Must be at least 1 in the request, as the page count below divides by it.
        const int size = request.queryValue("size").toInt();
        if (page == failingPage)
            return standin::Answer::problem(500, "Internal Server Error", "Panne", "ERROR", request.rawPath);
        constexpr int total = 250;
        QJsonArray content;
        // Page 2 of size 100 runs from 200 up to min(250, 300), giving ids 201 to 250. A page past
        // the end comes back empty.
        for (int i = page * size; i < qMin(total, (page + 1) * size); ++i)
            content.append(productJson(i + 1));
        return standin::Answer::json(200,
            QJsonObject { { "content", content }, { "totalPages", (total + size - 1) / size },
                { "totalElements", total }, { "number", page } });
    });
}

} // namespace

// The products served here carry no quantity, so getting all 250 shows that the list relies on the
// server's filter and drops none itself.
void TestArticleData::theNegativeListFetchesEveryPage()
{
    serveNegativeProducts(m_f->server);
    const QList<Article> list = awaitTask(m_f->container->future(negativeStockListProvider)).articles;
    QCOMPARE(list.size(), 250);
    QCOMPARE(list.first().id, 1);
    QCOMPARE(list.last().id, 250);
    const QList<standin::HttpRequest> searches = m_f->requests("/api/products/search", "POST");
    // The page count is rounded up: (250 + 99) / 100 = 3, so the pages hold 100, 100 and 50
    // products.
    QCOMPARE(searches.size(), 3);
    // Pages are asked for in order, each with the same filter; a page without it would mix in
    // other products.
    for (int page = 0; page < 3; ++page) {
        QCOMPARE(searches.at(page).rawQuery, QStringLiteral("page=%1&size=100").arg(page));
        QCOMPARE(searches.at(page).json(), QJsonDocument(QJsonObject { { "stockStatus", "NEGATIVE" } }));
    }
}

void TestArticleData::theNegativeListFailsWholeWhenAPageFails()
{
    // Page 2 is the last one, so 200 products have already arrived when it fails. The whole load
    // must still end in the error, since a shortened list would look complete.
    serveNegativeProducts(m_f->server, 2);
    const std::optional<ApiError> error = apiErrorOf(m_f->container->future(negativeStockListProvider));
    QVERIFY(error);
    QCOMPARE(error->status(), 500);
    // Three requests in all: the failing page is not tried again.
    QCOMPARE(m_f->requests("/api/products/search", "POST").size(), 3);
}

// The fixture header includes widget classes, but this test uses none of them and runs without a
// GUI application.
QTEST_GUILESS_MAIN(TestArticleData)
#include "test_article_data.moc"
