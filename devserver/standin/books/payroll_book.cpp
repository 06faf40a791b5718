#include "standin/books/payroll_book.h"

#include "standin/demo_data.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonValue>

#include <cmath>

namespace zantiro::standin {

namespace {

struct DemoEmployee {
    const char* firstName;
    const char* lastName;
    const char* phone; // null: none
    const char* position; // null: none
    const char* department;
    bool site;
    double salary;
    double dailyRate; // 0: none
    const char* hireDate;
    bool active;
};

constexpr DemoEmployee kDemoEmployees[] = {
    { "Amira", "Ben Salah", "+216 22 345 678", "Comptable", "Finance", false, 1850, 0, "2019-03-01", true },
    { "Karim", "Trabelsi", "+216 98 112 233", "Chef de chantier", "Travaux", true, 1600, 65, "2018-06-15",
        true },
    { "Sonia", "Mejri", "+216 55 876 543", "Assistante de direction", "Direction", false, 1400, 0,
        "2020-01-06", true },
    { "Hatem", "Gharbi", "+216 24 678 901", "Maçon", "Travaux", true, 0, 45, "2021-04-12", true },
    { "Leila", "Bouazizi", "+216 97 223 344", "Responsable RH", "Ressources humaines", false, 2100, 0,
        "2017-09-01", true },
    { "Mohamed", "Jlassi", "+216 29 445 566", "Électricien", "Travaux", true, 0, 55, "2022-02-21", true },
    { "Nadia", "Hammami", "+216 52 667 788", "Commerciale", "Ventes", false, 1300, 0, "2021-10-04", true },
    { "Youssef", "Khelifi", nullptr, nullptr, "Travaux", true, 0, 40, "2023-05-02", true },
    { "Ines", "Chaouch", "+216 21 889 900", "Caissière", "Ventes", false, 1050, 0, "2022-07-18", true },
    { "Walid", "Sassi", "+216 93 101 112", "Plombier", "Travaux", true, 0, 50, "2020-11-09", false },
    { "Rim", "Ayari", "+216 50 131 415", "Magasinière", "Logistique", false, 1150, 0, "2023-01-16", true },
    { "Sami", "Dridi", "+216 26 161 718", "Conducteur d'engins", "Travaux", true, 1200, 60, "2019-08-26",
        true },
    { "Olfa", "Mansouri", "+216 94 192 021", "Informaticienne", "Direction", false, 1950, 0, "2024-03-04",
        true },
    { "Fethi", "Zouari", "+216 58 222 324", "Carreleur", "Travaux", true, 0, 48, "2024-09-09", true },
};

qint64 idOf(const QJsonObject& record) { return record.value(QStringLiteral("id")).toInteger(); }

QJsonValue textOrNull(const char* text) { return text ? QJsonValue(QString::fromUtf8(text)) : QJsonValue(); }

double rounded(double amount) { return std::round(amount * 1000.0) / 1000.0; }

QJsonObject employeeJson(qint64 id, const DemoEmployee& e)
{
    return QJsonObject {
        { QStringLiteral("id"), id },
        { QStringLiteral("firstName"), QString::fromUtf8(e.firstName) },
        { QStringLiteral("lastName"), QString::fromUtf8(e.lastName) },
        { QStringLiteral("phoneNumber"), textOrNull(e.phone) },
        { QStringLiteral("position"), textOrNull(e.position) },
        { QStringLiteral("department"), QString::fromUtf8(e.department) },
        { QStringLiteral("employeeType"), e.site ? QStringLiteral("SITE_WORKER") : QStringLiteral("OFFICE") },
        { QStringLiteral("salary"), e.salary },
        { QStringLiteral("dailyRate"), e.dailyRate > 0 ? QJsonValue(e.dailyRate) : QJsonValue() },
        { QStringLiteral("hireDate"), QString::fromLatin1(e.hireDate) },
        { QStringLiteral("dateOfBirth"), QJsonValue() },
        { QStringLiteral("gender"), QJsonValue() },
        { QStringLiteral("active"), e.active },
    };
}

// A run of a month: 26 worked days for a site worker without salary, else the salary; 9.18 % of
// social charges and a fixed 25 TND of tax are withheld.
QJsonObject runJson(qint64 id, const QJsonObject& employee, qint64 contractId, int month, bool paid)
{
    const double salary = employee.value(QStringLiteral("salary")).toDouble();
    const double gross
        = rounded(salary > 0 ? salary : employee.value(QStringLiteral("dailyRate")).toDouble() * 26);
    const double deduction = rounded(gross * 0.0918 + 25);
    const QDate start(2026, month, 1);
    const QDate end = start.addMonths(1).addDays(-1);
    const QString name = employee.value(QStringLiteral("firstName")).toString() + QLatin1Char(' ')
        + employee.value(QStringLiteral("lastName")).toString();
    return QJsonObject {
        { QStringLiteral("id"), id },
        { QStringLiteral("employeeId"), idOf(employee) },
        { QStringLiteral("contractId"), contractId },
        { QStringLiteral("projectId"), QJsonValue() },
        { QStringLiteral("projectName"), QJsonValue() },
        { QStringLiteral("periodStart"), start.toString(Qt::ISODate) },
        { QStringLiteral("periodEnd"), end.toString(Qt::ISODate) },
        { QStringLiteral("paymentDate"),
            paid ? QJsonValue(end.addDays(3).toString(Qt::ISODate)) : QJsonValue() },
        { QStringLiteral("paymentMethod"), QStringLiteral("BANK_TRANSFER") },
        { QStringLiteral("paymentReference"), QJsonValue() },
        { QStringLiteral("status"), paid ? QStringLiteral("PAID") : QStringLiteral("DRAFT") },
        { QStringLiteral("grossAmount"), gross },
        { QStringLiteral("deductionAmount"), deduction },
        { QStringLiteral("netAmount"), rounded(gross - deduction) },
        { QStringLiteral("notes"), QJsonValue() },
        { QStringLiteral("employeeNameSnapshot"), name },
        { QStringLiteral("employeePositionSnapshot"), employee.value(QStringLiteral("position")) },
        { QStringLiteral("baseSalarySnapshot"), salary },
        { QStringLiteral("contractTypeSnapshot"), QStringLiteral("CDI") },
        { QStringLiteral("lines"), QJsonArray {} },
    };
}

} // namespace

PayrollBook::Payroll& PayrollBook::of(const QString& tenant)
{
    auto found = m_payrolls.find(tenant);
    if (found != m_payrolls.end())
        return *found;
    Payroll& payroll = m_payrolls[tenant];
    if (tenant != demo::companyCode)
        return payroll;
    qint64 id = 1;
    for (const DemoEmployee& e : kDemoEmployees) {
        const QJsonObject employee = employeeJson(id, e);
        payroll.employees.append(employee);
        payroll.contracts.append(QJsonObject {
            { QStringLiteral("id"), 100 + id },
            { QStringLiteral("employeeId"), id },
            { QStringLiteral("employeeName"),
                QString(QString::fromUtf8(e.firstName) + QLatin1Char(' ') + QString::fromUtf8(e.lastName)) },
            { QStringLiteral("contractType"), e.site ? QStringLiteral("CDD") : QStringLiteral("CDI") },
            { QStringLiteral("startDate"), QString::fromLatin1(e.hireDate) },
            { QStringLiteral("endDate"), QJsonValue() },
            { QStringLiteral("baseSalary"), e.salary },
            { QStringLiteral("dailyRate"), e.dailyRate > 0 ? QJsonValue(e.dailyRate) : QJsonValue() },
            { QStringLiteral("status"), e.active ? QStringLiteral("ACTIVE") : QStringLiteral("TERMINATED") },
        });
        ++id;
    }
    // Twelve runs: January and February paid for the first employees, March still in draft.
    const int employeesOfRuns[] = { 1, 2, 3, 5, 1, 2, 3, 5, 1, 2, 4, 6 };
    for (int i = 0; i < 12; ++i) {
        const qint64 employeeId = employeesOfRuns[i];
        const int month = 1 + i / 4;
        payroll.runs.append(
            runJson(200 + i + 1, payroll.employees.at(employeeId - 1), 100 + employeeId, month, month < 3));
    }
    payroll.advances.append(QJsonObject { { QStringLiteral("id"), 301 }, { QStringLiteral("employeeId"), 2 },
        { QStringLiteral("amount"), 200.0 },
        { QStringLiteral("reason"), QStringLiteral("Avance sur salaire") },
        { QStringLiteral("paymentDate"), QStringLiteral("2026-02-10") },
        { QStringLiteral("deducted"), true } });
    payroll.advances.append(QJsonObject { { QStringLiteral("id"), 302 }, { QStringLiteral("employeeId"), 4 },
        { QStringLiteral("amount"), 150.0 }, { QStringLiteral("reason"), QJsonValue() },
        { QStringLiteral("paymentDate"), QStringLiteral("2026-03-05") },
        { QStringLiteral("deducted"), false } });
    return payroll;
}

QList<QJsonObject> PayrollBook::employees(const QString& tenant) { return of(tenant).employees; }

std::optional<QJsonObject> PayrollBook::employee(const QString& tenant, qint64 id)
{
    for (const QJsonObject& e : of(tenant).employees)
        if (idOf(e) == id)
            return e;
    return std::nullopt;
}

QJsonObject PayrollBook::createEmployee(const QString& tenant, QJsonObject record)
{
    Payroll& payroll = of(tenant);
    record.insert(QStringLiteral("id"), ++payroll.nextId);
    payroll.employees.append(record);
    return record;
}

std::optional<QJsonObject> PayrollBook::updateEmployee(const QString& tenant, qint64 id, QJsonObject record)
{
    for (QJsonObject& e : of(tenant).employees) {
        if (idOf(e) != id)
            continue;
        record.insert(QStringLiteral("id"), id);
        e = record;
        return e;
    }
    return std::nullopt;
}

bool PayrollBook::removeEmployee(const QString& tenant, qint64 id)
{
    return of(tenant).employees.removeIf([id](const QJsonObject& e) { return idOf(e) == id; }) > 0;
}

QList<QJsonObject> PayrollBook::contractsOf(const QString& tenant, qint64 employeeId)
{
    QList<QJsonObject> found;
    for (const QJsonObject& c : of(tenant).contracts)
        if (c.value(QStringLiteral("employeeId")).toInteger() == employeeId)
            found.append(c);
    return found;
}

QList<QJsonObject> PayrollBook::advancesOf(const QString& tenant, qint64 employeeId)
{
    QList<QJsonObject> found;
    for (const QJsonObject& a : of(tenant).advances)
        if (a.value(QStringLiteral("employeeId")).toInteger() == employeeId)
            found.append(a);
    return found;
}

QJsonObject PayrollBook::addAdvance(
    const QString& tenant, qint64 employeeId, double amount, const QJsonValue& reason)
{
    Payroll& payroll = of(tenant);
    const QJsonObject advance { { QStringLiteral("id"), ++payroll.nextId },
        { QStringLiteral("employeeId"), employeeId }, { QStringLiteral("amount"), amount },
        { QStringLiteral("reason"), reason.isString() ? reason : QJsonValue() },
        { QStringLiteral("paymentDate"), QDate::currentDate().toString(Qt::ISODate) },
        { QStringLiteral("deducted"), false } };
    payroll.advances.append(advance);
    return advance;
}

QList<QJsonObject> PayrollBook::runs(const QString& tenant) { return of(tenant).runs; }

std::optional<QJsonObject> PayrollBook::markPaid(
    const QString& tenant, qint64 runId, const QJsonValue& reference)
{
    for (QJsonObject& run : of(tenant).runs) {
        if (idOf(run) != runId)
            continue;
        run.insert(QStringLiteral("status"), QStringLiteral("PAID"));
        run.insert(QStringLiteral("paymentDate"), QDate::currentDate().toString(Qt::ISODate));
        run.insert(QStringLiteral("paymentReference"), reference.isString() ? reference : QJsonValue());
        return run;
    }
    return std::nullopt;
}

QJsonObject PayrollBook::summary(const QString& tenant)
{
    double gross = 0;
    double deduction = 0;
    double net = 0;
    const QList<QJsonObject>& runs = of(tenant).runs;
    for (const QJsonObject& run : runs) {
        gross += run.value(QStringLiteral("grossAmount")).toDouble();
        deduction += run.value(QStringLiteral("deductionAmount")).toDouble();
        net += run.value(QStringLiteral("netAmount")).toDouble();
    }
    return QJsonObject { { QStringLiteral("count"), runs.size() },
        { QStringLiteral("totalGross"), rounded(gross) },
        { QStringLiteral("totalDeduction"), rounded(deduction) },
        { QStringLiteral("totalNet"), rounded(net) } };
}

} // namespace zantiro::standin
