// Supplier payments against the stand-in: what each call sends and which answers it refuses, the
// holders' loads (the last one asked wins), the creation that reloads the supplier's open receipt
// orders, and the book's drafts, validations and cancellations paying and freeing receipt orders.
#include "purchase_fixture.h"

#include "core/async/fire_and_forget.h"
#include "core/util/json_read.h"
#include "features/purchase/supplier_payment/controllers/open_receipt_orders_controller.h"
#include "features/purchase/supplier_payment/controllers/supplier_payment_list_controller.h"
#include "features/purchase/supplier_payment/data/supplier_payment_models.h"
#include "features/purchase/supplier_payment/public/supplier_payment_repository.h"
#include "features/purchase/supplier_payment/supplier_payment_providers.h"
#include "standin/books/receipt_order_book.h"
#include "standin/books/supplier_payment_book.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QTest>

using namespace zantiro;
using namespace zantiro::test;

namespace {

// Root of the supplier payment endpoints. The tests append "/search", "/5/validate" or
// "/suppliers/3/balance" style tails to it, both to script an answer and to look up what was
// requested, so a wrong root would break both sides at once.
const QString kPayments = QStringLiteral("/api/supplier-payments");
const QString kTenant = standin::demo::companyCode.toString();

// Builds one cash line under the key "ln-0", the key that paying() repeats in its allocation. The
// two must stay equal, since an allocation names its line by that key; given and rendered amounts
// are left unset.
SupplierPaymentLineRequestModel cashLine(double amount)
{
    SupplierPaymentLineRequestModel line;
    line.lineKey = QStringLiteral("ln-0");
    line.paymentType = QStringLiteral("CASH");
    line.amount = amount;
    return line;
}

// Leaves the filter's other members at their defaults, so the body sent holds just what a test
// set: "VALIDATED" with true goes out as the two members status and excludeCanceled.
SupplierPaymentFilterRequest statusFilter(const QString& status, bool excludeCanceled = false)
{
    SupplierPaymentFilterRequest filter;
    filter.status = status;
    filter.excludeCanceled = excludeCanceled;
    return filter;
}

// A body that is empty or is not a JSON object also comes out as an empty object. A test that must
// tell "{}" from no body at all therefore has to look at the raw bytes or at isObject().
QJsonObject bodyOf(const standin::HttpRequest& request)
{
    return QJsonDocument::fromJson(request.body).object();
}

} // namespace

// Each test works at one of three levels: the repository, the two controllers taken from the
// container, or the server's own book. The requests the server recorded are the evidence of what
// was sent, and reading the book directly adds nothing to that record, so request counts stay
// exact.
class TestSupplierPaymentData : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and before each data row, so the book starts
    // from the same demo payments and the request record starts empty. Counts such as "one search"
    // rely on that.
    void init() { m_f = std::make_unique<PurchaseFixture>(); }
    void cleanup() { m_f.reset(); }
    void searchesWhatItIsAsked_data();
    void searchesWhatItIsAsked();
    void validatesWithoutBodyAndCancelsWithAnEmptyObject();
    void acceptsOnlyTheStatusesOfItsMethod_data();
    void acceptsOnlyTheStatusesOfItsMethod();
    void refusesAnswersOfAnotherShape_data();
    void refusesAnswersOfAnotherShape();
    void theListShowsTheLoadAskedLast();
    void aRefusedValidationReloadsNothing();
    void aCreationReloadsThatSuppliersOpenOrders();
    void aCreationIsReturnedWhenTheReloadFails();
    void validatingPaysTheReceiptOrderAndCancellingFreesIt();
    void theBookRefusesWhatTheServerWould_data();
    void theBookRefusesWhatTheServerWould();
    void theDemoHasEveryStatusAndAnExactAllocation();

