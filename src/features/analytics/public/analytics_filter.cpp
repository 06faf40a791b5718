/*
 * Holds the period and scope of the analytics requests as a value and turns it into query
 * parameters. Enumerators of AnalyticsDimension serve as indexes, both into the ids of a filter
 * and into the table of query keys, so enum, table and count must change together. Changes go
 * through copies: withDimension rewrites the ids by way of replaceIds, while copyWith touches only
 * the period and the dates. The hash covers the same members as the equality, so equal filters can
 * stand for each other as keys.
 */
#include "features/analytics/public/analytics_filter.h"

#include <QHashFunctions>

#include <algorithm>

namespace zantiro {

QString apiValue(AnalyticsPeriod period)
{
    // There is no default case, so a compiler that warns about unhandled enumerators points here
    // when a period is added. The empty text below is reached only by a value outside the enum.
    switch (period) {
    case AnalyticsPeriod::today:
        return QStringLiteral("TODAY");
    case AnalyticsPeriod::yesterday:
        return QStringLiteral("YESTERDAY");
    case AnalyticsPeriod::thisWeek:
        return QStringLiteral("THIS_WEEK");
    case AnalyticsPeriod::lastWeek:
        return QStringLiteral("LAST_WEEK");
    case AnalyticsPeriod::thisMonth:
        return QStringLiteral("THIS_MONTH");
    case AnalyticsPeriod::lastMonth:
        return QStringLiteral("LAST_MONTH");
    case AnalyticsPeriod::thisYear:
        return QStringLiteral("THIS_YEAR");
    case AnalyticsPeriod::lastYear:
        return QStringLiteral("LAST_YEAR");
    case AnalyticsPeriod::custom:
        return QStringLiteral("CUSTOM");
    }
    return {};
}

QString label(AnalyticsPeriod period)
{
    switch (period) {
    case AnalyticsPeriod::today:
        return QStringLiteral("Aujourd'hui");
    case AnalyticsPeriod::yesterday:
        return QStringLiteral("Hier");
    case AnalyticsPeriod::thisWeek:
        return QStringLiteral("Cette semaine");
    case AnalyticsPeriod::lastWeek:
        return QStringLiteral("Semaine dernière");
    case AnalyticsPeriod::thisMonth:
        return QStringLiteral("Ce mois");
    case AnalyticsPeriod::lastMonth:
        return QStringLiteral("Mois dernier");
    case AnalyticsPeriod::thisYear:
        return QStringLiteral("Cette année");
    case AnalyticsPeriod::lastYear:
        return QStringLiteral("Année dernière");
    case AnalyticsPeriod::custom:
        return QStringLiteral("Période personnalisée");
    }
    return {};
}

QString queryKey(AnalyticsDimension dimension)
{
    // Must follow the order of AnalyticsDimension: warehouse has the value 2 and so takes the
    // third key, "warehouseId". A missing key would still compile and leave an empty text at the
    // end of the array.
    static const std::array<QString, kAnalyticsDimensionCount> keys { QStringLiteral("companyId"),
        QStringLiteral("storeId"), QStringLiteral("warehouseId"), QStringLiteral("sellerId"),
        QStringLiteral("clientId"), QStringLiteral("supplierId"), QStringLiteral("productId"),
        QStringLiteral("categoryId"), QStringLiteral("familyId"), QStringLiteral("subFamilyId"),
        QStringLiteral("brandId"), QStringLiteral("userId") };
    return keys.at(static_cast<std::size_t>(dimension));
}

// Nothing is checked: the dates may be absent, reversed or given with a named period.
// toQueryParameters sends them only for the custom period.
AnalyticsFilter::AnalyticsFilter(
    AnalyticsPeriod period, std::optional<QDateTime> dateFrom, std::optional<QDateTime> dateTo, Ids ids)
    : m_period(period)
    , m_dateFrom(std::move(dateFrom))
    , m_dateTo(std::move(dateTo))
    , m_ids(ids)
{
}

const AnalyticsFilter& AnalyticsFilter::defaultFilter()
{
    // Built on the first call from the member initializers and kept until the program ends, so the
    // reference can be held.
    static const AnalyticsFilter filter;
    return filter;
}

std::optional<qint64> AnalyticsFilter::id(AnalyticsDimension dimension) const
{
    return m_ids.at(static_cast<std::size_t>(dimension));
}

QString AnalyticsFilter::isoDay(const QDateTime& date)
{
    // The day is taken after conversion to local time: in a zone one hour ahead of UTC, 2025-02-28
    // 23:30 UTC gives "2025-03-01T00:00:00".
    const QDateTime midnight(date.toLocalTime().date(), QTime(0, 0), Qt::LocalTime);
    QString text = midnight.toString(Qt::ISODateWithMs);
    if (const qsizetype dot = text.indexOf(QLatin1Char('.')); dot >= 0)
        text.truncate(dot);
    // No zone designator, whatever the local zone's offset.
    return text.left(19);
}

AnalyticsQuery AnalyticsFilter::toQueryParameters() const
{
    AnalyticsQuery query { { QStringLiteral("period"), apiValue(m_period) } };
    // Dates stored beside a named period are left out. A custom range with a single date sends
    // just that one.
    if (m_period == AnalyticsPeriod::custom) {
        if (m_dateFrom)
            query.append({ QStringLiteral("dateFrom"), isoDay(*m_dateFrom) });
        if (m_dateTo)
            query.append({ QStringLiteral("dateTo"), isoDay(*m_dateTo) });
    }
    for (std::size_t i = 0; i < kAnalyticsDimensionCount; ++i) {
        // Tests whether an id is present, not its value, so an id of 0 is sent.
        if (m_ids[i])
            query.append({ queryKey(static_cast<AnalyticsDimension>(i)), *m_ids[i] });
    }
    return query;
}

int AnalyticsFilter::activeDimensionsCount() const
{
    // Counts ids only, 0 included; the period and the dates do not add to it.
    return static_cast<int>(std::count_if(
        m_ids.begin(), m_ids.end(), [](const std::optional<qint64>& id) { return id.has_value(); }));
}

AnalyticsFilter AnalyticsFilter::replaceIds(const IdReplacer& replace) const
{
    AnalyticsFilter copy = *this;
    // Calls replace once per dimension, in enum order, with the id of this filter.
    for (std::size_t i = 0; i < kAnalyticsDimensionCount; ++i)
        copy.m_ids[i] = replace(static_cast<AnalyticsDimension>(i), m_ids[i]);
    return copy;
}

AnalyticsFilter AnalyticsFilter::withDimension(AnalyticsDimension dimension, std::optional<qint64> id) const
{
    return replaceIds([dimension, id](AnalyticsDimension each, std::optional<qint64> old) {
        return each == dimension ? id : old;
    });
}

AnalyticsFilter AnalyticsFilter::copyWith(
    AnalyticsPeriod period, std::optional<QDateTime> dateFrom, std::optional<QDateTime> dateTo) const
{
    // An absent date means "keep", so this method cannot clear one; building a new filter with the
    // constructor does.
    AnalyticsFilter copy = *this;
    copy.m_period = period;
    if (dateFrom)
        copy.m_dateFrom = std::move(dateFrom);
    if (dateTo)
        copy.m_dateTo = std::move(dateTo);
    return copy;
}

size_t qHash(const AnalyticsFilter& filter, size_t seed)
{
    QtPrivate::QHashCombine combine;
    seed = combine(seed, static_cast<int>(filter.period()));
    seed = combine(seed, filter.dateFrom() ? ::qHash(*filter.dateFrom()) : size_t(0));
    seed = combine(seed, filter.dateTo() ? ::qHash(*filter.dateTo()) : size_t(0));
    // The + 1 separates a present id whose hash is 0 from an absent one, which counts as 0. Absent
    // ids are combined too, so that the position of an id weighs in the result.
    for (const std::optional<qint64>& id : filter.ids())
        seed = combine(seed, id ? ::qHash(*id) + 1 : size_t(0));
    return seed;
}

} // namespace zantiro
