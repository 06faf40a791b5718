// The purchase-order and supplier-return clients against the stand-in: what each operation sends
// (paths, queries, bodies or none), what the stand-in's books answer (search, newest first,
// confirm of a draft only, the return built from a receipt order), and the return controller's
// paging and search.
#include "purchase_fixture.h"

#include "features/purchase/controllers/order_controller.h"
#include "features/purchase/controllers/return_orders_controller.h"
#include "features/purchase/domain/return_order/return_orders_use_case.h"
#include "features/purchase/public/order_providers.h"
#include "features/purchase/public/return_order_providers.h"
#include "standin/books/receipt_order_book.h"
#include "standin/books/return_order_book.h"

#include <QJsonDocument>
#include <QTest>

using namespace zantiro;
using namespace zantiro::test;

// Data-table columns travel through the meta-type system, so each optional type used with
// addColumn and QFETCH is declared here. The macro has to stand at global scope, before the first
// use of the type.
Q_DECLARE_METATYPE(std::optional<OrderFilterRequest>)
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// Text that does not parse gives an empty object and no error, so an expected body written here
// has to be valid JSON for its comparison to mean anything.
QJsonObject parsed(const QByteArray& json) { return QJsonDocument::fromJson(json).object(); }

// The tests use these paths both to pick requests out of the server's record and to choose which
// requests it holds or answers specially, so they must match what the client sends exactly.
const QString kOrderSearch = QStringLiteral("/api/orders/search");
const QString kReturnSearch = QStringLiteral("/api/return-orders/search");

} // namespace

// Each test drives a controller or use case from the fixture's container, then compares two sides:
// the request the fixture's server recorded and the result or state that came back. Many checks
// count requests, so the point at which a count is taken matters as much as its value.
class TestOrderData : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and again before each data row. Every row
    // therefore starts with an empty request record and an unchanged set of demo orders, whatever
    // the previous row confirmed or created.
    void init() { m_f = std::make_unique<PurchaseFixture>(); }
    void cleanup() { m_f.reset(); }
    void theControllerRefreshesFivePagesOnCreation();
    void searchesOrders_data();
    void searchesOrders();
    void confirmsADraftOnlyThenRefreshes();
    void createsWithTheClockForAMissingDate();
    void searchesReturnsTenAtATime_data();
    void searchesReturnsTenAtATime();
    void cancelsAndValidatesReturns_data();
    void cancelsAndValidatesReturns();
    void createsAReturnFromAReceiptOrder_data();
    void createsAReturnFromAReceiptOrder();
    void pagingSendsNothingWhereThereIsNoPage();
    void searchGoesBackToTheFirstPage();
    void aFailedLoadIsTheErrorState();

private:
    // Asking for the notifier is what creates the controller, and its creation starts a first page
    // load. A test that counts requests has to let that load finish first.
    OrderController& orders() { return *m_f->container->notifier(orderControllerProvider); }
    ReturnOrdersController& returns() { return *m_f->container->notifier(returnOrdersControllerProvider); }
    // The controller created and its first page in.
    ReturnOrdersController& loadedReturns()
    {
        // Paging does nothing while a load is under way, and a late first request would upset the
        // counts, so tests take the controller from here once loading is over. A timeout ends the
        // run with qFatal because QVERIFY expands to a bare return, which a function returning a
        // reference cannot use.
        ReturnOrdersController& controller = returns();
        if (!QTest::qWaitFor([&] { return !controller.state().isLoading(); }))
            qFatal("the first page of returns never came");
        return controller;
    }
    QString tenant() const { return standin::demo::companyCode.toString(); }
    // Reads one page of 50, which holds all 25 demo orders, and returns the first match, the
    // newest one in that status. It sends a search request of its own, so a test that counts
    // searches must take its starting count after this call.
    qint64 firstWithStatus(const QString& status)
    {
        for (const Order& order : awaitTask(orders().fetchPageWithFilter({}, 0, 50)).content)
            if (order.status == status)
                return *order.id;
        qFatal("no demo order in that status");
    }
    // Reads the server's book directly instead of going through the client, so nothing is added to
    // the request record. The book must hold at least one validated receipt, since last() needs a
    // non-empty list.
    QJsonObject validatedReceipt()
    {
        return m_f->server.book<standin::ReceiptOrderBook>()
            .search(tenant(), parsed(R"({"status": "VALIDATED"})"))
            .last();
    }

    // Held by pointer so that init and cleanup can build and destroy the whole fixture around each
    // row.
    std::unique_ptr<PurchaseFixture> m_f;
};

