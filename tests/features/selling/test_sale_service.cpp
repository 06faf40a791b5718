// The sales service and its controller against the stand-in: the requests as the server receives
// them, the statuses each one accepts, and the stand-in's own document rules (numbering on
// validation, invoicing a delivery note, correcting a validated document).
#include "support/app_fixture.h"

#include "core/util/json_read.h"
#include "features/selling/data/vente_remote_datasource.h"
#include "features/selling/public/invalid_pdf_answer.h"
#include "features/selling/public/selling_providers.h"
#include "features/selling/public/vente_controller.h"
#include "features/selling/public/vente_repository.h"
#include "features/selling/public/vente_use_cases.h"
#include "standin/books/debt_book.h"
#include "standin/demo_data.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <algorithm>
#include <set>

using namespace zantiro;
using namespace zantiro::test;

namespace {

// The token is stored in the constructor, so a test body can read a provider from the container
// and send its first request without any set-up of its own.
struct SaleFixture : AppFixture {
    SaleFixture()
        : AppFixture({ .manualClock = true })
    {
        storeDemoAdminToken();
    }

    std::shared_ptr<VenteRepository> repository() { return container->read(venteRepositoryProvider); }
    // Counts and inspects list loads. The controller tests rely on its size: one entry is the
    // first load, and a second one means that something reloaded the list.
    QList<standin::HttpRequest> searches() const
    {
        return server.requestsTo(QStringLiteral("/api/sales/search"), "POST");
    }
};

// A small draft invoice of one line, as the editor sends it.
SalePtr draftInvoice(qint64 clientId)
{
    // The expected figures of several tests come from this document: 2 × 10 = 20 before tax, and
    // 19 % on top gives 23.8, which add() answers as 24.8 once the stamp is on it. Changing the
    // quantity, price or rate means changing those expectations too.
    auto sale = std::make_shared<Sale>();
    sale->saleDate = { QDateTime(QDate(2026, 1, 2), QTime(10, 0)), 0 };
    sale->documentType = DocType::invoice;
    sale->type = SaleType::normal;
    sale->clientId = clientId;
    sale->warehouseId = 1;
    Saleligne line;
    line.productId = 7;
    line.productName = QStringLiteral("Ramette papier A4");
    line.quantity = 2;
    line.unitPriceHt = 10;
    line.tvaRate = 19;
    // Has to come after the quantity, price and rate are set, and before the line is copied into
    // saleDetails and its totalTtc into totalAmount.
    line.computeTotalsFallback();
    sale->saleDetails = { line };
    sale->totalAmount = line.totalTtc;
    return sale;
}

} // namespace

class TestSaleService : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and again before each data row, so recorded
    // requests, programmed answers and documents created by one row never reach the next. That is
    // what lets tests compare absolute request counts.
    void init() { m_f = std::make_unique<SaleFixture>(); }
    void cleanup() { m_f.reset(); }

    void searchBodies_data();
    void searchBodies();
    void acceptedStatuses_data();
    void acceptedStatuses();
    void invoicePdf();
    void aMalformedDocumentFailsThePage();
    void demoDocuments();
    void draftToValidatedToCorrected();
    void deliveryNoteInvoicedOnce();
    void cancellingCancelsTheDebt_data();
    void cancellingCancelsTheDebt();

    void controllerLoadsOnFirstRead();
    void controllerPageSizes();
    void failedCancelReloadsNothing();
    void validateReloadsTheCurrentPage();

private:
    std::unique_ptr<SaleFixture> m_f;
};

void TestSaleService::searchBodies_data()
{
    // The rows below stream their values in this column order, and the types must be exactly those
    // named in QFETCH, since Qt Test checks them at run time and not when compiling.
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("size");
    QTest::addColumn<std::optional<qint64>>("cashRegisterId");
    QTest::addColumn<std::optional<qint64>>("sessionId");
    QTest::addColumn<std::optional<PaymentStatus>>("paymentStatus");
    QTest::addColumn<QByteArray>("body");

    // An unset filter must be left out of the body altogether: the expected text is an empty
    // object, not one with null members.
    QTest::newRow("no filter") << 0 << 20 << std::optional<qint64>() << std::optional<qint64>()
                               << std::optional<PaymentStatus>() << QByteArray("{}");
    // Page and size travel in the query string, so a page of 2 and a size of 5 leave no trace in
    // the expected body.
    QTest::newRow("paid only") << 2 << 5 << std::optional<qint64>() << std::optional<qint64>()
                               << std::optional<PaymentStatus>(PaymentStatus::PAID)
                               << QByteArray(R"({"paymentStatus": "PAID"})");
    QTest::newRow("the till's session")
        << 0 << 20 << std::optional<qint64>(1) << std::optional<qint64>(1) << std::optional<PaymentStatus>()
        << QByteArray(R"({"cashRegisterId": 1, "cashRegisterSessionId": 1})");
}

