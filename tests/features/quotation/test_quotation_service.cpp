// The quotations' REST client and controller against the stand-in: the requests as the server
// receives them, the stand-in's own rules (numbering, totals, only drafts change), and the
// controller's reload of page 0 of 20 after each change it forwards.
#include "support/app_fixture.h"

#include "core/state/provider_container.h"
#include "core/util/json_read.h"
#include "features/quotation/data/quotation_remote_datasource.h"
#include "features/quotation/domain/quotation_repository.h"
#include "features/quotation/public/quotation_controller.h"
#include "features/quotation/public/quotation_providers.h"
#include "features/selling/public/sale.h"
#include "standin/books/quotation_book.h"
#include "standin/books/sales_book.h"
#include "standin/demo_data.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <set>

using namespace zantiro;
using namespace zantiro::test;

namespace {

// Root of every quotation path; the tests append "/search", an id or an id with a step to it.
const QString kBase = QStringLiteral("/api/sales/quotations");
const QString kTenant = standin::demo::companyCode.toString();

// Bundles what the tests use on both sides of the wire: the controller and the repository as the
// client, the book and the request log as the server. Reading the book directly shows what was
// really stored, independent of what the client made of the answer.
struct QuotationFixture : AppFixture {
    QuotationFixture()
        : AppFixture({ .manualClock = true })
    {
        // Done in the constructor so that the token is in place before a test sends its first
        // request.
        storeDemoAdminToken();
    }
    // Asks the container again on each call. Tests that call it twice, such as
    // loadKeepsItsFailure, count on getting the same controller with its state.
    QuotationController& controller() { return *container->notifier(quotationControllerProvider); }
    std::shared_ptr<QuotationRepository> repository() { return container->read(quotationRepositoryProvider); }
    standin::QuotationBook& book() { return server.book<standin::QuotationBook>(); }
    // Everything posted to the search since the fixture was built. Its size serves as the count of
    // reloads, and last() as the latest request.
    QList<standin::HttpRequest> searches() const { return server.requestsTo(kBase + "/search", "POST"); }
};

// The rates are percentages and are turned into fractions on the way out. The figures are chosen
// so that createdIsNumberedDatedAndCounted can work out the totals by hand.
Quotation draft(qint64 clientId)
{
    Quotation q;
    q.clientId = clientId;
    q.warehouseId = 1;
    q.depositRate = 30;
    QuotationLine line;
    line.productId = 7;
    line.quantity = 2;
    line.unitPriceHt = 100;
    line.discountRate = 10;
    line.fodecRate = 1;
    line.tvaRate = 19;
    q.lines = { line };
    return q;
}

// Returns the id of the first match in the book's own order, or 0 when no quotation has the
// status. Callers have to check for 0 before they use it in a path.
qint64 firstWithStatus(standin::QuotationBook& book, const char* status)
{
    for (const QJsonObject& q : book.quotations(kTenant))
        if (q.value("status").toString() == QLatin1StringView(status))
            return q.value("id").toInteger();
    return 0;
}

} // namespace

// Each test drives the client and then looks at three places: the value or error it got, the
// requests the server logged and the content of the books. Errors are collected with apiErrorOf,
// which gives an empty optional when the task succeeds.
class TestQuotationService : public QObject {
    Q_OBJECT

private slots:
    // QTest calls this before every test and every data row, so each starts from fresh demo data
    // and an empty request log. That is why one row can send quotation 1 and another reject it.
    void init() { m_f = std::make_unique<QuotationFixture>(); }
    // Runs even when a check ended the test early, so no state is carried into the next row.
    void cleanup() { m_f.reset(); }

    void demoHasEveryStatus();
    void searchFiltersAsAsked_data();
    void searchFiltersAsAsked();
    void createdIsNumberedDatedAndCounted();
    void onlyDraftsChange_data();
    void onlyDraftsChange();
    void aMalformedAnswerFailsTheRead();
    void controllerAsksNothingUntilLoaded();
    void changesReloadTheFirstPage();
    void aFailedChangeReloadsNothing();
    void loadKeepsItsFailure();
    void preparedOrdersAndDeliveryNoteAreRead();
    void stepsFollowTheChain_data();
    void stepsFollowTheChain();
    void preparationMakesOrdersOnce_data();
    void preparationMakesOrdersOnce();
    void aDeliveryNoteIsStoredOnceInTheSalesBook();
    void demoDeliveredQuotationsOpenTheirDeliveryNote();

private:
    std::unique_ptr<QuotationFixture> m_f;
};

