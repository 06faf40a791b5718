// The payroll records as the server writes them: strict where a wrong type means a broken answer,
// lenient for amounts, and the bodies the client sends.
#include "core/util/json_read.h"
#include "features/payroll/data/models/contract_model.h"
#include "features/payroll/data/models/employee_model.h"
#include "features/payroll/data/models/payroll_run_model.h"
#include "features/payroll/domain/entities/payroll_run_summary.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace zantiro;

namespace {

// Text that does not parse, or whose top level is not an object, gives an empty object and no
// error. A slip in a literal therefore shows up as default values further on, not as a parse
// failure.
QJsonObject parsed(const char* text) { return QJsonDocument::fromJson(QByteArray(text)).object(); }

// The moment handed to the readers as "now". Being fixed, it lets the tests compare a fallback
// date exactly.
const QDateTime kNow(QDate(2026, 4, 2), QTime(10, 15));

} // namespace

// Feeds short JSON texts to the payroll models and compares the entities, labels and request
// bodies that come out; no server is involved. Qt Test calls each slot by name and runs a slot
// once per row of its "_data" partner, so the column names and types declared there must match the
// QFETCH lines. Bad input has two outcomes here: a JsonTypeError where the type matters, or a
// default where the reader is lenient.
class TestPayrollModels : public QObject {
    Q_OBJECT

private slots:
    void employeeReading_data();
    void employeeReading();
    void employeeDefaults();
    void fullName_data();
    void fullName();
    void employeeBody();
    void runReading_data();
    void runReading();
    void runStatus_data();
    void runStatus();
    void runRows_data();
    void runRows();
    void runRowsOfABrokenList();
    void contractStartsNowWithoutDate();
    void summaryOfZeros();
};

// A member of the wrong type breaks the whole record; a "text with default" takes any scalar.
void TestPayrollModels::employeeReading_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("fails");
    QTest::newRow("phone as a number") << QByteArray(R"({"phoneNumber": 5})") << true;
    // The number 5 is accepted and becomes the text "5", whereas the phone number above refuses
    // the same value.
    QTest::newRow("first name as a number") << QByteArray(R"({"firstName": 5})") << false;
    QTest::newRow("id as a text") << QByteArray(R"({"id": "7"})") << true;
    QTest::newRow("active as a text") << QByteArray(R"({"active": "true"})") << true;
    // Amounts may come as text with a decimal comma: "1200,5" is read as 1200.5.
    QTest::newRow("salary as a text") << QByteArray(R"({"salary": "1200,5"})") << false;
    QTest::newRow("gender as a number") << QByteArray(R"({"gender": 1})") << true;
}

void TestPayrollModels::employeeReading()
{
    QFETCH(QByteArray, json);
    QFETCH(bool, fails);
    const QJsonObject object = QJsonDocument::fromJson(json).object();
    // The return matters: going on would call the reader again outside the macro, and its
    // exception would escape the test.
    if (fails) {
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, EmployeeModel::fromJson(object));
        return;
    }
    const Employee e = EmployeeModel::fromJson(object);
    // Each lenient row holds a single member, so only the one it carries is compared.
    if (object.contains("firstName"))
        QCOMPARE(e.firstName, QStringLiteral("5"));
    if (object.contains("salary"))
        QCOMPARE(e.salary, 1200.5);
}

void TestPayrollModels::employeeDefaults()
{
    // One record gathers several ways of having no value: keys left out (type, active, salary), an
    // explicit null (dailyRate) and a date that does not read (dateOfBirth). None of them may
    // throw.
    const Employee e = EmployeeModel::fromJson(parsed(R"({"id": 3, "lastName": "Mejri", "dailyRate": null,
        "hireDate": "2020-01-06", "dateOfBirth": "pas une date"})"));
    QCOMPARE(e.employeeType, QStringLiteral("OFFICE"));
    QCOMPARE(e.typeLabel(), QStringLiteral("Personnel bureau"));
    QVERIFY(!e.isSiteWorker());
    QVERIFY(e.active);
    // A missing salary becomes 0, but a null daily rate stays without a value, so "no rate" and "a
    // rate of zero" remain distinct.
    QCOMPARE(e.salary, 0.0);
    QCOMPARE(e.dailyRate, std::nullopt);
    QCOMPARE(e.hireDate->date(), QDate(2020, 1, 6));
    QCOMPARE(e.dateOfBirth, std::nullopt);
    // A code without a label of its own is returned unchanged, so an unexpected type stays
    // visible.
    QCOMPARE(employeeTypeLabel(QStringLiteral("INTERIM")), QStringLiteral("INTERIM"));
}

