#include "standin/routes/routes.h"
#include "standin/routes/warehouse_names.h"

#include "standin/books/article_book.h"
#include "standin/books/attachment_book.h"
#include "standin/books/real_estate_book.h"
#include "standin/books/site_expense_payments.h"
#include "standin/books/supplier_book.h"
#include "standin/routes/real_estate_route_helpers.h"
#include "standin/routes/route_helpers.h"
#include "standin/standin_server.h"

#include <QJsonArray>
#include <QJsonObject>

#include <QBuffer>
#include <QDateTime>
#include <QImage>
#include <QMap>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <functional>
#include <tuple>

namespace zantiro::standin {

namespace {

using Kind = RealEstateBook::Kind;

std::optional<qint64> queryId(const HttpRequest& request, const char* name)
{
    return positiveId(request.queryValue(QString::fromLatin1(name)));
}

Answer realEstateConflict(const HttpRequest& request, const QString& detail)
{
    return realEstateProblem(request, 409, detail, "CONFLICT");
}

QJsonArray arrayOf(const QList<QJsonObject>& records)
{
    QJsonArray items;
    for (const QJsonObject& record : records)
        items.append(record);
    return items;
}

QDate dateOf(const QJsonValue& value) { return QDate::fromString(value.toString().left(10), Qt::ISODate); }
QString text(const QJsonObject& record, const char* name) { return record.value(key(name)).toString(); }

bool isAdministrator(StandinServer& server, const HttpRequest& request)
{
    if (!request.session)
        return false;
    const std::optional<User> user = server.store().user(request.session->tenant, request.session->username);
    return user && user->roles.contains(QStringLiteral("ROLE_ADMIN"));
}

// --- Read-outs summed from the book -------------------------------------------------------------

double realCost(const RealEstateBook& book, const QString& tenant, qint64 projectId)
{
    double total = 0;
    for (const QJsonObject& line : book.where(tenant, Kind::budgetLine, key("projectId"), projectId))
        if (!line.contains(key("parentLineId")) && text(line, "lifecycleStatus") != u"ARCHIVED")
            total += number(line, "actualAmount");
    return total;
}

QJsonObject projectOut(const RealEstateBook& book, const QString& tenant, QJsonObject project)
{
    project.insert(key("totalRealCost"), realCost(book, tenant, project.value(key("id")).toInteger()));
    return project;
}

bool unpaid(const QJsonObject& instalment)
{
    const QString status = text(instalment, "status");
    return status != u"PAID" && status != u"CANCELED"
        && number(instalment, "paidAmount") < number(instalment, "plannedAmount");
}

QJsonObject overviewOf(const RealEstateBook& book, const QString& tenant, const QJsonObject& project)
{
    const qint64 id = project.value(key("id")).toInteger();
    QJsonObject overview = projectOut(book, tenant, project);
    overview.remove(key("id"));
    overview.insert(key("projectId"), id);
    overview.insert(key("projectName"), text(project, "name"));
    overview.insert(key("projectCode"), text(project, "internalReference"));

    const QList<QJsonObject> units = book.where(tenant, Kind::unit, key("projectId"), id);
    int sold = 0, reserved = 0, available = 0;
    double surface = 0;
    double offered = 0; // the price list of every unit not sold yet
    QMap<QString, int> byType;
    for (const QJsonObject& unit : units) {
        const QString status = text(unit, "status");
        sold += status == u"SOLD" || status == u"DELIVERED";
        reserved += status == u"RESERVED";
        available += status == u"AVAILABLE";
        surface += number(unit, "totalSurfaceArea");
        if (status != u"SOLD" && status != u"DELIVERED" && status != u"CANCELED")
            offered += number(unit, "salePrice");
        ++byType[text(unit, "unitType")];
    }
    QJsonArray breakdown;
    for (auto it = byType.begin(); it != byType.end(); ++it)
        breakdown.append(QJsonObject { { key("unitType"), it.key() }, { key("count"), it.value() },
            { key("percent"), units.isEmpty() ? 0.0 : 100.0 * it.value() / units.size() } });

    double sales = 0;
    for (const QJsonObject& contract : book.where(tenant, Kind::contract, key("projectId"), id))
        if (text(contract, "status") == u"SIGNED" || text(contract, "status") == u"COMPLETED")
            sales += number(contract, "totalAmount");
    double collected = 0;
    std::optional<QJsonObject> next;
    for (const QJsonObject& instalment : book.where(tenant, Kind::instalment, key("projectId"), id)) {
        collected += number(instalment, "paidAmount");
        if (unpaid(instalment)
            && (!next || dateOf(instalment.value(key("dueDate"))) < dateOf(next->value(key("dueDate")))))
            next = instalment;
    }
    double material = 0;
    for (const QJsonObject& allocation : book.where(tenant, Kind::stockAllocation, key("projectId"), id))
        for (const QJsonValue& line : allocation.value(key("lines")).toArray())
            material += number(line.toObject(), "totalCostHt");
    double service = 0;
    for (const QJsonObject& expense : book.where(tenant, Kind::serviceExpense, key("projectId"), id))
        if (text(expense, "status") != u"ANNULEE")
            service += number(expense, "amount");

    const double cost = realCost(book, tenant, id);
    const double budget = number(project, "estimatedBudget");
    overview.insert(key("salesTotal"), sales);
    overview.insert(key("collectedAmount"), collected);
    overview.insert(key("remainingToCollect"), std::max(0.0, sales - collected));
    // The margin expected once every unit is sold: sales made and the price list of the rest,
    // less the budget (or what was spent, when more).
    const double revenue = sales + offered;
    const double margin = revenue - std::max(budget, cost);
    overview.insert(key("estimatedMargin"), margin);
    if (revenue > 0)
        overview.insert(key("marginPercent"), std::round(1000 * margin / revenue) / 10);
    overview.insert(key("budgetOverrun"), std::max(0.0, cost - budget));
    overview.insert(key("materialCost"), material);
    overview.insert(key("serviceCost"), service);
    overview.insert(key("laborCost"), 0);
    overview.insert(key("unitsSold"), sold);
    overview.insert(key("unitsReserved"), reserved);
    overview.insert(key("unitsAvailable"), available);
    overview.insert(key("totalUnits"), int(units.size()));
    overview.insert(key("totalSurfaceArea"), surface);
    if (!units.isEmpty())
        overview.insert(key("salesRatePercent"), std::round(1000.0 * sold / units.size()) / 10);
    overview.insert(key("unitTypeBreakdown"), breakdown);
    if (next) {
        overview.insert(key("nextDueDate"), next->value(key("dueDate")));
        overview.insert(key("nextDueAmount"), number(*next, "plannedAmount") - number(*next, "paidAmount"));
    }
    return overview;
}

QJsonObject alertsOf(const RealEstateBook& book, const QString& tenant, qint64 id)
{
    int late = 0, tomorrow = 0;
    double lateAmount = 0;
    for (const QJsonObject& instalment : book.where(tenant, Kind::instalment, key("projectId"), id)) {
        if (!unpaid(instalment))
            continue;
        const QDate due = dateOf(instalment.value(key("dueDate")));
        if (due < book.today()) {
            ++late;
            lateAmount += number(instalment, "plannedAmount") - number(instalment, "paidAmount");
        } else if (due == book.today().addDays(1)) {
            ++tomorrow;
        }
    }
    return QJsonObject { { key("lateScheduleCount"), late }, { key("lateScheduleAmount"), lateAmount },
        { key("dueTomorrowCount"), tomorrow }, { key("lowStockWarehouse"), false } };
}

// Thirteen months up to this one; the figures grow evenly to today's.
QJsonArray evolution(
    const RealEstateBook& book, const QString& tenant, const QJsonObject& project, bool sales)
{
    const qint64 id = project.value(key("id")).toInteger();
    const QList<QJsonObject> units = book.where(tenant, Kind::unit, key("projectId"), id);
    int sold = 0, reserved = 0;
    for (const QJsonObject& unit : units) {
        sold += text(unit, "status") == u"SOLD" || text(unit, "status") == u"DELIVERED";
        reserved += text(unit, "status") == u"RESERVED";
    }
    const double cost = realCost(book, tenant, id);
    QJsonArray points;
    if (units.isEmpty() && cost == 0)
        return points;
    constexpr int kMonths = 13;
    for (int i = 0; i < kMonths; ++i) {
        const QDate month = book.today().addMonths(i - kMonths + 1);
        const double share = double(i + 1) / kMonths;
        QJsonObject point { { key("year"), month.year() }, { key("month"), month.month() } };
        if (sales) {
            const int s = int(std::round(sold * share));
            const int r = i == kMonths - 1 ? reserved : int(std::round(reserved * share));
            point.insert(key("sold"), s);
            point.insert(key("reserved"), r);
            point.insert(key("available"), int(units.size()) - s - r);
        } else {
            point.insert(key("cumulativeRealCost"), std::round(cost * share));
            point.insert(key("estimatedBudget"), project.value(key("estimatedBudget")));
        }
        points.append(point);
    }
    return points;
}

QJsonArray recentActivity(
    const RealEstateBook& book, const QString& tenant, const QJsonObject& project, int limit)
{
    const qint64 id = project.value(key("id")).toInteger();
    const QString name = text(project, "name");
    QList<QJsonObject> lines;
    const auto add = [&](const QJsonValue& date, const char* type, const QString& description) {
        lines.append(
            QJsonObject { { key("date"), QString(date.toString().left(10) + QStringLiteral("T09:00:00")) },
                { key("type"), QString::fromLatin1(type) }, { key("description"), description },
                { key("user"), QStringLiteral("admin") }, { key("projectName"), name } });
    };
    for (const QJsonObject& c : book.where(tenant, Kind::contract, key("projectId"), id))
        add(c.value(key("contractDate")), "CONTRAT",
            QStringLiteral("Contrat %1 : %2").arg(text(c, "contractNumber"), text(c, "clientName")));
    for (const QJsonObject& r : book.where(tenant, Kind::reservation, key("projectId"), id))
        if (r.contains(key("reservationDate")))
            add(r.value(key("reservationDate")), "UNITE",
                QStringLiteral("Réservation de %1 par %2").arg(text(r, "unitLabel"), text(r, "clientName")));
    for (const QJsonObject& s : book.where(tenant, Kind::instalment, key("projectId"), id))
        if (s.contains(key("paidDate")))
            add(s.value(key("paidDate")), "PAIEMENT",
                QStringLiteral("Échéance n° %1 encaissée").arg(s.value(key("installmentNumber")).toInt()));
    for (const QJsonObject& e : book.where(tenant, Kind::serviceExpense, key("projectId"), id))
        add(e.value(key("expenseDate")), "COUT", text(e, "description"));
    std::stable_sort(lines.begin(), lines.end(),
        [](const QJsonObject& a, const QJsonObject& b) { return text(a, "date") > text(b, "date"); });
    return arrayOf(lines.mid(0, std::max(0, limit)));
}

// --- Routes -------------------------------------------------------------------------------------

class Api {
public:
    explicit Api(StandinServer& server)
        : m_server(server)
    {
    }