void TestQuotationService::demoHasEveryStatus()
{
    const QList<QJsonObject> all = m_f->book().quotations(kTenant);
    QCOMPARE(all.size(), 31);
    // A std::set drops duplicates and sorts, so the comparison is about which statuses occur,
    // whatever their order in the book.
    std::set<QString> statuses;
    for (const QJsonObject& q : all)
        statuses.insert(q.value("status").toString());
    QCOMPARE(statuses, (std::set<QString> { "ACCEPTED", "CANCELED", "DRAFT", "REJECTED", "SENT" }));
    // A page of 50 is larger than the 31 quotations, so one request brings all of them and the
    // loop below sees every line.
    const PaginatedResponse<Quotation> page
        = awaitTask(m_f->repository()->search(0, 50, std::nullopt, std::nullopt));
    QCOMPARE(page.totalElements, 31);
    // Newest first, each with its lines read back as percentages.
    QCOMPARE(page.content.first().number, std::optional<QString>("DV-2026-0031"));
    for (const Quotation& q : page.content)
        for (const QuotationLine& line : q.lines)
            QVERIFY(line.tvaRate == 0 || line.tvaRate >= 7);
}

void TestQuotationService::searchFiltersAsAsked_data()
{
    QTest::addColumn<std::optional<QString>>("keyword");
    QTest::addColumn<std::optional<QString>>("status");
    QTest::addColumn<QJsonObject>("body");
    // Without filters the body is an empty object and the full list comes back.
    QTest::newRow("all") << std::optional<QString>() << std::optional<QString>() << QJsonObject();
    QTest::newRow("sent ones") << std::optional<QString>() << std::optional<QString>("SENT")
                               << QJsonObject { { "status", "SENT" } };
    // Uses a full quotation number as the keyword, so that the check below can compare the number
    // for equality.
    QTest::newRow("a number and a status")
        << std::optional<QString>("DV-2026-0009") << std::optional<QString>("SENT")
        << QJsonObject { { "keyword", "DV-2026-0009" }, { "status", "SENT" } };
}

void TestQuotationService::searchFiltersAsAsked()
{
    QFETCH(std::optional<QString>, keyword);
    QFETCH(std::optional<QString>, status);
    QFETCH(QJsonObject, body);
    // The status comes before the keyword here. Both are optional texts, so swapping them would
    // compile and go unnoticed but for the comparison of the body below.
    const PaginatedResponse<Quotation> page = awaitTask(m_f->controller().searchPage(0, 10, status, keyword));
    const standin::HttpRequest sent = m_f->searches().last();
    QCOMPARE(sent.json().object(), body);
    // Page and size travel in the query string, the filters in the JSON body.
    QCOMPARE(sent.queryValue("page"), QStringLiteral("0"));
    QCOMPARE(sent.queryValue("size"), QStringLiteral("10"));
    // Without this an empty page would pass, as the loop would have nothing to check.
    QVERIFY(!page.content.isEmpty());
    for (const Quotation& q : page.content) {
        if (status)
            QCOMPARE(q.status, *status);
        if (keyword)
            QCOMPARE(q.number, keyword);
    }
    // The controller's state is not the search's.
    QVERIFY(m_f->controller().state().isLoading());
}

