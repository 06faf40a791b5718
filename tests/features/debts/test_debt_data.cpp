// The debt service against the stand-in: the queries and bodies it sends, how it reads what comes
// back (also when the answer is not of the expected shape), and payments recorded once per key.
#include "debt_fixture.h"

#include "core/util/json_read.h"
#include "features/debts/data/debt_remote_datasource.h"
#include "features/debts/public/debt_repository.h"
#include "features/debts/public/providers.h"
#include "standin/books/client_book.h"
#include "standin/routes/debt_routes.h"
#include "standin/routes/routes.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace zantiro;
using namespace zantiro::test;

// Test data columns carry their values through the meta-type system, which these declarations open
// to the two types used below.
Q_DECLARE_METATYPE(QList<zantiro::DebtStatus>)
Q_DECLARE_METATYPE(std::optional<qint64>)

namespace {

// Sorted so that two sets of keys can be compared whatever order the object lists them in.
QStringList keysOf(const QJsonObject& json)
{
    QStringList keys = json.keys();
    keys.sort();
    return keys;
}

// Gives the expected keys the same order as keysOf(), so a test may write them in any order.
QStringList sorted(QStringList keys)
{
    keys.sort();
    return keys;
}

} // namespace

// Each test has a fresh fixture, and with it a server whose book and log hold nothing from other
// tests. Some tests use the datasource directly, to see models and raw requests; others go through
// the repository, to see what the rest of the app receives.
class TestDebtData : public QObject {
    Q_OBJECT

private slots:
    void init() { m_f = std::make_unique<DebtFixture>(); }
    void cleanup() { m_f.reset(); }

    void sendsTheFiltersInOrder_data();
    void sendsTheFiltersInOrder();
    void readsTheDemoDebts();
    void normalisesTheAnswers_data();
    void normalisesTheAnswers();
    void sendsTheSingleDebtBody();
    void sendsTheClientPaymentBody();
    void aPaymentUpdatesTheDebtAndItsHistory();
    void refusedPaymentsAreApiErrors();
    void aClientPaymentIsSpreadOldestFirst();
    void aRetryAfterAFailedReadingIsRecordedOnce();
    void nothingIsSentWithoutACashier();

private:
    // Built over the fixture's client, so its requests carry the signed-in session and land in the
    // fixture's log.
    DebtRemoteDatasource datasource() { return DebtRemoteDatasource(*m_f->client); }
    std::unique_ptr<DebtFixture> m_f;
};

void TestDebtData::sendsTheFiltersInOrder_data()
{
    QTest::addColumn<QList<DebtStatus>>("statuses");
    QTest::addColumn<std::optional<qint64>>("customer");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("summaryQuery");
    const QList<DebtStatus> owing { DebtStatus::OPEN, DebtStatus::PARTIAL };
    QTest::newRow("open and partial")
        << owing << std::optional<qint64>() << 0 << 20 << "page=0&size=20&status=OPEN&status=PARTIAL"
        << "status=OPEN&status=PARTIAL";
    QTest::newRow("no status, no customer")
        << QList<DebtStatus>() << std::optional<qint64>() << 2 << 50 << "page=2&size=50"
        << "";
    // The statuses are sent in the order given, PAID before OPEN, and not in the order of the
    // enumeration. The customer comes before them.
    QTest::newRow("the set's own order, one customer")
        << QList<DebtStatus> { DebtStatus::PAID, DebtStatus::OPEN } << std::optional<qint64>(12) << 1 << 20
        << "page=1&size=20&customerId=12&status=PAID&status=OPEN"
        << "status=PAID&status=OPEN";
}