void TestSaleService::searchBodies()
{
    QFETCH(int, page);
    QFETCH(int, size);
    QFETCH(std::optional<qint64>, cashRegisterId);
    QFETCH(std::optional<qint64>, sessionId);
    QFETCH(std::optional<PaymentStatus>, paymentStatus);
    QFETCH(QByteArray, body);

    const PaginatedResponse<SalePtr> result = awaitTask(
        m_f->repository()->getVentes(page, size, VenteFilter { cashRegisterId, sessionId, paymentStatus }));
    // Taken after the task has finished, so the request is already recorded; last() needs a list
    // that is not empty.
    const standin::HttpRequest request = m_f->searches().last();
    QCOMPARE(request.rawQuery, QStringLiteral("page=%1&size=%2").arg(page).arg(size));
    // Both sides are parsed documents, so spacing and the order of the keys do not matter, but an
    // extra or missing key fails.
    QCOMPARE(request.json(), QJsonDocument::fromJson(body));
    QCOMPARE(result.number, page);
    // The server's side of the filter: with a status asked for, a document of another status, or
    // of none, must not be in the page.
    for (const SalePtr& sale : result.content) {
        if (paymentStatus)
            QCOMPARE(sale->paymentStatus, paymentStatus);
    }
}

void TestSaleService::acceptedStatuses_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("succeeds");

    // Being a 2xx status is not enough. Validation takes 200 and 201 with an empty body, while 204
    // is reported as an error, and cancelling likewise takes 200 and refuses 204.
    QTest::newRow("validate 201, empty body") << QByteArray("POST") << "/api/sales/3/validate" << 201 << true;
    QTest::newRow("validate 200, empty body") << QByteArray("POST") << "/api/sales/3/validate" << 200 << true;
    QTest::newRow("validate 204") << QByteArray("POST") << "/api/sales/3/validate" << 204 << false;
    QTest::newRow("cancel 200, empty body") << QByteArray("PATCH") << "/api/sales/3/cancel" << 200 << true;
    QTest::newRow("cancel 204") << QByteArray("PATCH") << "/api/sales/3/cancel" << 204 << false;
}

void TestSaleService::acceptedStatuses()
{
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(int, status);
    QFETCH(bool, succeeds);

    // The programmed answer stands in for the real handling of this method and path, so the state
    // of document 3 has no say in the outcome.
    m_f->server.answerWith(method, path, standin::Answer::empty(status));
    const std::shared_ptr<VenteRepository> repository = m_f->repository();
    // apiErrorOf turns the outcome into a value: empty when the task succeeds, otherwise the
    // error. The method column picks the repository call, so it must agree with the path of the
    // row.
    const std::optional<ApiError> error = method == "POST"
        ? apiErrorOf(repository->validateVente(3, IdempotencyKey::fresh()))
        : apiErrorOf(repository->cancelVente(3, IdempotencyKey::fresh()));
    QCOMPARE(!error, succeeds);
    if (error)
        QCOMPARE(error->status(), std::optional<int>(status));
    // Exactly one request, also after a refused status: the repository must not send a validation
    // or cancellation again by itself. The request carries no body.
    QCOMPARE(m_f->server.requestsTo(path, method).size(), 1);
    QVERIFY(m_f->server.requestsTo(path, method).first().body.isEmpty());
}