void TestQuotationService::createdIsNumberedDatedAndCounted()
{
    // Creating goes through the controller, and what is checked is the quotation it returns.
    // Number, date, names and totals were not in the draft, so they show what the server added.
    const Quotation saved = awaitTask(m_f->controller().create(draft(5), IdempotencyKey::fresh()));
    // The demo data ends at number 31, so the next one is 0032, under the current year and not the
    // year of the demo numbers.
    QCOMPARE(
        saved.number, std::optional<QString>(QStringLiteral("DV-%1-0032").arg(QDate::currentDate().year())));
    QCOMPARE(saved.status, QStringLiteral("DRAFT"));
    QCOMPARE(saved.quotationDate, std::optional<QString>(QDate::currentDate().toString(Qt::ISODate)));
    // Only the client's and the warehouse's ids are sent; the names come back from the server.
    QCOMPARE(saved.clientName, std::optional<QString>("Société Méditerranéenne de Distribution"));
    QCOMPARE(saved.warehouseName, std::optional<QString>("Dépôt central Tunis"));
    // 2 × 100 less 10 % = 180, FODEC 1 % = 1.8, VAT 19 % on 181.8 = 34.542.
    QCOMPARE(saved.totalHt, 180.0);
    QCOMPARE(saved.totalFodec, 1.8);
    QCOMPARE(saved.totalTva, 34.542);
    QCOMPARE(saved.totalTtc, 216.342);
    // 30 % of 216.342 is 64.9026, kept to three decimals as 64.903.
    QCOMPARE(saved.depositAmount, 64.903);
    QCOMPARE(saved.lines.size(), 1);
    const QuotationLine& line = saved.lines.first();
    QVERIFY(line.id);
    QCOMPARE(line.fodecRate, 1.0); // went out as 0.01, came back as 1 %
    QCOMPARE(line.discountRate, 10.0);
    // The draft named the product by id alone, so the code was looked up on the server's side.
    QVERIFY(line.productCode);
    // Looks at the body as posted. The 1.0 read back above does not by itself show in which form
    // the rate crossed the wire.
    const QJsonObject posted = m_f->server.requestsTo(kBase, "POST").last().json().object();
    QCOMPARE(posted.value("lines").toArray().first().toObject().value("fodecRate").toDouble(), 0.01);
}

void TestQuotationService::onlyDraftsChange_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<int>("httpStatus");
    // Stands for both calls of the test: the update and the removal are either both accepted or
    // both refused with a 409.
    QTest::newRow("draft") << "DRAFT" << 200;
    QTest::newRow("sent") << "SENT" << 409;
    QTest::newRow("accepted") << "ACCEPTED" << 409;
    QTest::newRow("canceled") << "CANCELED" << 409;
}

void TestQuotationService::onlyDraftsChange()
{
    QFETCH(QString, status);
    QFETCH(int, httpStatus);
    // The temporary from toLatin1() lives until the end of the full expression, so the pointer
    // stays valid for the length of the call.
    const qint64 id = firstWithStatus(m_f->book(), status.toLatin1().constData());
    QVERIFY(id > 0);
    const std::optional<ApiError> updated
        = apiErrorOf(m_f->controller().update(id, draft(3), IdempotencyKey::fresh()));
    // Sent whatever became of the update. For the draft this removes the quotation just changed;
    // for the others it shows that removal is refused on its own account.
    const std::optional<ApiError> removed = apiErrorOf(m_f->controller().remove(id, IdempotencyKey::fresh()));
    if (httpStatus == 200) {
        QVERIFY(!updated);
        QVERIFY(!removed);
        // Checked in the book, since a success seen by the client does not prove that the
        // quotation is gone.
        QVERIFY(!m_f->book().find(kTenant, id));
        return;
    }
    // Both optionals are dereferenced next, so they have to be filled.
    QVERIFY(updated && removed);
    QCOMPARE(updated->status(), std::optional<int>(409));
    QCOMPARE(removed->toUserMessage(), QStringLiteral("Seul un devis brouillon peut être supprimé."));
    // A refused removal must leave the quotation in place.
    QVERIFY(m_f->book().find(kTenant, id));
}

void TestQuotationService::aMalformedAnswerFailsTheRead()
{
    m_f->server.answerWith("GET", kBase + "/3", standin::Answer::json(200, QJsonObject { { "id", "3" } }));
    // The caller gets the JsonTypeError itself, not an error of the HTTP kind and not a quotation
    // with id 0.
    QVERIFY_THROWS_EXCEPTION(JsonTypeError, awaitTask(m_f->controller().findById(3)));
}

void TestQuotationService::controllerAsksNothingUntilLoaded()
{
    QuotationController& controller = m_f->controller();
    // Getting hold of the controller sends nothing. Its state counts as loading until load() is
    // called, so a screen cannot take it for an empty list.
    QVERIFY(controller.state().isLoading());
    QVERIFY(m_f->searches().isEmpty());
    awaitTask(controller.load());
    const standin::HttpRequest sent = m_f->searches().last();
    QCOMPARE(sent.queryValue("page"), QStringLiteral("0"));
    QCOMPARE(sent.queryValue("size"), QStringLiteral("20"));
    QCOMPARE(sent.json().object(), QJsonObject());
    // The page size caps the list: 20 of the 31 demo quotations.
    QCOMPARE(controller.state().value()->size(), 20);
}