void TestDebtData::sendsTheFiltersInOrder()
{
    QFETCH(QList<DebtStatus>, statuses);
    QFETCH(std::optional<qint64>, customer);
    QFETCH(int, page);
    QFETCH(int, size);
    QFETCH(QString, query);
    QFETCH(QString, summaryQuery);
    DebtRemoteDatasource debts = datasource();
    awaitTask(debts.fetchDebts(page, size, statuses, customer));
    QCOMPARE(m_f->debtQueries(), QStringList { query });
    // The summary takes the statuses alone. Page, size and customer must not leak into its query,
    // which is empty when no status is given.
    awaitTask(debts.fetchClientDebtSummary(statuses));
    QCOMPARE(m_f->server.lastRequest().path, "/api/debts/summary/by-client");
    QCOMPARE(m_f->server.lastRequest().rawQuery, summaryQuery);
}

void TestDebtData::readsTheDemoDebts()
{
    const std::shared_ptr<DebtRepository> repository = m_f->container->read(debtRepositoryProvider);
    const QList<DebtStatus> owing { DebtStatus::OPEN, DebtStatus::PARTIAL };
    // 45 debts at 20 a page make three pages of 20, 20 and 5. Pages count from 0, so page 2 below
    // is the last one.
    const PaginatedResponse<Debt> first
        = awaitTask(repository->getDebts(standin::DebtBook::kManyDebtsCustomer, 0, 20, owing));
    QCOMPARE(first.totalElements, 45);
    QCOMPARE(first.totalPages, 3);
    QCOMPARE(first.content.size(), 20);
    const PaginatedResponse<Debt> last
        = awaitTask(repository->getDebts(standin::DebtBook::kManyDebtsCustomer, 2, 20, owing));
    QCOMPARE(last.number, 2);
    QCOMPARE(last.content.size(), 5);
    for (const Debt& debt : first.content + last.content) {
        QCOMPARE(debt.customerId, standin::DebtBook::kManyDebtsCustomer);
        QVERIFY(debt.status == DebtStatus::OPEN || debt.status == DebtStatus::PARTIAL);
        QVERIFY(debt.remainingAmount > 0);
    }

    // Every status is there; the summary and the customers' credit agree with the debts.
    const PaginatedResponse<Debt> all = awaitTask(repository->getDebts(std::nullopt, 0, 500, {}));
    QSet<DebtStatus> seen;
    for (const Debt& debt : all.content)
        seen.insert(debt.status);
    QCOMPARE(seen.size(), 4);
    const QList<ClientDebtSummary> summaries = awaitTask(repository->getClientDebtSummary(owing));
    const standin::ClientBook& clients = m_f->server.book<standin::ClientBook>();
    QVERIFY(summaries.size() > 20);
    // The totals sent by the server are compared customer by customer with the credit the client
    // book works out, so the two books cannot drift apart unnoticed.
    for (const ClientDebtSummary& summary : summaries)
        QCOMPARE(summary.totalRemaining, clients.outstanding(m_f->tenant(), summary.customerId));
    QCOMPARE(clients.outstanding(m_f->tenant(), 9), 860.0);
}

