#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace zantiro {

// The models every analytics answer shares. Members are read leniently (analytics_readers.h); a
// member of the wrong kind where a list or an object must stand makes the reading fail with a
// JsonTypeError.

// One page of ranked rows in the server's order; only the first page is ever asked for.
template <class T> struct AnalyticsPage {
    QList<T> content;

    // "content" absent gives no rows; not a list, or a row that is not an object, fails.
    static AnalyticsPage fromJson(
        const QJsonObject& json, const std::function<T(const QJsonObject&)>& readRow);
};

enum class TrendDirection { up, down, flat };

namespace TrendDirectionX {
// "up" in any case is up, "down" down, anything else flat.
TrendDirection fromApi(const std::optional<QString>& text);
}

// A period-over-period comparison: variationPct 12.5 means +12.5 %.
struct Trend {
    double variationPct = 0;
    TrendDirection direction = TrendDirection::flat;

    static Trend fromJson(const std::optional<QJsonObject>& json);
    // The trend member of an answer: absent or null gives the flat trend; another kind than an
    // object fails.
    static Trend member(const QJsonObject& holder, const QString& key);
    bool operator==(const Trend&) const = default;
};

struct TimeSeriesPoint {
    std::optional<QDateTime> bucket;
    double value = 0;
    double secondaryValue = 0;

    static TimeSeriesPoint fromJson(const QJsonObject& json);
};

struct ChartResponse {
    QList<TimeSeriesPoint> series;

    static ChartResponse fromJson(const QJsonObject& json);
};

namespace analytics {
// The objects of a list member: absent or null gives none; not a list, or an element that is not
// an object, fails.
QList<QJsonObject> objectsOf(const QJsonObject& holder, const QString& key);
} // namespace analytics

template <class T>
AnalyticsPage<T> AnalyticsPage<T>::fromJson(
    const QJsonObject& json, const std::function<T(const QJsonObject&)>& readRow)
{
    AnalyticsPage page;
    for (const QJsonObject& row : analytics::objectsOf(json, QStringLiteral("content")))
        page.content.append(readRow(row));
    return page;
}

} // namespace zantiro
