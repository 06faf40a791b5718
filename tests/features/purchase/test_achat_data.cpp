// The receipt-order client against the stand-in: what each operation sends (paths, bodies, the
// caller's order, no body), which statuses pass, the invoice upload as the server parses it and
// its answer as the client reads it, the stand-in's book (demo, numbering, totals, corrections,
// refusals) and the historical regularisation with its eligibility per receipt order.
#include "purchase_fixture.h"

#include "features/purchase/controllers/achat_controller.h"
#include "features/purchase/data/historical_regularization/historical_regularization_remote_datasource.h"
#include "features/purchase/data/receipt_order/achat_model.h"
#include "features/purchase/data/receipt_order/achat_remote_datasource.h"
#include "features/purchase/public/receipt_order_providers.h"
#include "standin/books/receipt_order_book.h"
#include "standin/multipart.h"

#include <QJsonDocument>
#include <QSet>
#include <QTest>

using namespace zantiro;
using namespace zantiro::test;

namespace {

// Both uploads that read the sent request and uploads that script the answer use this path, so it
// must match the one the client posts to.
const QString kOcrPath = QStringLiteral("/api/receipt-orders/from-ocr");

// Text that does not parse, or whose root is a list, comes back as an empty object and not as an
// error. A typo in an expected body would therefore compare as {}.
QJsonObject parsed(const QByteArray& json) { return QJsonDocument::fromJson(json).object(); }

// Reads the message out of a stored error, such as the one an AsyncValue holds, by throwing it
// again. The pointer must not be null, since rethrowing a null one is undefined, and an exception
// that does not derive from std::exception passes through to the caller.
QString failureOf(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
}

// Runs the task to its end and gives the message it failed with. An empty string means that it
// succeeded, which is why callers test isEmpty(). The task is taken by rvalue, so one held in a
// variable has to be moved in and cannot be awaited again.
template <class T> QString failureOf(QCoro::Task<T>&& task)
{
    try {
        awaitTask(std::move(task));
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

// The date is fixed so that no result depends on the day of the run. Nothing is checked here: a
// supplier id of 0 or an empty line list goes through as given, and tests use both.
Achat draftOf(qint64 supplierId, qint64 warehouseId, QList<ReceiptOrderLine> lines)
{
    Achat achat;
    achat.orderDate = QStringLiteral("2025-06-02T10:00:00.000");
    achat.supplierId = supplierId;
    achat.warehouseId = warehouseId;
    achat.status = QStringLiteral("DRAFT");
    achat.orderDetails = std::move(lines);
    return achat;
}

// Rates are fractions, not percentages: a discount of 0.1 takes 10 % off, and the default VAT is
// 19 %. The line has no id, which is how the server tells a new line from one it already holds.
ReceiptOrderLine lineOf(
    qint64 productId, double quantity, double price, double discount = 0, double tva = 0.19, double fodec = 0)
{
    ReceiptOrderLine line;
    line.productId = productId;
    line.quantity = quantity;
    line.grossPurchasePriceHt = price;
    line.discountRate = discount;
    line.tvaRate = tva;
    line.fodecRate = fodec;
    return line;
}

} // namespace

// QTest::addColumn only compiles for types declared to the meta-object system, so each type used
// as a column below that Qt does not know needs its line here. The macro has to stand outside any
// namespace.
Q_DECLARE_METATYPE(AchatFilterRequest)
Q_DECLARE_METATYPE(std::optional<double>)
Q_DECLARE_METATYPE(std::optional<bool>)
Q_DECLARE_METATYPE(std::optional<qint64>)
Q_DECLARE_METATYPE(std::optional<QString>)

class TestAchatData : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each data row as well as before each plain test, so every row
    // starts from the untouched demo. Rows that cancel the same receipt order, and tests that
    // expect the number BE-2025-0041, depend on it.
    void init() { m_f = std::make_unique<PurchaseFixture>(); }
    // Runs after a failed check too. Destroying the fixture here waits for the requests still in
    // flight, so that none of them reaches into the next row.
    void cleanup() { m_f.reset(); }
    void searchesWithTheFilter_data();
    void searchesWithTheFilter();
    void cancelSendsTheReasonAndNeverForces_data();
    void cancelSendsTheReasonAndNeverForces();
    void correctsPricesInTheCallersOrder();
    void refusedPriceCorrectionsCarryTheirDetail_data();
    void refusedPriceCorrectionsCarryTheirDetail();
    void validatePostsWithoutBodyThenRefreshes();
    void writesPassOnTwoHundredOrTwoHundredOne_data();
    void writesPassOnTwoHundredOrTwoHundredOne();
    void createsNumbersAndCountsTotals();
    void updateReplacesTheLines();
    void correctionMakesANewDocumentAndCancelsTheOld();
    void malformedAnswersReachTheCaller();
    void theUploadIsOneFormOfThreeParts_data();
    void theUploadIsOneFormOfThreeParts();
    void theDemoUploadReviewsWithEveryReason();
    void aBrokenReadingServiceFailsTheUpload();
    void readsTheUploadAnswer_data();
    void readsTheUploadAnswer();
    void readsTheEligibility_data();
    void readsTheEligibility();
    void eligibilityIsOneRequestPerReceiptOrderAndGoesWhenUnwatched();
    void regularizesTheDemoOrderOnce();
    void aRegularisationAnswerWithoutPaymentIdIsTheSuccess();

private:
    // The reference belongs to the container of the current fixture and must not be kept past
    // cleanup().
    AchatController& controller() { return *m_f->container->notifier(achatControllerProvider); }
    std::shared_ptr<HistoricalRegularizationRemoteDatasource> regularization()
    {
        // The regularisation is tested directly on its data source, which comes from the same
        // container and so shares the signed-in client.
        return m_f->container->read(historicalRegularizationRemoteDatasourceProvider);
    }
    QString tenant() const { return standin::demo::companyCode.toString(); }
    // Prices of a validated receipt and old receipts' regularisation are the super-administrator's.
    void signInAsRoot()
    {
        // The fixture's constructor has already stored the administrator's token. This stores
        // another one after it, so it has to be called before the requests that need the higher
        // rights.
        m_f->storeToken(m_f->server.issueToken(tenant(), standin::demo::rootUser.toString()));
    }
    standin::ReceiptOrderBook& book() { return m_f->server.book<standin::ReceiptOrderBook>(); }
    // A validated receipt order of the demo with nothing paid.
    QJsonObject validatedUnpaid()
    {
        // Reads the book directly, which sends no request. At least two lines are required because
        // the price correction swaps two of them, and orders eligible for the regularisation are
        // left out. An order without a paidAmount counts as unpaid, since a missing value reads as
        // 0. The first match is returned.
        for (const QJsonObject& order : book().search(tenant(), parsed(R"({"status": "VALIDATED"})")))
            if (order.value("paidAmount").toDouble() == 0 && order.value("orderDetails").toArray().size() >= 2
                && !book().eligibility(tenant(), order.value("id").toInteger())->value("eligible").toBool())
                return order;
        // Ends the whole run: without such an order in the demo the tests that build on it have
        // nothing to check.
        qFatal("no unpaid validated receipt order in the demo");
    }
    // Supplier 3 and warehouse 1 are fixed here. The tests compare the form's fields, and the
    // draft that comes back, with these two numbers.
    OcrIngestionResult upload(
        const QString& fileName, QByteArray bytes = QByteArrayLiteral("%PDF-1.4 facture"))
    {
        return awaitTask(
            controller().ingestFromOcr(std::move(bytes), fileName, 3, 1, IdempotencyKey::fresh()));
    }

    // Null outside init() and cleanup(), so the helpers above can only be used from within a test.
    std::unique_ptr<PurchaseFixture> m_f;
};

// The column "body" is the exact object the client must send, and "found" is the number of matches
// among the 40 receipt orders of the demo, whatever page is asked for.
void TestAchatData::searchesWithTheFilter_data()
{
    QTest::addColumn<AchatFilterRequest>("filter");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("found");

    // Unset filters are left out of the body, not sent as null, and neither is excludeCanceled
    // while it is false.
    QTest::newRow("no filter") << AchatFilterRequest {} << QByteArray("{}") << 40;
    // The client trims the blanks around the keyword and leaves its letters as typed. The search
    // still finds the order although the demo writes its numbers in capitals.
    QTest::newRow("keyword, any case") << AchatFilterRequest { .keyword = QStringLiteral(" be-2025-0001 ") }
                                       << QByteArray(R"({"keyword": "be-2025-0001"})") << 1;
    QTest::newRow("status") << AchatFilterRequest { .status = QStringLiteral("CANCELED") }
                            << QByteArray(R"({"status": "CANCELED"})") << 4;
    QTest::newRow("drafts of one supplier")
        << AchatFilterRequest { .status = QStringLiteral("DRAFT"), .supplierId = 1 }
        << QByteArray(R"({"status": "DRAFT", "supplierId": 1})") << 2;
    // The bounds travel as the strings they are, so covering the last day in full is up to the
    // caller, who gives 23:59:59.
    QTest::newRow("two days, whole")
        << AchatFilterRequest { .dateFrom = QStringLiteral("2025-01-06T00:00:00.000"),
               .dateTo = QStringLiteral("2025-01-14T23:59:59.000") }
        << QByteArray(R"({"dateFrom": "2025-01-06T00:00:00.000", "dateTo": "2025-01-14T23:59:59.000"})") << 2;
    // Agrees with the rows above: 40 orders less the 4 cancelled ones leave 36.
    QTest::newRow("without the cancelled")
        << AchatFilterRequest { .excludeCanceled = true } << QByteArray(R"({"excludeCanceled": true})") << 36;
}

// Searches twice: once on a page far behind the first to check what is sent and how paging is
// read, then on one page large enough to hold every match, to check the matches themselves.
void TestAchatData::searchesWithTheFilter()
{
    QFETCH(AchatFilterRequest, filter);
    QFETCH(QByteArray, body);
    QFETCH(int, found);
    const PaginatedResponse<Achat> page = awaitTask(controller().searchAchats(filter, 2, 20));
    // Taken before the second search below, which would replace it as the last request.
    const standin::HttpRequest sent = m_f->server.lastRequest();
    QCOMPARE(sent.path, QStringLiteral("/api/receipt-orders/search"));
    QCOMPARE(sent.rawQuery, QStringLiteral("page=2&size=20"));
    QCOMPARE(sent.jsonObject(), parsed(body));
    QCOMPARE(page.totalElements, qint64(found));
    QCOMPARE(page.number, 2);
    // Page 2 of size 20 starts after 40 orders. With 40 found this gives 0, and with 1 found 1 -
    // 40 = -39 is raised to 0, so the page is empty while totalElements still tells the full
    // count.
    QCOMPARE(page.content.size(), qBound(0, found - 40, 20));
    // 50 is more than the demo's 40 orders, so the whole result fits on the first page. A demo
    // grown past 50 would need a larger size here.
    const PaginatedResponse<Achat> first = awaitTask(controller().searchAchats(filter, 0, 50));
    QCOMPARE(first.content.size(), found);
    for (const Achat& achat : first.content) {
        if (filter.status)
            QCOMPARE(achat.status, filter.status);
        if (filter.excludeCanceled)
            QVERIFY(!achat.isCanceled());
        QVERIFY(achat.supplier.has_value()); // the server nests them
        QVERIFY(achat.warehouse.has_value());
    }
}

// Without a reason the body has no "reason" member at all, while "force" is sent as false each
// time, even for the paid order that the server then refuses.
void TestAchatData::cancelSendsTheReasonAndNeverForces_data()
{
    QTest::addColumn<qint64>("id");
    QTest::addColumn<std::optional<QString>>("reason");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");

    // The demo's receipt order 1 is a draft, 7 is paid.
    QTest::newRow("a draft, no reason")
        << qint64(1) << std::optional<QString>() << QByteArray(R"({"force": false})") << 200;
    QTest::newRow("a draft, a reason") << qint64(1) << std::optional<QString>(QStringLiteral("Doublon"))
                                       << QByteArray(R"({"reason": "Doublon", "force": false})") << 200;
    QTest::newRow("paid, no reason: refused")
        << qint64(7) << std::optional<QString>() << QByteArray(R"({"force": false})") << 409;
    QTest::newRow("paid: refused") << qint64(7) << std::optional<QString>(QStringLiteral("Erreur"))
                                   << QByteArray(R"({"reason": "Erreur", "force": false})") << 409;
}

void TestAchatData::cancelSendsTheReasonAndNeverForces()
{
    QFETCH(qint64, id);
    QFETCH(std::optional<QString>, reason);
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    // An empty optional means that the call succeeded; otherwise it holds the server's refusal.
    const std::optional<ApiError> error
        = apiErrorOf(controller().cancel(id, reason, IdempotencyKey::fresh()));
    const standin::HttpRequest sent
        = m_f->server.requestsTo(QStringLiteral("/api/receipt-orders/%1/cancel").arg(id)).last();
    QCOMPARE(sent.jsonObject(), parsed(body));
    QCOMPARE(sent.status, status);
    // Read again through the client, so the checks below are about what the server now holds and
    // not about what the cancel call answered.
    const Achat held = awaitTask(controller().findById(id));
    if (status == 200) {
        QVERIFY(!error);
        QVERIFY(held.isCanceled());
        // In the row without a reason both sides are empty: the server must not make one up.
        QCOMPARE(held.cancelReason, reason);
        // The user the fixture signed in with, taken by the server from the session, as the body
        // does not name anyone.
        QCOMPARE(held.canceledBy, std::optional<QString>(QStringLiteral("admin")));
        QCOMPARE(held.paymentStatus, std::optional<QString>(QStringLiteral("CANCELED")));
    } else {
        QVERIFY(error);
        QCOMPARE(error->status(), std::optional<int>(409));
        QVERIFY(!held.isCanceled());
    }
}

// The corrections are given second line first. The request must keep that order, while the answer
// lists the lines in the document's own order.
void TestAchatData::correctsPricesInTheCallersOrder()
{
    signInAsRoot();
    // A copy taken before the correction, so the old total can be compared with the new one.
    const QJsonObject order = validatedUnpaid();
    const qint64 id = order.value("id").toInteger();
    const QJsonArray lines = order.value("orderDetails").toArray();
    const qint64 first = lines.at(0).toObject().value("id").toInteger();
    const qint64 second = lines.at(1).toObject().value("id").toInteger();
    const double before = order.value("totalHt").toDouble();

    const Achat corrected = awaitTask(
        controller().correctPrices(id, { { second, 12.5 }, { first, 3.0 } }, IdempotencyKey::fresh()));
    const standin::HttpRequest sent = m_f->server.lastRequest();
    QCOMPARE(sent.path, QStringLiteral("/api/receipt-orders/%1/correct-prices").arg(id));
    // Members of a JSON object compare in any order but elements of an array do not, so this fails
    // if the client sorts the lines.
    QCOMPARE(sent.jsonObject(),
        (QJsonObject { { "lines",
            QJsonArray { QJsonObject { { "lineId", second }, { "newUnitCostHt", 12.5 } },
                QJsonObject { { "lineId", first }, { "newUnitCostHt", 3.0 } } } } }));
    QCOMPARE(corrected.orderDetails.at(0).unitCostHt, 3.0);
    QCOMPARE(corrected.orderDetails.at(1).unitCostHt, 12.5);
    QVERIFY(corrected.totalHt != std::optional<double>(before));
    // Holds because the order was chosen with nothing paid: the whole recomputed net amount is
    // still due.
    QCOMPARE(corrected.remainingAmount, corrected.totalNetToPay);
}

void TestAchatData::refusedPriceCorrectionsCarryTheirDetail_data()
{
    QTest::addColumn<bool>("validated");
    QTest::addColumn<qint64>("lineId"); // 0: the receipt order's first line
    QTest::addColumn<double>("cost");
    QTest::addColumn<QString>("detail");

    QTest::newRow("a line of another document")
        << true << qint64(999999) << 4.0 << QStringLiteral("La ligne 999999 n'appartient pas à ce BE.");
    QTest::newRow("a cost of 0") << true << qint64(0) << 0.0 << QString();
    QTest::newRow("a draft") << false << qint64(0) << 4.0
                             << QStringLiteral("Les prix ne se corrigent que sur un BE validé.");
}

// Signed in as the super-administrator, so that the refusals come from the content of the
// correction and not from missing rights.
void TestAchatData::refusedPriceCorrectionsCarryTheirDetail()
{
    signInAsRoot();
    QFETCH(bool, validated);
    QFETCH(qint64, lineId);
    QFETCH(double, cost);
    QFETCH(QString, detail);
    // Receipt order 1 is a draft. Both ways give a full copy of the stored order, which the last
    // check compares with the book.
    const QJsonObject order = validated ? validatedUnpaid() : *book().find(tenant(), 1);
    const qint64 line
        = lineId ? lineId : order.value("orderDetails").toArray().at(0).toObject().value("id").toInteger();
    const std::optional<ApiError> error = apiErrorOf(controller().correctPrices(
        order.value("id").toInteger(), { { line, cost } }, IdempotencyKey::fresh()));
    QVERIFY(error);
    QCOMPARE(error->status(), std::optional<int>(400));
    // Only the row with a cost of 0 has no detail of its own; its message carries the id of the
    // line picked above.
    const QString expected = detail.isEmpty()
        ? QStringLiteral("Le nouveau coût de la ligne %1 doit être supérieur à 0.").arg(line)
        : detail;
    QCOMPARE(error->toUserMessage(), expected);
    // The whole document is compared, so a correction applied in part before the refusal would
    // show as well.
    QCOMPARE(*book().find(tenant(), order.value("id").toInteger()), order); // nothing changed
}

// Follows one receipt order from creation through validation to a refused second validation, and
// checks what the controller's own state goes through on the way.
void TestAchatData::validatePostsWithoutBodyThenRefreshes()
{
    const Achat created
        = awaitTask(controller().add(draftOf(2, 1, { lineOf(5, 4, 10) }), IdempotencyKey::fresh()));
    // Has to come before the id is dereferenced below; a failed QVERIFY leaves the test here.
    QVERIFY(created.id);
    // Creating an order starts a refresh too. It is waited for so that it is over before the
    // validation starts its own.
    QTRY_VERIFY(controller().state().hasError()); // the first refresh at creation
    awaitTask(controller().validate(*created.id, IdempotencyKey::fresh()));
    // The post is still the last request once validate() has ended, so the refresh after it has
    // sent none of its own.
    const standin::HttpRequest sent = m_f->server.lastRequest();
    QCOMPARE(sent.method, QByteArray("POST"));
    QCOMPARE(sent.path, QStringLiteral("/api/receipt-orders/%1/post").arg(*created.id));
    QVERIFY(sent.body.isEmpty());
    QCOMPARE(sent.status, 200);
    QVERIFY(awaitTask(controller().findById(*created.id)).isValidated());
    // The holder's own page is not available for receipt orders: its refresh ends in that error.
    QVERIFY(controller().state().hasError());
    // The error does not hide an older page: the state holds no value at all.
    QVERIFY(!controller().state().hasValue());
    // The state holds an exception pointer and fetchPage() returns a task, so the two lines use
    // the two different overloads of failureOf().
    QVERIFY(failureOf(controller().state().error()).contains(QStringLiteral("non implémentée")));
    QVERIFY(failureOf(controller().fetchPage(0, 5)).contains(QStringLiteral("non implémentée")));

    // A second validation is refused and reaches the caller before any refresh.
    const std::optional<ApiError> again
        = apiErrorOf(controller().validate(*created.id, IdempotencyKey::fresh()));
    QVERIFY(again);
    // The error is the server's 409 and not the "non implémentée" of the refresh, so the failed
    // write is what the caller sees.
    QCOMPARE(again->status(), std::optional<int>(409));
}

// 204 is a success in HTTP, but a write has to bring back the document, so the client treats it as
// a failure just like 404.
void TestAchatData::writesPassOnTwoHundredOrTwoHundredOne_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("passes");