void TestDebtData::normalisesTheAnswers_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("contentType");
    // The number of items read, so 0 stands for an answer accepted as empty, which is different
    // from a refused one.
    QTest::addColumn<int>("items"); // -1: the reading fails
    const QString debts = "/api/debts";
    const QString summary = "/api/debts/summary/by-client";
    const QString history = "/api/debts/7/payments";
    // The item holds nothing but its three ids: a debt must still be readable when its amounts,
    // status and codes are absent.
    const QByteArray page = R"({"content":[{"id":1,"saleId":2,"customerId":3}],"totalPages":1,
        "totalElements":1,"number":0})";
    // JSON sent under a text content type is parsed all the same, which gives the one item.
    QTest::newRow("page sent as text") << debts << page << QByteArray("text/plain") << 1;
    // JSON of the wrong shape reads as an empty page, as does an answer with no body. The same
    // "[]" sent as text fails further down, because text has to hold an object here.
    QTest::newRow("array for a page") << debts << QByteArray("[]") << QByteArray("application/json") << 0;
    QTest::newRow("number for a page") << debts << QByteArray("42") << QByteArray("application/json") << 0;
    QTest::newRow("no body") << debts << QByteArray() << QByteArray("application/json") << 0;
    // Two blanks are a text that holds no JSON, which is an error, unlike the empty body above.
    QTest::newRow("blank text") << debts << QByteArray("  ") << QByteArray("text/plain") << -1;
    QTest::newRow("text of an array for a page")
        << debts << QByteArray("[]") << QByteArray("text/plain") << -1;
    QTest::newRow("summaries sent as text")
        << summary << QByteArray(R"([{"customerId":3,"debtsCount":1}])") << QByteArray("text/plain") << 1;
    // A lone object is not taken for a list of one: it reads as no summaries.
    QTest::newRow("object for summaries")
        << summary << QByteArray(R"({"customerId":3,"debtsCount":1})") << QByteArray("application/json") << 0;
    // The list itself has the right shape, but an element that is not an object cannot be skipped
    // without losing a customer's total, so the whole reading fails.
    QTest::newRow("summary not an object")
        << summary << QByteArray("[3]") << QByteArray("application/json") << -1;
    QTest::newRow("empty history") << history << QByteArray("[]") << QByteArray("application/json") << 0;
    // The id is required in a history item; having the debt's id does not make up for it.
    QTest::newRow("history item without id")
        << history << QByteArray(R"([{"debtId":7}])") << QByteArray("application/json") << -1;
    QTest::newRow("history as object") << history << QByteArray("{}") << QByteArray("application/json") << 0;
}

void TestDebtData::normalisesTheAnswers()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, contentType);
    QFETCH(int, items);
    // The status is 200 in each row, so a failure can only come from reading the body.
    m_f->server.answerWith("GET", path, standin::Answer::raw(200, body, contentType));
    DebtRemoteDatasource debts = datasource();
    // Picks the call that matches the row's path and returns how many items it read. Being a
    // lambda, it runs inside the checks below, where a thrown error can be caught. The 7 is the
    // debt id written in the history path.
    const auto count = [&]() -> qsizetype {
        if (path == u"/api/debts") {
            const PaginatedResponse<DebtModel> read = awaitTask(debts.fetchDebts(0, 20, {}, std::nullopt));
            return read.content.size();
        }
        if (path.endsWith(u"/payments"))
            return awaitTask(debts.fetchDebtPaymentsHistory(7)).size();
        return awaitTask(debts.fetchClientDebtSummary({})).size();
    };
    // The type matters: a reading problem must surface as JsonTypeError, not as an API error or an
    // empty result.
    if (items < 0)
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, count());
    else
        QCOMPARE(count(), items);
}