void TestQuotationService::changesReloadTheFirstPage()
{
    QuotationController& controller = m_f->controller();
    // Counting the searches after each step shows that a change brings exactly one reload. The new
    // quotation is the newest and so leads the first page.
    const Quotation created = awaitTask(controller.create(draft(2), IdempotencyKey::fresh()));
    QCOMPARE(m_f->searches().size(), 1);
    QCOMPARE(controller.state().value()->first().id, created.id);
    awaitTask(controller.update(*created.id, draft(3), IdempotencyKey::fresh()));
    QCOMPARE(m_f->searches().size(), 2);
    // The update changed the client from 2 to 3, and the reloaded list has to show it. The
    // quotation keeps its place at the top.
    QCOMPARE(controller.state().value()->first().clientId, 3);
    awaitTask(controller.remove(*created.id, IdempotencyKey::fresh()));
    QCOMPARE(m_f->searches().size(), 3);
    // After the removal another quotation leads the list, which proves that the state was replaced
    // and not kept from before.
    QVERIFY(controller.state().value()->first().id != created.id);
}

void TestQuotationService::aFailedChangeReloadsNothing()
{
    // The refusal is put in place before the call, so the create fails at the server and not in
    // the client.
    m_f->server.answerWith("POST", kBase,
        standin::Answer::problem(400, "Bad Request", "Client obligatoire.", "VALIDATION_ERROR"));
    const std::optional<ApiError> error
        = apiErrorOf(m_f->controller().create(draft(2), IdempotencyKey::fresh()));
    QVERIFY(error);
    // The message for the user is the detail of the problem, not its title "Bad Request".
    QCOMPARE(error->toUserMessage(), QStringLiteral("Client obligatoire."));
    // The list on screen is still right after a refused change, so there is nothing to fetch
    // again.
    QVERIFY(m_f->searches().isEmpty());
}

void TestQuotationService::loadKeepsItsFailure()
{
    m_f->server.answerWith(
        "POST", kBase + "/search", standin::Answer::problem(500, "Server Error", "Panne."));
    // load() finishes normally although the request failed. The error goes into the state, where
    // the next line finds it; were it thrown, awaitTask would end the test here.
    awaitTask(m_f->controller().load());
    QVERIFY(m_f->controller().state().hasError());
}

void TestQuotationService::preparedOrdersAndDeliveryNoteAreRead()
{
    m_f->server.answerWith("PUT", kBase + "/16/prepare-manufacturing",
        standin::Answer::json(200,
            QJsonArray { QJsonObject { { "id", 41 }, { "productId", 60 }, { "warehouseId", 3 } },
                QJsonObject { { "id", 42 }, { "productId", 120 }, { "warehouseId", 3 } } }));
    const QList<ManufacturingOrder> orders
        = awaitTask(m_f->controller().prepareManufacturing(16, IdempotencyKey::fresh()));
    QCOMPARE(orders.size(), 2);
    QCOMPARE(orders.first().id, std::optional<qint64>(41));
    // Preparing counts as a change and reloads the list once.
    QCOMPARE(m_f->searches().size(), 1);

    // The note is answered with 201 and read as a Sale, not as a quotation.
    m_f->server.answerWith("POST", kBase + "/15/delivery-note",
        standin::Answer::json(201,
            QJsonObject { { "id", 77 }, { "documentType", "DELIVERY_NOTE" },
                { "saleDate", "2026-03-01T10:00:00" }, { "totalAmount", 12.5 } }));
    const std::shared_ptr<const Sale> note
        = awaitTask(m_f->controller().issueDeliveryNote(15, 5, IdempotencyKey::fresh()));
    QCOMPARE(note->id, std::optional<qint64>(77));
    // The client id passed to issueDeliveryNote is all the body holds; the quotation is named by
    // the path.
    QCOMPARE(m_f->server.requestsTo(kBase + "/15/delivery-note").last().json().object(),
        (QJsonObject { { "clientId", 5 } }));
    // The second reload, on top of the one after the preparation.
    QCOMPARE(m_f->searches().size(), 2);
}