void TestSaleService::invoicePdf()
{
    const QByteArray pdf = awaitTask(m_f->repository()->getInvoicePdfBytes(3));
    QVERIFY(pdf.startsWith("%PDF-"));
    // Trimmed because a PDF may end with a line break after its end marker.
    QVERIFY(pdf.trimmed().endsWith("%%EOF"));
    QCOMPARE(m_f->server.lastRequest().header("Accept"), QByteArray("application/pdf"));

    // A 200 status alone does not make a PDF: the JSON answer must surface as InvalidPdfAnswer
    // instead of being handed on as bytes.
    m_f->server.answerWith(
        "GET", "/api/sales/3/invoice.pdf", standin::Answer::json(200, QJsonObject { { "detail", "x" } }));
    // Written as a try block rather than with the throwing macro because the message is compared
    // as well. QFAIL is reached when nothing was thrown, and ends the test there.
    try {
        awaitTask(m_f->repository()->getInvoicePdfBytes(3));
        QFAIL("a JSON answer was taken as a PDF");
    } catch (const InvalidPdfAnswer& error) {
        QCOMPARE(QString::fromUtf8(error.what()), QStringLiteral("Réponse PDF invalide"));
    }

    // Replaces the JSON answer on the same route. An error status must come out as an ApiError
    // with its code, not as the invalid PDF error, although this body is no PDF either.
    m_f->server.answerWith("GET", "/api/sales/3/invoice.pdf",
        standin::Answer::problem(404, "Not Found", "Document de vente introuvable."));
    QCOMPARE(apiErrorOf(m_f->repository()->getInvoicePdfBytes(3))->status(), std::optional<int>(404));
}

void TestSaleService::aMalformedDocumentFailsThePage()
{
    // The first document is readable and the second has its id as text. One bad entry fails the
    // whole page; it is not dropped to leave a shorter list.
    const QJsonObject page { { "content",
                                 QJsonArray { QJsonObject { { "id", 1 } }, QJsonObject { { "id", "2" } } } },
        { "totalPages", 1 }, { "totalElements", 2 }, { "number", 0 } };
    m_f->server.answerWith("POST", "/api/sales/search", standin::Answer::json(200, page));
    QVERIFY_THROWS_EXCEPTION(JsonTypeError, awaitTask(m_f->repository()->getVentes(0, 20, {})));

    // The body is a readable document, so the status is what gets refused: findById does not take
    // 201 for a read.
    m_f->server.answerWith("GET", "/api/sales/4", standin::Answer::json(201, QJsonObject { { "id", 4 } }));
    QCOMPARE(apiErrorOf(m_f->repository()->findById(4))->status(), std::optional<int>(201));
}

void TestSaleService::demoDocuments()
{
    const PaginatedResponse<SalePtr> all = awaitTask(m_f->repository()->getVentes(0, 50, {}));
    // Enough documents for a list of several pages; other demos may add more.
    QVERIFY(all.totalElements >= 25);
    // Sets keep one entry per distinct value. An empty optional is a value of its own here, so a
    // document without a status would count towards the sizes compared below.
    std::set<DocType> types;
    std::set<std::optional<DocStatus>> statuses;
    std::set<std::optional<PaymentStatus>> payments;
    for (const SalePtr& sale : all.content) {
        types.insert(sale->documentType);
        statuses.insert(sale->docStatus);
        payments.insert(sale->paymentStatus);
        // Both directions at once: a draft must have no number, and a validated or cancelled
        // document must have one, so cancelling does not take the number away.
        QCOMPARE(sale->documentNumber.has_value(), sale->docStatus != DocStatus::DRAFT);
    }
    QCOMPARE(types.size(), std::size_t(3));
    QCOMPARE(statuses.size(), std::size_t(3));
    // Unlike types and statuses, payments are checked for presence and not for an exact count, so
    // further values, or documents without one, are allowed.
    QVERIFY(payments.count(PaymentStatus::PAID) && payments.count(PaymentStatus::PARTIAL_PAID)
        && payments.count(PaymentStatus::UNPAID));

    // Searches the page loaded above, so the demo data must keep a sale with two returns among its
    // first 50 documents. The check for the end iterator has to precede the dereference.
    const auto withReturns = std::find_if(all.content.cbegin(), all.content.cend(),
        [](const SalePtr& sale) { return sale->relatedReturns.size() == 2; });
    QVERIFY(withReturns != all.content.cend());
    const SalePtr full = awaitTask(m_f->repository()->findFullById(*(*withReturns)->id));
    QCOMPARE(full->relatedReturns.size(), 2);
    // The link is held by the return: its originalSaleId names the sale it came from, and the full
    // reading has to bring both returns with their type.
    for (const SalePtr& r : full->relatedReturns) {
        QCOMPARE(r->type, std::optional<SaleType>(SaleType::returnSale));
        QCOMPARE(r->originalSaleId, full->id);
    }
    QVERIFY(full->client);
    QCOMPARE(full->client->id, full->clientId);
}