void TestDebtData::sendsTheSingleDebtBody()
{
    // 32.5 leaves room for both payments, 5 and then 12.5, so neither is refused for exceeding the
    // debt.
    const standin::DebtRecord debt = openDemoDebt(m_f->book(), m_f->tenant(), 32.5);
    DebtRemoteDatasource debts = datasource();

    // Kept in a variable because the key is part of the request; a second call to payment() would
    // carry another one.
    const DebtPaymentRequest card = m_f->payment(5);
    awaitTask(debts.payDebt(debt.id, card));
    const standin::HttpRequest sent = m_f->paymentsTo(debt.id).last();
    const QJsonObject body = sent.jsonObject();
    // The full set of keys is compared: the unset register and cash fields are still sent, while
    // the bank, instrument and due date are absent.
    QCOMPARE(keysOf(body),
        sorted({ "amount", "paymentType", "cashRegisterId", "cashRegisterSessionId", "cashierUserId",
            "givenAmount", "renderedAmount" }));
    // The amount travels as text with three decimals, so 5 becomes "5.000", and CARD is written
    // CREDIT_CARD.
    QCOMPARE(body.value("amount"), QJsonValue("5.000"));
    QCOMPARE(body.value("paymentType"), QJsonValue("CREDIT_CARD"));
    QCOMPARE(body.value("cashierUserId"), QJsonValue(1));
    // These must be present and null. A missing key would give an undefined value, for which
    // isNull() is false, so the check tells the two apart.
    for (const char* none : { "cashRegisterId", "cashRegisterSessionId", "givenAmount", "renderedAmount" })
        QVERIFY2(body.value(QLatin1StringView(none)).isNull(), none);
    QCOMPARE(sent.header("Idempotency-Key"), card.idempotencyKey.toUtf8());
    QVERIFY(!card.idempotencyKey.isEmpty());

    // The opposite case, with each optional field given a value, to see which ones are sent and in
    // what form.
    DebtPaymentRequest cash = m_f->payment(12.5, PaymentType::CASH);
    cash.cashRegisterId = 4;
    cash.cashRegisterSessionId = 81;
    cash.givenAmount = 20;
    cash.renderedAmount = 7.5;
    cash.bank = "";
    cash.numberInstrument = "CHQ-0042";
    cash.dueDate = "2025-03-05T00:00:00.000";
    awaitTask(debts.payDebt(debt.id, cash));
    const standin::HttpRequest second = m_f->paymentsTo(debt.id).last();
    const QJsonObject full = second.jsonObject();
    QVERIFY(!full.contains("bank")); // empty: left out
    QCOMPARE(full.value("numberInstrument"), QJsonValue("CHQ-0042"));
    QCOMPARE(full.value("dueDate"), QJsonValue("2025-03-05T00:00:00.000"));
    QCOMPARE(full.value("amount"), QJsonValue("12.500"));
    // Unlike the amount, the sums given and rendered are sent as plain numbers: 20 given less 7.5
    // rendered is the 12.5 paid.
    QCOMPARE(full.value("givenAmount"), QJsonValue(20));
    QCOMPARE(full.value("renderedAmount"), QJsonValue(7.5));
    QCOMPARE(full.value("cashRegisterId"), QJsonValue(4));
    QCOMPARE(full.value("cashRegisterSessionId"), QJsonValue(81));
    // Two payments on the same debt must not share a key, or the second would pass for a repeat of
    // the first.
    QVERIFY(second.header("Idempotency-Key") != sent.header("Idempotency-Key"));
}

void TestDebtData::sendsTheClientPaymentBody()
{
    DebtRemoteDatasource debts = datasource();
    const ClientDebtPaymentRequest request = m_f->clientPayment(4, 25);
    awaitTask(debts.payClientDebts(request));
    const standin::HttpRequest sent = m_f->server.requestsTo("/api/debts/payments/by-client", "POST").last();
    const QJsonObject body = sent.jsonObject();
    // Comparing whole objects also catches an extra key. The allocation mode is sent although the
    // request never sets it, and TRANSFER is written BANK_TRANSFER.
    QCOMPARE(body,
        (QJsonObject { { "customerId", 4 }, { "amount", "25.000" }, { "paymentType", "BANK_TRANSFER" },
            { "cashRegisterId", QJsonValue::Null }, { "cashRegisterSessionId", QJsonValue::Null },
            { "cashierUserId", 1 }, { "givenAmount", QJsonValue::Null },
            { "renderedAmount", QJsonValue::Null }, { "allocationMode", "FIFO" } }));
    QCOMPARE(sent.header("Idempotency-Key"), request.idempotencyKey.toUtf8());
}

