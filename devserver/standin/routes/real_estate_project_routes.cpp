/*
 * Serves a tenant's projects and their phases as JSON, with routes to create, replace and delete
 * both and read-only summaries of a single project. Handlers that name a project or phase in the
 * path look it up for the tenant first and answer not found when that fails, then hand the record
 * to the helper functions. Those helpers read the other records that carry the project's projectId
 * and compute their figures afresh on each request, so nothing derived has to be kept in step. The
 * book is the state the routes share. Derived members such as totalRealCost and late are dropped
 * from what a client sends and added again on the way out.
 */
#include "standin/routes/real_estate_api.h"

#include <QMap>

#include <algorithm>
#include <cmath>

namespace zantiro::standin::realestate {

namespace {

// --- Read-outs summed from the book -------------------------------------------------------------

double realCost(const RealEstateBook& book, const QString& tenant, qint64 projectId)
{
    // Only top-level lines count, since adding the lines below them as well would count the same
    // money twice. A parent of 500 with a child of 200 gives 500. The test is on the presence of
    // parentLineId, not on its value.
    double total = 0;
    for (const QJsonObject& line : book.where(tenant, Kind::budgetLine, key("projectId"), projectId))
        if (!line.contains(key("parentLineId")) && text(line, "lifecycleStatus") != u"ARCHIVED")
            total += number(line, "actualAmount");
    return total;
}

// Takes the project by value, so the total is written into a copy and the caller's record stays as
// it was. Every route that returns a project passes through here, which keeps the total in line
// with the current budget lines.
QJsonObject projectOut(const RealEstateBook& book, const QString& tenant, QJsonObject project)
{
    project.insert(key("totalRealCost"), realCost(book, tenant, project.value(key("id")).toInteger()));
    return project;
}

// Builds on projectOut, so the answer holds the project's own members as well as the figures, with
// id renamed to projectId. Each total comes from its own pass over one kind of record. Members
// that would need a division by zero or an instalment that does not exist are left out, so a
// reader must expect them to be absent.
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
        // The comparisons add 0 or 1. A delivered unit counts as sold, and a unit in a status not
        // named here enters none of the three counters though it still counts in totalUnits.
        sold += status == u"SOLD" || status == u"DELIVERED";
        reserved += status == u"RESERVED";
        available += status == u"AVAILABLE";
        surface += number(unit, "totalSurfaceArea");
        // Reserved units stay in the offer, because their price is still expected. Canceled units
        // are left out, as they will bring in nothing.
        if (status != u"SOLD" && status != u"DELIVERED" && status != u"CANCELED")
            offered += number(unit, "salePrice");
        ++byType[text(unit, "unitType")];
    }
    QJsonArray breakdown;
    // The map is ordered by key, so the breakdown comes out sorted by unit type whatever the order
    // of the units. One unit of a type among four gives 25 percent, not rounded here.
    for (auto it = byType.begin(); it != byType.end(); ++it)
        breakdown.append(QJsonObject { { key("unitType"), it.key() }, { key("count"), it.value() },
            { key("percent"), units.isEmpty() ? 0.0 : 100.0 * it.value() / units.size() } });

    double sales = 0;
    // Only contracts signed or completed make sales; a contract in another status adds nothing to
    // the total or to the margin.
    for (const QJsonObject& contract : book.where(tenant, Kind::contract, key("projectId"), id))
        if (text(contract, "status") == u"SIGNED" || text(contract, "status") == u"COMPLETED")
            sales += number(contract, "totalAmount");
    double collected = 0;
    std::optional<QJsonObject> next;
    // One pass gathers two things: what was paid, over all instalments including partly paid ones,
    // and the unpaid instalment with the earliest due date. The strict comparison keeps the first
    // one met when two fall due on the same day.
    for (const QJsonObject& instalment : book.where(tenant, Kind::instalment, key("projectId"), id)) {
        collected += number(instalment, "paidAmount");
        if (unpaid(instalment)
            && (!next || dateOf(instalment.value(key("dueDate"))) < dateOf(next->value(key("dueDate")))))
            next = instalment;
    }
    double material = 0;
    // An allocation holds its costs in a nested array, so the sum goes over the lines of each
    // allocation.
    for (const QJsonObject& allocation : book.where(tenant, Kind::stockAllocation, key("projectId"), id))
        for (const QJsonValue& line : allocation.value(key("lines")).toArray())
            material += number(line.toObject(), "totalCostHt");
    double service = 0;
    // Canceled expenses carry the status ANNULEE here, not the CANCELED used for units.
    for (const QJsonObject& expense : book.where(tenant, Kind::serviceExpense, key("projectId"), id))
        if (text(expense, "status") != u"ANNULEE")
            service += number(expense, "amount");