void TestPayrollModels::fullName_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("expected");
    QTest::newRow("both") << "Amira"
                          << "Ben Salah"
                          << "Amira Ben Salah";
    // With one part empty the separating space must go too: the result is "Ben Salah", with no
    // blank in front.
    QTest::newRow("last only") << ""
                               << "Ben Salah"
                               << "Ben Salah";
    QTest::newRow("first only") << "Amira"
                                << ""
                                << "Amira";
}

void TestPayrollModels::fullName()
{
    QFETCH(QString, first);
    QFETCH(QString, last);
    QFETCH(QString, expected);
    Employee e;
    e.firstName = first;
    e.lastName = last;
    QCOMPARE(e.fullName(), expected);
}

// A new employee carries no "id"; every other key is there, null when empty, so nothing the
// server holds is kept by mistake.
void TestPayrollModels::employeeBody()
{
    // A default Employee already has the OFFICE type and no daily rate or birth date; the
    // assertions below rely on those defaults.
    Employee e;
    e.firstName = QStringLiteral("Rim");
    e.lastName = QStringLiteral("Ayari");
    e.salary = 1150;
    // Half an hour before midnight on purpose: a body built through UTC would say the 17th in a
    // zone west of Greenwich, while the day expected is the local 16th.
    e.hireDate = QDateTime(QDate(2023, 1, 16), QTime(23, 30));
    QJsonObject body = EmployeeModel::toJson(e);
    QVERIFY(!body.contains("id"));
    QCOMPARE(body.value("dailyRate"), QJsonValue(QJsonValue::Null));
    QCOMPARE(body.value("hireDate"), QJsonValue("2023-01-16"));
    QCOMPARE(body.value("dateOfBirth"), QJsonValue(QJsonValue::Null));
    QCOMPARE(body.value("employeeType"), QJsonValue("OFFICE"));
    // Counts every key of a body without "id". Adding or dropping a key in toJson changes this
    // number, so the two must be changed together.
    QCOMPARE(body.size(), 12);

    // With an id set, the same entity now stands for an existing employee and the key must appear.
    e.id = 9;
    // A year below 1000 checks the padding: 987 must be written "0987" to keep the four-digit year
    // of the date format.
    e.dateOfBirth = QDateTime(QDate(987, 5, 3), QTime(8, 0));
    e.gender = QStringLiteral("F");
    body = EmployeeModel::toJson(e);
    QCOMPARE(body.value("id"), QJsonValue(9));
    QCOMPARE(body.value("dateOfBirth"), QJsonValue("0987-05-03"));
    QCOMPARE(body.value("gender"), QJsonValue("F"));
}

void TestPayrollModels::runReading_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<qint64>("employeeId"); // -1: the reading fails
    QTest::newRow("whole ids") << QByteArray(R"({"employeeId": 7, "contractId": 3})") << qint64(7);
    // The fraction is cut, not rounded: 7.9 gives 7, never 8.
    QTest::newRow("a fraction cut") << QByteArray(R"({"employeeId": 7.9, "contractId": 3})") << qint64(7);
    QTest::newRow("no employee") << QByteArray(R"({"contractId": 3})") << qint64(-1);
    QTest::newRow("no contract") << QByteArray(R"({"employeeId": 7})") << qint64(-1);
    QTest::newRow("employee as a text")
        << QByteArray(R"({"employeeId": "7", "contractId": 3})") << qint64(-1);
    // One bad element in "lines" refuses the whole run, although both ids are good.
    QTest::newRow("a line not an object")
        << QByteArray(R"({"employeeId": 7, "contractId": 3, "lines": [1]})") << qint64(-1);
}

void TestPayrollModels::runReading()
{
    QFETCH(QByteArray, json);
    QFETCH(qint64, employeeId);
    const QJsonObject object = QJsonDocument::fromJson(json).object();
    // The negative id stands for "must throw"; real ids in the rows are positive, so the two
    // cannot be confused.
    if (employeeId < 0) {
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, PayrollRunModel::fromJson(object, kNow));
        return;
    }
    const PayrollRun run = PayrollRunModel::fromJson(object, kNow);
    QCOMPARE(run.employeeId, employeeId);
    // None of the rows carries a period or a payment method, so the dates must be the moment
    // passed in and the method its default.
    QCOMPARE(run.periodStart, kNow);
    QCOMPARE(run.periodEnd, kNow);
    QCOMPARE(run.paymentMethod, QStringLiteral("BANK_TRANSFER"));
}