void TestDebtData::aPaymentUpdatesTheDebtAndItsHistory()
{
    const standin::DebtRecord debt = openDemoDebt(m_f->book(), m_f->tenant(), 32.5);
    const std::shared_ptr<DebtRepository> repository = m_f->container->read(debtRepositoryProvider);

    // 32.5 less 12.5 leaves 20, so the debt turns PARTIAL; the next payment of 20 brings it to
    // exactly 0 and PAID.
    const Debt partly = awaitTask(repository->payDebt(debt.id, m_f->payment(12.5)));
    QCOMPARE(partly.id, debt.id);
    QCOMPARE(partly.paidAmount, 12.5);
    QCOMPARE(partly.remainingAmount, 20.0);
    QCOMPARE(partly.status, DebtStatus::PARTIAL);

    DebtPaymentRequest cash = m_f->payment(20, PaymentType::CASH);
    // 50 handed over and 30 returned match the 20 paid. Only the amount counts against the debt.
    cash.givenAmount = 50;
    cash.renderedAmount = 30;
    const Debt settled = awaitTask(repository->payDebt(debt.id, cash));
    QCOMPARE(settled.remainingAmount, 0.0);
    QCOMPARE(settled.status, DebtStatus::PAID);

    const QList<DebtPaymentHistory> history = awaitTask(repository->getDebtPaymentsHistory(debt.id));
    QCOMPARE(history.size(), 2);
    // The history comes in the order the payments were made, so the card is first and the cash
    // second.
    QCOMPARE(history.at(0).amount, 12.5);
    QCOMPARE(history.at(0).paymentType, PaymentType::CARD);
    // A card payment has no sum handed over: the field stays unset and does not become 0.
    QVERIFY(!history.at(0).givenAmount);
    QCOMPARE(history.at(1).paymentType, PaymentType::CASH);
    QCOMPARE(history.at(1).givenAmount, std::optional<double>(50));
    QCOMPARE(history.at(1).renderedAmount, std::optional<double>(30));
    QVERIFY(history.at(1).createdAt.has_value());
}

void TestDebtData::refusedPaymentsAreApiErrors()
{
    const standin::DebtRecord debt = openDemoDebt(m_f->book(), m_f->tenant(), 10);
    DebtRemoteDatasource debts = datasource();
    // 10.5 against 10 owed is a bad request (400), and the debt stays open for the full payment
    // that follows.
    const std::optional<ApiError> tooMuch = apiErrorOf(debts.payDebt(debt.id, m_f->payment(10.5)));
    QVERIFY(tooMuch);
    QCOMPARE(tooMuch->status(), std::optional<int>(400));
    awaitTask(debts.payDebt(debt.id, m_f->payment(10)));
    // Once the debt is settled, even 1 is refused, this time as a conflict (409), so callers can
    // tell the two cases apart.
    const std::optional<ApiError> settled = apiErrorOf(debts.payDebt(debt.id, m_f->payment(1)));
    QVERIFY(settled);
    QCOMPARE(settled->status(), std::optional<int>(409));
    // Of three attempts only the payment of 10 was accepted, and neither refusal left a trace in
    // the book.
    QCOMPARE(m_f->book().payments(m_f->tenant(), debt.id).size(), 1);
}

void TestDebtData::aClientPaymentIsSpreadOldestFirst()
{
    const std::shared_ptr<DebtRepository> repository = m_f->container->read(debtRepositoryProvider);
    // One demo customer owes ten debts of 12.500.
    const qint64 customer = standin::DebtBook::kSmallDebtsCustomer;
    // 100 covers exactly eight debts of 12.5, so all of it is applied and two debts stay open.
    const ClientDebtPaymentResult eight
        = awaitTask(repository->payClientDebts(m_f->clientPayment(customer, 100)));
    QCOMPARE(eight.requestedAmount, 100.0);
    QCOMPARE(eight.appliedTotal, 100.0);
    QCOMPARE(eight.leftover, 0.0);
    QCOMPARE(eight.allocations.size(), 8);
    // Gathers the customer's debts in the book's order. It is read after the payment but does not
    // look at what remains, so the eight settled debts are still at the front and line up with the
    // allocations.
    QList<qint64> owedBefore;
    for (const standin::DebtRecord& debt : m_f->book().debts(m_f->tenant())) {
        if (debt.customerId == customer)
            owedBefore << debt.id;
    }
    for (qsizetype i = 0; i < eight.allocations.size(); ++i) {
        QCOMPARE(eight.allocations.at(i).debtId, owedBefore.at(i)); // the oldest sales first
        QCOMPARE(eight.allocations.at(i).appliedAmount, 12.5);
        QVERIFY(!eight.allocations.at(i).saleCode.isEmpty());
    }

    // Two debts remain, 25 in all. Of the 40 offered, 25 is applied and 15 comes back as leftover;
    // paying too much is not refused here, unlike on a single debt.
    const ClientDebtPaymentResult rest
        = awaitTask(repository->payClientDebts(m_f->clientPayment(customer, 40)));
    QCOMPARE(rest.allocations.size(), 2);
    QCOMPARE(rest.appliedTotal, 25.0);
    QCOMPARE(rest.leftover, 15.0);
    QCOMPARE(m_f->book().outstanding(m_f->tenant(), customer), 0.0);
}

