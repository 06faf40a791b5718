#pragma once

#include "features/analytics/public/analytics_filter_notifier.h"
#include "features/analytics/public/providers.h"

#include <memory>

namespace zantiro::analytics {

// What the analytics providers build on, watched.
inline std::shared_ptr<AnalyticsRepository> repositoryOf(Ref& ref)
{
    return ref.watch(analyticsRepositoryProvider);
}
inline AnalyticsFilter filterOf(Ref& ref) { return ref.watch(analyticsFilterProvider).filter; }

} // namespace zantiro::analytics