// Quotations by demo id (newest last): 1 a draft, 9 sent, 15 accepted without manufacturing, 16
// accepted needing it, 17 prepared, 18 delivered, 20 without warehouse, 25 rejected, 28 canceled.
void TestQuotationService::stepsFollowTheChain_data()
{
    QTest::addColumn<qint64>("id");
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("after"); // empty: refused with a 409, unchanged

    QTest::newRow("draft sent") << qint64(1) << "send"
                                << "SENT";
    // A draft has to be sent first: accepting it straight away is refused.
    QTest::newRow("draft not accepted") << qint64(1) << "accept"
                                        << "";
    QTest::newRow("sent accepted") << qint64(9) << "accept"
                                   << "ACCEPTED";
    QTest::newRow("sent not sent again") << qint64(9) << "send"
                                         << "";
    // Rejecting does not need the quotation to have been sent, so a draft can go straight to
    // REJECTED.
    QTest::newRow("draft rejected") << qint64(1) << "reject"
                                    << "REJECTED";
    QTest::newRow("accepted canceled") << qint64(15) << "cancel"
                                       << "CANCELED";
    // Quotation 17 is accepted like 15, but its manufacturing is prepared, and that closes
    // cancelling. It is the server's side of what canCancel() tells the client.
    QTest::newRow("prepared not canceled") << qint64(17) << "cancel"
                                           << "";
    QTest::newRow("delivered not rejected") << qint64(18) << "reject"
                                            << "";
    // Rejected and canceled are both final: neither can be turned into the other.
    QTest::newRow("rejected not canceled") << qint64(25) << "cancel"
                                           << "";
    QTest::newRow("canceled not rejected") << qint64(28) << "reject"
                                           << "";
}

void TestQuotationService::stepsFollowTheChain()
{
    QFETCH(qint64, id);
    QFETCH(QString, step);
    QFETCH(QString, after);
    // Read before the task is made, since the call below already starts the request.
    const QString before = m_f->book().find(kTenant, id)->value("status").toString();
    QuotationController& c = m_f->controller();
    // The conditional evaluates one branch, so a single call is made. Cancel is the fallback, and
    // a new step name in the table needs a branch of its own here.
    QCoro::Task<Quotation> task = step == "send" ? c.send(id, {})
        : step == "accept"                       ? c.accept(id, {})
        : step == "reject"                       ? c.reject(id, {})
                                                 : c.cancel(id, {});
    // A QCoro task can be moved but not copied, hence std::move; the variable is not used
    // afterwards.
    const std::optional<ApiError> error = apiErrorOf(std::move(task));
    // The step's name is the last part of the path. Exactly one PUT also shows that a refused step
    // is not sent a second time.
    QCOMPARE(m_f->server.requestsTo(kBase + "/" + QString::number(id) + "/" + step, "PUT").size(), 1);
    const QString now = m_f->book().find(kTenant, id)->value("status").toString();
    if (after.isEmpty()) {
        QVERIFY(error);
        QCOMPARE(error->status(), std::optional<int>(409));
        // A refusal has to leave the stored status untouched, which the error alone would not
        // show.
        QCOMPARE(now, before);
        return;
    }
    QVERIFY(!error);
    QCOMPARE(now, after);
}

void TestQuotationService::preparationMakesOrdersOnce_data()
{
    QTest::addColumn<qint64>("id");
    QTest::addColumn<int>("orders"); // -1: refused
    QTest::addColumn<QString>("message");

    // The number of orders follows the lines of the quotation: two lines to make, two orders.
    QTest::newRow("two lines") << qint64(16) << 2 << "";
    QTest::newRow("already prepared")
        << qint64(17) << -1 << "La fabrication a déjà été préparée pour ce devis.";
    QTest::newRow("no manufacturing") << qint64(15) << -1 << "Ce devis ne nécessite aucune fabrication.";
    // Quotation 31 is the newest demo one and a draft. Its status is the reason given for the
    // refusal.
    QTest::newRow("a draft") << qint64(31) << -1 << "Seul un devis accepté peut passer en fabrication.";
}

