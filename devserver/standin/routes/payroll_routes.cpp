/*
 * Serves the payroll endpoints: employees and their advances, contracts, payroll runs and the
 * payslip PDF. The handlers validate the request, call the PayrollBook with the tenant taken from
 * that request, and map an empty result to a 404 or 400. Generating a run also reads the
 * RealEstateBook to put a name to the project. The last function registers the four groups of
 * routes and then attaches the rights that some of them need.
 */
#include "standin/books/payroll_book.h"
#include "standin/routes/routes.h"

#include "standin/books/real_estate_book.h"
#include "standin/page_query.h"
#include "standin/pdf/report_pdf_writer.h"
#include "standin/routes/route_helpers.h"
#include "standin/standin_server.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>

#include <optional>

namespace zantiro::standin {

namespace {

// These prefixes build both the routes and the permission entries at the end, so the two stay on
// the same paths when a prefix changes.
const QString kEmployees = QStringLiteral("/api/employees");
const QString kContracts = QStringLiteral("/api/contracts");
const QString kRuns = QStringLiteral("/api/payroll-runs");

Answer employeeNotFound(const HttpRequest& request)
{
    return notFound(request, QStringLiteral("Employé introuvable."));
}

// The record to store, or the refusal: a first and a last name are needed.
std::optional<Answer> refusedEmployee(const HttpRequest& request, QJsonObject& record)
{
    // The record is filled only once the body is known to be an object. Callers may use it only
    // when no refusal comes back, since a refusal over the names leaves it filled all the same.
    if (!request.json().isObject())
        return badRequest(request, QStringLiteral("Le corps doit être un objet JSON."));
    record = request.jsonObject();
    // An id sent in the body is dropped, so it can neither choose the id of a new employee nor
    // change that of an existing one.
    record.remove(QStringLiteral("id"));
    // A name made of spaces counts as missing. So does one that is not a text, because toString()
    // gives an empty string for a number or null.
    if (record.value(QStringLiteral("firstName")).toString().trimmed().isEmpty()
        || record.value(QStringLiteral("lastName")).toString().trimmed().isEmpty())
        return badRequest(request, QStringLiteral("Le prénom et le nom sont obligatoires."));
    return std::nullopt;
}

void registerEmployeeRoutes(StandinServer& server, PayrollBook& book)
{
    server.route("POST", kEmployees + QStringLiteral("/search"), [&book](const HttpRequest& request) {
        const std::optional<PageQuery> query = pageQueryOf(request);
        if (!query)
            return badPageQuery(request);
        // The whole list is fetched before paging, so the answer can give the total as well as the
        // page.
        const QList<QJsonObject> found = book.employees(tenantOf(request));
        return pageAnswer(*query, found.size(), [&found](qsizetype i) { return QJsonValue(found.at(i)); });
    });
    server.route("POST", kEmployees, [&book](const HttpRequest& request) {
        QJsonObject record;
        if (const std::optional<Answer> refusal = refusedEmployee(request, record))
            return *refusal;
        return Answer::json(201, book.createEmployee(tenantOf(request), record));
    });
    server.route("PUT", kEmployees + QStringLiteral("/{id}"), [&book](const HttpRequest& request) {
        const std::optional<qint64> id = pathId(request);
        // Existence is checked before the body, so an unknown employee gives 404 even when the
        // names are missing too. The update below dereferences its result without a test and
        // relies on this check having passed.
        if (!id || !book.employee(tenantOf(request), *id))
            return employeeNotFound(request);
        QJsonObject record;
        if (const std::optional<Answer> refusal = refusedEmployee(request, record))
            return *refusal;
        return Answer::json(200, *book.updateEmployee(tenantOf(request), *id, record));
    });
    server.route("DELETE", kEmployees + QStringLiteral("/{id}"), [&book](const HttpRequest& request) {
        const std::optional<qint64> id = pathId(request);
        // The removal itself reports whether there was anything to remove, so no lookup is needed
        // before it.
        if (!id || !book.removeEmployee(tenantOf(request), *id))
            return employeeNotFound(request);
        return Answer::empty(204);
    });
    server.route("GET", kEmployees + QStringLiteral("/{id}/advances"), [&book](const HttpRequest& request) {
        const std::optional<qint64> id = pathId(request);
        // Without this lookup an unknown employee could not be told apart from one who has no
        // advances.
        if (!id || !book.employee(tenantOf(request), *id))
            return employeeNotFound(request);
        return listAnswer(book.advancesOf(tenantOf(request), *id));
    });
    server.route("POST", kEmployees + QStringLiteral("/{id}/advances"), [&book](const HttpRequest& request) {
        const std::optional<qint64> id = pathId(request);
        if (!id || !book.employee(tenantOf(request), *id))
            return employeeNotFound(request);
        const QJsonObject body = request.jsonObject();
        const QJsonValue amount = body.value(QStringLiteral("amount"));
        if (!amount.isDouble() || !(amount.toDouble() > 0))
            return badRequest(request, QStringLiteral("Le montant de l'avance doit être positif."));
        // The reason is passed on as the JSON value found in the body, without a check, so it
        // stays optional.
        return Answer::json(201,
            book.addAdvance(tenantOf(request), *id, amount.toDouble(), body.value(QStringLiteral("reason"))));
    });
}

void registerRunRoutes(StandinServer& server, PayrollBook& book)
{
    server.route(
        "GET", kContracts + QStringLiteral("/by-employee/{id}"), [&book](const HttpRequest& request) {
            const std::optional<qint64> id = pathId(request);
            if (!id)
                return employeeNotFound(request);
            // Only the form of the id is checked here. The employee is not looked up, so the list
            // for an unknown one is whatever the book returns for that id.
            return listAnswer(book.contractsOf(tenantOf(request), *id));
        });
    server.route("GET", kRuns,
        [&book](const HttpRequest& request) { return listAnswer(book.runs(tenantOf(request))); });
    server.route("GET", kRuns + QStringLiteral("/summary"),
        [&book](const HttpRequest& request) { return Answer::json(200, book.summary(tenantOf(request))); });
    server.route("GET", kRuns + QStringLiteral("/by-employee/{id}"), [&book](const HttpRequest& request) {
        const std::optional<qint64> id = pathId(request);
        QList<QJsonObject> found;
        // The filter runs here over all the tenant's runs. An id that cannot be read matches
        // nothing and gives an empty list, where the contracts route above answers 404.
        for (const QJsonObject& run : book.runs(tenantOf(request)))
            if (id && run.value(QStringLiteral("employeeId")).toInteger() == *id)
                found.append(run);
        return listAnswer(found);
    });
    server.route("POST", kRuns + QStringLiteral("/{id}/pay"), [&book](const HttpRequest& request) {
        const std::optional<qint64> id = pathId(request);
        // An unreadable id and a run the book does not know both end as nullopt, and so share the
        // 404 below.
        const std::optional<QJsonObject> run = id
            ? book.markPaid(
                tenantOf(request), *id, request.jsonObject().value(QStringLiteral("paymentReference")))
            : std::nullopt;
        if (!run)
            return notFound(request, QStringLiteral("Paie introuvable."));
        return Answer::json(200, *run);
    });
}

// Writes an amount the French way with three decimals, since the Tunisian dinar is divided into a
// thousand: 1234.5 ends in ",500" and not in ",50".
QString currencyText(double amount)
{
    return QLocale(QLocale::French, QLocale::France).toCurrencyString(amount, QStringLiteral("TND"), 3);
}

// Keeps the first ten characters, so a date with a time works too: "2024-03-05T08:00:00" becomes
// "05/03/2024". An absent or unreadable date gives an empty text, because an invalid QDate formats
// to nothing.
QString shortDay(const QJsonValue& iso)
{
    return QDate::fromString(iso.toString().left(10), Qt::ISODate).toString(QStringLiteral("dd/MM/yyyy"));
}

// One page: who, the period, each line and the three totals.
QByteArray payslipPdf(const QJsonObject& run)
{
    PrintedReport report;
    report.title = QStringLiteral("Bulletin de paie — ")
        + run.value(QStringLiteral("employeeNameSnapshot")).toString();
    report.period = shortDay(run.value(QStringLiteral("periodStart"))) + QStringLiteral(" – ")
        + shortDay(run.value(QStringLiteral("periodEnd")));
    report.headings = { QStringLiteral("Libellé"), QStringLiteral("Gain"), QStringLiteral("Retenue") };
    for (const QJsonValue& value : run.value(QStringLiteral("lines")).toArray()) {
        const QJsonObject line = value.toObject();
        // Only DEDUCTION goes to the right-hand column. Any other type, or a line without one, is
        // printed as a gain.
        const bool gain = line.value(QStringLiteral("type")).toString() != QLatin1String("DEDUCTION");
        const QString amount = currencyText(line.value(QStringLiteral("amount")).toDouble());
        // Each row has three cells to match the headings. The amount fills one of the last two and
        // the other stays empty.
        report.rows.append({ line.value(QStringLiteral("label")).toString(), gain ? amount : QString(),
            gain ? QString() : amount });
    }
    // The three totals are read from the run and not added up from the lines above, so the slip
    // shows the figures as stored. Gross and net stand in the gain column, the deductions in their
    // own.
    report.rows.append(
        { QStringLiteral("Brut"), currencyText(run.value(QStringLiteral("grossAmount")).toDouble()), {} });
    report.rows.append({ QStringLiteral("Retenues"), {},
        currencyText(run.value(QStringLiteral("deductionAmount")).toDouble()) });
    report.rows.append({ QStringLiteral("Net à payer"),
        currencyText(run.value(QStringLiteral("netAmount")).toDouble()), {} });
    return writeReportPdf(report);
}

void registerContractRoutes(StandinServer& server, PayrollBook& book)
{
    server.route("POST", kContracts, [&book](const HttpRequest& request) {
        const QJsonObject body = request.jsonObject();
        // The employee is checked first, so an unknown one gives 404 whatever else is wrong with
        // the body. A missing employeeId is looked up as 0.
        if (!book.employee(tenantOf(request), body.value(QStringLiteral("employeeId")).toInteger()))
            return employeeNotFound(request);
        if (!QDate::fromString(body.value(QStringLiteral("startDate")).toString(), Qt::ISODate).isValid())
            return badRequest(request, QStringLiteral("La date de début est obligatoire."));
        // Zero is accepted. A missing salary also reads as 0 here, so only a negative number is
        // refused.
        if (body.value(QStringLiteral("baseSalary")).toDouble() < 0)
            return badRequest(request, QStringLiteral("Le salaire de base ne peut pas être négatif."));
        return Answer::json(201, book.createContract(tenantOf(request), body));
    });
    server.route("POST", kContracts + QStringLiteral("/{id}/terminate"), [&book](const HttpRequest& request) {
        const std::optional<qint64> id = pathId(request);
        const QString endDate = request.jsonObject().value(QStringLiteral("endDate")).toString();
        // The date is checked before the contract is looked up, so a bad date gives 400 even when
        // the contract does not exist.
        if (!QDate::fromString(endDate, Qt::ISODate).isValid())
            return badRequest(request, QStringLiteral("La date de fin est obligatoire."));
        const std::optional<QJsonObject> contract
            = id ? book.terminateContract(tenantOf(request), *id, endDate) : std::nullopt;
        if (!contract)
            return notFound(request, QStringLiteral("Contrat introuvable."));
        return Answer::json(200, *contract);
    });
}

void registerGenerationRoutes(StandinServer& server, PayrollBook& book, RealEstateBook& projects)
{
    server.route("POST", kRuns + QStringLiteral("/generate"), [&book, &projects](const HttpRequest& request) {
        const QJsonObject body = request.jsonObject();
        QJsonValue projectName;
        // An explicit null skips the lookup and leaves projectName null. An id that the project
        // book does not have stops the request with 404 before any run is generated.
        if (const QJsonValue projectId = body.value(QStringLiteral("projectId")); !projectId.isNull()) {
            const std::optional<QJsonObject> project
                = projects.find(tenantOf(request), RealEstateBook::Kind::project, projectId.toInteger());
            if (!project)
                return notFound(request, QStringLiteral("Chantier introuvable."));
            projectName = project->value(QStringLiteral("name"));
        }
        const PayrollBook::Generated generated = book.generateRun(tenantOf(request), body, projectName);
        // The book gives either a run or the reason it made none, and that reason becomes the text
        // of the 400.
        if (!generated.run)
            return badRequest(request, generated.refusal);
        return Answer::json(201, *generated.run);
    });
    server.route("GET", kRuns + QStringLiteral("/{id}/payslip.pdf"), [&book](const HttpRequest& request) {
        const std::optional<qint64> id = pathId(request);
        const std::optional<QJsonObject> run = id ? book.run(tenantOf(request), *id) : std::nullopt;
        if (!run)
            return notFound(request, QStringLiteral("Paie introuvable."));
        // The PDF is built from the stored run at each request and is not kept.
        return Answer::raw(200, payslipPdf(*run), "application/pdf");
    });
}

} // namespace

void registerPayrollRoutes(StandinServer& server)
{
    PayrollBook& book = server.book<PayrollBook>();
    registerEmployeeRoutes(server, book);
    registerRunRoutes(server, book);
    registerContractRoutes(server, book);
    registerGenerationRoutes(server, book, server.book<RealEstateBook>());
    // A right applies to a method together with a path pattern, so the same path can be open to
    // reading and restricted for writing. EMPLOYEE_MANAGE covers only deletion here;
    // PAYROLL_MANAGE covers advances, payment, generation and the contract changes.
    server.requirePermission(
        "DELETE", kEmployees + QStringLiteral("/{id}"), QStringLiteral("EMPLOYEE_MANAGE"));
    const QString manage = QStringLiteral("PAYROLL_MANAGE");
    server.requirePermission("POST", kEmployees + QStringLiteral("/{id}/advances"), manage);
    server.requirePermission("POST", kRuns + QStringLiteral("/{id}/pay"), manage);
    server.requirePermission("POST", kRuns + QStringLiteral("/generate"), manage);
    server.requirePermission("POST", kContracts, manage);
    server.requirePermission("POST", kContracts + QStringLiteral("/{id}/terminate"), manage);
}

} // namespace zantiro::standin