void TestDebtData::aRetryAfterAFailedReadingIsRecordedOnce()
{
    const standin::DebtRecord debt = openDemoDebt(m_f->book(), m_f->tenant(), 30);
    standin::StandinServer& server = m_f->server;
    // The server records the payment, then its answer is lost in a body that does not read.
    server.faults().add(standin::Fault {
        .method = "POST", .path = "/api/debts/*/payments", .kind = standin::FaultKind::malformed });
    DebtRemoteDatasource debts = datasource();
    const DebtPaymentRequest request = m_f->payment(10);
    // Any exception will do: what matters is that the caller sees a failure although the server
    // has recorded the payment.
    QVERIFY_THROWS_EXCEPTION(std::exception, awaitTask(debts.payDebt(debt.id, request)));
    QCOMPARE(m_f->book().payments(m_f->tenant(), debt.id).size(), 1);

    // The same request object is sent again and so carries the same key. The server answers with
    // the payment it already has: 30 less 10 is 20, where a second recording would have left 10.
    const DebtModel paid = awaitTask(debts.payDebt(debt.id, request));
    QCOMPARE(paid.remainingAmount, 20.0);
    const QList<standin::HttpRequest> sent = m_f->paymentsTo(debt.id);
    // Both attempts reached the server, so the single entry in the history comes from the key and
    // not from a request held back by the app.
    QCOMPARE(sent.size(), 2);
    QCOMPARE(sent.at(0).header("Idempotency-Key"), sent.at(1).header("Idempotency-Key"));
    QCOMPARE(awaitTask(debts.fetchDebtPaymentsHistory(debt.id)).size(), 1);

    // Another submission of the same amount is a payment of its own.
    awaitTask(debts.payDebt(debt.id, m_f->payment(10)));
    QCOMPARE(awaitTask(debts.fetchDebtPaymentsHistory(debt.id)).size(), 2);
}

void TestDebtData::nothingIsSentWithoutACashier()
{
    DebtRemoteDatasource debts = datasource();
    // Filled in by hand, not by the fixture's payment(), so that the cashier stays unset.
    DebtPaymentRequest single;
    single.amount = debtAmountText(5);
    QVERIFY_THROWS_EXCEPTION(NoSignedInUserError, awaitTask(debts.payDebt(1, single)));
    ClientDebtPaymentRequest client;
    client.customerId = 2;
    client.amount = debtAmountText(5);
    QVERIFY_THROWS_EXCEPTION(NoSignedInUserError, awaitTask(debts.payClientDebts(client)));
    // The debt id 1 used above is in this path: the error must come before anything is sent, so
    // the log has to be empty for both routes.
    QVERIFY(m_f->server.requestsTo("/api/debts/1/payments").isEmpty());
    QVERIFY(m_f->server.requestsTo("/api/debts/payments/by-client").isEmpty());

    // With no stored user the failure comes earlier still, while the request is being built, so no
    // payment without a cashier exists to be sent.
    m_f->preferences.remove(SessionService::kUser);
    QVERIFY_THROWS_EXCEPTION(NoSignedInUserError, m_f->payment(5));
}

QTEST_GUILESS_MAIN(TestDebtData)
#include "test_debt_data.moc"
