// The payroll requests against the stand-in: what each sends, what it reads back and how it fails.
#include "core/network/api_error.h"
#include "core/platform/platform_providers.h"
#include "core/util/json_read.h"
#include "features/payroll/data/models/payroll_run_model.h"
#include "features/payroll/domain/entities/advance_payment.h"
#include "features/payroll/domain/repositories/contract_repository.h"
#include "features/payroll/domain/repositories/payroll_run_repository.h"
#include "features/payroll/public/employee_repository.h"
#include "features/payroll/public/payroll_providers.h"
#include "support/app_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace zantiro;
using namespace zantiro::test;

namespace {

// QJsonDocument::object() gives an empty object when the body is not a JSON object, so a check
// that a key is absent also passes on a wrong body. Pair it with a check on a value that must be
// there.
QJsonObject bodyOf(const standin::HttpRequest& request) { return request.json().object(); }

} // namespace

class TestPayrollData : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and each data row, so canned answers, created
    // records and recorded requests don't carry over between them. The token is stored before a
    // test sends its first request.
    void init()
    {
        // The manual clock lets a test compare a date with now() exactly, as the contract
        // termination check does.
        m_f = std::make_unique<AppFixture>(AppFixtureOptions { .manualClock = true });
        m_f->storeDemoAdminToken();
    }
    void cleanup() { m_f.reset(); }

    void searchSendsItsPageAndAnEmptyBody();
    void createSendsNoIdAndNullsThenUpdatesAndDeletes();
    void deletingAnUnknownEmployeeIsAnApiError();
    void advancesAndContracts();
    void runsAndTheirSummary();
    void markPaidSendsANullReference();
    void payslipAnswers_data();
    void payslipAnswers();

private:
    // Looked up in the current fixture's container on each call, so it is usable only between
    // init() and cleanup().
    std::shared_ptr<EmployeeRepository> employees()
    {
        return m_f->container->read(employeeRepositoryProvider);
    }
    std::shared_ptr<PayrollRunRepository> runs()
    {
        return m_f->container->read(payrollRunRepositoryProvider);
    }

    // Null outside a running test: init() fills it and cleanup() destroys it, even after a failed
    // check.
    std::unique_ptr<AppFixture> m_f;
};

void TestPayrollData::searchSendsItsPageAndAnEmptyBody()
{
    const PaginatedResponse<Employee> page = awaitTask(employees()->search(0, 200));
    const standin::HttpRequest request = m_f->server.requestsTo("/api/employees/search", "POST").last();
    QCOMPARE(request.rawQuery, QStringLiteral("page=0&size=200"));
    // The body must be the JSON object {}; a missing body would parse to a null document, which
    // does not compare equal.
    QCOMPARE(request.json(), QJsonDocument(QJsonObject {}));
    QCOMPARE(page.content.size(), 14);
    QCOMPARE(page.totalElements, 14);
    // One employee must lack both the phone number and the position, which shows that missing
    // optional fields are read as empty optionals.
    const auto withoutPhone = std::find_if(page.content.cbegin(), page.content.cend(),
        [](const Employee& e) { return !e.phoneNumber && !e.position; });
    QVERIFY(withoutPhone != page.content.cend());
    QVERIFY(
        std::any_of(page.content.cbegin(), page.content.cend(), [](const Employee& e) { return !e.active; }));
    QVERIFY(std::any_of(
        page.content.cbegin(), page.content.cend(), [](const Employee& e) { return e.isSiteWorker(); }));
}

void TestPayrollData::createSendsNoIdAndNullsThenUpdatesAndDeletes()
{
    Employee e;
    e.firstName = QStringLiteral("Hela");
    e.lastName = QStringLiteral("Baccouche");
    e.salary = 1500.5;
    const Employee created = awaitTask(employees()->create(e, IdempotencyKey {}));
    // Stops the test here if no id came back, because *created.id is dereferenced further down.
    QVERIFY(created.id);
    const QJsonObject sent = bodyOf(m_f->server.lastRequest());
    QVERIFY(!sent.contains("id"));
    // A missing key would read as Undefined, which is not equal to Null, so this proves that the
    // unset rate is sent as an explicit null.
    QCOMPARE(sent.value("dailyRate"), QJsonValue(QJsonValue::Null));
    QCOMPARE(sent.value("salary"), QJsonValue(1500.5));

    Employee changed = created;
    changed.position = QStringLiteral("Comptable");
    changed.dateOfBirth = QDateTime(QDate(1990, 7, 14), QTime(0, 0));
    const Employee updated = awaitTask(employees()->update(*created.id, changed, IdempotencyKey {}));
    QCOMPARE(m_f->server.lastRequest().method, QByteArray("PUT"));
    // The QDateTime set above has a midnight time, and only its date part may reach the wire.
    QCOMPARE(bodyOf(m_f->server.lastRequest()).value("dateOfBirth"), QJsonValue("1990-07-14"));
    QCOMPARE(updated.position, QStringLiteral("Comptable"));

    awaitTask(employees()->remove(*created.id, IdempotencyKey {}));
    QCOMPARE(m_f->server.lastRequest().status, 204);
    const PaginatedResponse<Employee> after = awaitTask(employees()->search(0, 200));
    // Back to the 14 employees of the fresh fixture, so the created one is really gone and not
    // just answered with 204.
    QCOMPARE(after.content.size(), 14);
}

void TestPayrollData::deletingAnUnknownEmployeeIsAnApiError()
{
    const std::optional<ApiError> error = apiErrorOf(employees()->remove(999, IdempotencyKey {}));
    QVERIFY(error);
    QCOMPARE(error->status(), 404);
    QCOMPARE(error->detail(), QStringLiteral("Employé introuvable."));
}