    RealEstateBook& book() { return m_server.book<RealEstateBook>(); }

    void get(const QString& path, std::function<Answer(const HttpRequest&)> handler)
    {
        m_server.route("GET", kRealEstateRoot + path, std::move(handler));
    }
    void post(const QString& path, std::function<Answer(const HttpRequest&)> handler)
    {
        m_server.route("POST", kRealEstateRoot + path, std::move(handler));
    }
    void put(const QString& path, std::function<Answer(const HttpRequest&)> handler)
    {
        m_server.route("PUT", kRealEstateRoot + path, std::move(handler));
    }
    void del(const QString& path, std::function<Answer(const HttpRequest&)> handler)
    {
        m_server.route("DELETE", kRealEstateRoot + path, std::move(handler));
    }

    StandinServer& server() { return m_server; }

private:
    StandinServer& m_server;
};

// A project of the company named by the path parameter.
std::optional<QJsonObject> projectOf(
    const RealEstateBook& book, const HttpRequest& request, const char* param)
{
    const std::optional<qint64> id = positivePathId(request, param);
    return id ? book.find(tenantOf(request), Kind::project, *id) : std::nullopt;
}

void registerProjects(Api& api)
{
    RealEstateBook& book = api.book();
    api.get(QStringLiteral("/projects"), [&book](const HttpRequest& request) {
        QJsonArray items;
        for (const QJsonObject& project : book.all(tenantOf(request), Kind::project))
            items.append(projectOut(book, tenantOf(request), project));
        return Answer::json(200, items);
    });
    api.get(QStringLiteral("/projects/{id}"), [&book](const HttpRequest& request) {
        const std::optional<QJsonObject> projectFound = projectOf(book, request, "id");
        if (!projectFound)
            return realEstateNotFound(request, QStringLiteral("Projet"));
        const QJsonObject& project = *projectFound;
        return Answer::json(200, projectOut(book, tenantOf(request), project));
    });
    api.post(QStringLiteral("/projects"), [&book](const HttpRequest& request) {
        QJsonObject body = request.jsonObject();
        if (text(body, "name").trimmed().isEmpty())
            return badRequest(request, QStringLiteral("Le nom du projet est obligatoire."));
        body.remove(key("totalRealCost"));
        if (!body.contains(key("status")) || body.value(key("status")).isNull())
            body.insert(key("status"), QStringLiteral("PLANNED"));
        return Answer::json(
            201, projectOut(book, tenantOf(request), book.create(tenantOf(request), Kind::project, body)));
    });
    api.put(QStringLiteral("/projects/{id}"), [&book](const HttpRequest& request) {
        const std::optional<QJsonObject> projectFound = projectOf(book, request, "id");
        if (!projectFound)
            return realEstateNotFound(request, QStringLiteral("Projet"));
        const QJsonObject& project = *projectFound;
        QJsonObject body = request.jsonObject();
        body.remove(key("totalRealCost"));
        const std::optional<QJsonObject> saved
            = book.replace(tenantOf(request), Kind::project, project.value(key("id")).toInteger(), body);
        return Answer::json(200, projectOut(book, tenantOf(request), *saved));
    });
    api.del(QStringLiteral("/projects/{id}"), [&book](const HttpRequest& request) {
        const std::optional<QJsonObject> projectFound = projectOf(book, request, "id");
        if (!projectFound)
            return realEstateNotFound(request, QStringLiteral("Projet"));
        const QJsonObject& project = *projectFound;
        const qint64 id = project.value(key("id")).toInteger();
        if (!book.where(tenantOf(request), Kind::contract, key("projectId"), id).isEmpty())
            return realEstateConflict(
                request, QStringLiteral("Ce projet a des contrats : il ne peut pas être supprimé."));
        book.remove(tenantOf(request), Kind::project, id);
        for (const Kind kind : { Kind::budgetLine, Kind::phase, Kind::unit, Kind::reservation,
                 Kind::serviceExpense, Kind::stockAllocation })
            book.removeWhere(tenantOf(request), kind,
                [id](const QJsonObject& record) { return record.value(key("projectId")).toInteger() == id; });
        return Answer::empty(204);
    });
    api.get(QStringLiteral("/projects/{id}/overview"), [&book](const HttpRequest& request) {
        const std::optional<QJsonObject> projectFound = projectOf(book, request, "id");
        if (!projectFound)
            return realEstateNotFound(request, QStringLiteral("Projet"));
        const QJsonObject& project = *projectFound;
        return Answer::json(200, overviewOf(book, tenantOf(request), project));
    });
    api.get(QStringLiteral("/projects/{id}/alerts"), [&book](const HttpRequest& request) {
        const std::optional<QJsonObject> projectFound = projectOf(book, request, "id");
        if (!projectFound)
            return realEstateNotFound(request, QStringLiteral("Projet"));
        const QJsonObject& project = *projectFound;
        return Answer::json(200, alertsOf(book, tenantOf(request), project.value(key("id")).toInteger()));
    });
    api.get(QStringLiteral("/projects/{id}/financial-evolution"), [&book](const HttpRequest& request) {
        const std::optional<QJsonObject> projectFound = projectOf(book, request, "id");
        if (!projectFound)
            return realEstateNotFound(request, QStringLiteral("Projet"));
        const QJsonObject& project = *projectFound;
        return Answer::json(200, evolution(book, tenantOf(request), project, false));
    });
    api.get(QStringLiteral("/projects/{id}/sales-evolution"), [&book](const HttpRequest& request) {
        const std::optional<QJsonObject> projectFound = projectOf(book, request, "id");
        if (!projectFound)
            return realEstateNotFound(request, QStringLiteral("Projet"));
        const QJsonObject& project = *projectFound;
        return Answer::json(200, evolution(book, tenantOf(request), project, true));
    });
    api.get(QStringLiteral("/projects/{id}/recent-activity"), [&book](const HttpRequest& request) {
        const std::optional<QJsonObject> projectFound = projectOf(book, request, "id");
        if (!projectFound)
            return realEstateNotFound(request, QStringLiteral("Projet"));
        const QJsonObject& project = *projectFound;
        bool ok = false;
        const int limit = request.queryValue(QStringLiteral("limit")).toInt(&ok);
        return Answer::json(200, recentActivity(book, tenantOf(request), project, ok ? limit : 15));
    });
}

// The shared demo line is being changed by someone else, whatever is asked of it.
std::optional<Answer> sharedLineConflict(const HttpRequest& request, const QJsonObject& line)
{
    if (text(line, "label") != RealEstateBook::sharedLineLabel())
        return std::nullopt;
    return realEstateConflict(
        request, QStringLiteral("Ce poste vient d'être modifié par un autre utilisateur."));
}

// A budget line moves DRAFT → ACTIVE → LOCKED, back to ACTIVE by an administrator, and to ARCHIVED
// from any state. Locked and archived lines are not edited nor deleted.
void registerBudgetLines(Api& api)
{
    RealEstateBook& book = api.book();
    const QString lines = QStringLiteral("/projects/{projectId}/budget-lines");
    api.get(lines, [&book](const HttpRequest& request) {
        const std::optional<QJsonObject> projectFound = projectOf(book, request, "projectId");
        if (!projectFound)
            return realEstateNotFound(request, QStringLiteral("Projet"));
        const QJsonObject& project = *projectFound;
        return Answer::json(200,
            arrayOf(book.where(tenantOf(request), Kind::budgetLine, key("projectId"),
                project.value(key("id")).toInteger())));
    });
    api.post(lines, [&book](const HttpRequest& request) {
        const std::optional<QJsonObject> projectFound = projectOf(book, request, "projectId");
        if (!projectFound)
            return realEstateNotFound(request, QStringLiteral("Projet"));
        const QJsonObject& project = *projectFound;
        QJsonObject body = request.jsonObject();
        if (text(body, "label").trimmed().isEmpty())
            return badRequest(request, QStringLiteral("Le libellé de la ligne est obligatoire."));
        body.insert(key("projectId"), project.value(key("id")));
        body.insert(key("lifecycleStatus"), QStringLiteral("DRAFT"));
        return Answer::json(201, book.create(tenantOf(request), Kind::budgetLine, body));
    });
    const auto lineOf = [&book](const HttpRequest& request) -> std::optional<QJsonObject> {
        const std::optional<qint64> projectId = positivePathId(request, "projectId");
        const std::optional<qint64> lineId = positivePathId(request, "lineId");
        if (!projectId || !lineId)
            return std::nullopt;
        const std::optional<QJsonObject> line = book.find(tenantOf(request), Kind::budgetLine, *lineId);
        if (!line || line->value(key("projectId")).toInteger() != *projectId)
            return std::nullopt;
        return line;
    };
    const QString line = lines + QStringLiteral("/{lineId}");
    api.put(line, [&book, lineOf](const HttpRequest& request) {
        const std::optional<QJsonObject> stored = lineOf(request);
        if (!stored)
            return realEstateNotFound(request, QStringLiteral("Ligne budgétaire"));
        if (std::optional<Answer> busy = sharedLineConflict(request, *stored))
            return *busy;
        const QString lifecycle = text(*stored, "lifecycleStatus");
        if (lifecycle == u"LOCKED" || lifecycle == u"ARCHIVED")
            return realEstateConflict(request,
                QStringLiteral("Cette ligne est verrouillée ou archivée : elle ne peut plus être modifiée."));
        QJsonObject body = request.jsonObject();
        body.insert(key("projectId"), stored->value(key("projectId")));
        body.insert(key("lifecycleStatus"), lifecycle);
        return Answer::json(200,
            *book.replace(tenantOf(request), Kind::budgetLine, stored->value(key("id")).toInteger(), body));
    });
    api.del(line, [&book, lineOf](const HttpRequest& request) {
        const std::optional<QJsonObject> stored = lineOf(request);
        if (!stored)
            return realEstateNotFound(request, QStringLiteral("Ligne budgétaire"));
        if (std::optional<Answer> busy = sharedLineConflict(request, *stored))
            return *busy;
        if (text(*stored, "lifecycleStatus") == u"LOCKED")
            return realEstateConflict(
                request, QStringLiteral("Une ligne verrouillée ne peut pas être supprimée."));
        const qint64 id = stored->value(key("id")).toInteger();
        book.remove(tenantOf(request), Kind::budgetLine, id);
        book.removeWhere(tenantOf(request), Kind::budgetLine,
            [id](const QJsonObject& record) { return record.value(key("parentLineId")).toInteger() == id; });
        return Answer::empty(204);
    });
    struct Step {
        const char* path;
        QStringList from;
        const char* to;
        bool administrator;
    };
    const QList<Step> steps {
        { "/activate", { QStringLiteral("DRAFT") }, "ACTIVE", false },
        { "/lock", { QStringLiteral("ACTIVE") }, "LOCKED", false },
        { "/unlock", { QStringLiteral("LOCKED") }, "ACTIVE", true },
        { "/archive", { QStringLiteral("DRAFT"), QStringLiteral("ACTIVE"), QStringLiteral("LOCKED") },
            "ARCHIVED", false },
    };
    StandinServer& server = api.server();
    for (const Step& step : steps) {
        api.post(line + QString::fromLatin1(step.path),
            [&book, &server, lineOf, step](const HttpRequest& request) {
                const std::optional<QJsonObject> stored = lineOf(request);
                if (!stored)
                    return realEstateNotFound(request, QStringLiteral("Ligne budgétaire"));
                if (std::optional<Answer> busy = sharedLineConflict(request, *stored))
                    return *busy;
                if (step.administrator && !isAdministrator(server, request))
                    return realEstateProblem(request, 403,
                        QStringLiteral("Seul un administrateur peut déverrouiller une ligne budgétaire."),
                        "FORBIDDEN");
                if (!step.from.contains(text(*stored, "lifecycleStatus")))
                    return realEstateConflict(request,
                        QStringLiteral("Cette action n'est pas possible dans l'état actuel de la ligne."));
                return Answer::json(200,
                    *book.merge(tenantOf(request), Kind::budgetLine, stored->value(key("id")).toInteger(),
                        { { key("lifecycleStatus"), QString::fromLatin1(step.to) } }));
            });
    }
}

QJsonObject phaseOut(const RealEstateBook& book, QJsonObject phase)
{
    const QDate end = dateOf(phase.value(key("endDate")));
    phase.insert(key("late"), end.isValid() && end < book.today() && text(phase, "status") != u"DONE");
    return phase;
}

void registerPhases(Api& api)
{
    RealEstateBook& book = api.book();
    const QString phases = QStringLiteral("/projects/{projectId}/phases");
    api.get(phases, [&book](const HttpRequest& request) {
        const std::optional<QJsonObject> projectFound = projectOf(book, request, "projectId");
        if (!projectFound)
            return realEstateNotFound(request, QStringLiteral("Projet"));
        const QJsonObject& project = *projectFound;
        QList<QJsonObject> records = book.where(
            tenantOf(request), Kind::phase, key("projectId"), project.value(key("id")).toInteger());
        std::stable_sort(records.begin(), records.end(), [](const QJsonObject& a, const QJsonObject& b) {
            return a.value(key("position")).toInt() < b.value(key("position")).toInt();
        });
        QJsonArray items;
        for (const QJsonObject& phase : records)
            items.append(phaseOut(book, phase));
        return Answer::json(200, items);
    });
    api.post(phases, [&book](const HttpRequest& request) {
        const std::optional<QJsonObject> projectFound = projectOf(book, request, "projectId");
        if (!projectFound)
            return realEstateNotFound(request, QStringLiteral("Projet"));
        const QJsonObject& project = *projectFound;
        QJsonObject body = request.jsonObject();
        if (text(body, "label").trimmed().isEmpty())
            return badRequest(request, QStringLiteral("Le libellé de la phase est obligatoire."));
        body.insert(key("projectId"), project.value(key("id")));
        body.remove(key("late"));
        return Answer::json(201, phaseOut(book, book.create(tenantOf(request), Kind::phase, body)));
    });
    const auto phaseOf = [&book](const HttpRequest& request) -> std::optional<QJsonObject> {
        const std::optional<qint64> projectId = positivePathId(request, "projectId");
        const std::optional<qint64> phaseId = positivePathId(request, "phaseId");
        const std::optional<QJsonObject> phase
            = phaseId ? book.find(tenantOf(request), Kind::phase, *phaseId) : std::nullopt;
        if (!phase || !projectId || phase->value(key("projectId")).toInteger() != *projectId)
            return std::nullopt;
        return phase;
    };
    api.put(phases + QStringLiteral("/{phaseId}"), [&book, phaseOf](const HttpRequest& request) {
        const std::optional<QJsonObject> stored = phaseOf(request);
        if (!stored)
            return realEstateNotFound(request, QStringLiteral("Phase"));
        QJsonObject body = request.jsonObject();
        body.insert(key("projectId"), stored->value(key("projectId")));
        body.remove(key("late"));
        return Answer::json(200,
            phaseOut(book,
                *book.replace(tenantOf(request), Kind::phase, stored->value(key("id")).toInteger(), body)));
    });
    api.del(phases + QStringLiteral("/{phaseId}"), [&book, phaseOf](const HttpRequest& request) {
        const std::optional<QJsonObject> stored = phaseOf(request);
        if (!stored)
            return realEstateNotFound(request, QStringLiteral("Phase"));
        book.remove(tenantOf(request), Kind::phase, stored->value(key("id")).toInteger());
        return Answer::empty(204);
    });
}

// A photo kept as a path of the stand-in is given as its full address.
QJsonObject withPhotoAddress(StandinServer& server, QJsonObject unit)
{
    const QString photo = text(unit, "photoUrl");
    if (photo.startsWith(QLatin1Char('/')))
        unit.insert(key("photoUrl"), server.url(photo).toString());
    return unit;
}

// The filters of the browse; the export takes no block or floor.
bool unitMatches(const HttpRequest& request, const QJsonObject& unit, bool withPlace)
{
    const std::optional<qint64> projectId = queryId(request, "projectId");
    if (projectId && unit.value(key("projectId")).toInteger() != *projectId)
        return false;
    if (withPlace && request.hasQueryItem(QStringLiteral("block"))
        && text(unit, "block") != request.queryValue(QStringLiteral("block")))
        return false;
    if (withPlace && request.hasQueryItem(QStringLiteral("floor"))
        && (!unit.value(key("floor")).isDouble()
            || unit.value(key("floor")).toInt() != request.queryValue(QStringLiteral("floor")).toInt()))
        return false;
    if (request.hasQueryItem(QStringLiteral("unitType"))
        && text(unit, "unitType") != request.queryValue(QStringLiteral("unitType")))
        return false;
    if (request.hasQueryItem(QStringLiteral("status"))
        && text(unit, "status") != request.queryValue(QStringLiteral("status")))
        return false;
    const QString search = request.queryValue(QStringLiteral("search")).trimmed();
    return search.isEmpty() || text(unit, "unitNumber").contains(search, Qt::CaseInsensitive);
}

// A unit as the browse lists it: its project's name, its price with the project's VAT when the
// project has a rate, and who holds it.
QJsonObject browseRow(
    StandinServer& server, const RealEstateBook& book, const QString& tenant, QJsonObject unit)
{
    const std::optional<QJsonObject> project
        = book.find(tenant, Kind::project, unit.value(key("projectId")).toInteger());
    unit.insert(key("projectName"), project ? text(*project, "name") : QString());
    const double vat = project ? number(*project, "vatRate") : 0;
    if (vat > 0 && unit.value(key("salePrice")).isDouble())
        unit.insert(key("salePriceTtc"), std::round(number(unit, "salePrice") * (100 + vat) * 10) / 1000);
    if (const qint64 reservationId = unit.value(key("activeReservationId")).toInteger()) {
        if (const std::optional<QJsonObject> r = book.find(tenant, Kind::reservation, reservationId)) {
            unit.insert(key("occupantLabel"), text(*r, "clientName"));
            unit.insert(key("reservationExpirationDate"), r->value(key("expirationDate")));
        }
    }
    if (const qint64 contractId = unit.value(key("activeContractId")).toInteger()) {
        if (const std::optional<QJsonObject> k = book.find(tenant, Kind::contract, contractId)) {
            unit.insert(key("occupantLabel"), text(*k, "clientName"));
            unit.insert(key("occupantReference"), text(*k, "contractNumber"));
        }
    }
    return withPhotoAddress(server, unit);
}

// A small picture of a façade for the units' photos; the route has no other file.
QByteArray unitPhoto()
{
    QImage image(320, 200, QImage::Format_ARGB32);
    image.fill(QColor(0xBB, 0xDE, 0xFB));
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xF5, 0xF5, 0xF5));
    painter.drawRect(90, 50, 140, 150);
    painter.setBrush(QColor(0x42, 0x7C, 0xB8));
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            painter.drawRect(105 + col * 42, 65 + row * 42, 26, 26);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

void registerUnits(Api& api)
{
    RealEstateBook& book = api.book();
    api.get(QStringLiteral("/units"), [&book](const HttpRequest& request) {
        const std::optional<qint64> projectId = queryId(request, "projectId");
        if (!projectId)
            return badRequest(request, QStringLiteral("Le paramètre projectId est obligatoire."));
        return Answer::json(
            200, arrayOf(book.where(tenantOf(request), Kind::unit, key("projectId"), *projectId)));
    });
    StandinServer& server = api.server();
    api.get(QStringLiteral("/units/browse"), [&server, &book](const HttpRequest& request) {
        const QString tenant = tenantOf(request);
        QJsonArray items;
        for (const QJsonObject& unit : book.all(tenant, Kind::unit))
            if (unitMatches(request, unit, true))
                items.append(browseRow(server, book, tenant, unit));
        return Answer::json(200, items);
    });
    // The same rows as the browse, filtered by project, type, status and search only.
    api.get(QStringLiteral("/units/export.csv"), [&server, &book](const HttpRequest& request) {
        const QString tenant = tenantOf(request);
        QStringList lines { QStringLiteral(
            "Référence;Projet;Bloc;Étage;Type;Surface habitable;Prix HT;Statut") };
        const auto cell = [](QString value) { return value.replace(QLatin1Char(';'), QLatin1Char(',')); };
        for (const QJsonObject& unit : book.all(tenant, Kind::unit)) {
            if (!unitMatches(request, unit, false))
                continue;
            const QJsonObject row = browseRow(server, book, tenant, unit);
            lines << QStringList { cell(text(row, "unitNumber")), cell(text(row, "projectName")),
                cell(text(row, "block")),
                row.value(key("floor")).isDouble() ? QString::number(row.value(key("floor")).toInt())
                                                   : QString(),
                text(row, "unitType"),
                row.value(key("surfaceArea")).isDouble() ? QString::number(number(row, "surfaceArea"))
                                                         : QString(),
                row.value(key("salePrice")).isDouble() ? QString::number(number(row, "salePrice"), 'f', 3)
                                                       : QString(),
                text(row, "status") }
                         .join(QLatin1Char(';'));
        }
        return Answer::raw(200, (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8(),
            QByteArrayLiteral("text/csv; charset=utf-8"));
    });
    const auto unitOf = [&book](const HttpRequest& request) -> std::optional<QJsonObject> {
        const std::optional<qint64> id = positivePathId(request, "id");
        return id ? book.find(tenantOf(request), Kind::unit, *id) : std::nullopt;
    };
    api.get(QStringLiteral("/units/{id}"), [&server, unitOf](const HttpRequest& request) {
        const std::optional<QJsonObject> unit = unitOf(request);
        return unit ? Answer::json(200, withPhotoAddress(server, *unit))
                    : realEstateNotFound(request, QStringLiteral("Unité"));
    });
    api.post(QStringLiteral("/units"), [&book](const HttpRequest& request) {
        QJsonObject body = request.jsonObject();
        const qint64 projectId = body.value(key("projectId")).toInteger();
        if (!book.find(tenantOf(request), Kind::project, projectId))
            return realEstateNotFound(request, QStringLiteral("Projet"));
        if (text(body, "unitNumber").trimmed().isEmpty())
            return badRequest(request, QStringLiteral("Le numéro de l'unité est obligatoire."));
        if (!body.contains(key("status")) || body.value(key("status")).isNull())
            body.insert(key("status"), QStringLiteral("AVAILABLE"));
        return Answer::json(201, book.create(tenantOf(request), Kind::unit, body));
    });
    api.put(QStringLiteral("/units/{id}"), [&book, unitOf](const HttpRequest& request) {
        const std::optional<QJsonObject> stored = unitOf(request);
        if (!stored)
            return realEstateNotFound(request, QStringLiteral("Unité"));
        QJsonObject body = request.jsonObject();
        body.insert(key("projectId"), stored->value(key("projectId")));
        for (const char* kept : { "saleDate", "deliveryDate", "activeReservationId", "activeContractId" })
            if (stored->contains(key(kept)))
                body.insert(key(kept), stored->value(key(kept)));
        return Answer::json(
            200, *book.replace(tenantOf(request), Kind::unit, stored->value(key("id")).toInteger(), body));
    });
    api.del(QStringLiteral("/units/{id}"), [&book, unitOf](const HttpRequest& request) {
        const std::optional<QJsonObject> stored = unitOf(request);
        if (!stored)
            return realEstateNotFound(request, QStringLiteral("Unité"));
        if (text(*stored, "status") != u"AVAILABLE")
            return realEstateConflict(
                request, QStringLiteral("Seule une unité disponible peut être supprimée."));
        const qint64 unitId = stored->value(key("id")).toInteger();
        for (const QJsonObject& contract : book.all(tenantOf(request), Kind::contract))
            if (text(contract, "status") != u"CANCELED")
                for (const QJsonValue& held : contract.value(key("units")).toArray())
                    if (held.toObject().value(key("unitId")).toInteger() == unitId)
                        return realEstateConflict(request,
                            QStringLiteral(
                                "Cette unité figure dans un contrat : annulez ou modifiez d'abord le "
                                "contrat."));
        book.remove(tenantOf(request), Kind::unit, stored->value(key("id")).toInteger());
        return Answer::empty(204);
    });
    api.put(QStringLiteral("/units/{id}/position"), [&book, unitOf](const HttpRequest& request) {
        const std::optional<QJsonObject> stored = unitOf(request);
        if (!stored)
            return realEstateNotFound(request, QStringLiteral("Unité"));
        const QJsonObject body = request.jsonObject();
        QJsonObject position;
        for (const char* member : { "positionX", "positionY", "positionWidth", "positionHeight" }) {
            const QJsonValue value = body.value(key(member));
            if (!value.isDouble() || value.toDouble() < 0 || value.toDouble() > 100)
                return badRequest(request,
                    QStringLiteral("La position doit être donnée en pourcentage du plan (0 à 100)."));
            position.insert(key(member), value);
        }
        return Answer::json(
            200, *book.merge(tenantOf(request), Kind::unit, stored->value(key("id")).toInteger(), position));
    });
    api.post(QStringLiteral("/units/{id}/deliver"), [&book, unitOf](const HttpRequest& request) {
        const std::optional<QJsonObject> stored = unitOf(request);
        if (!stored)
            return realEstateNotFound(request, QStringLiteral("Unité"));
        const QDate date = QDate::fromString(request.queryValue(QStringLiteral("deliveryDate")), Qt::ISODate);
        if (!date.isValid())
            return badRequest(
                request, QStringLiteral("La date de remise des clés est obligatoire (AAAA-MM-JJ)."));
        if (text(*stored, "status") != u"SOLD")
            return realEstateConflict(request, QStringLiteral("Seule une unité vendue peut être livrée."));
        return Answer::json(200,
            *book.merge(tenantOf(request), Kind::unit, stored->value(key("id")).toInteger(),
                { { key("status"), QStringLiteral("DELIVERED") },
                    { key("deliveryDate"), RealEstateBook::day(date) } }));
    });
}

void setUnitStatus(
    RealEstateBook& book, const QString& tenant, qint64 unitId, const QString& status, QJsonObject more = {})
{
    more.insert(key("status"), status);
    book.merge(tenant, Kind::unit, unitId, more);
}

void registerReservations(Api& api)
{
    RealEstateBook& book = api.book();
    api.get(QStringLiteral("/reservations"), [&book](const HttpRequest& request) {
        if (const std::optional<qint64> project = queryId(request, "projectId"))
            return Answer::json(
                200, arrayOf(book.where(tenantOf(request), Kind::reservation, key("projectId"), *project)));
        if (const std::optional<qint64> prospect = queryId(request, "prospectId"))
            return Answer::json(
                200, arrayOf(book.where(tenantOf(request), Kind::reservation, key("prospectId"), *prospect)));
        return badRequest(request, QStringLiteral("Indiquez le projet ou le prospect."));
    });
    const auto reservationOf = [&book](const HttpRequest& request) -> std::optional<QJsonObject> {
        const std::optional<qint64> id = positivePathId(request, "id");
        return id ? book.find(tenantOf(request), Kind::reservation, *id) : std::nullopt;
    };
    api.get(QStringLiteral("/reservations/{id}"), [reservationOf](const HttpRequest& request) {
        const std::optional<QJsonObject> found = reservationOf(request);
        return found ? Answer::json(200, *found) : realEstateNotFound(request, QStringLiteral("Réservation"));
    });
    api.post(QStringLiteral("/reservations"), [&book](const HttpRequest& request) {
        const QString tenant = tenantOf(request);
        QJsonObject body = request.jsonObject();
        const std::optional<QJsonObject> unit
            = book.find(tenant, Kind::unit, body.value(key("unitId")).toInteger());
        if (!unit)
            return realEstateNotFound(request, QStringLiteral("Unité"));
        if (text(*unit, "status") != u"AVAILABLE")
            return realEstateConflict(request, QStringLiteral("Cette unité n'est plus disponible."));
        const qint64 projectId = unit->value(key("projectId")).toInteger();
        const std::optional<QJsonObject> project = book.find(tenant, Kind::project, projectId);
        body.insert(key("projectId"), projectId);
        body.insert(key("projectName"), project ? text(*project, "name") : QString());
        body.insert(key("unitLabel"), text(*unit, "unitNumber"));
        body.insert(key("unitType"), text(*unit, "unitType"));
        body.insert(key("status"), QStringLiteral("ACTIVE"));
        if (!body.contains(key("reservationDate")) || body.value(key("reservationDate")).isNull())
            body.insert(key("reservationDate"), RealEstateBook::day(book.today()));
        const QJsonObject saved = book.create(tenant, Kind::reservation, body);
        setUnitStatus(book, tenant, unit->value(key("id")).toInteger(), QStringLiteral("RESERVED"),
            { { key("activeReservationId"), saved.value(key("id")) } });
        return Answer::json(201, saved);
    });
    for (const auto& [path, target, unitStatus] : { std::tuple { "/confirm", "CONFIRMED", "SOLD" },
             std::tuple { "/cancel", "CANCELED", "AVAILABLE" } }) {
        api.post(QStringLiteral("/reservations/{id}") + QString::fromLatin1(path),
            [&book, reservationOf, target, unitStatus](const HttpRequest& request) {
                const std::optional<QJsonObject> stored = reservationOf(request);
                if (!stored)
                    return realEstateNotFound(request, QStringLiteral("Réservation"));
                // A confirmed reservation may still be cancelled, which frees its unit.
                const QString status = text(*stored, "status");
                const bool cancelling = QByteArrayView(target) == "CANCELED";
                if (status != u"ACTIVE" && !(cancelling && status == u"CONFIRMED"))
                    return realEstateConflict(request,
                        QStringLiteral("Seule une réservation active peut être confirmée ou annulée."));
                const QString tenant = tenantOf(request);
                const qint64 unitId = stored->value(key("unitId")).toInteger();
                QJsonObject unitMembers;
                if (QByteArrayView(unitStatus) == "SOLD")
                    unitMembers.insert(key("saleDate"), RealEstateBook::day(book.today()));
                setUnitStatus(book, tenant, unitId, QString::fromLatin1(unitStatus), unitMembers);
                QJsonObject unit = *book.find(tenant, Kind::unit, unitId);
                unit.remove(key("activeReservationId"));
                book.replace(tenant, Kind::unit, unitId, unit);
                return Answer::json(200,
                    *book.merge(tenant, Kind::reservation, stored->value(key("id")).toInteger(),
                        { { key("status"), QString::fromLatin1(target) } }));
            });
    }
}

void registerContracts(Api& api)
{
    RealEstateBook& book = api.book();
    api.get(QStringLiteral("/contracts"), [&book](const HttpRequest& request) {
        const std::optional<qint64> project = queryId(request, "projectId");
        if (!project)
            return badRequest(request, QStringLiteral("Le paramètre projectId est obligatoire."));
        return Answer::json(
            200, arrayOf(book.where(tenantOf(request), Kind::contract, key("projectId"), *project)));
    });
    const auto contractOf = [&book](const HttpRequest& request) -> std::optional<QJsonObject> {
        const std::optional<qint64> id = positivePathId(request, "id");
        return id ? book.find(tenantOf(request), Kind::contract, *id) : std::nullopt;
    };
    api.get(QStringLiteral("/contracts/{id}"), [contractOf](const HttpRequest& request) {
        const std::optional<QJsonObject> found = contractOf(request);
        return found ? Answer::json(200, *found) : realEstateNotFound(request, QStringLiteral("Contrat"));
    });
    api.post(QStringLiteral("/contracts"), [&book](const HttpRequest& request) {
        const QString tenant = tenantOf(request);
        QJsonObject body = request.jsonObject();
        if (!book.find(tenant, Kind::project, body.value(key("projectId")).toInteger()))
            return realEstateNotFound(request, QStringLiteral("Projet"));
        const QJsonArray units = body.value(key("units")).toArray();
        if (units.isEmpty())
            return badRequest(request, QStringLiteral("Un contrat porte sur au moins une unité."));
        double total = 0;
        for (const QJsonValue& unit : units)
            total += number(unit.toObject(), "agreedPrice");
        total = std::max(0.0, total - number(body, "discountAmount"));
        body.insert(key("totalAmount"), total);
        body.insert(key("remainingAmount"), std::max(0.0, total - number(body, "downPayment")));
        if (number(body, "vatRate") > 0)
            body.insert(key("totalAmountWithVat"),
                total + std::round(total * number(body, "vatRate") / 100 * 1000) / 1000);
        body.insert(key("status"), QStringLiteral("DRAFT"));
        const int count = int(book.all(tenant, Kind::contract).size()) + 1;
        body.insert(key("contractNumber"),
            QStringLiteral("CV-%1-%2").arg(book.today().year()).arg(count, 3, 10, QLatin1Char('0')));
        return Answer::json(201, book.create(tenant, Kind::contract, body));
    });
    api.post(QStringLiteral("/contracts/{id}/sign"), [&book, contractOf](const HttpRequest& request) {
        const std::optional<QJsonObject> stored = contractOf(request);
        if (!stored)
            return realEstateNotFound(request, QStringLiteral("Contrat"));
        if (text(*stored, "status") != u"DRAFT")
            return realEstateConflict(
                request, QStringLiteral("Seul un contrat en brouillon peut être signé."));
        bool ok = false;
        const int count = request.queryValue(QStringLiteral("installmentCount")).toInt(&ok);
        if (!ok || count < 0 || count > 360)
            return badRequest(
                request, QStringLiteral("Le nombre d'échéances doit être compris entre 0 et 360."));
        const QString tenant = tenantOf(request);
        const qint64 id = stored->value(key("id")).toInteger();
        const double remaining = std::round(number(*stored, "remainingAmount") * 1000) / 1000;
        const int stepMonths = text(*stored, "paymentFrequency") == u"QUARTERLY" ? 3
            : text(*stored, "paymentFrequency") == u"SEMIANNUAL"                 ? 6
            : text(*stored, "paymentFrequency") == u"ANNUAL"                     ? 12
                                                                                 : 1;
        // A count of 0 is a cash sale, settled at signature.
        const bool settled = count == 0 || remaining <= 0.0005;
        if (!settled) {
            const QString mode = text(*stored, "paymentMode");
            const double share = std::floor(remaining / count * 1000) / 1000;
            for (int n = 1; n <= count; ++n) {
                // The last one takes what the rounding left.
                const double planned
                    = n < count ? share : std::round((remaining - share * (count - 1)) * 1000) / 1000;
                book.create(tenant, Kind::instalment,
                    QJsonObject { { key("contractId"), id },
                        { key("projectId"), stored->value(key("projectId")) },
                        { key("installmentNumber"), n },
                        { key("dueDate"), RealEstateBook::day(book.today().addMonths(n * stepMonths)) },
                        { key("plannedAmount"), planned }, { key("plannedMode"), mode },
                        { key("paidAmount"), 0 }, { key("remainingAmount"), planned },
                        { key("status"), QStringLiteral("PLANNED") }, { key("late"), false } });
            }
        }
        for (const QJsonValue& unit : stored->value(key("units")).toArray())
            setUnitStatus(book, tenant, unit.toObject().value(key("unitId")).toInteger(),
                QStringLiteral("SOLD"),
                { { key("saleDate"), RealEstateBook::day(book.today()) }, { key("activeContractId"), id } });
        QJsonObject members { { key("status"),
                                  settled ? QStringLiteral("COMPLETED") : QStringLiteral("SIGNED") },
            { key("signedDate"), RealEstateBook::day(book.today()) } };
        if (settled)
            members.insert(key("remainingAmount"), 0);
        return Answer::json(200, *book.merge(tenant, Kind::contract, id, members));
    });
    api.get(QStringLiteral("/contracts/{id}/leasing"), [&book, contractOf](const HttpRequest& request) {
        const std::optional<QJsonObject> stored = contractOf(request);
        if (!stored)
            return realEstateNotFound(request, QStringLiteral("Contrat"));
        const QList<QJsonObject> files = book.where(
            tenantOf(request), Kind::leasing, key("contractId"), stored->value(key("id")).toInteger());
        return files.isEmpty() ? realEstateNotFound(request, QStringLiteral("Dossier de leasing"))
                               : Answer::json(200, files.first());
    });
    api.post(QStringLiteral("/contracts/{id}/leasing"), [&book, contractOf](const HttpRequest& request) {
        const std::optional<QJsonObject> stored = contractOf(request);
        if (!stored)
            return realEstateNotFound(request, QStringLiteral("Contrat"));
        const QString tenant = tenantOf(request);
        const qint64 id = stored->value(key("id")).toInteger();
        QJsonObject file;
        const QJsonObject body = request.jsonObject();
        for (const char* member : { "leasingCompany", "fileNumber", "financedAmount", "durationMonths",
                 "monthlyPayment", "annualRate", "startDate", "status" })
            file.insert(key(member), body.value(key(member)));
        file.insert(key("contractId"), id);
        const QList<QJsonObject> files = book.where(tenant, Kind::leasing, key("contractId"), id);
        if (files.isEmpty())
            return Answer::json(201, book.create(tenant, Kind::leasing, file));
        return Answer::json(
            200, *book.replace(tenant, Kind::leasing, files.first().value(key("id")).toInteger(), file));
    });
    api.post(QStringLiteral("/contracts/{id}/cancel"), [&book, contractOf](const HttpRequest& request) {
        const std::optional<QJsonObject> stored = contractOf(request);
        if (!stored)
            return realEstateNotFound(request, QStringLiteral("Contrat"));
        const QString status = text(*stored, "status");
        if (status == u"CANCELED" || status == u"COMPLETED")
            return realEstateConflict(request, QStringLiteral("Ce contrat ne peut plus être annulé."));
        const QString tenant = tenantOf(request);
        const qint64 id = stored->value(key("id")).toInteger();
        for (const QJsonObject& instalment : book.where(tenant, Kind::instalment, key("contractId"), id))
            if (unpaid(instalment))
                book.merge(tenant, Kind::instalment, instalment.value(key("id")).toInteger(),
                    { { key("status"), QStringLiteral("CANCELED") } });
        for (const QJsonValue& unit : stored->value(key("units")).toArray()) {
            const qint64 unitId = unit.toObject().value(key("unitId")).toInteger();
            std::optional<QJsonObject> record = book.find(tenant, Kind::unit, unitId);
            if (!record)
                continue;
            record->insert(key("status"), QStringLiteral("AVAILABLE"));
            record->remove(key("activeContractId"));
            record->remove(key("saleDate"));
            book.replace(tenant, Kind::unit, unitId, *record);
        }
        return Answer::json(
            200, *book.merge(tenant, Kind::contract, id, { { key("status"), QStringLiteral("CANCELED") } }));
    });
}

QJsonObject instalmentOut(const RealEstateBook& book, QJsonObject instalment)
{
    const bool late = unpaid(instalment) && dateOf(instalment.value(key("dueDate"))) < book.today();
    instalment.insert(key("late"), late);
    instalment.insert(key("remainingAmount"),
        std::max(0.0,
            std::round((number(instalment, "plannedAmount") - number(instalment, "paidAmount")) * 1000)
                / 1000));
    if (late && text(instalment, "status") == u"PLANNED")
        instalment.insert(key("status"), QStringLiteral("LATE"));
    return instalment;
}

void registerInstalments(Api& api)
{
    RealEstateBook& book = api.book();
    api.get(QStringLiteral("/payment-schedules"), [&book](const HttpRequest& request) {
        QList<QJsonObject> records;
        if (const std::optional<qint64> contract = queryId(request, "contractId"))
            records = book.where(tenantOf(request), Kind::instalment, key("contractId"), *contract);
        else if (const std::optional<qint64> project = queryId(request, "projectId"))
            records = book.where(tenantOf(request), Kind::instalment, key("projectId"), *project);
        else
            return badRequest(request, QStringLiteral("Indiquez le contrat ou le projet."));
        QJsonArray items;
        for (const QJsonObject& record : records)
            items.append(instalmentOut(book, record));
        return Answer::json(200, items);
    });
    // The project's schedule as a ";"-separated UTF-8 sheet, one instalment a line.
    api.get(QStringLiteral("/projects/{id}/schedule/export.csv"), [&book](const HttpRequest& request) {
        const QString tenant = tenantOf(request);
        const std::optional<qint64> project = positivePathId(request, "id");
        if (!project || !book.find(tenant, Kind::project, *project))
            return realEstateNotFound(request, QStringLiteral("Projet"));
        QHash<qint64, QString> numbers;
        for (const QJsonObject& contract : book.where(tenant, Kind::contract, key("projectId"), *project))
            numbers.insert(contract.value(key("id")).toInteger(), text(contract, "contractNumber"));
        QByteArray csv
            = QByteArrayLiteral("Contrat;Échéance;Date d'échéance;Montant prévu;Payé;Reste;Statut\r\n");
        for (const QJsonObject& stored : book.where(tenant, Kind::instalment, key("projectId"), *project)) {
            const QJsonObject instalment = instalmentOut(book, stored);
            const QStringList cells { numbers.value(instalment.value(key("contractId")).toInteger()),
                QString::number(instalment.value(key("installmentNumber")).toInt()),
                text(instalment, "dueDate"), QString::number(number(instalment, "plannedAmount"), 'f', 3),
                QString::number(number(instalment, "paidAmount"), 'f', 3),
                QString::number(number(instalment, "remainingAmount"), 'f', 3), text(instalment, "status") };
            csv += cells.join(QLatin1Char(';')).toUtf8() + QByteArrayLiteral("\r\n");
        }
        return Answer::raw(200, csv, "text/csv; charset=utf-8",
            { { "Content-Disposition",
                QStringLiteral("attachment; filename=\"echeancier-projet-%1.csv\"")
                    .arg(*project)
                    .toUtf8() } });
    });
    api.post(QStringLiteral("/payment-schedules/{id}/payments"), [&book](const HttpRequest& request) {
        const QString tenant = tenantOf(request);
        const std::optional<qint64> id = positivePathId(request, "id");
        const std::optional<QJsonObject> stored
            = id ? book.find(tenant, Kind::instalment, *id) : std::nullopt;
        if (!stored)
            return realEstateNotFound(request, QStringLiteral("Échéance"));
        const QJsonObject body = request.jsonObject();
        const double amount = body.value(key("amount")).toDouble();
        const QDate paidDate = dateOf(body.value(key("paidDate")));
        if (!(amount > 0) || !paidDate.isValid())
            return badRequest(request, QStringLiteral("Indiquez un montant positif et la date du paiement."));
        if (!unpaid(*stored))
            return realEstateConflict(request, QStringLiteral("Cette échéance est déjà réglée ou annulée."));
        const double paid = number(*stored, "paidAmount") + amount;
        const double planned = number(*stored, "plannedAmount");
        if (paid > planned + 0.001)
            return realEstateConflict(
                request, QStringLiteral("Le montant dépasse le reste à payer de l'échéance."));
        QJsonObject members { { key("paidAmount"), paid }, { key("paidDate"), RealEstateBook::day(paidDate) },
            { key("status"), paid + 0.001 >= planned ? QStringLiteral("PAID") : QStringLiteral("PARTIAL") } };
        for (const char* reference : { "attachmentReference", "paymentReference", "paymentBank" })
            members.insert(key(reference), body.value(key(reference)));
        const QJsonObject paidInstalment = *book.merge(tenant, Kind::instalment, *id, members);
        const qint64 contractId = stored->value(key("contractId")).toInteger();
        if (const std::optional<QJsonObject> contract = book.find(tenant, Kind::contract, contractId)) {
            const double left
                = std::max(0.0, std::round((number(*contract, "remainingAmount") - amount) * 1000) / 1000);
            QJsonObject moved { { key("remainingAmount"), left } };
            if (left <= 0.0005 && text(*contract, "status") == u"SIGNED")
                moved.insert(key("status"), QStringLiteral("COMPLETED"));
            book.merge(tenant, Kind::contract, contractId, moved);
        }
        return Answer::json(200, instalmentOut(book, paidInstalment));
    });
}

void registerServiceExpenses(Api& api)
{
    RealEstateBook& book = api.book();
    api.get(QStringLiteral("/service-expenses"), [&book](const HttpRequest& request) {
        const std::optional<qint64> project = queryId(request, "projectId");
        if (!project)
            return badRequest(request, QStringLiteral("Le paramètre projectId est obligatoire."));
        return Answer::json(
            200, arrayOf(book.where(tenantOf(request), Kind::serviceExpense, key("projectId"), *project)));
    });
    const SupplierBook& suppliers = api.server().book<SupplierBook>();
    api.post(QStringLiteral("/service-expenses"), [&book, &suppliers](const HttpRequest& request) {
        const QString tenant = tenantOf(request);
        QJsonObject body = request.jsonObject();
        if (!book.find(tenant, Kind::project, body.value(key("projectId")).toInteger()))
            return realEstateNotFound(request, QStringLiteral("Projet"));
        // The supplier's name as the server joins it; an unknown supplier is refused.
        if (body.value(key("supplierId")).isDouble()) {
            const std::optional<QJsonObject> supplier
                = suppliers.find(tenant, body.value(key("supplierId")).toInteger());
            if (!supplier)
                return realEstateNotFound(request, QStringLiteral("Fournisseur"));
            body.insert(key("supplierName"), SupplierBook::nameOf(*supplier));
        }
        const double amount = body.value(key("amount")).toDouble();
        if (!(amount > 0))
            return badRequest(request, QStringLiteral("Le montant de la dépense doit être positif."));
        if (!body.contains(key("status")) || body.value(key("status")).isNull())
            body.insert(key("status"), QStringLiteral("PLANIFIEE"));
        body.insert(key("paidAmount"), 0);
        body.insert(key("validatedPaidAmount"), 0);
        body.insert(key("remainingAmount"), amount);
        body.insert(key("paymentStatus"), expenseCoverageOf(amount, 0));
        body.insert(key("version"), 0);
        return Answer::json(201, book.create(tenant, Kind::serviceExpense, body));
    });
    const auto expenseOf = [&book](const HttpRequest& request) -> std::optional<QJsonObject> {
        const std::optional<qint64> id = positivePathId(request, "id");
        const std::optional<qint64> project = queryId(request, "projectId");
        const std::optional<QJsonObject> found
            = id ? book.find(tenantOf(request), Kind::serviceExpense, *id) : std::nullopt;
        if (!found || !project || found->value(key("projectId")).toInteger() != *project)
            return std::nullopt;
        return found;
    };
    api.post(QStringLiteral("/service-expenses/{id}/status"), [&book, expenseOf](const HttpRequest& request) {
        const std::optional<QJsonObject> stored = expenseOf(request);
        if (!stored)
            return realEstateNotFound(request, QStringLiteral("Dépense"));
        const QString target = request.queryValue(QStringLiteral("target"));
        static const QStringList targets { QStringLiteral("PLANIFIEE"), QStringLiteral("REALISEE"),
            QStringLiteral("ANNULEE") };
        if (!targets.contains(target))
            return badRequest(request, QStringLiteral("Statut inconnu : %1").arg(target));
        // Another user keeps editing the shared demo expense: every change of it is stale.
        if (text(*stored, "description") == u"Prestation partagée")
            return realEstateConflict(request, QStringLiteral("La prestation a été modifiée entre-temps."));
        if (text(*stored, "status") == u"ANNULEE")
            return realEstateConflict(
                request, QStringLiteral("Une dépense annulée ne change plus de statut."));
        if (target == u"ANNULEE" && number(*stored, "paidAmount") > 0)
            return realEstateConflict(
                request, QStringLiteral("Une dépense déjà payée en partie ne peut pas être annulée."));
        const qint64 id = stored->value(key("id")).toInteger();
        return Answer::json(200,
            *book.merge(tenantOf(request), Kind::serviceExpense, id,
                { { key("status"), target },
                    { key("version"), stored->value(key("version")).toInt() + 1 } }));
    });
    api.get(
        QStringLiteral("/service-expenses/{id}/payments"), [&book, expenseOf](const HttpRequest& request) {
            const std::optional<QJsonObject> stored = expenseOf(request);
            if (!stored)
                return realEstateNotFound(request, QStringLiteral("Dépense"));
            return Answer::json(200,
                arrayOf(book.where(tenantOf(request), Kind::expensePayment, key("serviceExpenseId"),
                    stored->value(key("id")).toInteger())));
        });
}

void registerStockAllocations(Api& api)
{
    RealEstateBook& book = api.book();
    StandinServer& server = api.server();
    api.get(QStringLiteral("/stock-allocations"), [&book](const HttpRequest& request) {
        const std::optional<qint64> project = queryId(request, "projectId");
        if (!project)
            return badRequest(request, QStringLiteral("Le paramètre projectId est obligatoire."));
        return Answer::json(
            200, arrayOf(book.where(tenantOf(request), Kind::stockAllocation, key("projectId"), *project)));
    });
    api.post(QStringLiteral("/stock-allocations"), [&book, &server](const HttpRequest& request) {
        const QString tenant = tenantOf(request);
        QJsonObject body = request.jsonObject();
        if (!book.find(tenant, Kind::project, body.value(key("projectId")).toInteger()))
            return realEstateNotFound(request, QStringLiteral("Projet"));
        const QString warehouse = warehouseName(tenant, body.value(key("sourceWarehouseId")).toInteger());
        if (warehouse.isEmpty())
            return realEstateNotFound(request, QStringLiteral("Dépôt"));
        const QJsonArray lines = body.value(key("lines")).toArray();
        if (lines.isEmpty())
            return badRequest(request, QStringLiteral("Ajoutez au moins un article."));
        // Each line as stored: the product's name, code and unit, its cost at the standard cost.
        Catalogue& catalogue = server.book<ArticleBook>().catalogue(tenant);
        QJsonArray stored;
        for (const QJsonValue& value : lines) {
            const QJsonObject line = value.toObject();
            const double quantity = line.value(key("quantity")).toDouble();
            if (!(quantity > 0))
                return badRequest(request, QStringLiteral("Chaque quantité doit être positive."));
            const StandinProduct* product = catalogue.product(line.value(key("productId")).toInteger());
            if (!product)
                return realEstateNotFound(request, QStringLiteral("Produit"));
            stored.append(
                QJsonObject { { key("productId"), product->id }, { key("productName"), product->name },
                    { key("productReference"), product->code }, { key("productUnit"), product->productUnit },
                    { key("quantity"), quantity }, { key("unitCostHt"), product->standardCostHt },
                    { key("totalCostHt"), std::round(quantity * product->standardCostHt * 1000) / 1000 } });
        }
        body.insert(key("lines"), stored);
        body.insert(key("sourceWarehouseName"), warehouse);
        body.insert(key("allocationDate"), RealEstateBook::day(book.today()));
        return Answer::json(201, book.create(tenant, Kind::stockAllocation, body));
    });
}

// The pipeline's writes: a move of the allowed ones, the archive, and a deletion refused while a
// reservation holds the prospect. The moves are kept on the record for its history.
QStringList prospectNextStatuses(const QString& status)
{
    static const QHash<QString, QStringList> moves {
        { QStringLiteral("NEW"), { QStringLiteral("CONTACTED"), QStringLiteral("LOST") } },
        { QStringLiteral("CONTACTED"), { QStringLiteral("VISIT_SCHEDULED"), QStringLiteral("LOST") } },
        { QStringLiteral("VISIT_SCHEDULED"), { QStringLiteral("NEGOTIATION"), QStringLiteral("LOST") } },
        { QStringLiteral("NEGOTIATION"), { QStringLiteral("WON"), QStringLiteral("LOST") } },
    };
    return moves.value(status);
}

void registerProspectMoves(
    Api& api, const std::function<std::optional<QJsonObject>(const HttpRequest&)>& prospectOf)
{
    RealEstateBook& book = api.book();
    api.post(QStringLiteral("/prospects/{id}/status"), [&book, prospectOf](const HttpRequest& request) {
        std::optional<QJsonObject> found = prospectOf(request);
        if (!found)
            return realEstateNotFound(request, QStringLiteral("Prospect"));
        if (!found->value(key("active")).toBool(true))
            return badRequest(request, QStringLiteral("Un prospect archivé ne change plus de statut."));
        const QString from = text(*found, "status");
        const QString target = request.queryValue(QStringLiteral("target"));
        if (!prospectNextStatuses(from).contains(target))
            return badRequest(request, QStringLiteral("Ce changement de statut n'est pas autorisé."));
        QJsonArray moves = found->value(key("statusMoves")).toArray();
        const qint64 id = found->value(key("id")).toInteger();
        moves.append(QJsonObject {
            { key("id"), id * 100 + moves.size() + 1 },
            { key("previousStatus"), from },
            { key("newStatus"), target },
            { key("changedAt"), QDateTime::currentDateTime().toString(Qt::ISODate) },
            { key("changedBy"), request.session ? request.session->username : QString() },
        });
        QJsonObject members { { key("status"), target }, { key("statusMoves"), moves } };
        if (!found->contains(key("firstStatus")))
            members.insert(key("firstStatus"), from);
        const std::optional<QJsonObject> stored = book.merge(tenantOf(request), Kind::prospect, id, members);
        return Answer::json(200, prospectOut(*stored));
    });
    api.post(QStringLiteral("/prospects/{id}/archive"), [&book, prospectOf](const HttpRequest& request) {
        const std::optional<QJsonObject> found = prospectOf(request);
        if (!found)
            return realEstateNotFound(request, QStringLiteral("Prospect"));
        const std::optional<QJsonObject> stored = book.merge(tenantOf(request), Kind::prospect,
            found->value(key("id")).toInteger(), { { key("active"), false } });
        return Answer::json(200, prospectOut(*stored));
    });
    api.del(QStringLiteral("/prospects/{id}"), [&book, prospectOf](const HttpRequest& request) {
        const std::optional<QJsonObject> found = prospectOf(request);
        if (!found)
            return realEstateNotFound(request, QStringLiteral("Prospect"));
        const qint64 id = found->value(key("id")).toInteger();
        const QString tenant = tenantOf(request);
        for (const QJsonObject& reservation : book.where(tenant, Kind::reservation, key("prospectId"), id)) {
            const QString status = text(reservation, "status");
            if (status == u"ACTIVE" || status == u"CONFIRMED")
                return realEstateProblem(request, 409,
                    QStringLiteral("Ce prospect est lié à une réservation et ne peut pas être supprimé. "
                                   "Archivez-le pour le retirer du pipeline."),
                    "APP_3436");
        }
        book.remove(tenant, Kind::prospect, id);
        return Answer::empty(204);
    });
}

void registerProspects(Api& api)
{
    RealEstateBook& book = api.book();
    api.get(QStringLiteral("/prospects"), [&book](const HttpRequest& request) {
        const std::optional<qint64> project = queryId(request, "projectId");
        const bool archived = request.queryValue(QStringLiteral("includeArchived")) == u"true";
        QJsonArray items;
        for (const QJsonObject& prospect : book.all(tenantOf(request), Kind::prospect)) {
            if (project && prospect.value(key("interestedProjectId")).toInteger() != *project)
                continue;
            if (!archived && !prospect.value(key("active")).toBool(true))
                continue;
            items.append(prospectOut(prospect));
        }
        return Answer::json(200, items);
    });
    api.get(QStringLiteral("/prospects/{id}"), [&book](const HttpRequest& request) {
        const std::optional<qint64> id = positivePathId(request, "id");
        const std::optional<QJsonObject> found
            = id ? book.find(tenantOf(request), Kind::prospect, *id) : std::nullopt;
        return found ? Answer::json(200, prospectOut(*found))
                     : realEstateNotFound(request, QStringLiteral("Prospect"));
    });
    // The reads of the prospect sheet: the requirement and the activities the prospect's own record
    // holds (none in the demo), and a history of its creation only.
    const auto prospectOf = [&book](const HttpRequest& request) -> std::optional<QJsonObject> {
        const std::optional<qint64> id = positivePathId(request, "id");
        return id ? book.find(tenantOf(request), Kind::prospect, *id) : std::nullopt;
    };
    api.get(QStringLiteral("/prospects/{id}/requirement"), [prospectOf](const HttpRequest& request) {
        const std::optional<QJsonObject> found = prospectOf(request);
        if (!found)
            return realEstateNotFound(request, QStringLiteral("Prospect"));
        if (!found->value(key("requirement")).isObject())
            return realEstateNotFound(request, QStringLiteral("Besoin"));
        QJsonObject requirement = found->value(key("requirement")).toObject();
        requirement.insert(key("prospectId"), found->value(key("id")));
        return Answer::json(200, requirement);
    });
    api.get(QStringLiteral("/prospects/{id}/activities"), [prospectOf](const HttpRequest& request) {
        const std::optional<QJsonObject> found = prospectOf(request);
        if (!found)
            return realEstateNotFound(request, QStringLiteral("Prospect"));
        return Answer::json(200, found->value(key("activities")).toArray());
    });
    // The creation, then one entry per move.
    api.get(QStringLiteral("/prospects/{id}/status-history"), [prospectOf](const HttpRequest& request) {
        const std::optional<QJsonObject> found = prospectOf(request);
        if (!found)
            return realEstateNotFound(request, QStringLiteral("Prospect"));
        QJsonArray history { QJsonObject {
            { key("id"), found->value(key("id")).toInteger() * 100 },
            { key("previousStatus"), QJsonValue::Null },
            { key("newStatus"), found->value(key("firstStatus")).toString(text(*found, "status")) },
            { key("changedAt"), found->value(key("createdAt")) },
            { key("changedBy"), found->value(key("assignedTo")) },
        } };
        for (const QJsonValue& move : found->value(key("statusMoves")).toArray())
            history.append(move);
        return Answer::json(200, history);
    });
    registerProspectMoves(api, prospectOf);
}

} // namespace

namespace {

// A one-page PDF showing its title, so that a demo document opens in any reader. Written by hand
// (no fonts needed, unlike QPdfWriter): the standard Helvetica in the Windows Latin-1 encoding.
QByteArray demoPdf(const QString& title)
{
    QByteArray text = title.toLatin1();
    text.replace('\\', "\\\\").replace('(', "\\(").replace(')', "\\)");
    const QByteArray content = "BT /F1 20 Tf 72 760 Td (" + text + ") Tj ET\n";
    const QList<QByteArray> objects {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R "
        "/Resources << /Font << /F1 5 0 R >> >> >>",
        "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "endstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
    };
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        offsets.append(pdf.size());
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects.at(i) + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const qsizetype offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
        + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

// The demo project's documents, in the shared attachment book: a permit, a site plan and a budget.
void seedProjectDocuments(StandinServer& server)
{
    AttachmentBook& attachments = server.book<AttachmentBook>();
    const QDate today = server.book<RealEstateBook>().today();
    struct Seed {
        const char* title;
        const char* category;
        int daysAgo;
    };
    const Seed seeds[] = {
        { "Permis de bâtir", "ADMINISTRATIVE", 120 },
        { "Plan de masse", "TECHNICAL", 90 },
        { "Budget prévisionnel", "FINANCIAL", 30 },
    };
    for (const Seed& seed : seeds) {
        AttachmentBook::Version version;
        version.entityType = QStringLiteral("REAL_ESTATE_PROJECT");
        version.entityId = RealEstateBook::kJasmins;
        version.fileName = QString::fromUtf8(seed.title) + QStringLiteral(".pdf");
        version.contentType = QByteArrayLiteral("application/pdf");
        version.bytes = demoPdf(QString::fromUtf8(seed.title) + QStringLiteral(" - Résidence Les Jasmins"));
        version.category = QString::fromLatin1(seed.category);
        version.addedBy = QStringLiteral("admin");
        version.addedAt
            = QDateTime(today.addDays(-seed.daysAgo), QTime(9, 30), Qt::UTC).toString(Qt::ISODate);
        attachments.add(version);
    }
}

} // namespace

QByteArray realEstateDemoPdf(const QString& title) { return demoPdf(title); }

void registerRealEstateRoutes(StandinServer& server)
{
    Api api(server);
    registerProjects(api);
    registerBudgetLines(api);
    registerPhases(api);
    registerUnits(api);
    // Unit photos are read like any picture on the web: no token, no tenant.
    server.route(
        "GET", QStringLiteral("/public/real-estate/unit-photos/{file}"),
        [](const HttpRequest& request) {
            if (request.pathParams.value(QStringLiteral("file")) != u"ol-02.png")
                return Answer::empty(404);
            return Answer::raw(200, unitPhoto(), QByteArrayLiteral("image/png"));
        },
        StandinServer::Access::Public);
    registerReservations(api);
    registerContracts(api);
    registerInstalments(api);
    registerServiceExpenses(api);
    registerStockAllocations(api);
    registerProspects(api);
    server.seed([&] { seedProjectDocuments(server); });
}

} // namespace zantiro::standin
