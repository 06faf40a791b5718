/*
 * Reads the parts shared by analytics answers from JSON. Structure is strict and values are
 * lenient: a list or trend of the wrong kind throws JsonTypeError, whereas numbers, texts and
 * dates go through the analytics readers. objectsOf is the common way into lists, for the chart
 * series here and for the rows of AnalyticsPage.
 */
#include "features/analytics/public/analytics_models.h"

#include "core/util/json_read.h"
#include "features/analytics/public/analytics_readers.h"

#include <QJsonArray>

namespace zantiro {

namespace analytics {

QList<QJsonObject> objectsOf(const QJsonObject& holder, const QString& key)
{
    const QJsonValue member = holder.value(key);
    if (member.isUndefined() || member.isNull())
        return {};
    if (!member.isArray())
        throw JsonTypeError(QStringLiteral("\"%1\" is not a list").arg(key));
    QList<QJsonObject> objects;
    const QJsonArray list = member.toArray();
    objects.reserve(list.size());
    for (const QJsonValue& element : list) {
        // One bad element fails the whole list; no partial result is returned.
        if (!element.isObject())
            throw JsonTypeError(QStringLiteral("an element of \"%1\" is not an object").arg(key));
        objects.append(element.toObject());
    }
    return objects;
}

} // namespace analytics

TrendDirection TrendDirectionX::fromApi(const std::optional<QString>& text)
{
    // No text is treated as an empty one, which matches neither word and so gives flat.
    const QString upper = text.value_or(QString()).toUpper();
    if (upper == QLatin1String("UP"))
        return TrendDirection::up;
    if (upper == QLatin1String("DOWN"))
        return TrendDirection::down;
    return TrendDirection::flat;
}

Trend Trend::fromJson(const std::optional<QJsonObject>& json)
{
    if (!json)
        return {};
    const QJsonValue direction = json->value(QStringLiteral("direction"));
    // Absent and null are passed on as no text, without going through toStr.
    const bool absent = direction.isUndefined() || direction.isNull();
    return Trend {
        .variationPct = analytics::toDouble(json->value(QStringLiteral("variationPct"))),
        .direction
        = TrendDirectionX::fromApi(absent ? std::nullopt : std::optional(analytics::toStr(direction))),
    };
}

// Stricter than Members::object, which gives nothing for a member of the wrong kind; here only
// absent and null are accepted as "no trend".
Trend Trend::member(const QJsonObject& holder, const QString& key)
{
    const QJsonValue member = holder.value(key);
    if (member.isUndefined() || member.isNull())
        return fromJson(std::nullopt);
    if (!member.isObject())
        throw JsonTypeError(QStringLiteral("\"%1\" is not an object").arg(key));
    return fromJson(member.toObject());
}

TimeSeriesPoint TimeSeriesPoint::fromJson(const QJsonObject& json)
{
    // The bucket can stay empty; the point is kept all the same, so users of the series must check
    // it.
    return TimeSeriesPoint {
        .bucket = analytics::toDateTime(json.value(QStringLiteral("bucket"))),
        .value = analytics::toDouble(json.value(QStringLiteral("value"))),
        .secondaryValue = analytics::toDouble(json.value(QStringLiteral("secondaryValue"))),
    };
}

ChartResponse ChartResponse::fromJson(const QJsonObject& json)
{
    ChartResponse chart;
    // Points keep the order of the answer, and an absent or null "series" gives an empty chart.
    for (const QJsonObject& point : analytics::objectsOf(json, QStringLiteral("series")))
        chart.series.append(TimeSeriesPoint::fromJson(point));
    return chart;
}

} // namespace zantiro