private:
    // Read from the same container as the controllers.
    std::shared_ptr<SupplierPaymentRepository> repository() const
    {
        return m_f->container->read(supplierPaymentRepositoryProvider);
    }
    // Counts what reached the server, not calls made, and takes searches from the repository and
    // from the list controller alike. An entry can still be unanswered, with its status at 0.
    QList<standin::HttpRequest> searches() const
    {
        return m_f->server.requestsTo(kPayments + "/search", "POST");
    }
    // Takes the first open receipt order straight from the book, without a request. The supplier
    // must have at least one open order, because the first element is taken unchecked.
    QJsonObject openOrder(qint64 supplierId) const
    {
        return m_f->server.book<standin::SupplierPaymentBook>()
            .openReceiptOrders(kTenant, supplierId)
            .at(0)
            .toObject();
    }
    // Builds a payment that adds up: one cash line for the full amount, and one allocation of that
    // same amount to the order. With 10, the line, the payment and the allocation are all 10, so
    // the book has no total to object to.
    SupplierPaymentRequestModel paying(qint64 supplierId, qint64 orderId, double amount) const
    {
        SupplierPaymentRequestModel request;
        request.supplierId = supplierId;
        request.amount = amount;
        request.paymentLines = { cashLine(amount) };
        request.allocations = { SupplierPaymentAllocationRequestModel {
            orderId, std::nullopt, amount, QStringLiteral("ln-0") } };
        return request;
    }
    std::unique_ptr<PurchaseFixture> m_f;
};

void TestSupplierPaymentData::searchesWhatItIsAsked_data()
{
    QTest::addColumn<bool>("withFilter");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("sort");
    QTest::addColumn<QString>("rawQuery");
    QTest::addColumn<QByteArray>("body");
    // The test passes a page size of 5 for both rows, yet 20 is expected in the query. A missing
    // filter must still go out as an empty JSON object, not as an empty body.
    QTest::newRow("no filter") << false << 0 << "paymentDate,desc"
                               << "page=0&size=20&sort=paymentDate,desc" << QByteArray("{}");
    QTest::newRow("page 3, oldest first, validated")
        << true << 3 << "paymentDate,asc"
        << "page=3&size=20&sort=paymentDate,asc"
        << QByteArray(R"({"status": "VALIDATED", "excludeCanceled": true})");
}

void TestSupplierPaymentData::searchesWhatItIsAsked()
{
    QFETCH(bool, withFilter);
    QFETCH(int, page);
    QFETCH(QString, sort);
    QFETCH(QString, rawQuery);
    QFETCH(QByteArray, body);
    std::optional<SupplierPaymentFilterRequest> filter;
    if (withFilter)
        filter = statusFilter(QStringLiteral("VALIDATED"), true);
    // The size of 5 given here is on purpose different from the size=20 that the rows expect on
    // the wire.
    const PaginatedResponse<SupplierPayment> found
        = awaitTask(repository()->searchSupplierPayments(filter, page, 5, sort));
    QCOMPARE(searches().size(), 1);
    QCOMPARE(searches().first().rawQuery, rawQuery);
    QCOMPARE(bodyOf(searches().first()), QJsonDocument::fromJson(body).object());
    QCOMPARE(found.number, page);
    // The total counts matches over all pages, so it stays above zero even when the page asked for
    // starts beyond them: page 3 of 20 begins at the 61st payment, while the demo holds 45.
    QVERIFY(found.totalElements > 0);
    for (const SupplierPayment& p : found.content)
        QVERIFY(!withFilter || p.statusCode() == u"VALIDATED");

    // The holder's defaults are the same search.
    SupplierPaymentListController* list = m_f->container->notifier(supplierPaymentListControllerProvider);
    // A new list controller reports loading although it has sent nothing. The count of 1 below is
    // still the repository's own search; the controller's first request comes with its first
    // explicit search.
    QVERIFY(list->state().isLoading());
    QCOMPARE(searches().size(), 1); // made without a request
    awaitTask(list->searchSupplierPayments());
    QCOMPARE(searches().last().rawQuery, QStringLiteral("page=0&size=20&sort=paymentDate,desc"));
    QCOMPARE(bodyOf(searches().last()), QJsonObject());
    QCOMPARE(list->state().value()->content.size(), 20);
}