    QTest::newRow("200") << 200 << true;
    QTest::newRow("201") << 201 << true;
    QTest::newRow("204") << 204 << false;
    QTest::newRow("404") << 404 << false;
}

void TestAchatData::writesPassOnTwoHundredOrTwoHundredOne()
{
    QFETCH(int, status);
    QFETCH(bool, passes);
    // As little as the client can read an order from. Without supplierId the reading itself would
    // fail, and the 200 and 201 rows would fail for a reason that is not the status.
    const QJsonObject answered { { "id", 77 }, { "numberBE", "BE-2025-0077" }, { "supplierId", 2 },
        { "warehouseId", 1 } };
    standin::Answer answer = status == 204 ? standin::Answer::empty(204)
        : status == 404                    ? standin::Answer::problem(404, "Not Found", "Introuvable.")
                                           : standin::Answer::json(status, answered);
    m_f->server.answerWith("POST", "/api/receipt-orders", answer);
    QCoro::Task<Achat> adding = controller().add(draftOf(2, 1, {}), IdempotencyKey::fresh());
    const std::optional<ApiError> error = apiErrorOf(std::move(adding));
    QCOMPARE(!error, passes);
    // The failure keeps the status that was answered, 204 included.
    if (error)
        QCOMPARE(error->status(), std::optional<int>(status));
}

