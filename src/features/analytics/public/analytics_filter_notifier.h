#pragma once

#include "core/state/providers.h"
#include "core/state/state_notifier.h"
#include "features/analytics/public/analytics_filter.h"

#include <QtGlobal>

namespace zantiro {

// The filter as published: every assignment gets a new revision, so choosing the period already
// chosen still reaches the watchers (every tab reloads) although the two filters compare equal.
struct PublishedAnalyticsFilter {
    AnalyticsFilter filter;
    quint64 revision = 0;
    bool operator==(const PublishedAnalyticsFilter&) const = default;
};

// The one analytics filter of the session, starting at the default one.
class AnalyticsFilterNotifier : public StateNotifier<PublishedAnalyticsFilter> {
public:
    AnalyticsFilterNotifier();

    const AnalyticsFilter& filter() const { return state().filter; }

    // A named period drops the range; the custom one keeps the stored dates. The ids stay.
    void setPeriod(AnalyticsPeriod period);
    // The caller gives from <= to.
    void setCustomRange(const QDateTime& from, const QDateTime& to);
    // None clears the dimension.
    void setDimension(AnalyticsDimension dimension, std::optional<qint64> id);
    // Back to the default filter; nothing is published when it is already there.
    void clearAll();

private:
    void assign(AnalyticsFilter next, bool sharedDefault = false);

    bool m_atSharedDefault = true;
};

// Watched by every analytics provider; read once by whoever sends the filter along (the export).
// Its ids name the signed-in company's records, so it starts again for the next user.
extern const StateNotifierProvider<AnalyticsFilterNotifier> analyticsFilterProvider;

} // namespace zantiro