void TestSupplierPaymentData::validatesWithoutBodyAndCancelsWithAnEmptyObject()
{
    // Whatever the server answers is not read.
    m_f->server.answerWith("POST", kPayments + "/5/validate", standin::Answer::raw(200, "ok", "text/plain"));
    // An array answers the cancellation although it is no payment, and plain text answers the
    // validation. Both calls must still finish without an error, because success rests on the
    // status alone.
    m_f->server.answerWith("POST", kPayments + "/6/cancel", standin::Answer::json(200, QJsonArray { 1, 2 }));
    awaitTask(repository()->validateSupplierPayment(5, IdempotencyKey::fresh()));
    awaitTask(repository()->cancelSupplierPayment(6, IdempotencyKey::fresh()));
    const standin::HttpRequest validate = m_f->server.requestsTo(kPayments + "/5/validate").first();
    QVERIFY(validate.body.isEmpty());
    const standin::HttpRequest cancel = m_f->server.requestsTo(kPayments + "/6/cancel").first();
    // object() gives an empty object for a missing body too, so the isObject() check after it is
    // what proves that "{}" was really sent.
    QCOMPARE(cancel.json().object(), QJsonObject());
    QVERIFY(cancel.json().isObject());
}

void TestSupplierPaymentData::acceptsOnlyTheStatusesOfItsMethod_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("refused");
    // The accepted status depends on the method: a POST takes 201 but not 204, and a GET does not
    // take 201 although it is a success code as well.
    QTest::newRow("204 to a POST") << QByteArray("POST") << "/7/validate" << 204 << true;
    QTest::newRow("201 to a POST") << QByteArray("POST") << "/7/validate" << 201 << false;
    QTest::newRow("201 to a GET") << QByteArray("GET") << "/7" << 201 << true;
}

void TestSupplierPaymentData::acceptsOnlyTheStatusesOfItsMethod()
{
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(int, status);
    QFETCH(bool, refused);
    m_f->server.answerWith(method, kPayments + path,
        status == 204 ? standin::Answer::empty(204)
                      : standin::Answer::json(status, QJsonObject { { "id", 7 } }));
    // The error is empty when the call succeeds, so has_value() can be compared with the refused
    // column. A refused call must also carry the status that was received, such as 204, rather
    // than a made-up one.
    const std::optional<ApiError> error = method == "POST"
        ? apiErrorOf(repository()->validateSupplierPayment(7, IdempotencyKey::fresh()))
        : apiErrorOf(repository()->findSupplierPaymentById(7));
    QCOMPARE(error.has_value(), refused);
    if (refused)
        QCOMPARE(error->status(), std::optional<int>(status));
}

void TestSupplierPaymentData::refusesAnswersOfAnotherShape_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("answer");
    // The first row lacks totalPages and the second has an object where the list belongs; their
    // other members are in order, so the named defect alone can cause the refusal.
    QTest::newRow("a page without its count")
        << "/search" << QByteArray(R"({"content": [], "number": 0, "totalElements": 0})");
    QTest::newRow("a page whose content is no list")
        << "/search" << QByteArray(R"({"content": {}, "number": 0, "totalElements": 0, "totalPages": 0})");
    QTest::newRow("open orders as an object") << "/suppliers/3/open-receipt-orders" << QByteArray("{}");
    // The first element is complete and the second has no orderDate. One bad element refuses the
    // whole list; the good one is not returned on its own.
    QTest::newRow("an open order without its date")
        << "/suppliers/3/open-receipt-orders"
        << QByteArray(R"([{"id": 1, "orderDate": "2025-01-01"}, {"id": 2}])");
}