// Three creations in a row against the same book: one with discount, FODEC and stamp, one with a
// withholding tax, and one that is refused.
void TestAchatData::createsNumbersAndCountsTotals()
{
    // 3 × 10 less 10 % = 27 HT; FODEC 1 % = 0.27; VAT 19 % of 27.27 = 5.181; stamp 1.
    const Achat first = awaitTask(
        controller().add(draftOf(4, 2, { lineOf(7, 3, 10, 0.1, 0.19, 0.01) }), IdempotencyKey::fresh()));
    QCOMPARE(m_f->server.lastRequest().status, 201);
    // The demo holds 40 receipt orders, so the next number is 41. The second creation below takes
    // 42.
    QCOMPARE(first.numberBE, std::optional<QString>(QStringLiteral("BE-2025-0041")));
    QCOMPARE(first.status, std::optional<QString>(QStringLiteral("DRAFT")));
    // The unit cost is the price after the discount, 10 - 10 % = 9, before FODEC and VAT.
    QCOMPARE(first.orderDetails.at(0).unitCostHt, 9.0);
    QCOMPARE(first.totalHt, std::optional<double>(27.0));
    QCOMPARE(first.totalTpf, std::optional<double>(0.27));
    // 27.27 × 0.19 = 5.1813, rounded to three decimals.
    QCOMPARE(first.totalTva, std::optional<double>(5.181));
    // 27 + 0.27 + 5.181 + 1 for the stamp = 33.451.
    QCOMPARE(first.totalTtc, std::optional<double>(33.451));
    QCOMPARE(first.paymentStatus, std::optional<QString>(QStringLiteral("UNPAID")));
    QVERIFY(first.supplier && first.supplier->id == std::optional<qint64>(4));

    Achat withholding = draftOf(4, 2, { lineOf(7, 1, 100, 0, 0, 0) });
    // Without this the stamp of 1 would be added and the total would be 101, not 100.
    withholding.applyStamp = false;
    withholding.withholdingTaxTypeId = 1; // 1.5 %
    const Achat second = awaitTask(controller().add(withholding, IdempotencyKey::fresh()));
    QCOMPARE(second.numberBE, std::optional<QString>(QStringLiteral("BE-2025-0042")));
    QCOMPARE(second.totalTtc, std::optional<double>(100.0));
    // 1.5 % of 100 is 1.5. It leaves the total including tax at 100 and lowers only the net to
    // pay, 100 - 1.5 = 98.5.
    QCOMPARE(second.withholdingTaxAmount, std::optional<double>(1.5));
    QCOMPARE(second.totalNetToPay, std::optional<double>(98.5));

    // A supplier id of 0 is treated as no supplier.
    const std::optional<ApiError> refused
        = apiErrorOf(controller().add(draftOf(0, 2, {}), IdempotencyKey::fresh()));
    QVERIFY(refused);
    QCOMPARE(refused->toUserMessage(), QStringLiteral("Le fournisseur est obligatoire."));
}