void TestPayrollModels::runStatus_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("label");
    QTest::newRow("paid") << "PAID"
                          << "Payée";
    QTest::newRow("draft") << "DRAFT"
                           << "Brouillon";
    // A status other than PAID falls back to the draft label, even one the application has no word
    // for.
    QTest::newRow("other") << "CANCELLED"
                           << "Brouillon";
}

void TestPayrollModels::runStatus()
{
    QFETCH(QString, status);
    QFETCH(QString, label);
    // Both ids are given because the reader throws without them, which would hide the status being
    // tested.
    const PayrollRun run = PayrollRunModel::fromJson(
        QJsonObject { { "employeeId", 1 }, { "contractId", 1 }, { "status", status } }, kNow);
    QCOMPARE(run.statusLabel(), label);
}

void TestPayrollModels::runRows_data()
{
    QTest::addColumn<QByteArray>("json"); // a list of runs
    // The first and third runs share their start and payment dates, the first two their end date,
    // and the third ends with a full timestamp. A reader that reuses an earlier date must still
    // give each row its own. Amounts come both as numbers and as text.
    QTest::newRow("paid and draft, dates shared and not") << QByteArray(R"([
        {"employeeId": 1, "contractId": 1, "employeeNameSnapshot": "Amira", "status": "PAID",
         "periodStart": "2026-01-01", "periodEnd": "2026-01-31", "paymentDate": "2026-02-03",
         "grossAmount": 1850, "deductionAmount": 120.5, "netAmount": 1729.5},
        {"employeeId": 2, "contractId": 2, "employeeNameSnapshot": "Karim", "status": "DRAFT",
         "periodStart": "2026-02-01", "periodEnd": "2026-01-31", "paymentDate": null,
         "grossAmount": "1600.250", "deductionAmount": "0", "netAmount": "1600.250"},
        {"employeeId": 3, "contractId": 3, "employeeNameSnapshot": "Amira", "status": "PAID",
         "periodStart": "2026-01-01", "periodEnd": "2026-02-28T00:00:00Z", "paymentDate": "2026-02-03",
         "grossAmount": 10, "deductionAmount": 1, "netAmount": 9}])");
    // Both elements must still yield a row: the first with a numeric name, unreadable dates and
    // unusable amounts, the second with nothing at all.
    QTest::newRow("members missing or unreadable") << QByteArray(R"([
        {"employeeNameSnapshot": 42, "periodStart": "bientôt", "paymentDate": "2026-13-45",
         "grossAmount": "beaucoup", "deductionAmount": true},
        {}])");
    // The members a row does not show, passed over, hold members named as the row's.
    QTest::newRow("lines and notes passed over") << QByteArray(R"([
        {"id": 9, "lines": [{"code": "BASE", "label": "Salaire", "amount": 1, "status": "X",
         "netAmount": 5}], "extra": {"status": "CANCELLED"}, "employeeNameSnapshot": "Sana \"B\" \u00c9l",
         "status": "PAID", "grossAmount": 1.25e3, "netAmount": -0.5, "periodEnd": "2026-03-31T23:30:00+01:00"}])");
    // Texts read whole by the JSON parser: a member's name written with escapes.
    QTest::newRow("a name with escapes")
        << QByteArray(R"([{"st\u0061tus": "PAID", "employeeNameSnapshot": "Amira"}])");
    QTest::newRow("the last of a member named twice")
        << QByteArray(R"([{"status": "DRAFT", "status": "PAID", "netAmount": 1, "netAmount": 2}])");
}