void TestOrderData::theControllerRefreshesFivePagesOnCreation()
{
    // No load is asked for here: getting the controller is enough to send the request checked
    // below.
    OrderController& controller = orders();
    QTRY_VERIFY(!controller.state().isLoading());
    const QList<standin::HttpRequest> sent = m_f->server.requestsTo(kOrderSearch, "POST");
    // Creation sends exactly one request, for one page of five orders. A second one would mean the
    // controller loads twice.
    QCOMPARE(sent.size(), 1);
    // The comma between sort field and direction travels percent-encoded, and rawQuery is compared
    // before any decoding.
    QCOMPARE(sent.first().rawQuery, QStringLiteral("page=0&size=5&sort=orderDate%2Cdesc"));
    QCOMPARE(sent.first().jsonObject(), QJsonObject());
    QCOMPARE(controller.state().value()->content.size(), 5);
}

void TestOrderData::searchesOrders_data()
{
    QTest::addColumn<std::optional<OrderFilterRequest>>("filter");
    QTest::addColumn<QByteArray>("body");
    // The text each returned order date must begin with. Empty means no restriction, and the full
    // count of 25 is then expected.
    QTest::addColumn<QString>("prefix");

    QTest::newRow("no filter") << std::optional<OrderFilterRequest>() << QByteArray("{}") << QString();
    // A filter of blanks has to be dropped from the body; sent as it is, it would ask for dates
    // containing blanks.
    QTest::newRow("two blanks") << std::optional<OrderFilterRequest>(
        OrderFilterRequest { QStringLiteral("  ") })
                                << QByteArray("{}") << QString();
    QTest::newRow("a month") << std::optional<OrderFilterRequest>(
        OrderFilterRequest { QStringLiteral("2025-03") })
                             << QByteArray(R"({"orderDate": "2025-03"})") << QStringLiteral("2025-03");
}

void TestOrderData::searchesOrders()
{
    QFETCH(std::optional<OrderFilterRequest>, filter);
    QFETCH(QByteArray, body);
    QFETCH(QString, prefix);
    // Page 1 and size 20 differ from the controller's own 0 and 5, which shows that the arguments
    // reach the query.
    const PaginatedResponse<Order> page
        = awaitTask(orders().fetchPageWithFilter(filter.value_or(OrderFilterRequest {}), 1, 20));
    // The controller's own first load goes to the same path, so the filtered request is taken from
    // the end of the record.
    const standin::HttpRequest sent = m_f->server.requestsTo(kOrderSearch, "POST").last();
    QCOMPARE(sent.rawQuery, QStringLiteral("page=1&size=20&sort=orderDate%2Cdesc"));
    QCOMPARE(sent.jsonObject(), parsed(body));
    QCOMPARE(page.number, 1);
    // A second fetch with room for 50 brings every match in one page, so the order and prefix
    // checks below cover the whole result.
    const PaginatedResponse<Order> first
        = awaitTask(orders().fetchPageWithFilter(filter.value_or(OrderFilterRequest {}), 0, 50));
    QVERIFY(!first.content.isEmpty());
    // For a month the expected total is the number of rows received, which proves that no match
    // was left on a further page.
    QCOMPARE(first.totalElements, prefix.isEmpty() ? qint64(25) : qint64(first.content.size()));
    for (qsizetype i = 0; i < first.content.size(); ++i) {
        // Every text starts with an empty prefix, so this passes for the unfiltered rows.
        QVERIFY(first.content.at(i).orderDate.startsWith(prefix));
        if (i > 0) // newest first
            QVERIFY(first.content.at(i - 1).orderDate >= first.content.at(i).orderDate);
        // The list shows the supplier, so the search answer has to carry it along with the order.
        QVERIFY(first.content.at(i).supplier.has_value());
    }
}