void TestSaleService::draftToValidatedToCorrected()
{
    const std::shared_ptr<VenteRepository> repository = m_f->repository();
    const SalePtr draft = awaitTask(repository->add(draftInvoice(5), IdempotencyKey::fresh()));
    // Looks at what went over the wire, not at the model: the date has milliseconds and no zone,
    // and the rate of 19 is sent as the fraction 0.19. The answer is turned back into 19 further
    // down.
    const QJsonObject sent = m_f->server.requestsTo("/api/sales", "POST").last().jsonObject();
    QCOMPARE(sent.value("saleDate"), QJsonValue("2026-01-02T10:00:00.000"));
    QCOMPARE(sent.value("saleDetails").toArray().first().toObject().value("tvaRate"), QJsonValue(0.19));
    // A default QJsonValue is null, while a missing key reads as undefined and would not be equal.
    // The id of a new document is therefore expected as an explicit null.
    QCOMPARE(sent.value("id"), QJsonValue());
    QVERIFY(draft->id);
    QCOMPARE(draft->docStatus, std::optional<DocStatus>(DocStatus::DRAFT));
    QVERIFY(!draft->documentNumber);
    QCOMPARE(draft->totalAmount, 24.8); // 23.800 and the company's fiscal stamp of 1.000
    QCOMPARE(draft->stampApplied, std::optional<bool>(true));
    QCOMPARE(draft->saleDetails.first().tvaRate, 19.0);
    QVERIFY(draft->client);

    awaitTask(repository->validateVente(*draft->id, IdempotencyKey::fresh()));
    // Read again because the draft in hand was answered before validation and still has neither
    // number nor payment status.
    const SalePtr validated = awaitTask(repository->findById(*draft->id));
    QCOMPARE(validated->docStatus, std::optional<DocStatus>(DocStatus::VALIDATED));
    QVERIFY(
        validated->documentNumber && validated->documentNumber->startsWith(QLatin1StringView("FA-2026-")));
    QCOMPARE(validated->paymentStatus, std::optional<PaymentStatus>(PaymentStatus::UNPAID));
    // A validated document can no longer be edited in place; the 409 is why the correction below
    // is a call of its own.
    QCOMPARE(apiErrorOf(repository->update(*draft->id, validated, IdempotencyKey::fresh()))->status(),
        std::optional<int>(409));

    // Correcting makes a new draft with its own id, linked back by sourceSaleId, and cancels the
    // one it replaces. Two documents exist afterwards, so callers must go on with the returned id.
    const SalePtr corrected
        = awaitTask(repository->correctValidatedSale(*draft->id, validated, IdempotencyKey::fresh()));
    QVERIFY(corrected->id != validated->id);
    QCOMPARE(corrected->docStatus, std::optional<DocStatus>(DocStatus::DRAFT));
    QCOMPARE(corrected->sourceSaleId, validated->id);
    const SalePtr old = awaitTask(repository->findById(*draft->id));
    QCOMPARE(old->canceled, std::optional<bool>(true));
    QCOMPARE(old->docStatus, std::optional<DocStatus>(DocStatus::CANCELED));
    // The correction has already cancelled this document, and cancelling it a second time is a
    // conflict rather than a silent success.
    QCOMPARE(apiErrorOf(repository->cancelVente(*draft->id, IdempotencyKey::fresh()))->status(),
        std::optional<int>(409));
}