// The update sends the full list of lines. A line with a known id is changed in place, one without
// an id is added, and one that is left out is removed.
void TestAchatData::updateReplacesTheLines()
{
    const Achat created = awaitTask(
        controller().add(draftOf(4, 2, { lineOf(7, 3, 10), lineOf(8, 1, 5) }), IdempotencyKey::fresh()));
    Achat changed = created;
    // Created with products 7 and 8. The line of product 8 keeps its id through copyWith and goes
    // from quantity 1 to 6, the line of product 7 is dropped, and product 9 comes in without an
    // id.
    changed.orderDetails = { created.orderDetails.at(1).copyWith({ .quantity = 6 }), lineOf(9, 2, 4) };
    const Achat updated = awaitTask(controller().update(*created.id, changed, IdempotencyKey::fresh()));
    QCOMPARE(m_f->server.lastRequest().method, QByteArray("PUT"));
    QCOMPARE(updated.orderDetails.size(), 2);
    QCOMPARE(updated.orderDetails.at(0).id, created.orderDetails.at(1).id);
    QCOMPARE(updated.orderDetails.at(0).quantity, 6.0);
    QCOMPARE(updated.orderDetails.at(1).productId, qint64(9));
    // The new line gets an id of its own and does not take over that of the dropped line.
    QVERIFY(updated.orderDetails.at(1).id && updated.orderDetails.at(1).id != created.orderDetails.at(0).id);
    QCOMPARE(updated.numberBE, created.numberBE);

    // Once validated it no longer changes.
    awaitTask(controller().validate(*created.id, IdempotencyKey::fresh()));
    const std::optional<ApiError> refused
        = apiErrorOf(controller().update(*created.id, changed, IdempotencyKey::fresh()));
    QVERIFY(refused);
    QCOMPARE(refused->status(), std::optional<int>(409));
}