void TestQuotationService::preparationMakesOrdersOnce()
{
    QFETCH(qint64, id);
    QFETCH(int, orders);
    QFETCH(QString, message);
    // The refused rows end within this block, as they have no orders to look at.
    if (orders < 0) {
        const std::optional<ApiError> error
            = apiErrorOf(m_f->controller().prepareManufacturing(id, IdempotencyKey::fresh()));
        QVERIFY(error);
        QCOMPARE(error->toUserMessage(), message);
        return;
    }
    const QList<ManufacturingOrder> made
        = awaitTask(m_f->controller().prepareManufacturing(id, IdempotencyKey::fresh()));
    QCOMPARE(made.size(), orders);
    for (const ManufacturingOrder& order : made) {
        // Each order keeps the id of the quotation it came from, the link back for whoever handles
        // the order.
        QCOMPARE(order.quotationId, std::optional<qint64>(id));
        QVERIFY(order.id);
    }
    QVERIFY(m_f->book().find(kTenant, id)->value("manufacturingPrepared").toBool());
    // The same call again, now with the flag set, has to fail. The fresh key makes it a new
    // request and not a repeat of the first, so a second set of orders would otherwise be
    // possible.
    QVERIFY(apiErrorOf(m_f->controller().prepareManufacturing(id, IdempotencyKey::fresh())));
}

void TestQuotationService::aDeliveryNoteIsStoredOnceInTheSalesBook()
{
    // The client is passed by the caller and ends up on the note, checked below as clientId 3.
    const std::shared_ptr<const Sale> note
        = awaitTask(m_f->controller().issueDeliveryNote(15, 3, IdempotencyKey::fresh()));
    QVERIFY(note->id);
    // Looks the note up in another book than the quotations', by the id the client was given.
    const std::optional<QJsonObject> stored = m_f->server.book<standin::SalesBook>().find(kTenant, *note->id);
    QVERIFY(stored);
    QCOMPARE(stored->value("quotationId").toInteger(), 15);
    QCOMPARE(stored->value("clientId").toInteger(), 3);
    QCOMPARE(stored->value("documentType").toString(), QStringLiteral("DELIVERY_NOTE"));
    // Read again through the client, because the quotation itself must now carry the flag, the id
    // and the number of its note.
    const Quotation quotation = awaitTask(m_f->controller().findById(15));
    QVERIFY(quotation.deliveryNoteIssued);
    QCOMPARE(quotation.deliveryNoteId, note->id);
    // An absent number becomes an empty text here, so both cases fail the same check.
    QVERIFY(!quotation.deliveryNoteNumber.value_or(QString()).isEmpty());

    // A fresh key again, so the 409 comes from the note already issued and not from a repeated
    // request.
    const std::optional<ApiError> again
        = apiErrorOf(m_f->controller().issueDeliveryNote(15, 3, IdempotencyKey::fresh()));
    QVERIFY(again);
    QCOMPARE(again->status(), std::optional<int>(409));
    // Quotation 20 has no warehouse to deliver from, and the message tells the user to choose one
    // first.
    const std::optional<ApiError> noDepot
        = apiErrorOf(m_f->controller().issueDeliveryNote(20, 3, IdempotencyKey::fresh()));
    QVERIFY(noDepot);
    QCOMPARE(
        noDepot->toUserMessage(), QStringLiteral("Veuillez sélectionner un dépôt avant de créer le BL."));
    // Quotation 16 still has something to make, so it cannot be delivered before it is prepared.
    const std::optional<ApiError> notPrepared
        = apiErrorOf(m_f->controller().issueDeliveryNote(16, 3, IdempotencyKey::fresh()));
    QVERIFY(notPrepared);
    QCOMPARE(notPrepared->status(), std::optional<int>(409));
}

// Checks the demo data itself: the two books are filled apart from any request, and the links
// between them have to agree or opening the note from the quotation would lead nowhere.
void TestQuotationService::demoDeliveredQuotationsOpenTheirDeliveryNote()
{
    const Quotation quotation = awaitTask(m_f->controller().findById(18));
    QVERIFY(quotation.deliveryNoteIssued);
    // Has to hold before the id is dereferenced for the lookup.
    QVERIFY(quotation.deliveryNoteId);
    const std::optional<QJsonObject> note
        = m_f->server.book<standin::SalesBook>().find(kTenant, *quotation.deliveryNoteId);
    QVERIFY(note);
    // The link is checked in both directions: the quotation names the note, and the note names
    // quotation 18.
    QCOMPARE(note->value("quotationId").toInteger(), 18);
    QCOMPARE(QJsonValue(note->value("documentNumber")).toString(),
        quotation.deliveryNoteNumber.value_or(QString()));
}

QTEST_GUILESS_MAIN(TestQuotationService)
#include "test_quotation_service.moc"