void TestSaleService::deliveryNoteInvoicedOnce()
{
    const std::shared_ptr<VenteRepository> repository = m_f->repository();
    SalePtr base = draftInvoice(10);
    // A separate copy, so that changing the type leaves the invoice it was made from as it was.
    auto note = std::make_shared<Sale>(*base);
    note->documentType = DocType::deliveryNote;
    const SalePtr draft = awaitTask(repository->add(note, IdempotencyKey::fresh()));
    // Order matters here: a delivery note that is still a draft is refused, and the same call
    // succeeds once the note is validated.
    QCOMPARE(apiErrorOf(repository->issueInvoice(*draft->id, IdempotencyKey::fresh()))->status(),
        std::optional<int>(409));
    awaitTask(repository->validateVente(*draft->id, IdempotencyKey::fresh()));
    const SalePtr invoice = awaitTask(repository->issueInvoice(*draft->id, IdempotencyKey::fresh()));
    QCOMPARE(invoice->documentType, DocType::invoice);
    QCOMPARE(invoice->sourceSaleId, draft->id);
    QVERIFY(invoice->documentNumber && invoice->documentNumber->startsWith(QLatin1StringView("FA-")));
    // The second call has a fresh key, so it counts as a new request and not as a repeat of the
    // first. It is refused because the note already has its invoice.
    QCOMPARE(apiErrorOf(repository->issueInvoice(*draft->id, IdempotencyKey::fresh()))->status(),
        std::optional<int>(409));
    QCOMPARE(apiErrorOf(repository->findById(99999))->status(), std::optional<int>(404));
}

void TestSaleService::cancellingCancelsTheDebt_data()
{
    QTest::addColumn<bool>("correct");
    // A zero means no payment is made at all. With 5.0 the document is partly paid, which leaves
    // 19.8 of its 24.8 to be written off.
    QTest::addColumn<double>("paidFirst");
    QTest::newRow("cancelled unpaid") << false << 0.0;
    QTest::newRow("cancelled partly paid") << false << 5.0;
    QTest::newRow("corrected partly paid") << true << 5.0;
}

// A cancelled document, or one replaced by its correction, leaves its customer nothing to pay.
void TestSaleService::cancellingCancelsTheDebt()
{
    QFETCH(bool, correct);
    QFETCH(double, paidFirst);
    const QString tenant = standin::demo::companyCode.toString();
    // The book inside the running server, reached directly and not over HTTP, so it shows the
    // effects of the repository's calls as they happen.
    standin::DebtBook& debts = m_f->server.book<standin::DebtBook>();
    const qint64 customer = 5;
    // Taken before the sale is created, because the demo customer may already owe something; the
    // end of the test compares against this figure and not against zero.
    const double owedBefore = debts.outstanding(tenant, customer);
    const std::shared_ptr<VenteRepository> repository = m_f->repository();
    const SalePtr draft = awaitTask(repository->add(draftInvoice(customer), IdempotencyKey::fresh()));
    awaitTask(repository->validateVente(*draft->id, IdempotencyKey::fresh()));
    // Validation is what opens the debt, so the newest record is looked up after it, and the next
    // check makes sure that it belongs to this sale. The record is a copy and does not follow
    // later changes.
    const standin::DebtRecord opened = debts.debts(tenant).last();
    QCOMPARE(opened.saleId, *draft->id);
    standin::DebtPaymentInput cash;
    cash.amount = paidFirst;
    cash.paymentType = QStringLiteral("CASH");
    cash.cashierUserId = 1;
    // pay() answers either the updated record or a refusal, so the type held by the variant tells
    // whether the money was taken.
    if (paidFirst > 0)
        QVERIFY(std::holds_alternative<standin::DebtRecord>(debts.pay(tenant, opened.id, cash)));

    if (correct) {
        const SalePtr validated = awaitTask(repository->findById(*draft->id));
        awaitTask(repository->correctValidatedSale(*draft->id, validated, IdempotencyKey::fresh()));
    } else {
        awaitTask(repository->cancelVente(*draft->id, IdempotencyKey::fresh()));
    }
    // Fetched again by id, since the earlier copy still shows the debt as it was opened.
    const standin::DebtRecord after = *debts.debt(tenant, opened.id);
    QCOMPARE(after.status, QStringLiteral("CANCELED"));
    QCOMPARE(after.remainingAmount, 0.0);
    // Cancelling clears what remains but not what was received: after a payment of 5, paidAmount
    // stays 5 while remainingAmount drops to 0.
    QCOMPARE(after.paidAmount, paidFirst);
    QCOMPARE(debts.outstanding(tenant, customer), owedBefore);
    // Even a small payment must be refused now, otherwise money could be booked on a cancelled
    // document.
    cash.amount = 1;
    const auto refused = debts.pay(tenant, opened.id, cash);
    QVERIFY(std::holds_alternative<standin::DebtRefusal>(refused));
    QCOMPARE(std::get<standin::DebtRefusal>(refused).status, 409);
}

