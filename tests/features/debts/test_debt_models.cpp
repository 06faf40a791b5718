// The debt answers as the server sends them: debts, per-customer totals, payment histories and
// client payment results, with the members that may be missing or of the wrong type.
#include "core/util/json_read.h"
#include "features/debts/data/debt_model.h"
#include "features/debts/data/debt_payment_models.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace zantiro;

// The status column of the table below travels through QVariant, as addColumn and QFETCH do with
// each column, so the enum is declared as a metatype. The macro has to stand at global scope,
// hence the full name.
Q_DECLARE_METATYPE(zantiro::DebtStatus)

namespace {

// Malformed text ends the whole test program through qFatal, so a typing slip in a test can't pass
// for a refusal by a model. Valid JSON whose top level is an array would give an empty object.
QJsonObject parse(const QByteArray& text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError)
        qFatal("bad test JSON: %s", text.constData());
    return document.object();
}

// A debt with every required member; `extra` adds or replaces members.
QJsonObject debtJson(const QByteArray& extra = {})
{
    QJsonObject json = parse(R"({"id":7,"saleId":70,"customerId":12})");
    // `extra` holds bare members without their braces; the default, empty text becomes "{}" and
    // adds nothing.
    const QJsonObject more = parse("{" + extra + "}");
    // insert() overwrites a key already there: with "id":-7.9 the object ends with one id, -7.9 in
    // place of 7.
    for (auto it = more.begin(); it != more.end(); ++it)
        json.insert(it.key(), it.value());
    return json;
}

} // namespace

// Qt Test runs a slot ending in _data before the slot it is named after, then runs that one once
// per row. The tests go from JSON text to the model by fromJson(), and several on to the entity by
// toEntity(), so both steps are covered.
class TestDebtModels : public QObject {
    Q_OBJECT

private slots:
    void readsADebt();
    void readsDebtMembers_data();
    void readsDebtMembers();
    void refusesDebtMembers_data();
    void refusesDebtMembers();
    void readsTheDates();
    void readsASummary();
    void readsAHistoryItem();
    void readsAClientPaymentResult();
    void refusesResultsWithoutTheirIds_data();
    void refusesResultsWithoutTheirIds();
};

void TestDebtModels::readsADebt()
{
    // One amount comes as a number and another as text, and the id is written 7.0: the same fields
    // must read either way. A null documentNumber becomes empty text instead of a refusal.
    const Debt debt = DebtModel::fromJson(parse(R"({"id":7.0,"saleId":70,"saleCode":"VTE-1",
        "documentNumber":null,"customerId":12,"customerName":"Ben Salah","totalAmount":100,
        "paidAmount":"40.000","remainingAmount":60,"status":"PARTIAL"})"))
                          .toEntity();
    QCOMPARE(debt.id, 7);
    QCOMPARE(debt.saleId, 70);
    QCOMPARE(debt.saleCode, "VTE-1");
    QCOMPARE(debt.documentNumber, "");
    QCOMPARE(debt.customerId, 12);
    QCOMPARE(debt.customerName, "Ben Salah");
    QCOMPARE(debt.totalAmount, 100.0);
    QCOMPARE(debt.paidAmount, 40.0);
    QCOMPARE(debt.remainingAmount, 60.0);
    QCOMPARE(debt.status, DebtStatus::PARTIAL);
    // Neither date is in the JSON, so both optionals stay empty.
    QVERIFY(!debt.saleDate);
    QVERIFY(!debt.dueDate);
}

void TestDebtModels::readsDebtMembers_data()
{
    // The values of a row follow the order of these columns: members, status, remaining, id. A row
    // changes one thing at most and expects the defaults elsewhere: OPEN, 0.0 and the id 7 of
    // debtJson().
    QTest::addColumn<QByteArray>("members");
    QTest::addColumn<DebtStatus>("status");
    QTest::addColumn<double>("remaining");
    QTest::addColumn<qint64>("id");
    QTest::newRow("lower-case status")
        << QByteArray(R"("status":"partial")") << DebtStatus::OPEN << 0.0 << qint64(7);
    QTest::newRow("no status") << QByteArray() << DebtStatus::OPEN << 0.0 << qint64(7);
    // A code that matches no status falls back to OPEN and does not throw. The match is on the
    // exact letters, which is why "partial" above gives OPEN too.
    QTest::newRow("unknown status") << QByteArray(R"("status":"LATE")") << DebtStatus::OPEN << 0.0
                                    << qint64(7);
    QTest::newRow("paid") << QByteArray(R"("status":"PAID")") << DebtStatus::PAID << 0.0 << qint64(7);
    QTest::newRow("point text") << QByteArray(R"("remainingAmount":"12.500")") << DebtStatus::OPEN << 12.5
                                << qint64(7);
    // A decimal comma makes the whole text unreadable: "12,500" gives 0, neither 12.5 nor 12500.
    QTest::newRow("comma text") << QByteArray(R"("remainingAmount":"12,500")") << DebtStatus::OPEN << 0.0
                                << qint64(7);
    QTest::newRow("null amount") << QByteArray(R"("remainingAmount":null)") << DebtStatus::OPEN << 0.0
                                 << qint64(7);
    QTest::newRow("id 7.0") << QByteArray(R"("id":7.0)") << DebtStatus::OPEN << 0.0 << qint64(7);
    // A negative value tells cutting from the other ways: -7.9 cut toward zero is -7, while
    // rounding or flooring would give -8.
    QTest::newRow("id cut toward zero")
        << QByteArray(R"("id":-7.9)") << DebtStatus::OPEN << 0.0 << qint64(-7);
}

