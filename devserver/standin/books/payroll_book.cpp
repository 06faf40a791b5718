/*
 * Keeps a payroll per company in memory: employees, their contracts, salary advances and payroll
 * runs, all as JSON records. The public methods reach the data through of(), which creates a
 * company's payroll on first use and fills it with sample records for the demo company.
 * generateRun() joins an employee, an active contract, manual lines and open advances into a draft
 * run. markPaid() later closes that run and marks the advances it names as deducted, so drafting
 * alone does not use an advance up. Employees, contracts, advances and runs created later draw
 * their ids from one counter per company.
 */
#include "standin/books/payroll_book.h"

#include "standin/books/book_helpers.h"
#include "standin/books/records.h"
#include "standin/demo_data.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonValue>

#include <algorithm>
#include <cmath>

namespace zantiro::standin {

namespace {

struct DemoEmployee {
    const char* firstName;
    const char* lastName;
    const char* phone; // null: none
    const char* position; // null: none
    const char* department;
    // Decides the employee type, and also the type of the seeded contract: "CDD" for site workers
    // and "CDI" for the others.
    bool site;
    // 0 means paid by the day; a run then starts from the daily rate. When both are set, the
    // salary wins.
    double salary;
    double dailyRate; // 0: none
    const char* hireDate;
    // Also sets the seeded contract's status, and generateRun() accepts active contracts only.
    bool active;
};

// The position in this table fixes the employee's id, starting at 1. The runs, advances and the
// extra contract seeded in of() refer to these ids by number, so new entries belong at the end;
// moving one would give its runs and advances to somebody else.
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

// Without the test a null pointer would become an empty JSON string; callers get a real null for a
// missing text.
QJsonValue utf8OrNull(const char* text) { return text ? QJsonValue(QString::fromUtf8(text)) : QJsonValue(); }

// A daily rate of 0 is answered as null, while a salary of 0 stays the number 0, which runJson()
// relies on to choose the daily rate.
QJsonObject employeeJson(qint64 id, const DemoEmployee& e)
{
    return QJsonObject {
        { QStringLiteral("id"), id },
        { QStringLiteral("firstName"), QString::fromUtf8(e.firstName) },
        { QStringLiteral("lastName"), QString::fromUtf8(e.lastName) },
        { QStringLiteral("phoneNumber"), utf8OrNull(e.phone) },
        { QStringLiteral("position"), utf8OrNull(e.position) },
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
    // A daily rate of 45 with no salary gives 45 * 26 = 1170 gross.
    const double gross
        = r3(salary > 0 ? salary : employee.value(QStringLiteral("dailyRate")).toDouble() * 26);
    // For a gross of 1170 that is 107.406 + 25 = 132.406 withheld, which leaves 1037.594 net.
    const double deduction = r3(moneyTimes(gross, 0.0918) + 25);
    const QDate start(2026, month, 1);
    // Going to the first of the next month and back one day gives the right end for any month
    // length: month 2 ends on 2026-02-28. A paid run is dated three days after that, on
    // 2026-03-03.
    const QDate end = start.addMonths(1).addDays(-1);
    const QString name = employee.value(QStringLiteral("firstName")).toString() + QLatin1Char(' ')
        + employee.value(QStringLiteral("lastName")).toString();
    // The seeded runs carry no lines, so marking one of them as paid touches no advance.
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
        { QStringLiteral("netAmount"), r3(gross - deduction) },
        { QStringLiteral("notes"), QJsonValue() },
        { QStringLiteral("employeeNameSnapshot"), name },
        { QStringLiteral("employeePositionSnapshot"), employee.value(QStringLiteral("position")) },
        { QStringLiteral("baseSalarySnapshot"), salary },
        { QStringLiteral("contractTypeSnapshot"), QStringLiteral("CDI") },
        { QStringLiteral("lines"), QJsonArray {} },
    };
}

} // namespace

// Returns a reference into the hash, so callers change the stored payroll directly. Calling it
// again for the same company inserts nothing, which is why a method may hold this reference while
// it calls another that also goes through of().
PayrollBook::Payroll& PayrollBook::of(const QString& tenant)
{
    // Seeding depends on whether the entry exists, not on whether it is empty, so a demo company
    // whose employees were all removed is not filled again.
    auto found = m_payrolls.find(tenant);
    if (found != m_payrolls.end())
        return *found;
    Payroll& payroll = m_payrolls[tenant];
    // Any other company starts with empty lists.
    if (tenant != demo::companyCode)
        return payroll;
    // Seeding uses fixed ids up to 303 and does not move the payroll's nextId, so the ids drawn
    // from that counter have to start above them to stay apart.
    qint64 id = 1;
    for (const DemoEmployee& e : kDemoEmployees) {
        const QJsonObject employee = employeeJson(id, e);
        payroll.employees.append(employee);
        // The contract id is the employee's id plus 100, so employee 2 has contract 102. The runs
        // below work out their contract id by the same sum.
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
    // i / 4 puts four runs in each month: i = 0 to 3 is January, 4 to 7 February and 8 to 11
    // March.
    for (int i = 0; i < 12; ++i) {
        const qint64 employeeId = employeesOfRuns[i];
        const int month = 1 + i / 4;
        // Taking the employee at id - 1 works only because the list was just filled in id order.
        // For i = 10 this makes run 211 for employee 4 in month 3, and month < 3 is false, so it
        // stays a draft.
        payroll.runs.append(
            runJson(200 + i + 1, payroll.employees.at(employeeId - 1), 100 + employeeId, month, month < 3));
    }
    // Already deducted, so generateRun() refuses to take this advance again; the two added further
    // down are still open.
    payroll.advances.append(QJsonObject { { QStringLiteral("id"), 301 }, { QStringLiteral("employeeId"), 2 },
        { QStringLiteral("amount"), 200.0 },
        { QStringLiteral("reason"), QStringLiteral("Avance sur salaire") },
        { QStringLiteral("paymentDate"), QStringLiteral("2026-02-10") },
        { QStringLiteral("deducted"), true } });
    // Placed at the front so that the employee's earlier contract is listed before the current
    // one. It is terminated, so the search for an active contract passes over it.
    payroll.contracts.prepend(
        QJsonObject { { QStringLiteral("id"), 150 }, { QStringLiteral("employeeId"), 2 },
            { QStringLiteral("employeeName"), QStringLiteral("Karim Trabelsi") },
            { QStringLiteral("contractType"), QStringLiteral("STAGE") },
            { QStringLiteral("startDate"), QStringLiteral("2018-01-02") },
            { QStringLiteral("endDate"), QStringLiteral("2018-06-14") },
            { QStringLiteral("baseSalary"), 600.0 }, { QStringLiteral("dailyRate"), QJsonValue() },
            { QStringLiteral("status"), QStringLiteral("TERMINATED") } });
    // Listed before advance 302 despite its higher id; advances are looked up by id, so the order
    // shows only in listings.
    payroll.advances.append(QJsonObject { { QStringLiteral("id"), 303 }, { QStringLiteral("employeeId"), 2 },
        { QStringLiteral("amount"), 250.0 }, { QStringLiteral("reason"), QStringLiteral("Frais médicaux") },
        { QStringLiteral("paymentDate"), QStringLiteral("2026-03-12") },
        { QStringLiteral("deducted"), false } });
    payroll.advances.append(QJsonObject { { QStringLiteral("id"), 302 }, { QStringLiteral("employeeId"), 4 },
        { QStringLiteral("amount"), 150.0 }, { QStringLiteral("reason"), QJsonValue() },
        { QStringLiteral("paymentDate"), QStringLiteral("2026-03-05") },
        { QStringLiteral("deducted"), false } });
    return payroll;
}

QList<QJsonObject> PayrollBook::employees(const QString& tenant) { return of(tenant).employees; }

std::optional<QJsonObject> PayrollBook::employee(const QString& tenant, qint64 id)
{
    // std::as_const hands the list over as const, so a plain lookup does not make the shared list
    // detach.
    return recordWithId(std::as_const(of(tenant).employees), id);
}

// An id sent in the record is overwritten. No contract is made along with the employee, so
// generateRun() refuses until createContract() has added one.
QJsonObject PayrollBook::createEmployee(const QString& tenant, QJsonObject record)
{
    Payroll& payroll = of(tenant);
    record.insert(QStringLiteral("id"), ++payroll.nextId);
    payroll.employees.append(record);
    return record;
}

// Only the employees list is passed on. Names already copied into contracts and runs keep their
// old text.
std::optional<QJsonObject> PayrollBook::updateEmployee(const QString& tenant, qint64 id, QJsonObject record)
{
    return replaceRecord(of(tenant).employees, id, std::move(record));
}

// The employee's contracts, advances and runs are left in place and can still be listed, but
// generateRun() no longer finds an owner for a new run.
bool PayrollBook::removeEmployee(const QString& tenant, qint64 id)
{
    return removeRecord(of(tenant).employees, id);
}

// Keeps the stored order, and gives an empty list for an employee without contracts or an unknown
// id.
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

// The employee id and the amount are stored as given. The advance starts as not deducted, which is
// what lets generateRun() accept it, and a reason that is not a string becomes null.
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

QJsonObject PayrollBook::createContract(const QString& tenant, const QJsonObject& body)
{
    Payroll& payroll = of(tenant);
    const qint64 employeeId = body.value(QStringLiteral("employeeId")).toInteger();
    // Serves only to copy the name. With an unknown employee the contract is still stored, with a
    // null name.
    const std::optional<QJsonObject> owner = employee(tenant, employeeId);
    const QJsonObject contract { { QStringLiteral("id"), ++payroll.nextId },
        { QStringLiteral("employeeId"), employeeId },
        { QStringLiteral("employeeName"),
            owner ? QJsonValue(owner->value(QStringLiteral("firstName")).toString() + QLatin1Char(' ')
                + owner->value(QStringLiteral("lastName")).toString())
                  : QJsonValue() },
        { QStringLiteral("contractType"), body.value(QStringLiteral("contractType")) },
        { QStringLiteral("startDate"), body.value(QStringLiteral("startDate")) },
        { QStringLiteral("endDate"), QJsonValue() },
        { QStringLiteral("baseSalary"), body.value(QStringLiteral("baseSalary")).toDouble() },
        { QStringLiteral("dailyRate"), body.value(QStringLiteral("dailyRate")) },
        { QStringLiteral("status"), QStringLiteral("ACTIVE") } };
    payroll.contracts.append(contract);
    return contract;
}

// The loop runs over references, so the stored contract itself changes. From then on generateRun()
// does not choose it. An unknown id changes nothing and gives nullopt.
std::optional<QJsonObject> PayrollBook::terminateContract(
    const QString& tenant, qint64 contractId, const QString& endDate)
{
    for (QJsonObject& contract : of(tenant).contracts) {
        if (idOf(contract) != contractId)
            continue;
        contract.insert(QStringLiteral("endDate"), endDate);
        contract.insert(QStringLiteral("status"), QStringLiteral("TERMINATED"));
        return contract;
    }
    return std::nullopt;
}

// Either returns the stored draft with an empty message, or no run with a message for the user.
// The id is drawn and the run appended only after the last check, so a refused request leaves the
// payroll unchanged.
PayrollBook::Generated PayrollBook::generateRun(
    const QString& tenant, const QJsonObject& body, const QJsonValue& projectName)
{
    Payroll& payroll = of(tenant);
    const qint64 employeeId = body.value(QStringLiteral("employeeId")).toInteger();
    const std::optional<QJsonObject> owner = employee(tenant, employeeId);
    if (!owner)
        return { std::nullopt, QStringLiteral("Employé introuvable.") };
    // The first active contract in stored order wins when an employee has several.
    std::optional<QJsonObject> contract;
    for (const QJsonObject& c : payroll.contracts)
        if (c.value(QStringLiteral("employeeId")).toInteger() == employeeId
            && c.value(QStringLiteral("status")).toString() == QLatin1String("ACTIVE")) {
            contract = c;
            break;
        }
    if (!contract)
        return { std::nullopt, QStringLiteral("Aucun contrat actif pour cet employé.") };
    const double baseSalary = contract->value(QStringLiteral("baseSalary")).toDouble();
    // A contract without a base salary falls back on 26 days at the rate in the employee's record.
    const double base
        = r3(baseSalary > 0 ? baseSalary : owner->value(QStringLiteral("dailyRate")).toDouble() * 26);
    QJsonArray lines;
    // The display order is read from the list's size before the line is appended, so the base
    // salary gets 1 and the rest follow in the order they are added.
    const auto addLine = [&lines](const QString& code, const QString& label, const QString& type,
                             double amount, const QJsonValue& sourceType, const QJsonValue& sourceId) {
        lines.append(QJsonObject { { QStringLiteral("id"), QJsonValue() }, { QStringLiteral("code"), code },
            { QStringLiteral("label"), label }, { QStringLiteral("type"), type },
            { QStringLiteral("amount"), amount }, { QStringLiteral("displayOrder"), lines.size() + 1 },
            { QStringLiteral("sourceType"), sourceType }, { QStringLiteral("sourceId"), sourceId } });
    };
    addLine(QStringLiteral("SALAIRE_BASE"), QStringLiteral("Salaire de base"), QStringLiteral("GAIN"), base,
        QJsonValue(), QJsonValue());
    // With a base of 1600, a manual gain of 100, a manual deduction of 50 and an advance of 250,
    // the gross ends at 1700, the deductions at 300 and the net at 1400.
    double gross = base;
    double deductions = 0;
    for (const QJsonValue& value : body.value(QStringLiteral("manualLines")).toArray()) {
        const QJsonObject line = value.toObject();
        const double amount = line.value(QStringLiteral("amount")).toDouble();
        // Only "DEDUCTION" goes to the deductions; a line of any other type adds to the gross.
        // Amounts are positive in both cases, since the type carries the sign.
        const QString type = line.value(QStringLiteral("type")).toString();
        // A missing or non-numeric amount reads as 0 and is refused here too, as is a label made
        // only of spaces. One bad line refuses the whole run.
        if (!(amount > 0) || line.value(QStringLiteral("label")).toString().trimmed().isEmpty())
            return { std::nullopt,
                QStringLiteral("Chaque ligne manuelle doit avoir un libellé et un montant positif.") };
        (type == QLatin1String("DEDUCTION") ? deductions : gross) += amount;
        addLine(line.value(QStringLiteral("code")).toString(), line.value(QStringLiteral("label")).toString(),
            type, amount, QStringLiteral("MANUAL"), QJsonValue());
    }
    for (const QJsonValue& id : body.value(QStringLiteral("advanceIds")).toArray()) {
        const auto advance = std::find_if(payroll.advances.cbegin(), payroll.advances.cend(),
            [&id](const QJsonObject& a) { return idOf(a) == id.toInteger(); });
        // The test for the end has to come first, because the next two read through the iterator.
        // An advance of another employee or one already deducted gets the same message as an
        // unknown id.
        if (advance == payroll.advances.cend()
            || advance->value(QStringLiteral("employeeId")).toInteger() != employeeId
            || advance->value(QStringLiteral("deducted")).toBool())
            return { std::nullopt, QStringLiteral("Cette avance n'est plus à déduire.") };
        const double amount = advance->value(QStringLiteral("amount")).toDouble();
        deductions += amount;
        // The advance's id is kept as the line's source, and markPaid() finds it again through
        // that. The advance's own flag stays as it is while the run is a draft.
        addLine(QStringLiteral("AVANCE"), QStringLiteral("Avance sur salaire"), QStringLiteral("DEDUCTION"),
            amount, QStringLiteral("ADVANCE"), idOf(*advance));
    }
    const QString name = owner->value(QStringLiteral("firstName")).toString() + QLatin1Char(' ')
        + owner->value(QStringLiteral("lastName")).toString();
    // Name, position, base salary and contract type are copied into the run, so later changes to
    // the employee or the contract do not alter it.
    const QJsonObject run {
        { QStringLiteral("id"), ++payroll.nextId },
        { QStringLiteral("employeeId"), employeeId },
        { QStringLiteral("contractId"), idOf(*contract) },
        { QStringLiteral("projectId"), body.value(QStringLiteral("projectId")) },
        { QStringLiteral("projectName"), projectName },
        { QStringLiteral("periodStart"), body.value(QStringLiteral("periodStart")) },
        { QStringLiteral("periodEnd"), body.value(QStringLiteral("periodEnd")) },
        { QStringLiteral("paymentDate"), QJsonValue() },
        { QStringLiteral("paymentMethod"), body.value(QStringLiteral("paymentMethod")) },
        { QStringLiteral("paymentReference"), body.value(QStringLiteral("paymentReference")) },
        { QStringLiteral("status"), QStringLiteral("DRAFT") },
        { QStringLiteral("grossAmount"), r3(gross) },
        { QStringLiteral("deductionAmount"), r3(deductions) },
        { QStringLiteral("netAmount"), r3(gross - deductions) },
        { QStringLiteral("notes"), body.value(QStringLiteral("notes")) },
        { QStringLiteral("employeeNameSnapshot"), name },
        { QStringLiteral("employeePositionSnapshot"), owner->value(QStringLiteral("position")) },
        { QStringLiteral("baseSalarySnapshot"), baseSalary },
        { QStringLiteral("contractTypeSnapshot"), contract->value(QStringLiteral("contractType")) },
        { QStringLiteral("lines"), lines },
    };
    payroll.runs.append(run);
    return { run, QString() };
}

QList<QJsonObject> PayrollBook::runs(const QString& tenant) { return of(tenant).runs; }

std::optional<QJsonObject> PayrollBook::run(const QString& tenant, qint64 runId)
{
    return recordWithId(std::as_const(of(tenant).runs), runId);
}

// Settles the run in place: first the advances behind its lines, then its own status, date and
// reference. An unknown run id changes nothing and gives nullopt.
std::optional<QJsonObject> PayrollBook::markPaid(
    const QString& tenant, qint64 runId, const QJsonValue& reference)
{
    Payroll& payroll = of(tenant);
    for (QJsonObject& run : payroll.runs) {
        if (idOf(run) != runId)
            continue;
        for (const QJsonValue& line : run.value(QStringLiteral("lines")).toArray()) {
            // Only lines that generateRun() built from an advance carry this source; the base
            // salary has a null source and manual lines have "MANUAL".
            if (line[QStringLiteral("sourceType")].toString() != QLatin1String("ADVANCE"))
                continue;
            // If a line has source id 303, advance 303 becomes deducted here, and generateRun()
            // refuses it from then on.
            for (QJsonObject& advance : payroll.advances)
                if (idOf(advance) == line[QStringLiteral("sourceId")].toInteger())
                    advance.insert(QStringLiteral("deducted"), true);
        }
        // The current status is not tested, so paying a run again replaces its payment date and
        // reference.
        run.insert(QStringLiteral("status"), QStringLiteral("PAID"));
        run.insert(QStringLiteral("paymentDate"), QDate::currentDate().toString(Qt::ISODate));
        run.insert(QStringLiteral("paymentReference"), reference.isString() ? reference : QJsonValue());
        return run;
    }
    return std::nullopt;
}

// Adds up all of the company's runs, drafts as well as paid ones. The sums are carried as they are
// and r3 is applied once to each total; a company without runs gets a count and totals of 0.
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
        { QStringLiteral("totalGross"), r3(gross) }, { QStringLiteral("totalDeduction"), r3(deduction) },
        { QStringLiteral("totalNet"), r3(net) } };
}

} // namespace zantiro::standin
