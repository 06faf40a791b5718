/*
 * Keeps the current filter and publishes each change under a new revision. The setters build a
 * complete new filter from the current one and hand it to assign, the one place that sets the
 * state after construction.
 */
#include "features/analytics/public/analytics_filter_notifier.h"

namespace zantiro {

AnalyticsFilterNotifier::AnalyticsFilterNotifier()
    : StateNotifier<PublishedAnalyticsFilter>(
        PublishedAnalyticsFilter { AnalyticsFilter::defaultFilter(), 0 })
{
}

void AnalyticsFilterNotifier::assign(AnalyticsFilter next, bool sharedDefault)
{
    // Updated before setState, so that any code run by the publication already finds it right.
    m_atSharedDefault = sharedDefault;
    setState(PublishedAnalyticsFilter { std::move(next), state().revision + 1 });
}

void AnalyticsFilterNotifier::setPeriod(AnalyticsPeriod period)
{
    const AnalyticsFilter& current = filter();
    if (period == AnalyticsPeriod::custom)
        assign(current.copyWith(period));
    else
        assign(AnalyticsFilter(period, std::nullopt, std::nullopt, current.ids()));
}

void AnalyticsFilterNotifier::setCustomRange(const QDateTime& from, const QDateTime& to)
{
    assign(AnalyticsFilter(AnalyticsPeriod::custom, from, to, filter().ids()));
}

void AnalyticsFilterNotifier::setDimension(AnalyticsDimension dimension, std::optional<qint64> id)
{
    assign(filter().withDimension(dimension, id));
}

void AnalyticsFilterNotifier::clearAll()
{
    // The flag tells how the filter was reached, not what it equals: after setPeriod(thisMonth) on
    // the default filter, clearAll publishes again.
    if (m_atSharedDefault)
        return;
    assign(AnalyticsFilter::defaultFilter(), true);
}

const StateNotifierProvider<AnalyticsFilterNotifier> analyticsFilterProvider(
    userScoped, [](Ref&) { return std::make_unique<AnalyticsFilterNotifier>(); });

} // namespace zantiro