void TestDebtModels::readsDebtMembers()
{
    QFETCH(QByteArray, members);
    QFETCH(DebtStatus, status);
    QFETCH(double, remaining);
    QFETCH(qint64, id);
    const DebtModel model = DebtModel::fromJson(debtJson(members));
    QCOMPARE(model.status, status);
    QCOMPARE(model.remainingAmount, remaining);
    QCOMPARE(model.id, id);
}

void TestDebtModels::refusesDebtMembers_data()
{
    // The ids must be JSON numbers, and null is no way round that. The two texts may be left out,
    // as debtJson() does, but when present with another type they are refused too.
    QTest::addColumn<QByteArray>("members");
    QTest::newRow("id as text") << QByteArray(R"("id":"7")");
    QTest::newRow("id null") << QByteArray(R"("id":null)");
    QTest::newRow("sale id as text") << QByteArray(R"("saleId":"70")");
    QTest::newRow("customer id as boolean") << QByteArray(R"("customerId":true)");
    QTest::newRow("sale code as number") << QByteArray(R"("saleCode":12)");
    QTest::newRow("customer name as object") << QByteArray(R"("customerName":{})");
}

void TestDebtModels::refusesDebtMembers()
{
    QFETCH(QByteArray, members);
    QVERIFY_THROWS_EXCEPTION(JsonTypeError, DebtModel::fromJson(debtJson(members)));
    // A required member left out altogether throws the same error as one of the wrong type.
    QJsonObject withoutCustomer = debtJson();
    withoutCustomer.remove("customerId");
    QVERIFY_THROWS_EXCEPTION(JsonTypeError, DebtModel::fromJson(withoutCustomer));
}

void TestDebtModels::readsTheDates()
{
    // The two dates carry different offsets on purpose. The due date, 01:00 at +02:00, is 23:00
    // UTC on the day before, so its date becomes 4 March, while the sale keeps 10:15 as written.
    const DebtModel zoned = DebtModel::fromJson(
        debtJson(R"("saleDate":"2025-03-05T10:15:00Z","dueDate":"2025-03-05T01:00:00+02:00")"));
    // The sale keeps its wall-clock time whatever the zone; the due date is the instant, in UTC.
    QCOMPARE(zoned.saleDate->date(), QDate(2025, 3, 5));
    QCOMPARE(zoned.saleDate->time(), QTime(10, 15));
    QCOMPARE(zoned.saleDate->timeSpec(), Qt::LocalTime);
    QCOMPARE(zoned.dueDate->timeSpec(), Qt::UTC);
    QCOMPARE(zoned.dueDate->date(), QDate(2025, 3, 4));
    QCOMPARE(zoned.dueDate->time(), QTime(23, 0));

    // Blank text and text that is no date leave the optional empty; unlike a wrong type for an id,
    // they don't refuse the debt.
    const DebtModel blank = DebtModel::fromJson(debtJson(R"("saleDate":"  ","dueDate":"bientôt")"));
    QVERIFY(!blank.saleDate);
    QVERIFY(!blank.dueDate);
    // A date without a time reads as midnight local time, since a QDateTime built from a date and
    // a time alone is local.
    const DebtModel dateOnly = DebtModel::fromJson(debtJson(R"("dueDate":"2025-04-30")"));
    QCOMPARE(*dateOnly.dueDate, QDateTime(QDate(2025, 4, 30), QTime(0, 0)));
}

void TestDebtModels::readsASummary()
{
    const ClientDebtSummary summary = ClientDebtSummaryModel::fromJson(parse(R"({"customerId":12.0,
        "customerName":null,"totalDebt":"100.5","totalPaid":"1,5","totalRemaining":99,"debtsCount":3})"))
                                          .toEntity();
    // In field order: customer, name, debt, paid, remaining, count. The null name gives "", and
    // "1,5" gives 0 because of its comma.
    QCOMPARE(summary, (ClientDebtSummary { 12, "", 100.5, 0, 99, 3 }));
    // Amounts accept text, but the count does not: "3" is refused where 3 is read. The customer's
    // id is required as well.
    QVERIFY_THROWS_EXCEPTION(
        JsonTypeError, ClientDebtSummaryModel::fromJson(parse(R"({"customerId":12,"debtsCount":"3"})")));
    QVERIFY_THROWS_EXCEPTION(JsonTypeError, ClientDebtSummaryModel::fromJson(parse(R"({"debtsCount":3})")));
}