    const double cost = realCost(book, tenant, id);
    const double budget = number(project, "estimatedBudget");
    overview.insert(key("salesTotal"), sales);
    overview.insert(key("collectedAmount"), collected);
    // Held at zero when more was collected than the contracts add up to, so the figure never turns
    // negative.
    overview.insert(key("remainingToCollect"), std::max(0.0, sales - collected));
    // The margin expected once every unit is sold: sales made and the price list of the rest,
    // less the budget (or what was spent, when more).
    const double revenue = sales + offered;
    // With sales of 300, an offer of 200, a budget of 400 and a real cost of 450, revenue is 500
    // and the larger cost of 450 is taken, so the margin is 50. The material and service totals
    // are reported beside it and do not enter this sum.
    const double margin = revenue - std::max(budget, cost);
    overview.insert(key("estimatedMargin"), margin);
    // Scaling by 1000, rounding and dividing by 10 leaves one decimal: a margin of 1 on a revenue
    // of 3 gives 333 and then 33.3. Without revenue the member is omitted rather than divided by
    // zero.
    if (revenue > 0)
        overview.insert(key("marginPercent"), std::round(1000 * margin / revenue) / 10);
    // The same 450 spent against a budget of 400 gives an overrun of 50; spending under the budget
    // gives 0.
    overview.insert(key("budgetOverrun"), std::max(0.0, cost - budget));
    overview.insert(key("materialCost"), material);
    overview.insert(key("serviceCost"), service);
    overview.insert(key("laborCost"), 0);
    overview.insert(key("unitsSold"), sold);
    overview.insert(key("unitsReserved"), reserved);
    overview.insert(key("unitsAvailable"), available);
    overview.insert(key("totalUnits"), int(units.size()));
    overview.insert(key("totalSurfaceArea"), surface);
    // Two units sold out of three give 667 and then 66.7. A project without units has no rate at
    // all, which differs from a rate of 0.
    if (!units.isEmpty())
        overview.insert(key("salesRatePercent"), std::round(1000.0 * sold / units.size()) / 10);
    overview.insert(key("unitTypeBreakdown"), breakdown);
    if (next) {
        overview.insert(key("nextDueDate"), next->value(key("dueDate")));
        // What is left to pay, not the planned amount: 1000 planned with 400 paid shows 600.
        overview.insert(key("nextDueAmount"), number(*next, "plannedAmount") - number(*next, "paidAmount"));
    }
    return overview;
}

// Sorts the unpaid instalments by due date against the book's own today, not the system clock. An
// instalment due today is neither late nor due tomorrow, so it appears in no count. The low stock
// flag is a constant.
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
            // Counts only the unpaid part, so a late instalment of 1000 with 300 already paid adds
            // 700.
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
    // The sales flag picks the series: true gives the unit counts by month, false the cumulative
    // cost beside the budget. No past figures are read; both series are scaled back from the
    // present totals.
    const qint64 id = project.value(key("id")).toInteger();
    const QList<QJsonObject> units = book.where(tenant, Kind::unit, key("projectId"), id);
    int sold = 0, reserved = 0;
    for (const QJsonObject& unit : units) {
        sold += text(unit, "status") == u"SOLD" || text(unit, "status") == u"DELIVERED";
        reserved += text(unit, "status") == u"RESERVED";
    }
    const double cost = realCost(book, tenant, id);
    QJsonArray points;
    // Nothing sold, planned or spent gives an empty array instead of thirteen points of zeros. A
    // project with a cost but no units still gets its points in either series.
    if (units.isEmpty() && cost == 0)
        return points;
    constexpr int kMonths = 13;
    for (int i = 0; i < kMonths; ++i) {
        // The index 0 falls twelve months back and 12 falls on the current month. When the day
        // does not exist in the target month, addMonths takes that month's last day, so no month
        // is skipped or repeated.
        const QDate month = book.today().addMonths(i - kMonths + 1);
        // Runs from 1/13 to exactly 1, so the last point equals the current total. A cost of 1300
        // gives 100, 200 and so on up to 1300.
        const double share = double(i + 1) / kMonths;
        QJsonObject point { { key("year"), month.year() }, { key("month"), month.month() } };
        if (sales) {
            // Rounding a share of at most 1 cannot exceed the full count, so sold and reserved
            // together stay within the number of units and the available figure below does not
            // drop under zero.
            const int s = int(std::round(sold * share));
            const int r = i == kMonths - 1 ? reserved : int(std::round(reserved * share));
            point.insert(key("sold"), s);
            point.insert(key("reserved"), r);
            point.insert(key("available"), int(units.size()) - s - r);
        } else {
            point.insert(key("cumulativeRealCost"), std::round(cost * share));
            // The budget is repeated unchanged on each point, which draws it as a flat line
            // against the rising cost.
            point.insert(key("estimatedBudget"), project.value(key("estimatedBudget")));
        }
        points.append(point);
    }
    return points;
}