// A validated order is not edited: correcting it makes a second, already validated document and
// cancels the first one with a reason that names the new number. This works with the
// administrator's rights, unlike a price correction.
void TestAchatData::correctionMakesANewDocumentAndCancelsTheOld()
{
    const QJsonObject order = validatedUnpaid();
    const qint64 id = order.value("id").toInteger();
    // Starts from the stored document read as the client reads it, so supplier, warehouse and the
    // remaining fields are unchanged and only the lines differ.
    Achat corrected = AchatModel::fromJson(order).toEntity();
    corrected.orderDetails = { corrected.orderDetails.at(0).copyWith({ .quantity = 1 }) };
    const Achat fresh = awaitTask(controller().correct(id, corrected, IdempotencyKey::fresh()));
    QCOMPARE(m_f->server.lastRequest().path, QStringLiteral("/api/receipt-orders/%1/correct").arg(id));
    QVERIFY(fresh.id && *fresh.id != id);
    QVERIFY(fresh.isValidated());
    // The correction takes the next number of the ordinary sequence, the 41st after the demo's 40.
    QCOMPARE(fresh.numberBE, std::optional<QString>(QStringLiteral("BE-2025-0041")));
    QCOMPARE(fresh.orderDetails.size(), 1);
    // Fetched again because the correction answers with the new document and not with the
    // cancelled one.
    const Achat old = awaitTask(controller().findById(id));
    QVERIFY(old.isCanceled());
    QCOMPARE(old.cancelReason, std::optional<QString>(QStringLiteral("Corrigé par BE-2025-0041")));

    // A paid one is not corrected.
    const std::optional<ApiError> refused
        = apiErrorOf(controller().correct(7, corrected, IdempotencyKey::fresh()));
    QVERIFY(refused);
    QCOMPARE(refused->status(), std::optional<int>(409));
}

// Answers with status 200 that lack required members must fail the call with a message, not give
// an order or a page filled with defaults.
void TestAchatData::malformedAnswersReachTheCaller()
{
    m_f->server.answerWith(
        "GET", "/api/receipt-orders/3", standin::Answer::json(200, QJsonObject { { "id", 3 } }));
    // The message comes from the client's own reading. It names the order and the keys received,
    // which here is just "id".
    QCOMPARE(failureOf(controller().findById(3)),
        QStringLiteral(
            "ReceiptOrder (BE) JSON incomplet : supplierId absent pour le BE 3. supplier présent dans la "
            "réponse: false. Clés reçues: [id]"));
    // This page has no totalPages. It must not pass for an empty result.
    m_f->server.answerWith("POST", "/api/receipt-orders/search",
        standin::Answer::json(
            200, QJsonObject { { "content", QJsonArray {} }, { "totalElements", 0 }, { "number", 0 } }));
    QVERIFY(!failureOf(controller().searchAchats({}, 0, 20)).isEmpty());
}

// The type of the file part follows from the extension of its name, in any case of letters, and
// not from its bytes: the test sends the same bytes in each row. A name without extension falls
// back to the general binary type.
void TestAchatData::theUploadIsOneFormOfThreeParts_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("contentType");

    QTest::newRow("a PDF") << QStringLiteral("facture mars.pdf") << QByteArray("application/pdf");
    QTest::newRow("a photo") << QStringLiteral("IMG_0042.JPG") << QByteArray("image/jpeg");
    QTest::newRow("no extension") << QStringLiteral("scan") << QByteArray("application/octet-stream");
}

void TestAchatData::theUploadIsOneFormOfThreeParts()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, contentType);
    // The length is given because the data holds a zero byte, at which the constructor would
    // otherwise stop: 8 + 2 + 16 + 2 + 2 = 30. The line breaks, the leading dashes and the last
    // two bytes are what a careless form writer or parser would damage.
    const QByteArray bytes("%PDF-1.4\r\n--not-a-boundary\r\n\x00\xff", 30);
    upload(fileName, bytes);
    const QList<standin::HttpRequest> sent = m_f->server.requestsTo(kOcrPath, "POST");
    // One request carries the file and both ids; nothing is uploaded ahead of it.
    QCOMPARE(sent.size(), 1);
    QVERIFY(sent.at(0).header("Content-Type").startsWith("multipart/form-data; boundary="));
    const QList<standin::FormPart> parts = standin::formParts(sent.at(0));
    QCOMPARE(parts.size(), 3);
    QCOMPARE(parts.at(0).name, QStringLiteral("file"));
    // The name arrives as given, with its blank and its capitals.
    QCOMPARE(parts.at(0).fileName, std::optional<QString>(fileName));
    QCOMPARE(parts.at(0).contentType, contentType);
    QCOMPARE(parts.at(0).data, bytes);
    QCOMPARE(parts.at(1).name, QStringLiteral("supplierId"));
    // The ids travel as plain decimal text. They carry no file name, since a part with one would
    // be read as a file.
    QCOMPARE(parts.at(1).data, QByteArray("3"));
    QVERIFY(!parts.at(1).fileName);
    QCOMPARE(parts.at(2).name, QStringLiteral("warehouseId"));
    QCOMPARE(parts.at(2).data, QByteArray("1"));
}