void TestOrderData::confirmsADraftOnlyThenRefreshes()
{
    OrderController& controller = orders();
    // Without this wait the first load could be recorded after the count below and be taken for
    // the refresh.
    QTRY_VERIFY(!controller.state().isLoading());
    const qint64 draft = firstWithStatus(QStringLiteral("DRAFT"));
    // Taken after firstWithStatus, whose own search is then already included.
    const qsizetype before = m_f->server.requestsTo(kOrderSearch, "POST").size();
    const Order confirmed = awaitTask(controller.confirm(draft, IdempotencyKey::fresh()));
    const standin::HttpRequest sent
        = m_f->server.requestsTo(QStringLiteral("/api/orders/%1/confirm").arg(draft)).last();
    // The order is named by the path alone, so confirm has nothing to put in a body.
    QVERIFY(sent.body.isEmpty());
    QCOMPARE(confirmed.status, std::optional<QString>(QStringLiteral("CONFIRMED")));
    const QList<standin::HttpRequest> searches = m_f->server.requestsTo(kOrderSearch, "POST");
    // The refresh is part of the confirm task: by the time the task ends, its search has been
    // recorded.
    QCOMPARE(searches.size(), before + 1); // its own page again
    QCOMPARE(searches.last().rawQuery, QStringLiteral("page=0&size=5&sort=orderDate%2Cdesc"));

    // Confirmed already: refused, and no refresh.
    const std::optional<ApiError> error = apiErrorOf(controller.confirm(draft, IdempotencyKey::fresh()));
    // Checked before the next line dereferences it; a confirm that succeeded would leave the
    // optional empty.
    QVERIFY(error);
    QCOMPARE(error->status(), std::optional<int>(409));
    QCOMPARE(m_f->server.requestsTo(kOrderSearch, "POST").size(), before + 1);
}

void TestOrderData::createsWithTheClockForAMissingDate()
{
    // The order date stays empty on purpose, so the client has to fill it from the scheduler's
    // clock.
    Order order;
    order.supplierId = 2;
    OrderLine line;
    line.productId = 5;
    line.quantity = 3;
    line.unitPrice = 2.5;
    line.discount = 10;
    order.orderDetails = { line };
    const Order created = awaitTask(orders().add(order, IdempotencyKey::fresh()));
    const standin::HttpRequest sent = m_f->server.requestsTo(QStringLiteral("/api/orders"), "POST").last();
    // The comparison is exact to the millisecond, which holds as long as the fixture's clock does
    // not move between sending and checking.
    QCOMPARE(sent.jsonObject().value("orderDate").toString(),
        m_f->scheduler.now().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")));
    // QJsonObject returns its keys sorted, hence the alphabetical list. Status, total and id are
    // not among them.
    QCOMPARE(sent.jsonObject().keys(), (QStringList { "orderDate", "orderDetails", "supplierId" }));
    QCOMPARE(created.status, std::optional<QString>(QStringLiteral("DRAFT")));
    // 3 × 2.5 is 7.5, and a discount of 10 percent leaves 6.75.
    QCOMPARE(created.totalAmount, 6.75);
    QCOMPARE(created.orderDetails.first().productId, qint64(5)); // from the nested product

    // The server's answer is sent back with only its date changed. A date without a time comes
    // back at midnight.
    Order changed = created;
    changed.orderDate = QStringLiteral("2025-03-04");
    const Order updated = awaitTask(orders().update(*created.id, changed, IdempotencyKey::fresh()));
    QCOMPARE(updated.orderDate, QStringLiteral("2025-03-04T00:00:00"));
}

void TestOrderData::searchesReturnsTenAtATime_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QByteArray>("body");

    QTest::newRow("no text") << QString() << QByteArray("{}");
    QTest::newRow("blanks") << QStringLiteral("   ") << QByteArray("{}");
    // The client trims the blanks but leaves the case alone; the lower-case text still finds
    // RET-2025-0001 because the server's search ignores case.
    QTest::newRow("a number, trimmed")
        << QStringLiteral(" ret-2025-0001 ") << QByteArray(R"({"keyword": "ret-2025-0001"})");
}