void TestSupplierPaymentData::refusesAnswersOfAnotherShape()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, answer);
    m_f->server.answerWith(path == u"/search" ? "POST" : "GET", kPayments + path,
        standin::Answer::raw(200, answer, "application/json"));
    // A malformed answer with status 200 surfaces as JsonTypeError and not as ApiError, so code
    // that handles only ApiError would let it through.
    if (path == u"/search")
        QVERIFY_THROWS_EXCEPTION(
            JsonTypeError, awaitTask(repository()->searchSupplierPayments({}, 0, 20, "paymentDate,desc")));
    else
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, awaitTask(repository()->getOpenReceiptOrdersBySupplier(3)));
}

void TestSupplierPaymentData::theListShowsTheLoadAskedLast()
{
    SupplierPaymentListController* list = m_f->container->notifier(supplierPaymentListControllerProvider);
    // The first search's answer comes a second late, after the second's.
    m_f->server.faults().add(standin::Fault {
        .method = "POST", .path = kPayments + "/search", .kind = standin::FaultKind::hold, .seconds = 1 });
    fireAndForget(list->searchSupplierPayments(statusFilter(QStringLiteral("DRAFT"))));
    // The second search may start only after the server has received the first. Otherwise the held
    // answer could fall on the second search and the order under test would be reversed.
    QTRY_COMPARE(searches().size(), 1);
    awaitTask(list->searchSupplierPayments(statusFilter(QStringLiteral("VALIDATED"))));
    // A status other than 0 means that the late answer has been sent. Events are then processed
    // once more so that the client can handle it before the state is checked; without this wait
    // the test could end before the stale DRAFT answer had its chance to replace the list.
    QTRY_VERIFY(searches().first().status != 0);
    QCoreApplication::processEvents();
    QVERIFY(!list->state().isLoading());
    for (const SupplierPayment& p : list->state().value()->content)
        QCOMPARE(p.statusCode(), QStringLiteral("VALIDATED"));
}

void TestSupplierPaymentData::aRefusedValidationReloadsNothing()
{
    SupplierPaymentListController* list = m_f->container->notifier(supplierPaymentListControllerProvider);
    // The test needs a payment that is already validated, and this confirms that payment 1 is one.
    // Validating it again is what brings the 409.
    const std::optional<QJsonObject> validated
        = m_f->server.book<standin::SupplierPaymentBook>().find(kTenant, 1);
    QCOMPARE(validated->value("status").toString(), QStringLiteral("VALIDATED"));
    const std::optional<ApiError> error
        = apiErrorOf(list->validateSupplierPayment(1, IdempotencyKey::fresh()));
    QVERIFY(error);
    QCOMPARE(error->status(), std::optional<int>(409));
    // The controller reloads its list by searching, so an empty search record shows that the
    // refusal stopped it before the reload. The unknown payment 999 gives the same result with a
    // 404.
    QVERIFY(searches().isEmpty());
    const std::optional<ApiError> cancelled
        = apiErrorOf(list->cancelSupplierPayment(999, IdempotencyKey::fresh()));
    QCOMPARE(cancelled->status(), std::optional<int>(404));
    QVERIFY(searches().isEmpty());
}

void TestSupplierPaymentData::aCreationReloadsThatSuppliersOpenOrders()
{
    OpenReceiptOrdersController* open = m_f->container->notifier(openReceiptOrdersControllerProvider);
    QVERIFY(open->state().value() && open->state().value()->isEmpty()); // empty at first, nothing asked
    // Supplier 7 is loaded first and the payment is then made for supplier 3. The single request
    // for supplier 3 further down proves that the reload follows the supplier of the payment, not
    // the one shown before.
    awaitTask(open->loadOpenReceiptOrdersBySupplier(7));
    const QJsonObject order = openOrder(3);
    const double remaining = order.value("remainingAmount").toDouble();
    const SupplierPayment created = awaitTask(
        open->createSupplierPayment(paying(3, order.value("id").toInteger(), 10), IdempotencyKey::fresh()));
    QCOMPARE(created.statusCode(), QStringLiteral("DRAFT"));
    QCOMPARE(created.allocations.first().receiptOrderNumber,
        std::optional<QString>(order.value("numberBE").toString()));
    // The request tied the allocation to its line by the text key "ln-0". In the answer that tie
    // has become the line's own id, so both sides must agree on it.
    QCOMPARE(created.allocations.first().supplierPaymentLineId, created.paymentLines.first().id);
    QCOMPARE(m_f->server.requestsTo(kPayments + "/suppliers/3/open-receipt-orders").size(), 1);
    // A draft pays nothing yet.
    QCOMPARE(open->state().value()->first().remainingAmount, remaining);
}