void TestPayrollData::advancesAndContracts()
{
    const AdvancePayment advance
        = awaitTask(employees()->createAdvance(4, 120, std::nullopt, IdempotencyKey {}));
    QCOMPARE(bodyOf(m_f->server.lastRequest()).value("reason"), QJsonValue(QJsonValue::Null));
    QCOMPARE(advance.amount, 120.0);
    const QList<AdvancePayment> advances = awaitTask(employees()->findAdvancesByEmployee(4));
    // The list includes the advance created just above.
    QCOMPARE(advances.size(), 2);

    const std::shared_ptr<ContractRepository> contracts = m_f->container->read(contractRepositoryProvider);
    const QList<Contract> ofFirst = awaitTask(contracts->findByEmployee(1));
    QCOMPARE(ofFirst.size(), 1);
    QVERIFY(ofFirst.first().isActive());

    // A contract the server dates not starts at the app's clock; the end date goes as a date only.
    m_f->server.answerWith("POST", "/api/contracts/7/terminate",
        standin::Answer::json(
            200, QJsonObject { { "id", 7 }, { "employeeId", 1 }, { "status", "TERMINATED" } }));
    // The canned answer has no start date, which forces the fallback to the clock. The 18:00
    // passed here must not show up in the request.
    const Contract ended
        = awaitTask(contracts->terminate(7, QDateTime(QDate(2026, 1, 9), QTime(18, 0)), IdempotencyKey {}));
    // Comparing the whole object also proves that no other field is sent.
    QCOMPARE(bodyOf(m_f->server.lastRequest()), (QJsonObject { { "endDate", "2026-01-09" } }));
    QCOMPARE(ended.startDate, m_f->container->read(clockProvider)->now());
    QVERIFY(!ended.isActive());
}

void TestPayrollData::runsAndTheirSummary()
{
    const QList<PayrollRun> all = awaitTask(runs()->findAll());
    QCOMPARE(all.size(), 12);
    QVERIFY(std::any_of(
        all.cbegin(), all.cend(), [](const PayrollRun& r) { return r.isPaid() && r.paymentDate; }));
    QVERIFY(std::any_of(
        all.cbegin(), all.cend(), [](const PayrollRun& r) { return !r.isPaid() && !r.paymentDate; }));
    const PayrollRunSummary summary = awaitTask(runs()->summary());
    QCOMPARE(summary.count, 12);
    double net = 0;
    for (const PayrollRun& run : all)
        net += run.netAmount;
    // Both totals are compared as whole thousandths, since adding doubles in another order can
    // change the last bits; 1234.5 becomes 1234500 on both sides.
    QCOMPARE(qRound64(summary.totalNet * 1000), qRound64(net * 1000));

    // An object where a list is expected is a broken answer, not an empty list.
    m_f->server.answerWith(
        "GET", "/api/payroll-runs", standin::Answer::json(200, QJsonObject { { "runs", 1 } }));
    // Stays false if findAll() returns normally, so a silently accepted answer fails the final
    // check.
    bool failed = false;
    try {
        awaitTask(runs()->findAll());
    } catch (const ApiError&) {
        QFAIL("a shape error is not a refusal");
    } catch (const std::exception&) {
        failed = true;
    }
    QVERIFY(failed);
}

void TestPayrollData::markPaidSendsANullReference()
{
    const PayrollRun paid = awaitTask(runs()->markPaid(209, IdempotencyKey {}));
    // A default QJsonValue is Null, so the key must be present with a null value and be the only
    // one in the body.
    QCOMPARE(bodyOf(m_f->server.lastRequest()), (QJsonObject { { "paymentReference", QJsonValue() } }));
    QVERIFY(paid.isPaid());
    QVERIFY(paid.paymentDate);
}

void TestPayrollData::payslipAnswers_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("expected"); // empty: the bytes come back
    QTest::newRow("a pdf") << 200 << QByteArray("%PDF-1.4\n%%EOF\n") << QString();
    // Both JSON rows arrive with status 200, yet must be rejected: a successful status alone does
    // not make the answer a PDF.
    QTest::newRow("a json object") << 200 << QByteArray(R"({"bytes": [37, 80]})") << "Réponse PDF invalide";
    QTest::newRow("a list of bytes") << 200 << QByteArray("[37, 80, 68, 70, 45]") << "Réponse PDF invalide";
    QTest::newRow("not found") << 404 << QByteArray(R"({"detail": "Paie introuvable."})")
                               << "Paie introuvable.";
}

void TestPayrollData::payslipAnswers()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, expected);
    // The content type follows the first byte of the row: '{' or '[' is served as
    // application/json, anything else, such as "%PDF-1.4", as application/pdf.
    const bool json = body.startsWith('{') || body.startsWith('[');
    m_f->server.answerWith("GET", "/api/payroll-runs/201/payslip.pdf",
        standin::Answer::raw(status, body, json ? "application/json" : "application/pdf"));
    if (expected.isEmpty()) {
        QCOMPARE(awaitTask(runs()->fetchPayslipPdfBytes(201)), body);
        QCOMPARE(m_f->server.lastRequest().header("Accept"), QByteArray("application/pdf"));
        return;
    }
    const std::optional<ApiError> error = apiErrorOf(runs()->fetchPayslipPdfBytes(201));
    QVERIFY(error);
    // The error keeps the HTTP status of the answer, so for the two invalid PDF rows it is an
    // ApiError with status 200, and for the last row 404.
    QCOMPARE(error->status(), status);
    QCOMPARE(error->detail(), expected);
}

// Runs the tests under a QCoreApplication, so no display is needed. The moc include below is
// required because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestPayrollData)
#include "test_payroll_data.moc"
