/*
 * Checks and converts the server's daily margins, then adds them up for the period. A wrong type
 * in a day raises JsonTypeError instead of giving a partial figure. The period bounds and the date
 * text used to ask for those days are also made here.
 */
#include "features/finance/margin/margin_models.h"

#include "core/util/json_read.h"
#include "features/analytics/public/analytics_readers.h"

#include <QJsonValue>

namespace zantiro {

namespace {

double strictNumber(const QJsonObject& json, const QString& key)
{
    const QJsonValue value = json.value(key);
    if (value.isUndefined() || value.isNull())
        return 0;
    // Text is refused even when it looks like a number: "12.5" in quotes throws, 12.5 passes.
    if (!value.isDouble())
        throw JsonTypeError(QStringLiteral("\"%1\" is not a number").arg(key));
    return json::figure(value.toDouble(), key);
}

} // namespace

QString costBasisWireName(CostBasis) { return QStringLiteral("HISTORICAL"); }

MarginByDay MarginByDay::fromJson(const QJsonObject& json)
{
    const QJsonValue day = json.value(QStringLiteral("bucketDay"));
    const std::optional<QDateTime> parsed = day.isString() ? analytics::toDateTime(day) : std::nullopt;
    if (!parsed)
        throw JsonTypeError(QStringLiteral("\"bucketDay\" is not an ISO date"));
    // Read to be refused when it is not a number, then dropped: the totals make their own rate.
    strictNumber(json, QStringLiteral("tauxMarge"));
    return { *parsed, strictNumber(json, QStringLiteral("caHt")),
        strictNumber(json, QStringLiteral("coutHt")), strictNumber(json, QStringLiteral("margeHt")) };
}

MarginSummary MarginSummary::from(const QList<MarginByDay>& days)
{
    MarginSummary s;
    for (const MarginByDay& day : days) {
        s.totalCaHt += day.caHt;
        s.totalCoutHt += day.coutHt;
    }
    // Revenues of 100 and 50 with costs of 80 and 40 give 150 - 120 = 30, and a rate of 30 / 150 =
    // 0.2. The rate comes from the totals, not from an average of daily rates.
    s.totalMargeHt = s.totalCaHt - s.totalCoutHt;
    s.tauxMarge = s.totalCaHt > 0 ? s.totalMargeHt / s.totalCaHt : 0;
    return s;
}

MarginState MarginState::copy(
    AsyncValue<QList<MarginByDay>> nextDays, std::optional<MarginSummary> nextSummary) const
{
    return { std::move(nextDays), nextSummary ? nextSummary : summary, costBasis };
}

PeriodBounds PeriodBounds::of(QDate first, QDate last)
{
    // For 1 to 31 March the bounds are 1 March 00:00 and 1 April 00:00, so the whole of the 31st
    // is inside.
    return { QDateTime(first, QTime(0, 0)), QDateTime(last.addDays(1), QTime(0, 0)) };
}

QString localIsoMillis(const QDateTime& value)
{
    return value.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

} // namespace zantiro
