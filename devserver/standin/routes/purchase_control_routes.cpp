/*
 * Serves a search and a summary over made-up anomalies in purchase receipt lines. No book is
 * involved: each request builds the same forty-five lines again from the constant tables and
 * today's date, filters them by the request body, then pages them or adds them up. Since both
 * endpoints use the same builder and the same filter, the summary agrees with the search for an
 * equal body on the same day.
 */
#include "standin/routes/routes.h"

#include "standin/books/book_helpers.h"
#include "standin/page_query.h"
#include "standin/standin_server.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <cmath>
#include <optional>

namespace zantiro::standin {

namespace {

// The texts are plain UTF-8 literals so that the table can be constexpr; they become QString only
// when a line is built.
struct Product {
    const char* reference;
    const char* name;
    double cost;
};
constexpr Product kAnomalyProducts[] = {
    { "ART-0012", "Huile d'olive 1 L", 12.4 },
    { "ART-0045", "Farine 25 kg", 31.75 },
    { "ART-0078", "Sucre 1 kg", 1.9 },
    { "ART-0103", "Lait UHT 1 L", 1.35 },
    { "ART-0131", "Café moulu 250 g", 6.8 },
    { "ART-0167", "Thon à l'huile 160 g", 3.25 },
    { "ART-0190", "Concentré de tomate 400 g", 2.15 },
};
// This table and the supplier table are both read with i % 3, so each needs at least three
// entries. The same index also means that a given warehouse always comes with the same supplier.
constexpr const char* kWarehouses[] = { "Dépôt central", "Magasin Lac", "Réserve Sfax" };
constexpr const char* kAnomalySuppliers[]
    = { "Société Sucrière", "Les Moulins du Nord", "Distribution Carthage" };

// Forty-five anomalous lines over this month and the last (as the server's calendar has them),
// every type and severity among them, newest first.
QList<QJsonObject> demoAnomalies()
{
    const QDate today = QDate::currentDate();
    // addMonths falls back to the last day of a shorter month, so 31 March still gives a day in
    // February. Only the year and month are used below.
    const QDate lastMonth = today.addMonths(-1);
    QList<QJsonObject> anomalies;
    for (int i = 0; i < 45; ++i) {
        // Two lines in three fall in this month, thirty against fifteen. The type also depends on
        // i % 3, so all the TOTAL_MISMATCH lines land in last month.
        const bool thisMonth = i % 3 != 2;
        // The remainder keeps the day between 1 and today, so no line is dated after today. On the
        // 10th, i = 4 gives 1 + 28 % 10, the 9th; on the 1st, all of this month's lines share that
        // day.
        const QDate day = thisMonth
            ? QDate(today.year(), today.month(), 1 + (i * 7) % today.day())
            : QDate(lastMonth.year(), lastMonth.month(), 1 + (i * 5) % lastMonth.daysInMonth());
        // Thirteen minutes per line from 08:00 puts the last one, i = 44, at 17:32, so the time
        // never runs into the next day.
        const QDateTime when(day, QTime(8, 0).addSecs(i * 13 * 60));
        const Product& product = kAnomalyProducts[i % std::size(kAnomalyProducts)];
        // The whole part runs from 2 to 41, and one line in four gets an extra half. For i = 5
        // this is 2 + 35 + 0.5 = 37.5.
        const double quantity = double(2 + (i * 7) % 40) + (i % 4 == 1 ? 0.5 : 0);
        const double expected = r3(quantity * product.cost);
        QString type;
        double unitCost = product.cost;
        double lineTotal = 0;
        QString severity;
        switch (i % 3) {
        case 0:
            type = QStringLiteral("UNIT_COST_ZERO");
            unitCost = 0;
            severity = QStringLiteral("HIGH");
            break;
        case 1:
            type = QStringLiteral("LINE_TOTAL_ZERO");
            severity = i % 2 ? QStringLiteral("HIGH") : QStringLiteral("MEDIUM");
            break;
        default:
            type = QStringLiteral("TOTAL_MISMATCH");
            // The three offsets are chosen to reach each severity below: 0.75 gives LOW, -18.5
            // MEDIUM and 64 HIGH. For i = 5, 37.5 at 3.25 makes 121.875 expected against a total
            // of 103.375, a gap of 18.5.
            lineTotal = r3(expected + (i % 4 == 0 ? 0.75 : (i % 4 == 1 ? -18.5 : 64.0)));
            break;
        }
        const double gap = r3(expected - lineTotal);
        // Only the mismatch lines arrive here without a severity. The size of the gap counts and
        // not its sign, so -64 is HIGH just as 64 would be.
        if (severity.isEmpty())
            severity = std::abs(gap) < 5 ? QStringLiteral("LOW")
                : std::abs(gap) < 50     ? QStringLiteral("MEDIUM")
                                         : QStringLiteral("HIGH");
        // Lines go two to an order: 0 and 1 belong to order 100, 44 to order 122.
        const int order = 100 + i / 2;
        anomalies.append(QJsonObject {
            { key("receiptOrderLineId"), 5000 + i },
            { key("receiptOrderId"), order },
            { key("receiptNumber"),
                QStringLiteral("BE-%1-%2").arg(day.year()).arg(order, 4, 10, QLatin1Char('0')) },
            { key("receiptDate"), when.toString(Qt::ISODateWithMs) },
            { key("productId"), 12 + (i % int(std::size(kAnomalyProducts))) * 11 },
            { key("productReference"), QString::fromUtf8(product.reference) },
            { key("productName"), QString::fromUtf8(product.name) },
            { key("supplierId"), 1 + i % 3 },
            { key("supplierName"), QString::fromUtf8(kAnomalySuppliers[i % 3]) },
            { key("warehouseId"), 1 + i % 3 },
            { key("warehouseName"), QString::fromUtf8(kWarehouses[i % 3]) },
            { key("lineIndex"), i % 4 },
            { key("quantity"), quantity },
            { key("unitCostHt"), unitCost },
            { key("lineTotalHt"), lineTotal },
            { key("expectedLineTotalHt"), expected },
            { key("gapAmount"), gap },
            { key("anomalyType"), type },
            { key("severity"), severity },
        });
    }
    // Comparing the dates as text is enough, because they share one ISO form with fixed-width
    // fields, largest unit first.
    std::sort(anomalies.begin(), anomalies.end(), [](const QJsonObject& a, const QJsonObject& b) {
        return a.value(key("receiptDate")).toString() > b.value(key("receiptDate")).toString();
    });
    return anomalies;
}

std::optional<QDateTime> exactMomentOf(const QJsonValue& value)
{
    const QDateTime moment = QDateTime::fromString(value.toString().trimmed(), Qt::ISODateWithMs);
    return moment.isValid() ? std::optional<QDateTime>(moment) : std::nullopt;
}

// The lines of the body's period ("fromDate", "toDate") and type ("anomalyType", exact).
QList<QJsonObject> matching(const QList<QJsonObject>& all, const QJsonObject& body)
{
    // A bound that is absent or unreadable becomes nullopt, which leaves that side of the period
    // open and does not refuse the request.
    const std::optional<QDateTime> from = exactMomentOf(body.value(key("fromDate")));
    const std::optional<QDateTime> to = exactMomentOf(body.value(key("toDate")));
    const QString type = body.value(key("anomalyType")).toString();
    QList<QJsonObject> found;
    for (const QJsonObject& anomaly : all) {
        const std::optional<QDateTime> when = exactMomentOf(anomaly.value(key("receiptDate")));
        // Both bounds are inclusive. A line whose own date cannot be read is dropped as soon as
        // either bound is set.
        if ((from && (!when || *when < *from)) || (to && (!when || *when > *to)))
            continue;
        if (!type.isEmpty() && anomaly.value(key("anomalyType")).toString() != type)
            continue;
        found.append(anomaly);
    }
    return found;
}

} // namespace

void registerPurchaseControlRoutes(StandinServer& server)
{
    const QString kBase = QStringLiteral("/api/data-quality/receipt-orders/anomalies");
    server.route("POST", kBase + QStringLiteral("/search"), [](const HttpRequest& request) {
        const std::optional<PageQuery> query = pageQueryOf(request);
        if (!query)
            return badPageQuery(request);
        const QList<QJsonObject> found = matching(demoAnomalies(), request.jsonObject());
        return pageAnswer(*query, found.size(), [&found](qsizetype i) { return QJsonValue(found.at(i)); });
    });
    server.route("POST", kBase + QStringLiteral("/summary"), [](const HttpRequest& request) {
        const QList<QJsonObject> found = matching(demoAnomalies(), request.jsonObject());
        qint64 unitCostZero = 0, lineTotalZero = 0, mismatch = 0;
        double gaps = 0;
        for (const QJsonObject& anomaly : found) {
            const QString type = anomaly.value(key("anomalyType")).toString();
            // The comparison adds 1 or 0, so each line raises the one counter of its type.
            unitCostZero += type == u"UNIT_COST_ZERO";
            lineTotalZero += type == u"LINE_TOTAL_ZERO";
            mismatch += type == u"TOTAL_MISMATCH";
            // Gaps keep their sign, so a total above the expected one lowers the sum: 18.5 and -64
            // together give -45.5.
            gaps += anomaly.value(key("gapAmount")).toDouble();
        }
        return Answer::json(200,
            QJsonObject { { key("totalAnomalies"), qint64(found.size()) },
                { key("unitCostZeroCount"), unitCostZero }, { key("lineTotalZeroCount"), lineTotalZero },
                { key("totalMismatchCount"), mismatch }, { key("totalGapAmount"), r3(gaps) } });
    });
}

} // namespace zantiro::standin