void TestAchatData::theDemoUploadReviewsWithEveryReason()
{
    const OcrIngestionResult result = upload(QStringLiteral("facture.pdf"));
    // The draft has not been saved yet, so it has no id.
    QVERIFY(!result.receiptOrder.id);
    // The draft names another supplier and warehouse than those chosen (3 and 1).
    QCOMPARE(result.receiptOrder.supplierId, qint64(1));
    QCOMPARE(result.receiptOrder.warehouseId, qint64(4));
    QVERIFY(result.receiptOrder.needsReview);
    // Draft, reading and review have the same number of lines, so one index can be used for the
    // three.
    QCOMPARE(result.ocr.lines.size(), result.receiptOrder.orderDetails.size());
    QCOMPARE(result.review.lines.size(), result.ocr.lines.size());
    // The comma is a decimal sign, not a thousands separator: 4.2 and not 4200.
    QCOMPARE(result.ocr.lines.at(1).unitPrice, std::optional<double>(4.2)); // "4,200"
    // A set, because the same reason may appear on several fields and the check below counts
    // different ones.
    QSet<int> reasons;
    const auto note = [&reasons](const std::optional<OcrReviewReason>& reason) {
        if (reason)
            reasons.insert(int(*reason));
    };
    for (const OcrLineReview& line : result.review.lines) {
        note(line.product.reviewReason);
        note(line.unitCostHt.reviewReason);
        note(line.tvaRate.reviewReason);
    }
    note(result.review.totalHt.reviewReason);
    note(result.review.stampAmount.reviewReason);
    note(result.review.totalTtc.reviewReason);
    // The lines and the three totals together must show seven different reasons. A reason the
    // client does not recognise reads as none and would lower the count.
    QCOMPARE(reasons.size(), 7);
    QCOMPARE(
        ocrReviewReason::toString(OcrReviewReason::priceGap), QStringLiteral("OcrReviewReason.priceGap"));
}

void TestAchatData::aBrokenReadingServiceFailsTheUpload()
{
    QCoro::Task<OcrIngestionResult> pending = controller().ingestFromOcr(
        QByteArrayLiteral("%PDF"), QStringLiteral("panne.pdf"), 3, 1, IdempotencyKey::fresh());
    const std::optional<ApiError> error = apiErrorOf(std::move(pending));
    QVERIFY(error);
    QCOMPARE(error->status(), std::optional<int>(503));
    QCOMPARE(error->toUserMessage(),
        QStringLiteral("Le service de lecture des factures est indisponible. Réessayez plus tard."));
}

// A row with a failure text expects the reading to stop with exactly that message, and its
// remaining columns are not looked at. The others list what is read, with an empty optional for a
// value that is missing or cannot be read.
void TestAchatData::readsTheUploadAnswer_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("failure");
    QTest::addColumn<int>("invoiceLines");
    QTest::addColumn<std::optional<double>>("amountHt");
    QTest::addColumn<std::optional<bool>>("coherent");
    QTest::addColumn<int>("reviewLines");
    QTest::addColumn<std::optional<qint64>>("productId");
    QTest::addColumn<bool>("priceGap");

    // The smallest receipt order the client accepts, so that each row fails or passes on its ocr
    // or review part alone.
    const QByteArray draft = R"("receiptOrder": {"supplierId": 3, "warehouseId": 1})";
    QTest::newRow("no review") << QByteArray("{" + draft + R"(, "ocr": {"lines": [{}, {}]}})") << QString()
                               << 2 << std::optional<double>() << std::optional<bool>() << 0
                               << std::optional<qint64>() << false;
    // A review that is null counts the same as one that is missing: no lines.
    QTest::newRow("no ocr") << QByteArray("{" + draft + R"(, "review": null})") << QString() << 0
                            << std::optional<double>() << std::optional<bool>() << 0
                            << std::optional<qint64>() << false;
    // The missing order is read as an empty object, hence "BE null" and an empty list of keys in
    // the message.
    QTest::newRow("no receipt order")
        << QByteArray(R"({"ocr": {}, "review": {}})")
        << QStringLiteral(
               "ReceiptOrder (BE) JSON incomplet : supplierId absent pour le BE null. supplier présent "
               "dans la réponse: false. Clés reçues: []")
        << 0 << std::optional<double>() << std::optional<bool>() << 0 << std::optional<qint64>() << false;
    QTest::newRow("invoice lines that are no objects are skipped")
        << QByteArray("{" + draft + R"(, "ocr": {"lines": [1, "x", {}, {}]}})") << QString() << 2
        << std::optional<double>() << std::optional<bool>() << 0 << std::optional<qint64>() << false;
    QTest::newRow("an amount with a decimal comma and blanks")
        << QByteArray("{" + draft + R"(, "ocr": {"amount_ht": " 12,5 "}})") << QString() << 0
        << std::optional<double>(12.5) << std::optional<bool>() << 0 << std::optional<qint64>() << false;
    // Blanks around the number are dropped, but one inside makes it unreadable. The amount is then
    // left empty and the upload still succeeds.
    QTest::newRow("an amount with a thousands blank")
        << QByteArray("{" + draft + R"(, "ocr": {"amount_ht": "1 234,5"}})") << QString() << 0
        << std::optional<double>() << std::optional<bool>() << 0 << std::optional<qint64>() << false;
    // Text is not taken for a boolean here and gives no value, whereas the eligibility answer
    // fails on the same mistake.
    QTest::newRow("coherent as text")
        << QByteArray("{" + draft + R"(, "ocr": {"coherent": "false"}})") << QString() << 0
        << std::optional<double>() << std::optional<bool>() << 0 << std::optional<qint64>() << false;
    QTest::newRow("coherent false") << QByteArray("{" + draft + R"(, "ocr": {"coherent": false}})")
                                    << QString() << 0 << std::optional<double>() << std::optional<bool>(false)
                                    << 0 << std::optional<qint64>() << false;
    // Reasons are matched in capitals only. The line is still counted, but its cost does not ask
    // for a review.
    QTest::newRow("a reason in lower case") << QByteArray(
        "{" + draft + R"(, "review": {"lines": [{"unitCostHt": {"reviewReason": "price_gap"}}]}})")
                                            << QString() << 0 << std::optional<double>()
                                            << std::optional<bool>() << 1 << std::optional<qint64>() << false;
    // 12.0 is a whole number and passes as the id 12.
    QTest::newRow("a reason, a decimal article id")
        << QByteArray("{" + draft
               + R"(, "review": {"lines": [{"productId": 12.0, "unitCostHt": {"reviewReason": "PRICE_GAP"}}],
                   "totalTva": {"detectedValue": 3}}})")
        << QString() << 0 << std::optional<double>() << std::optional<bool>() << 1
        << std::optional<qint64>(12) << true;
    // Ids are read strictly: text fails the whole answer, unlike the amounts of the invoice, which
    // accept it.
    QTest::newRow("an article id as text")
        << QByteArray("{" + draft + R"(, "review": {"lines": [{"productId": "12"}]}})")
        << QStringLiteral("\"productId\": expected number within the integer range, got text") << 0
        << std::optional<double>() << std::optional<bool>() << 0 << std::optional<qint64>() << false;
    QTest::newRow("a matched article as text")
        << QByteArray("{" + draft + R"(, "review": {"lines": [{"product": {"detectedValue": "12"}}]}})")
        << QStringLiteral("article id: expected a number") << 0 << std::optional<double>()
        << std::optional<bool>() << 0 << std::optional<qint64>() << false;
    QTest::newRow("invoice lines of the wrong kind")
        << QByteArray("{" + draft + R"(, "ocr": {"lines": 3}})")
        << QStringLiteral("\"lines\": expected a list") << 0 << std::optional<double>()
        << std::optional<bool>() << 0 << std::optional<qint64>() << false;
    QTest::newRow("a review that is a list")
        << QByteArray("{" + draft + R"(, "review": []})") << QStringLiteral("\"review\": expected an object")
        << 0 << std::optional<double>() << std::optional<bool>() << 0 << std::optional<qint64>() << false;
}