// Merges contracts, reservations, paid instalments and service expenses into one list of uniform
// entries, then sorts and cuts it. Nothing is logged as it happens: the feed is rebuilt from the
// dates on the records.
QJsonArray recentActivity(
    const RealEstateBook& book, const QString& tenant, const QJsonObject& project, int limit)
{
    const qint64 id = project.value(key("id")).toInteger();
    const QString name = text(project, "name");
    QList<QJsonObject> lines;
    const auto add = [&](const QJsonValue& date, const char* type, const QString& description) {
        // Only the first ten characters of the date are kept, followed by a fixed hour. All
        // entries then share one format, which is what lets the sort below compare them as text.
        lines.append(
            QJsonObject { { key("date"), QString(date.toString().left(10) + QStringLiteral("T09:00:00")) },
                { key("type"), QString::fromLatin1(type) }, { key("description"), description },
                { key("user"), QStringLiteral("admin") }, { key("projectName"), name } });
    };
    for (const QJsonObject& c : book.where(tenant, Kind::contract, key("projectId"), id))
        add(c.value(key("contractDate")), "CONTRAT",
            QStringLiteral("Contrat %1 : %2").arg(text(c, "contractNumber"), text(c, "clientName")));
    // Reservations without a reservation date and instalments without a paid date are skipped,
    // since they have no moment to show in the feed.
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
    // Newest first. The sort is stable, so entries of the same day keep the order in which they
    // were added: contracts, reservations, payments, then expenses.
    std::stable_sort(lines.begin(), lines.end(),
        [](const QJsonObject& a, const QJsonObject& b) { return text(a, "date") > text(b, "date"); });
    // The cut must follow the sort, or the newest entries could be lost. A negative limit is
    // raised to 0 because mid takes a length of -1 as everything to the end.
    return arrayOf(lines.mid(0, std::max(0, limit)));
}

// Works out lateness at reading time, so a stored phase becomes late as days pass without being
// rewritten. A phase without a valid end date is not late, nor is one ending today or one already
// done.
QJsonObject phaseOut(const RealEstateBook& book, QJsonObject phase)
{
    const QDate end = dateOf(phase.value(key("endDate")));
    phase.insert(key("late"), end.isValid() && end < book.today() && text(phase, "status") != u"DONE");
    return phase;
}

} // namespace

void registerProjects(Api& api)
{
    // The handlers keep a reference to the book and run long after this function has returned, so
    // the book has to outlive the routes.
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
        // The total is always computed, so a value sent by the client is dropped before the record
        // is stored.
        body.remove(key("totalRealCost"));
        // An explicit null is treated like a missing status; both become PLANNED.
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
        // Checked before anything is removed, because the deletions below are not undone: a
        // refusal must leave the project and its records whole.
        if (!book.where(tenantOf(request), Kind::contract, key("projectId"), id).isEmpty())
            return realEstateConflict(
                request, QStringLiteral("Ce projet a des contrats : il ne peut pas être supprimé."));
        book.remove(tenantOf(request), Kind::project, id);
        // These records refer to the project by projectId and would otherwise be left pointing at
        // nothing. A new kind of record that belongs to a project and should go with it has to be
        // added to this list.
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
        // A missing or non-numeric limit falls back to 15. A limit of 0 is a valid number and
        // gives an empty list.
        const int limit = request.queryValue(QStringLiteral("limit")).toInt(&ok);
        return Answer::json(200, recentActivity(book, tenantOf(request), project, ok ? limit : 15));
    });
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
        // Phases with the same position keep the book's order, and a phase without a position
        // counts as 0.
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
        // The project in the path wins over one named in the body.
        body.insert(key("projectId"), project.value(key("id")));
        body.remove(key("late"));
        return Answer::json(201, phaseOut(book, book.create(tenantOf(request), Kind::phase, body)));
    });
    // A phase is found only under its own project: asking for phase 12 of project 3 through
    // project 4 gives nothing, and the callers answer not found. The handlers copy this lambda,
    // which holds just the reference to the book.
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
        // Written back from the stored phase, so an update cannot move it to another project.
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

} // namespace zantiro::standin::realestate