void TestSaleService::controllerLoadsOnFirstRead()
{
    // Asking for the controller is enough to start its first load. The load runs asynchronously,
    // so the event loop has to turn until the state holds a value.
    VenteController& controller = *m_f->container->notifier(venteControllerProvider);
    QTRY_VERIFY(controller.state().hasValue());
    QCOMPARE(m_f->searches().size(), 1);
    QCOMPARE(m_f->searches().first().rawQuery, QStringLiteral("page=0&size=5"));
    QCOMPARE(m_f->searches().first().json(), QJsonDocument(QJsonObject {}));
    QCOMPARE(controller.state().value()->content.size(), 5);
}

void TestSaleService::controllerPageSizes()
{
    VenteController& controller = *m_f->container->notifier(venteControllerProvider);
    QTRY_VERIFY(controller.state().hasValue());

    // The size passed to fetchPage does not reach the server: 20 is asked for and 5 is sent.
    // fetchPageFiltered below does send its size, 50.
    awaitTask(controller.fetchPage(1, 20));
    QCOMPARE(m_f->searches().last().rawQuery, QStringLiteral("page=1&size=5"));
    QCOMPARE(controller.page(), 1);

    const PaginatedResponse<SalePtr> paid
        = awaitTask(controller.fetchPageFiltered(3, 50, PaymentStatus::PAID));
    QCOMPARE(m_f->searches().last().rawQuery, QStringLiteral("page=3&size=50"));
    QCOMPARE(m_f->searches().last().json(), QJsonDocument::fromJson(R"({"paymentStatus": "PAID"})"));
    QCOMPARE(controller.page(), 3);
    QCOMPARE(paid.number, 3);
}

void TestSaleService::failedCancelReloadsNothing()
{
    VenteController& controller = *m_f->container->notifier(venteControllerProvider);
    QTRY_VERIFY(controller.state().hasValue());
    // A copy by value, so the last check compares the state with what was shown before the
    // failure.
    const PaginatedResponse<SalePtr> before = *controller.state().value();

    m_f->server.answerWith("PATCH", "/api/sales/3/cancel",
        standin::Answer::problem(403, "Forbidden", "Annulation refusée.", "FORBIDDEN"));
    QCOMPARE(
        apiErrorOf(controller.cancelSale(3, IdempotencyKey::fresh()))->status(), std::optional<int>(403));
    // Still the single search of the first load: a refused cancellation neither reloads the list
    // nor turns its state into an error.
    QCOMPARE(m_f->searches().size(), 1);
    QVERIFY(controller.state().hasValue());
    QCOMPARE(*controller.state().value(), before);
}

void TestSaleService::validateReloadsTheCurrentPage()
{
    VenteController& controller = *m_f->container->notifier(venteControllerProvider);
    QTRY_VERIFY(controller.state().hasValue());
    const SalePtr draft = awaitTask(controller.add(draftInvoice(2), IdempotencyKey::fresh()));

    awaitTask(controller.validate(*draft->id, IdempotencyKey::fresh()));
    // One search for the first load and one for the validation. Adding the draft triggers none,
    // and the reload must come after the validation, since the row below already shows the new
    // status.
    QCOMPARE(m_f->searches().size(), 2);
    QCOMPARE(m_f->searches().last().rawQuery, QStringLiteral("page=0&size=5"));
    QVERIFY(controller.state().hasValue());
    // The search lists the document just created first, so it is found on page 0 without looking
    // further.
    const SalePtr first = controller.state().value()->content.first();
    QCOMPARE(first->id, draft->id);
    QCOMPARE(first->docStatus, std::optional<DocStatus>(DocStatus::VALIDATED));
}

// The class with Q_OBJECT is defined in this source file, so its generated moc code has to be
// included here, after the class.
QTEST_MAIN(TestSaleService)
#include "test_sale_service.moc"