// Scripts the answer of the upload and reads it through the controller, so the checks cover the
// same path as a real upload.
void TestAchatData::readsTheUploadAnswer()
{
    QFETCH(QByteArray, answer);
    QFETCH(QString, failure);
    QFETCH(int, invoiceLines);
    QFETCH(std::optional<double>, amountHt);
    QFETCH(std::optional<bool>, coherent);
    QFETCH(int, reviewLines);
    QFETCH(std::optional<qint64>, productId);
    QFETCH(bool, priceGap);
    // Guards against a typo in a row: parsed() would turn it into {} and the test would then check
    // another case.
    QVERIFY(QJsonDocument::fromJson(answer).isObject());
    m_f->server.answerWith("POST", kOcrPath, standin::Answer::json(200, parsed(answer)));
    QCoro::Task<OcrIngestionResult> pending = controller().ingestFromOcr(
        QByteArrayLiteral("%PDF"), QStringLiteral("f.pdf"), 3, 1, IdempotencyKey::fresh());
    if (!failure.isEmpty()) {
        QCOMPARE(failureOf(std::move(pending)), failure);
        // The task has been consumed and there is no result to compare.
        return;
    }
    const OcrIngestionResult result = awaitTask(std::move(pending));
    QCOMPARE(result.ocr.lines.size(), invoiceLines);
    QCOMPARE(result.ocr.amountHt, amountHt);
    QCOMPARE(result.ocr.coherent, coherent);
    QCOMPARE(result.review.lines.size(), reviewLines);
    const OcrLineReview line = result.review.lineAt(0); // the empty review when there is none
    QCOMPARE(line.productId, productId);
    // True only where a known reason was read, so it also shows that "price_gap" was not.
    QCOMPARE(line.unitCostHt.needsReview(), priceGap);
    QCOMPARE(result.review.totalHt.needsReview(), false);
    // No row has more than one review line, so index 5 is past the end: lineAt() must give an
    // empty review there and not fail.
    QVERIFY(!result.review.lineAt(5).unitCostHt.detectedValue);
}

// The failure "list" is a marker and not a message: that row only asks for some failure.
void TestAchatData::readsTheEligibility_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("failure");
    QTest::addColumn<bool>("eligible");

    // A missing "eligible" means not eligible.
    QTest::newRow("only the id") << QByteArray(R"({"receiptOrderId": 5})") << QString() << false;
    // The decimals are cut off, not rounded: 5.7 is read as 5, which the test compares.
    QTest::newRow("a decimal id") << QByteArray(R"({"receiptOrderId": 5.7, "eligible": true})") << QString()
                                  << true;
    QTest::newRow("eligible as text") << QByteArray(R"({"receiptOrderId": 5, "eligible": "true"})")
                                      << QStringLiteral("\"eligible\": expected bool, got text") << false;
    QTest::newRow("no id") << QByteArray(R"({"eligible": true})")
                           << QStringLiteral("\"receiptOrderId\": required member missing") << false;
    QTest::newRow("a list") << QByteArray("[]") << QStringLiteral("list") << false;
}

void TestAchatData::readsTheEligibility()
{
    QFETCH(QByteArray, answer);
    QFETCH(QString, failure);
    QFETCH(bool, eligible);
    // Sent as raw text because parsed() would turn the list of the last row into an empty object.
    m_f->server.answerWith("GET", "/api/admin/finance/historical-regularization/receipt-order/5/eligibility",
        standin::Answer::raw(200, answer, "application/json"));
    QCoro::Task<HistoricalRegularizationEligibilityModel> pending = regularization()->checkEligibility(5);
    if (!failure.isEmpty()) {
        const QString message = failureOf(std::move(pending));
        // For the marker any message will do; the other rows need the exact text.
        QVERIFY2(failure == u"list" ? !message.isEmpty() : message == failure, qPrintable(message));
        return;
    }
    const HistoricalRegularizationEligibilityModel model = awaitTask(std::move(pending));
    QCOMPARE(model.receiptOrderId, qint64(5));
    QCOMPARE(model.eligible, eligible);
}