void TestDebtModels::readsAHistoryItem()
{
    // Here the letter case is ignored: "cash" reads as CASH, whereas a debt's "partial" does not
    // read as PARTIAL.
    const DebtPaymentHistory cash = DebtPaymentHistoryModel::fromJson(parse(R"({"id":3,"debtId":7,
        "amount":"32.500","paymentType":"cash","givenAmount":"50,5","renderedAmount":17.5,
        "status":"COMPLETED","createdAt":"2025-03-05T10:15:00"})"))
                                        .toEntity();
    QCOMPARE(cash.id, 3);
    QCOMPARE(cash.debtId, 7);
    QCOMPARE(cash.amount, 32.5);
    QCOMPARE(cash.paymentType, PaymentType::CASH);
    QCOMPARE(cash.givenAmount, std::optional<double>(0.0)); // a decimal comma does not read
    QCOMPARE(cash.renderedAmount, std::optional<double>(17.5));
    QCOMPARE(cash.status, "COMPLETED");
    QCOMPARE(*cash.createdAt, QDateTime(QDate(2025, 3, 5), QTime(10, 15)));

    // CHECK is taken as another spelling of CHEQUE, and a numeric status is turned into its text,
    // "3".
    const DebtPaymentHistory bare
        = DebtPaymentHistoryModel::fromJson(parse(R"({"id":4,"debtId":7,"paymentType":"CHECK",
        "status":3,"createdAt":"hier"})"));
    QCOMPARE(bare.amount, 0.0);
    QCOMPARE(bare.paymentType, PaymentType::CHEQUE);
    // An amount left out stays empty, which differs from one that is present but unreadable:
    // "50,5" above gives an optional holding 0.
    QVERIFY(!bare.givenAmount);
    QVERIFY(!bare.renderedAmount);
    QCOMPARE(bare.status, "3");
    QVERIFY(!bare.createdAt);
}

void TestDebtModels::readsAClientPaymentResult()
{
    const ClientDebtPaymentResult result = ClientDebtPaymentResultModel::fromJson(parse(R"({"customerId":12,
        "requestedAmount":100,"appliedTotal":"12.5","leftover":null,"allocations":[
        {"debtId":1,"saleCode":"VTE-1","appliedAmount":"10.000"},{"debtId":2,"saleCode":null,"appliedAmount":2.5}]})"))
                                               .toEntity();
    QCOMPARE(result.requestedAmount, 100.0);
    QCOMPARE(result.appliedTotal, 12.5);
    QCOMPARE(result.leftover, 0.0);
    QCOMPARE(
        result.allocations, (QList<ClientDebtPaymentAllocation> { { 1, "VTE-1", 10.0 }, { 2, "", 2.5 } }));

    // Allocations that are missing, or are an object instead of an array, count as none and throw
    // nothing.
    for (const char* json : { R"({"customerId":12,"allocations":{"debtId":1}})", R"({"customerId":12})" }) {
        const ClientDebtPaymentResultModel none = ClientDebtPaymentResultModel::fromJson(parse(json));
        QVERIFY(none.allocations.isEmpty());
    }
}

void TestDebtModels::refusesResultsWithoutTheirIds_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("history"); // false: a client payment result
    QTest::newRow("history without id") << QByteArray(R"({"debtId":7,"amount":1})") << true;
    QTest::newRow("history with text debt id") << QByteArray(R"({"id":1,"debtId":"7"})") << true;
    QTest::newRow("result without customer") << QByteArray(R"({"appliedTotal":1,"allocations":[]})") << false;
    QTest::newRow("allocation without debt")
        << QByteArray(R"({"customerId":12,"allocations":[{"appliedAmount":1}]})") << false;
    // Inside a real array the reading is strict: an entry that is not an object, such as 3,
    // refuses the whole result.
    QTest::newRow("allocation not an object")
        << QByteArray(R"({"customerId":12,"allocations":[3]})") << false;
}

void TestDebtModels::refusesResultsWithoutTheirIds()
{
    QFETCH(QByteArray, json);
    QFETCH(bool, history);
    if (history)
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, DebtPaymentHistoryModel::fromJson(parse(json)));
    else
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, ClientDebtPaymentResultModel::fromJson(parse(json)));
}

// The models need no window system, so the test runs on a QCoreApplication.
QTEST_GUILESS_MAIN(TestDebtModels)
#include "test_debt_models.moc"