void TestOrderData::searchesReturnsTenAtATime()
{
    QFETCH(QString, keyword);
    QFETCH(QByteArray, body);
    // The use case is read without the controller, so no first page load gets into the record.
    const std::shared_ptr<ReturnOrdersUseCase> useCase = m_f->container->read(returnOrdersUseCaseProvider);
    const PaginatedResponse<ReturnOrder> page = awaitTask(useCase->call(1, keyword));
    const standin::HttpRequest sent = m_f->server.requestsTo(kReturnSearch, "POST").last();
    QCOMPARE(sent.rawQuery, QStringLiteral("page=1&size=10"));
    QCOMPARE(sent.jsonObject(), parsed(body));
    if (keyword.trimmed().isEmpty()) {
        // 23 returns at ten a page make pages of 10, 10 and 3, so page 1, the middle one, is full.
        QCOMPARE(page.totalElements, qint64(23));
        QCOMPARE(page.totalPages, 3);
        QCOMPARE(page.content.size(), 10);
    } else {
        QCOMPARE(page.totalElements, qint64(1));
        // A single hit lies on page 0, so page 1 can only confirm the total; the row itself needs
        // a second call.
        const PaginatedResponse<ReturnOrder> first = awaitTask(useCase->call(0, keyword));
        QCOMPARE(first.content.first().number, std::optional<QString>(QStringLiteral("RET-2025-0001")));
    }
}

void TestOrderData::cancelsAndValidatesReturns_data()
{
    QTest::addColumn<std::optional<QString>>("reason");
    QTest::addColumn<QByteArray>("body");

    // A missing reason leaves its key out of the body, while force is sent as false in both rows.
    QTest::newRow("no reason") << std::optional<QString>() << QByteArray(R"({"force": false})");
    QTest::newRow("a reason") << std::optional<QString>(QStringLiteral("Erreur"))
                              << QByteArray(R"({"reason": "Erreur", "force": false})");
}

void TestOrderData::cancelsAndValidatesReturns()
{
    QFETCH(std::optional<QString>, reason);
    QFETCH(QByteArray, body);
    ReturnOrdersController& controller = loadedReturns();
    // The one line starts from ReturnOrderLine::empty(), whose quantity is 1. With a cost of 10
    // and a VAT of 19 percent, the total checked below is 11.9.
    ReturnOrder draft
        = ReturnOrder::draft().copyWith({ ReturnOrderLine::empty() }, { .supplierId = 3, .warehouseId = 1 });
    draft.lines.first().productId = 7;
    draft.lines.first().unitCostHt = 10;
    draft.lines.first().tvaRate = 19;
    const ReturnOrder added = awaitTask(controller.add(draft, IdempotencyKey::fresh()));
    QCOMPARE(added.status, QStringLiteral("DRAFT"));
    // A return has no number while it is a draft; the server gives one on validation.
    QVERIFY(!added.number);
    QCOMPARE(added.totalAmount, 11.9);
    QVERIFY(added.supplierName.has_value());

    // A draft is not cancelled; a validated return is.
    QCOMPARE(apiErrorOf(controller.cancel(*added.id, reason, IdempotencyKey::fresh()))->status(),
        std::optional<int>(409));
    const ReturnOrder validated = awaitTask(controller.validate(*added.id, IdempotencyKey::fresh()));
    // lastRequest is read straight after the task, so this also shows that validating is not
    // followed by a reload.
    QVERIFY(m_f->server.lastRequest().body.isEmpty());
    QVERIFY(validated.isReadonly());
    QVERIFY(validated.number.has_value());
    const ReturnOrder cancelled = awaitTask(controller.cancel(*added.id, reason, IdempotencyKey::fresh()));
    QCOMPARE(m_f->server.lastRequest().jsonObject(), parsed(body));
    QCOMPARE(cancelled.status, QStringLiteral("CANCELED"));
    // The book holds one return more by now, so a reload would have raised the total from 23 to
    // 24.
    QCOMPARE(controller.state().value()->totalElements, qint64(23)); // not reloaded
}