// The provider exists once per receipt order, asks the server when first watched, and is dropped
// some time after its last subscription ends.
void TestAchatData::eligibilityIsOneRequestPerReceiptOrderAndGoesWhenUnwatched()
{
    ProviderContainer& container = *m_f->container;
    // The values are read from the container below. The subscriptions are there to keep the
    // providers alive, so their callback has nothing to do.
    const auto ignore = [](const AsyncValue<HistoricalRegularizationEligibilityModel>&) {};
    const auto requestsFor = [this](qint64 id) {
        return m_f->server
            .requestsTo(
                QStringLiteral("/api/admin/finance/historical-regularization/receipt-order/%1/eligibility")
                    .arg(id))
            .size();
    };
    // Held in an optional so that reset() can end the subscription in the middle of the test.
    std::optional<ProviderSubscription> five
        = container.listen(historicalRegularizationEligibilityProvider(5), ignore);
    std::optional<ProviderSubscription> six
        = container.listen(historicalRegularizationEligibilityProvider(6), ignore);
    std::optional<ProviderSubscription> again
        = container.listen(historicalRegularizationEligibilityProvider(8), ignore);
    QTRY_VERIFY(container.read(historicalRegularizationEligibilityProvider(5)).hasValue());
    QTRY_VERIFY(container.read(historicalRegularizationEligibilityProvider(6)).hasValue());
    QTRY_VERIFY(container.read(historicalRegularizationEligibilityProvider(8)).hasValue());
    // The repeated reads while waiting did not ask again: a watched provider keeps its answer.
    QCOMPARE(requestsFor(5), 1);
    QCOMPARE(requestsFor(6), 1);
    QVERIFY(!container.read(historicalRegularizationEligibilityProvider(6)).value()->eligible);
    QVERIFY(
        container.read(historicalRegularizationEligibilityProvider(8)).value()->eligible); // the demo's one

    five.reset();
    six.reset();
    // The removal does not happen within reset() itself, so it is waited for.
    QTRY_VERIFY(!container.exists(historicalRegularizationEligibilityProvider(5)));
    QTRY_VERIFY(!container.exists(historicalRegularizationEligibilityProvider(6)));
    // Number 8 is still watched through the third subscription, so it must stay.
    QVERIFY(container.exists(historicalRegularizationEligibilityProvider(8)));
    // Watched again, each asks again.
    std::optional<ProviderSubscription> back
        = container.listen(historicalRegularizationEligibilityProvider(5), ignore);
    // The dropped answer was not kept anywhere, so watching 5 anew sends a second request. Number
    // 6 is not watched again and stays at one.
    QTRY_COMPARE(requestsFor(5), 2);
    QCOMPARE(requestsFor(6), 1);
}

// Receipt order 8 is the one the demo has eligible. Regularising it pays it in full, which also
// ends its eligibility, so a second call is refused.
void TestAchatData::regularizesTheDemoOrderOnce()
{
    signInAsRoot();
    const HistoricalRegularizationResultModel result
        = awaitTask(regularization()->regularize(8, IdempotencyKey::fresh()));
    // Kept in a variable, since the eligibility check below sends a request of its own and the
    // path is needed again at the end.
    const standin::HttpRequest sent = m_f->server.lastRequest();
    QCOMPARE(sent.path, QStringLiteral("/api/admin/finance/historical-regularization/receipt-order/8"));
    QVERIFY(sent.body.isEmpty());
    QCOMPARE(result.receiptOrderId, std::optional<qint64>(8));
    QVERIFY(result.supplierPaymentId);
    QCOMPARE(result.paymentStatus, std::optional<QString>(QStringLiteral("PAID")));
    QCOMPARE(result.remainingAmount, std::optional<double>(0.0));
    QVERIFY(!awaitTask(regularization()->checkEligibility(8)).eligible);

    const std::optional<ApiError> again
        = apiErrorOf(regularization()->regularize(8, IdempotencyKey::fresh()));
    QVERIFY(again);
    QCOMPARE(again->status(), std::optional<int>(409));
    QCOMPARE(m_f->server.requestsTo(sent.path, "POST").size(), 2); // one per call, never re-sent
}

void TestAchatData::aRegularisationAnswerWithoutPaymentIdIsTheSuccess()
{
    // The answer is scripted, so the state of receipt order 5 does not matter. The amount is text
    // with a decimal comma and has to be read as 12.5.
    m_f->server.answerWith("POST", "/api/admin/finance/historical-regularization/receipt-order/5",
        standin::Answer::json(200,
            QJsonObject { { "receiptOrderId", 5 }, { "paymentStatus", "PAID" }, { "paidAmount", "12,5" } }));
    const HistoricalRegularizationResultModel result
        = awaitTask(regularization()->regularize(5, IdempotencyKey::fresh()));
    QCOMPARE(result.receiptOrderId, std::optional<qint64>(5));
    // The payment id and the number are optional in the answer. Leaving them out gives empty
    // values and no failure.
    QVERIFY(!result.supplierPaymentId);
    QVERIFY(!result.numberBE);
    QCOMPARE(result.paidAmount, std::optional<double>(12.5));

    // Replaces the answer scripted above for the same path.
    m_f->server.answerWith("POST", "/api/admin/finance/historical-regularization/receipt-order/5",
        standin::Answer::raw(200, "[1]", "application/json"));
    QVERIFY(!failureOf(regularization()->regularize(5, IdempotencyKey::fresh()))
                 .isEmpty()); // no object: not a success
}

// Runs the suite with a core application and no window system. The event loop it brings is what
// the awaited tasks and the QTRY checks wait on.
QTEST_GUILESS_MAIN(TestAchatData)
#include "test_achat_data.moc"
