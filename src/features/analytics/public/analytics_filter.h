#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <utility>

namespace zantiro {

// The period every analytics figure is computed for; the server resolves the named ones.
enum class AnalyticsPeriod {
    today,
    yesterday,
    thisWeek,
    lastWeek,
    thisMonth,
    lastMonth,
    thisYear,
    lastYear,
    custom,
};

inline constexpr std::array<AnalyticsPeriod, 9> kAnalyticsPeriods { AnalyticsPeriod::today,
    AnalyticsPeriod::yesterday, AnalyticsPeriod::thisWeek, AnalyticsPeriod::lastWeek,
    AnalyticsPeriod::thisMonth, AnalyticsPeriod::lastMonth, AnalyticsPeriod::thisYear,
    AnalyticsPeriod::lastYear, AnalyticsPeriod::custom };

// "THIS_MONTH": what the server is sent.
QString apiValue(AnalyticsPeriod period);
// "Ce mois": what the user reads.
QString label(AnalyticsPeriod period);

// The scopes a figure can be narrowed to, in the order their ids are sent.
enum class AnalyticsDimension {
    company,
    store,
    warehouse,
    seller,
    client,
    supplier,
    product,
    category,
    family,
    subFamily,
    brand,
    user,
};

inline constexpr std::size_t kAnalyticsDimensionCount = 12;

// "warehouseId": the filter's field and query key of the dimension.
QString queryKey(AnalyticsDimension dimension);

using AnalyticsQuery = QList<std::pair<QString, QVariant>>;

// One period and scope for every analytics request. Immutable: each change is a copy.
class AnalyticsFilter {
public:
    using Ids = std::array<std::optional<qint64>, kAnalyticsDimensionCount>;

    AnalyticsFilter() = default;
    AnalyticsFilter(AnalyticsPeriod period, std::optional<QDateTime> dateFrom,
        std::optional<QDateTime> dateTo, Ids ids = {});

    // This month, no dates, no id.
    static const AnalyticsFilter& defaultFilter();

    AnalyticsPeriod period() const { return m_period; }
    const std::optional<QDateTime>& dateFrom() const { return m_dateFrom; }
    const std::optional<QDateTime>& dateTo() const { return m_dateTo; }
    std::optional<qint64> id(AnalyticsDimension dimension) const;
    const Ids& ids() const { return m_ids; }

    // "period", the custom range's dates (at local midnight), then the ids present in dimension
    // order (0 included), in this order.
    AnalyticsQuery toQueryParameters() const;
    int activeDimensionsCount() const;
    // The one dimension replaced (none clears it); the period and the dates stay.
    AnalyticsFilter withDimension(AnalyticsDimension dimension, std::optional<qint64> id) const;
    // A date that is given replaces the old one; the ids stay.
    AnalyticsFilter copyWith(AnalyticsPeriod period, std::optional<QDateTime> dateFrom = std::nullopt,
        std::optional<QDateTime> dateTo = std::nullopt) const;

    bool operator==(const AnalyticsFilter& other) const = default;

    // "2025-03-01T00:00:00": the local day of the date at midnight, without fraction or zone.
    static QString isoDay(const QDateTime& date);

private:
    // Each id's replacement computed from its old value, so "set to nothing" and "keep" differ.
    using IdReplacer = std::function<std::optional<qint64>(AnalyticsDimension, std::optional<qint64>)>;
    AnalyticsFilter replaceIds(const IdReplacer& replace) const;

    AnalyticsPeriod m_period = AnalyticsPeriod::thisMonth;
    std::optional<QDateTime> m_dateFrom;
    std::optional<QDateTime> m_dateTo;
    Ids m_ids {};
};

size_t qHash(const AnalyticsFilter& filter, size_t seed = 0);

} // namespace zantiro

template <> struct std::hash<zantiro::AnalyticsFilter> {
    std::size_t operator()(const zantiro::AnalyticsFilter& filter) const { return zantiro::qHash(filter); }
};