void TestOrderData::createsAReturnFromAReceiptOrder_data()
{
    QTest::addColumn<std::optional<QString>>("reason");
    // QJsonObject::value gives Undefined for a key that is absent, so an Undefined here asserts
    // that no reason was sent at all, not even a null.
    QTest::addColumn<QJsonValue>("sentReason");

    QTest::newRow("no reason") << std::optional<QString>() << QJsonValue(QJsonValue::Undefined);
    QTest::newRow("a blank reason") << std::optional<QString>(QStringLiteral("   "))
                                    << QJsonValue(QJsonValue::Undefined);
    QTest::newRow("a reason, trimmed")
        << std::optional<QString>(QStringLiteral(" Cassé ")) << QJsonValue("Cassé");
}

void TestOrderData::createsAReturnFromAReceiptOrder()
{
    QFETCH(std::optional<QString>, reason);
    QFETCH(QJsonValue, sentReason);
    ReturnOrdersController& controller = loadedReturns();
    const QJsonObject receipt = validatedReceipt();
    const qint64 receiptId = receipt.value("id").toInteger();
    const QList<ReturnableLine> before = awaitTask(controller.fetchReturnablesForReceipt(receiptId));
    // The server answers with one returnable line for each line of the receipt.
    QCOMPARE(before.size(), receipt.value("orderDetails").toArray().size());
    const ReturnableLine first = before.first();
    // One piece is returned below and the next part needs something still returnable, so a line
    // with a single piece would not do.
    QVERIFY(first.returnableQty > 1);
    const QJsonArray lines { QJsonObject {
        { "receiptOrderLineId", first.receiptOrderLineId }, { "quantity", 1 } } };

    const ReturnOrder made
        = awaitTask(controller.createFromReceipt(lines, receiptId, reason, IdempotencyKey::fresh()));
    const QJsonObject sent = m_f->server.lastRequest().jsonObject();
    // The client does not know the supplier or warehouse of a receipt and sends 0 for both.
    QCOMPARE(sent.value("supplierId"), QJsonValue(0));
    QCOMPARE(sent.value("warehouseId"), QJsonValue(0));
    QCOMPARE(sent.value("lines"), QJsonValue(lines));
    QCOMPARE(sent.value("returnReason"), sentReason);
    // The stand-in takes them from the receipt order.
    QCOMPARE(made.supplierId, receipt.value("supplierId").toInteger());
    QCOMPARE(made.warehouseId, receipt.value("warehouseId").toInteger());
    QCOMPARE(made.receiptOrderId, std::optional<qint64>(receiptId));
    // The figures are fetched again because the server works them out. The new return already
    // counts against the receipt without having been validated.
    const QList<ReturnableLine> after = awaitTask(controller.fetchReturnablesForReceipt(receiptId));
    QCOMPARE(after.first().alreadyReturnedQty, first.alreadyReturnedQty + 1);
    QCOMPARE(after.first().returnableQty, first.returnableQty - 1);

    // Beyond what is returnable: refused with the server's words.
    const QJsonArray tooMany { QJsonObject {
        { "receiptOrderLineId", first.receiptOrderLineId }, { "quantity", first.returnableQty } } };
    const std::optional<ApiError> error
        = apiErrorOf(controller.createFromReceipt(tooMany, receiptId, reason, IdempotencyKey::fresh()));
    QVERIFY(error);
    QCOMPARE(error->status(), std::optional<int>(400));
}

