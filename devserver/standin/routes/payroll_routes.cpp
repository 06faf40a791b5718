#include "standin/books/payroll_book.h"
#include "standin/routes/routes.h"

#include "standin/page_query.h"
#include "standin/standin_server.h"

#include <QJsonArray>
#include <QJsonObject>

#include <optional>

namespace zantiro::standin {

namespace {

const QString kEmployees = QStringLiteral("/api/employees");
const QString kContracts = QStringLiteral("/api/contracts");
const QString kRuns = QStringLiteral("/api/payroll-runs");

QString tenantOf(const HttpRequest& request) { return request.session ? request.session->tenant : QString(); }

std::optional<qint64> pathId(const HttpRequest& request)
{
    bool ok = false;
    const qint64 id = request.pathParams.value(QStringLiteral("id")).toLongLong(&ok);
    return ok ? std::optional<qint64>(id) : std::nullopt;
}

Answer badRequest(const HttpRequest& request, const QString& detail)
{
    return Answer::problem(
        400, QStringLiteral("Bad Request"), detail, QStringLiteral("VALIDATION_ERROR"), request.rawPath);
}

Answer notFound(const HttpRequest& request, const QString& detail)
{
    return Answer::problem(
        404, QStringLiteral("Not Found"), detail, QStringLiteral("NOT_FOUND"), request.rawPath);
}

Answer employeeNotFound(const HttpRequest& request)
{
    return notFound(request, QStringLiteral("Employé introuvable."));
}

Answer list(const QList<QJsonObject>& records)
{
    QJsonArray array;
    for (const QJsonObject& record : records)
        array.append(record);
    return Answer::json(200, array);
}

// The record to store, or the refusal: a first and a last name are needed.
std::optional<Answer> refusedEmployee(const HttpRequest& request, QJsonObject& record)
{
    if (!request.json().isObject())
        return badRequest(request, QStringLiteral("Le corps doit être un objet JSON."));
    record = request.jsonObject();
    record.remove(QStringLiteral("id"));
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
        if (!id || !book.employee(tenantOf(request), *id))
            return employeeNotFound(request);
        QJsonObject record;
        if (const std::optional<Answer> refusal = refusedEmployee(request, record))
            return *refusal;
        return Answer::json(200, *book.updateEmployee(tenantOf(request), *id, record));
    });
    server.route("DELETE", kEmployees + QStringLiteral("/{id}"), [&book](const HttpRequest& request) {
        const std::optional<qint64> id = pathId(request);
        if (!id || !book.removeEmployee(tenantOf(request), *id))
            return employeeNotFound(request);
        return Answer::empty(204);
    });
    server.route("GET", kEmployees + QStringLiteral("/{id}/advances"), [&book](const HttpRequest& request) {
        const std::optional<qint64> id = pathId(request);
        if (!id || !book.employee(tenantOf(request), *id))
            return employeeNotFound(request);
        return list(book.advancesOf(tenantOf(request), *id));
    });
    server.route("POST", kEmployees + QStringLiteral("/{id}/advances"), [&book](const HttpRequest& request) {
        const std::optional<qint64> id = pathId(request);
        if (!id || !book.employee(tenantOf(request), *id))
            return employeeNotFound(request);
        const QJsonObject body = request.jsonObject();
        const QJsonValue amount = body.value(QStringLiteral("amount"));
        if (!amount.isDouble() || !(amount.toDouble() > 0))
            return badRequest(request, QStringLiteral("Le montant de l'avance doit être positif."));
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
            return list(book.contractsOf(tenantOf(request), *id));
        });
    server.route(
        "GET", kRuns, [&book](const HttpRequest& request) { return list(book.runs(tenantOf(request))); });
    server.route("GET", kRuns + QStringLiteral("/summary"),
        [&book](const HttpRequest& request) { return Answer::json(200, book.summary(tenantOf(request))); });
    server.route("GET", kRuns + QStringLiteral("/by-employee/{id}"), [&book](const HttpRequest& request) {
        const std::optional<qint64> id = pathId(request);
        QList<QJsonObject> found;
        for (const QJsonObject& run : book.runs(tenantOf(request)))
            if (id && run.value(QStringLiteral("employeeId")).toInteger() == *id)
                found.append(run);
        return list(found);
    });
    server.route("POST", kRuns + QStringLiteral("/{id}/pay"), [&book](const HttpRequest& request) {
        const std::optional<qint64> id = pathId(request);
        const std::optional<QJsonObject> run = id
            ? book.markPaid(
                tenantOf(request), *id, request.jsonObject().value(QStringLiteral("paymentReference")))
            : std::nullopt;
        if (!run)
            return notFound(request, QStringLiteral("Paie introuvable."));
        return Answer::json(200, *run);
    });
}

} // namespace

void registerPayrollRoutes(StandinServer& server)
{
    PayrollBook& book = server.book<PayrollBook>();
    registerEmployeeRoutes(server, book);
    registerRunRoutes(server, book);
}

} // namespace zantiro::standin