void TestSupplierPaymentData::aCreationIsReturnedWhenTheReloadFails()
{
    OpenReceiptOrdersController* open = m_f->container->notifier(openReceiptOrdersControllerProvider);
    const QJsonObject order = openOrder(3);
    // Only the reload is made to fail; the creation itself goes through. The caller must get the
    // created payment back, since an error here would invite a second creation, and the failure
    // shows in the controller's state instead.
    m_f->server.answerWith("GET", kPayments + "/suppliers/3/open-receipt-orders",
        standin::Answer::problem(503, "Service Unavailable", "Maintenance en cours."));
    const SupplierPayment created = awaitTask(
        open->createSupplierPayment(paying(3, order.value("id").toInteger(), 10), IdempotencyKey::fresh()));
    QVERIFY(created.id);
    QVERIFY(open->state().hasError());

    // A refused creation reloads nothing.
    const qsizetype asked = m_f->server.requestsTo(kPayments + "/suppliers/3/open-receipt-orders").size();
    // Supplier and amount are given but no payment line, which is enough for a refusal. The count
    // is taken just before, because the failed reload above already made a request for the same
    // supplier.
    SupplierPaymentRequestModel lineless;
    lineless.supplierId = 3;
    lineless.amount = 10;
    QVERIFY(apiErrorOf(open->createSupplierPayment(lineless, IdempotencyKey::fresh())));
    QCOMPARE(m_f->server.requestsTo(kPayments + "/suppliers/3/open-receipt-orders").size(), asked);
}

void TestSupplierPaymentData::validatingPaysTheReceiptOrderAndCancellingFreesIt()
{
    const QJsonObject order = openOrder(3);
    const qint64 orderId = order.value("id").toInteger();
    const double remaining = order.value("remainingAmount").toDouble();
    // The balance is read before anything is paid so that the differences can be checked: after 10
    // is validated, totalPaid is 10 higher and remainingDue 10 lower, and after the cancellation
    // the whole balance equals this one again.
    const SupplierBalance before = awaitTask(repository()->getSupplierBalance(3));
    const SupplierPayment created
        = awaitTask(repository()->createSupplierPayment(paying(3, orderId, 10), IdempotencyKey::fresh()));
    awaitTask(repository()->validateSupplierPayment(*created.id, IdempotencyKey::fresh()));
    QCOMPARE(awaitTask(repository()->findSupplierPaymentById(*created.id)).statusCode(),
        QStringLiteral("VALIDATED"));
    const QList<OpenReceiptOrder> open = awaitTask(repository()->getOpenReceiptOrdersBySupplier(3));
    // The order must still be listed after the payment, so its remaining amount has to be above
    // 10; a fully paid order would leave the list and another would stand first.
    QCOMPARE(open.first().id, orderId);
    QCOMPARE(open.first().remainingAmount, remaining - 10);
    const SupplierBalance paid = awaitTask(repository()->getSupplierBalance(3));
    QCOMPARE(paid.totalPaid, before.totalPaid + 10);
    QCOMPARE(paid.remainingDue, before.remainingDue - 10);

    awaitTask(repository()->cancelSupplierPayment(*created.id, IdempotencyKey::fresh()));
    QCOMPARE(awaitTask(repository()->getOpenReceiptOrdersBySupplier(3)).first().remainingAmount, remaining);
    QCOMPARE(awaitTask(repository()->getSupplierBalance(3)), before);
    // Cancelling is not repeatable under a new key: the second cancellation gets a 409, so the
    // order's amount cannot be freed twice.
    QCOMPARE(apiErrorOf(repository()->cancelSupplierPayment(*created.id, IdempotencyKey::fresh()))->status(),
        std::optional<int>(409));
}