void TestOrderData::pagingSendsNothingWhereThereIsNoPage()
{
    ReturnOrdersController& controller = loadedReturns();
    QCOMPARE(controller.state().value()->number, 0);
    const qsizetype atStart = m_f->server.requestsTo(kReturnSearch, "POST").size();
    awaitTask(controller.prevPage()); // page 0: nothing before
    QCOMPARE(m_f->server.requestsTo(kReturnSearch, "POST").size(), atStart);

    awaitTask(controller.nextPage());
    awaitTask(controller.nextPage());
    // The state's number comes from the server's answer and page() from the controller; both have
    // to agree after moving.
    QCOMPARE(controller.state().value()->number, 2);
    QCOMPARE(controller.page(), 2);
    QCOMPARE(m_f->server.requestsTo(kReturnSearch, "POST").last().rawQuery, QStringLiteral("page=2&size=10"));
    // With 23 returns the pages run from 0 to 2, so two steps have reached the end.
    const qsizetype atEnd = m_f->server.requestsTo(kReturnSearch, "POST").size();
    awaitTask(controller.nextPage()); // the last page
    QCOMPARE(m_f->server.requestsTo(kReturnSearch, "POST").size(), atEnd);

    // While loading: nothing more.
    m_f->server.holdAnswers("POST", kReturnSearch);
    // Kept in a variable, since waiting for it here would never end: its answer is released only
    // further down.
    QCoro::Task<> loading = controller.loadPage();
    QTRY_COMPARE(m_f->server.heldCount(), 1);
    QVERIFY(controller.state().isLoading());
    // Both calls must finish at once although the load is still held.
    awaitTask(controller.nextPage());
    awaitTask(controller.prevPage());
    QCOMPARE(m_f->server.heldCount(), 1);

    // After an error: nothing either.
    m_f->server.releaseHeld(standin::Answer::problem(503, QStringLiteral("Service Unavailable"), {}, {}, {}));
    // The task can only be moved. It ends normally despite the 503, because the controller puts
    // the failure in its state.
    awaitTask(std::move(loading));
    QVERIFY(controller.state().hasError());
    const qsizetype afterError = m_f->server.requestsTo(kReturnSearch, "POST").size();
    awaitTask(controller.nextPage());
    awaitTask(controller.prevPage());
    QCOMPARE(m_f->server.requestsTo(kReturnSearch, "POST").size(), afterError);
}

void TestOrderData::searchGoesBackToTheFirstPage()
{
    ReturnOrdersController& controller = loadedReturns();
    awaitTask(controller.search(QStringLiteral("RET")));
    QCOMPARE(controller.query(), QStringLiteral("RET"));
    // This moves only because more than ten returns match RET; with a single page of hits it would
    // send nothing.
    awaitTask(controller.nextPage());
    QCOMPARE(controller.page(), 1);
    QCOMPARE(
        m_f->server.requestsTo(kReturnSearch, "POST").last().jsonObject(), parsed(R"({"keyword": "RET"})"));
    // An unchanged text is not skipped: the search runs again and leaves page 1 for page 0.
    awaitTask(controller.search(QStringLiteral("RET"))); // the same text again
    QCOMPARE(controller.page(), 0);
    QCOMPARE(controller.state().value()->number, 0);
    QCOMPARE(m_f->server.requestsTo(kReturnSearch, "POST").last().rawQuery, QStringLiteral("page=0&size=10"));
    // Every page after keeps the text.
    awaitTask(controller.loadPage());
    QCOMPARE(
        m_f->server.requestsTo(kReturnSearch, "POST").last().jsonObject(), parsed(R"({"keyword": "RET"})"));
}

void TestOrderData::aFailedLoadIsTheErrorState()
{
    // The first page has to be in before the answer below is set up, or that load would receive
    // it.
    ReturnOrdersController& controller = loadedReturns();
    // The status is 200, so the failure can only come from reading the body, where totalAmount is
    // text instead of a number.
    m_f->server.answerWith("POST", kReturnSearch,
        standin::Answer::json(
            200, parsed(R"({"content": [{"supplierId": 1, "warehouseId": 1, "totalAmount": "3"}],
            "totalPages": 1, "totalElements": 1, "number": 0})")));
    awaitTask(controller.loadPage());
    QVERIFY(controller.state().hasError());
    // The message names the member that could not be read, which makes a bad answer traceable from
    // the error state.
    QVERIFY(controller.state().errorMessage().contains("totalAmount"));
}

// The tests need an event loop for their requests but no window system. The moc output is included
// below because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestOrderData)
#include "test_order_data.moc"