// Each row reads its members as the whole run does, dates shared between rows included.
void TestPayrollModels::runRows()
{
    QFETCH(QByteArray, json);
    // The same bytes go through two readers: this array feeds PayrollRunModel::fromJson, which
    // serves as the reference, and rowsFromJson is the one under test.
    const QJsonArray list = QJsonDocument::fromJson(json).array();
    const std::optional<QList<PayrollRunRow>> read = PayrollRunModel::rowsFromJson(json, kNow);
    // Checked before the dereference below, since an empty optional holds no list.
    QVERIFY(read);
    const QList<PayrollRunRow>& rows = *read;
    // Equal sizes are also what keeps list.at(i) within range in the loop.
    QCOMPARE(rows.size(), list.size());
    for (int i = 0; i < rows.size(); ++i) {
        const PayrollRun run = PayrollRunModel::fromJson(
            [&] {
                QJsonObject whole = list.at(i).toObject();
                // The whole-run reader refuses a run without both ids, and some rows leave them
                // out. They are inserted, or overwritten, for the reference only; a row does not
                // need them.
                whole.insert("employeeId", 1);
                whole.insert("contractId", 1);
                return whole;
            }(),
            kNow);
        const PayrollRunRow& row = rows.at(i);
        // The index is the failure message, telling which run of the list differs.
        const QByteArray at = QByteArray::number(i);
        QVERIFY2(row.employeeNameSnapshot == run.employeeNameSnapshot, at);
        QVERIFY2(row.periodStart == run.periodStart, at);
        QVERIFY2(row.periodEnd == run.periodEnd, at);
        QVERIFY2(row.paymentDate == run.paymentDate, at);
        QVERIFY2(row.status == run.status && row.statusLabel() == run.statusLabel(), at);
        // Amounts are compared with no tolerance: both readers must arrive at the very same
        // double.
        QVERIFY2(row.grossAmount == run.grossAmount, at);
        QVERIFY2(row.deductionAmount == run.deductionAmount, at);
        QVERIFY2(row.netAmount == run.netAmount, at);
    }
}

void TestPayrollModels::runRowsOfABrokenList()
{
    // The first element is good, yet the number after it refuses the whole list rather than
    // leaving a shorter one.
    QVERIFY_THROWS_EXCEPTION(
        JsonTypeError, PayrollRunModel::rowsFromJson(R"([{"status": "PAID"}, 3])", kNow));
    // The text "NaN" throws, unlike the unreadable word "beaucoup" in runRows_data, which is read
    // leniently.
    QVERIFY_THROWS_EXCEPTION(
        JsonTypeError, PayrollRunModel::rowsFromJson(R"([{"grossAmount": "NaN"}])", kNow));
    // Valid JSON of the wrong shape throws; only text that is not JSON gives an empty optional.
    QVERIFY_THROWS_EXCEPTION(JsonTypeError, PayrollRunModel::rowsFromJson(R"({"runs": []})", kNow));
    // No JSON at all: none, for the caller to say so; never the rows read before the fault.
    QVERIFY(!PayrollRunModel::rowsFromJson(R"([{"status": "PAID"}, {"status": )", kNow));
    QVERIFY(!PayrollRunModel::rowsFromJson("<html>", kNow));
}

void TestPayrollModels::contractStartsNowWithoutDate()
{
    const Contract c = ContractModel::fromJson(parsed(R"({"employeeId": 2, "status": "TERMINATED"})"), kNow);
    QCOMPARE(c.startDate, kNow);
    QCOMPARE(c.contractType, QStringLiteral("CDI"));
    QVERIFY(!c.isActive());
    // Again 23:30, so that the day written must come from the local date and not from a shifted
    // one.
    const QJsonObject body = ContractModel::toCreateJson(
        2, QStringLiteral("STAGE"), QDateTime(QDate(2026, 3, 5), QTime(23, 30)), 900, std::nullopt);
    QCOMPARE(body.value("startDate"), QJsonValue("2026-03-05"));
    // A missing key would read as Undefined, not Null; the end date has to be sent as an explicit
    // null.
    QVERIFY(body.contains("endDate"));
    QCOMPARE(body.value("endDate"), QJsonValue(QJsonValue::Null));
    QCOMPARE(body.value("dailyRate"), QJsonValue(QJsonValue::Null));
    QCOMPARE(contractTypeLabel(QStringLiteral("STAGE")), QStringLiteral("Stage"));
}

void TestPayrollModels::summaryOfZeros()
{
    // An object without members is a valid summary and reads as zeros.
    const PayrollRunSummary empty = PayrollRunSummaryModel::fromJson(QJsonObject {});
    QCOMPARE(empty.count, 0);
    QCOMPARE(empty.totalNet, 0.0);
    // The count may be written 12.0 as long as it is a number, and "1500,250" reads as 1500.25. A
    // count sent as text throws, unlike the totals.
    const PayrollRunSummary read = PayrollRunSummaryModel::fromJson(
        parsed(R"({"count": 12.0, "totalGross": "1500,250", "totalDeduction": null, "totalNet": 1200})"));
    QCOMPARE(read.count, 12);
    QCOMPARE(read.totalGross, 1500.25);
    QCOMPARE(read.totalDeduction, 0.0);
    QVERIFY_THROWS_EXCEPTION(JsonTypeError, PayrollRunSummaryModel::fromJson(parsed(R"({"count": "3"})")));
}

// Runs on a core application without a GUI, so the test needs no display. The moc file is included
// below because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestPayrollModels)
#include "test_payroll_models.moc"
