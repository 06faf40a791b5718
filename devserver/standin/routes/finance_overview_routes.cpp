/*
 * Serves daily margins, a profitability simulation and the chain of operations behind the
 * available cash, all computed from formulas instead of stored records. The first two share dayOf,
 * which derives a day's sales and cost from its date alone, so their figures agree over the same
 * period. The cash summary and its paged chain share operation, which derives a movement from its
 * index, so the announced total is the sum of the rows. A client reads the summary first, because
 * the chain route demands the snapshot id it gives.
 */
#include "standin/routes/routes.h"

#include "standin/books/book_helpers.h"
#include "standin/page_query.h"
#include "standin/routes/route_helpers.h"
#include "standin/standin_server.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>

#include <array>
#include <cmath>

namespace zantiro::standin {

namespace {

// The id of the newest operation and also the snapshot a client must send back. Ids count down
// from it, so the 130 operations have ids 9120 to 8991.
constexpr qint64 kSnapshot = 9120;
constexpr int kOperations = 130;
// Bounds the day-by-day loops below, since the client chooses the period.
constexpr int kMaxDays = 800;

// "from" and "to" as local times with milliseconds; none when either does not read.
std::optional<std::pair<QDate, QDate>> periodOf(const HttpRequest& request)
{
    // The milliseconds are part of the pattern, so 2025-03-01T00:00:00 without them is refused.
    const QString pattern = QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz");
    const QDateTime from = QDateTime::fromString(request.queryValue(QStringLiteral("from")), pattern);
    const QDateTime to = QDateTime::fromString(request.queryValue(QStringLiteral("to")), pattern);
    // Equal bounds pass and give an empty period. The limit is inclusive: 800 days pass, 801 do
    // not.
    if (!from.isValid() || !to.isValid() || to < from || from.daysTo(to) > kMaxDays)
        return std::nullopt;
    // The time of day is dropped here and the callers treat the second date as exclusive. From 1
    // March to 1 April at midnight covers the 31 days of March; an end of 31 March at 23:59:59.999
    // leaves out the 31st.
    return std::pair { from.date(), to.date() };
}

struct Day {
    double ca = 0;
    double cost = 0;
};

// The figures of a day, the same at every request: Sundays sell nothing, Wednesdays sell below
// cost (a clearance day).
Day dayOf(const QDate& date)
{
    if (date.dayOfWeek() == Qt::Sunday)
        return {};
    // The Julian day modulo 7 is 0 on a Monday, so sales climb by 85.5 a day from Monday to
    // Saturday, with a small variation from the modulo 3. Wednesday 2 April 2025 is day 2460768:
    // 420 + 2 * 85.5 + 0 = 591 in sales, and at a rate of 1.15 a cost of 679.65. Other selling
    // days have a cost rate between 0.62 and 0.74.
    const qint64 seed = date.toJulianDay();
    const double ca = r3(420 + double(seed % 7) * 85.5 + double(seed % 3) * 12.25);
    const double costRate = date.dayOfWeek() == Qt::Wednesday ? 1.15 : 0.62 + double(seed % 5) * 0.03;
    return { ca, r3(ca * costRate) };
}

// Gives one row for each calendar day from first up to but not including end. Sundays keep their
// row, with zeros, and the test on the sales avoids dividing 0 by 0 for the rate.
QJsonArray marginDays(QDate first, QDate end)
{
    QJsonArray days;
    for (QDate d = first; d < end; d = d.addDays(1)) {
        const Day day = dayOf(d);
        const double margin = r3(day.ca - day.cost);
        days.append(QJsonObject {
            { QStringLiteral("bucketDay"), QString(d.toString(Qt::ISODate) + QStringLiteral("T00:00:00")) },
            { QStringLiteral("caHt"), day.ca }, { QStringLiteral("coutHt"), day.cost },
            { QStringLiteral("margeHt"), margin },
            { QStringLiteral("tauxMarge"), day.ca > 0 ? r3(margin / day.ca) : 0.0 } });
    }
    return days;
}

// Sums the same daily figures as marginDays, scales them to the warehouse's share, then reprices
// the cost. For 2 April 2025 alone, all warehouses, with LAST_PURCHASE: sales 591, cost 679.65,
// simulated cost 679.65 * 1.08 = 734.022 and simulated margin -143.022.
QJsonObject simulation(QDate first, QDate end, const QString& basis, bool oneWarehouse)
{
    double ca = 0;
    double cost = 0;
    for (QDate d = first; d < end; d = d.addDays(1)) {
        const Day day = dayOf(d);
        ca += day.ca;
        cost += day.cost;
    }
    // One warehouse holds about 60 % of the sales; the current costs run above the historical ones.
    const double share = oneWarehouse ? 0.6 : 1.0;
    // PMP takes the last branch, 1.03. STANDARD_COST is the one basis that lowers the cost. The
    // route refuses other names before they get here.
    const double factor = basis == QLatin1String("LAST_PURCHASE") ? 1.08
        : basis == QLatin1String("STANDARD_COST")                 ? 0.97
                                                                  : 1.03;
    ca = r3(ca * share);
    cost = r3(cost * share);
    const double simulatedCost = r3(cost * factor);
    // Any basis but PMP is answered as partly unavailable: 82.5 % on the requested basis and 17.5
    // % falling back to PMP. With PMP the breakdown stays an empty object.
    const bool mixed = basis != QLatin1String("PMP");
    QJsonObject breakdown;
    if (mixed) {
        breakdown.insert(basis, 82.5);
        breakdown.insert(QStringLiteral("PMP"), 17.5);
    }
    return { { QStringLiteral("historical"),
                 QJsonObject { { QStringLiteral("netRevenueHt"), ca }, { QStringLiteral("cogsHt"), cost },
                     { QStringLiteral("realizedMarginHt"), r3(ca - cost) } } },
        { QStringLiteral("simulation"),
            QJsonObject { { QStringLiteral("simulatedCostHt"), simulatedCost },
                { QStringLiteral("simulatedMarginHt"), r3(ca - simulatedCost) },
                { QStringLiteral("coverageRevenuePercent"), ca > 0 ? 96.4 : 0.0 },
                { QStringLiteral("uncoveredProductCount"), ca > 0 ? 3 : 0 },
                { QStringLiteral("uncoveredRevenueHt"), r3(ca * 0.036) } } },
        { QStringLiteral("requestedCostBasis"), basis },
        { QStringLiteral("appliedCostBasis"), mixed ? QStringLiteral("MIXED") : basis },
        { QStringLiteral("fallbackApplied"), mixed }, { QStringLiteral("basisBreakdown"), breakdown },
        { QStringLiteral("scope"), oneWarehouse ? QStringLiteral("WAREHOUSE") : QStringLiteral("GLOBAL") } };
}

// The texts are plain pointers to literals, so they must be wrapped in QLatin1String to compare
// their contents; == on the pointers would compare addresses.
struct MovementKind {
    const char* type;
    const char* reference;
    double sign;
};

// The first entry must stay SALE_IN, because operation uses entry 0 for its ordinary rows. A new
// entry shifts which rows get which kind, and so the chain total.
const std::array<MovementKind, 9> kKinds { { { "SALE_IN", "SALE", 1 }, { "SALE_REFUND_OUT", "SALE", -1 },
    { "EXPENSE_OUT", "MANUAL", -1 }, { "STOCK_PURCHASE_OUT", "SUPPLIER_PAYMENT_LINE", -1 },
    { "PARTNER_CONTRIBUTION_IN", "PARTNER_CONTRIBUTION", 1 },
    { "PARTNER_WITHDRAWAL_OUT", "PARTNER_FUND_MOVEMENT", -1 },
    { "PROFIT_PAYMENT_OUT", "PROFIT_DISTRIBUTION", -1 }, { "CASH_ADJUSTMENT_IN", "NONE", 1 },
    { "CASH_ADJUSTMENT_OUT", "NONE", -1 } } };

// The chain of the demo's available cash, newest first: mostly sales, some of every other kind.
QJsonObject operation(int index)
{
    // Three rows in four are sales; each fourth row steps through the kinds. Index 4 takes entry
    // 1, SALE_REFUND_OUT, with a raw amount of 12 + 4 * 7.5 = 42, a signed one of -42 and id 9116.
    // Index 36 comes round to entry 0 again.
    const MovementKind& kind = kKinds.at(index % 4 == 0 ? index / 4 % kKinds.size() : 0);
    const double raw = r3(kind.sign > 0 ? 35.5 + (index % 9) * 18.75 : 12.0 + (index % 5) * 7.5);
    // Counted from a fixed date, five hours per row, so that a page reads the same at every
    // request.
    const QDateTime when = QDateTime(QDate(2025, 3, 31), QTime(18, 0)).addSecs(-qint64(index) * 5 * 3600);
    QJsonObject op { { QStringLiteral("movementId"), kSnapshot - index },
        { QStringLiteral("movementType"), QString::fromLatin1(kind.type) },
        { QStringLiteral("accountType"),
            index % 6 == 0 ? QStringLiteral("BANK") : QStringLiteral("CASHBOX") },
        { QStringLiteral("rawAmount"), raw }, { QStringLiteral("signedContribution"), kind.sign * raw },
        { QStringLiteral("movementDate"), when.toString(Qt::ISODate) },
        { QStringLiteral("referenceType"), QString::fromLatin1(kind.reference) },
        { QStringLiteral("active"), true } };
    // Adjustments are written by hand: no record behind them.
    if (QLatin1String(kind.reference) != QLatin1String("NONE"))
        op.insert(QStringLiteral("referenceId"), 5000 + index);
    return op;
}

// Adds up the rows by building each one through operation, so a change to the amounts there
// reaches the total without a second formula to keep in step.
double chainTotal()
{
    double total = 0;
    for (int i = 0; i < kOperations; ++i)
        total += operation(i).value(QStringLiteral("signedContribution")).toDouble();
    return r3(total);
}

} // namespace

void registerFinanceOverviewRoutes(StandinServer& server)
{
    server.route("GET", QStringLiteral("/pos/api/margins/by-day"), [](const HttpRequest& request) {
        const std::optional<std::pair<QDate, QDate>> period = periodOf(request);
        // Only the HISTORICAL basis is accepted here; the other bases belong to the simulation
        // route.
        if (!period || request.queryValue(QStringLiteral("costBasis")) != QLatin1String("HISTORICAL"))
            return badRequest(request, QStringLiteral("Période ou base de coût invalide."));
        return Answer::json(200, marginDays(period->first, period->second));
    });
    server.route(
        "GET", QStringLiteral("/api/finance/profitability-simulation"), [](const HttpRequest& request) {
            const std::optional<std::pair<QDate, QDate>> period = periodOf(request);
            const QString basis = request.queryValue(QStringLiteral("costBasis"));
            static const QStringList bases { QStringLiteral("PMP"), QStringLiteral("LAST_PURCHASE"),
                QStringLiteral("STANDARD_COST") };
            if (!period || !bases.contains(basis))
                return badRequest(request, QStringLiteral("Période ou base de coût invalide."));
            // The mere presence of warehouseId selects the warehouse scope; its value is not read.
            return Answer::json(200,
                simulation(period->first, period->second, basis,
                    request.hasQueryItem(QStringLiteral("warehouseId"))));
        });
    server.route("GET", QStringLiteral("/api/finance/evidence/company/{id}/cash-available"),
        [](const HttpRequest& request) {
            // One value fills both certifiedValue and chainTotal, so the demo's chain has no
            // discrepancy to show.
            const double total = chainTotal();
            return Answer::json(200,
                QJsonObject { { QStringLiteral("subject"), QStringLiteral("CASH_AVAILABLE") },
                    { QStringLiteral("companyId"),
                        request.pathParams.value(QStringLiteral("id")).toLongLong() },
                    { QStringLiteral("certifiedValue"), total }, { QStringLiteral("chainTotal"), total },
                    { QStringLiteral("confidence"), 97.6 },
                    { QStringLiteral("confidenceScope"), QStringLiteral("LEDGER_RECONSTRUCTION") },
                    { QStringLiteral("completeness"), 100 },
                    { QStringLiteral("operationsCount"), kOperations },
                    { QStringLiteral("snapshotMaxMovementId"), kSnapshot },
                    { QStringLiteral("calculatedAt"), QStringLiteral("2025-03-31T18:05:00") } });
        });
    server.route("GET", QStringLiteral("/api/finance/evidence/company/{id}/cash-available/chain"),
        [](const HttpRequest& request) {
            const std::optional<PageQuery> query = pageQueryOf(request);
            if (!query)
                return badPageQuery(request);
            // Compared as text, so it must be exactly the snapshotMaxMovementId of the summary.
            // This ties the pages to the state the client saw there.
            if (request.queryValue(QStringLiteral("snapshotMaxMovementId")) != QString::number(kSnapshot))
                return badRequest(request, QStringLiteral("Instantané de la chaîne inconnu."));
            return pageAnswer(*query, kOperations, [](qsizetype i) { return QJsonValue(operation(int(i))); });
        });
}

} // namespace zantiro::standin