void TestSupplierPaymentData::theBookRefusesWhatTheServerWould_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("detail");
    // Each row breaks one rule and keeps the others. The row with no supplier has a line of 10 for
    // an amount of 10, while the third row sets 9 against 10, so the expected message can come
    // from one cause alone.
    QTest::newRow("no supplier") << QByteArray(
        R"({"amount": 10, "paymentLines": [{"paymentType": "CASH", "amount": 10}]})")
                                 << "Le fournisseur est obligatoire.";
    QTest::newRow("no line") << QByteArray(R"({"supplierId": 3, "amount": 10, "paymentLines": []})")
                             << "Ajoutez au moins une ligne de paiement.";
    QTest::newRow("lines not adding up") << QByteArray(
        R"({"supplierId": 3, "amount": 10, "paymentLines": [{"paymentType": "CASH", "amount": 9}]})")
                                         << "Le montant du règlement doit être égal au total de ses lignes.";
    QTest::newRow("an order of another supplier") << QByteArray(
        R"({"supplierId": 3, "amount": 10, "paymentLines": [{"paymentType": "CASH", "amount": 10}],
            "allocations": [{"receiptOrderId": 99999, "allocatedAmount": 10}]})")
                                                  << "Le BE 99999 n'est pas ouvert pour ce fournisseur.";
}

void TestSupplierPaymentData::theBookRefusesWhatTheServerWould()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, detail);
    const std::optional<ApiError> error = [&] {
        try {
            // The raw body goes through the client directly, past the repository and its request
            // model, so a body can lack the supplier altogether. The answer must be a 400 with
            // exactly the row's detail text.
            awaitTask(m_f->client->postJson<QJsonObject>(
                m_f->url(kPayments), QJsonDocument::fromJson(body).object()));
        } catch (const ApiError& e) {
            return std::optional<ApiError>(e);
        }
        return std::optional<ApiError>();
    }();
    QVERIFY(error);
    QCOMPARE(error->status(), std::optional<int>(400));
    QCOMPARE(error->detail(), std::optional<QString>(detail));
}

void TestSupplierPaymentData::theDemoHasEveryStatusAndAnExactAllocation()
{
    const QList<QJsonObject> all
        = m_f->server.book<standin::SupplierPaymentBook>().search(kTenant, QJsonObject(), false);
    QCOMPARE(all.size(), 45);
    QSet<QString> statuses;
    QSet<qint64> suppliers;
    bool exact = false;
    for (const QJsonObject& p : all) {
        statuses << p.value("status").toString();
        suppliers << p.value("supplierId").toInteger();
        const SupplierPayment read = SupplierPaymentModel::fromJson(p).toEntity();
        // One payment whose allocation exceeds its amount by 0.0004 is enough. Plain equality is
        // used on purpose: a model that rounded to three decimals would turn 100.0004 into 100 and
        // lose the case.
        exact = exact || (read.amount == 100 && read.allocatedAmount == 100.0004);
    }
    QCOMPARE(statuses, (QSet<QString> { "DRAFT", "VALIDATED", "CANCELED" }));
    QCOMPARE(suppliers.size(), 3);
    QVERIFY(exact);
}

// No widget is used here, so the test runs on a QCoreApplication and needs no display.
QTEST_GUILESS_MAIN(TestSupplierPaymentData)
#include "test_supplier_payment_data.moc"
