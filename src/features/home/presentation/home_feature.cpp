#include "features/home/presentation/public/home_feature.h"

#include "core/navigation/feature_context.h"
#include "core/navigation/nav_service.h"
#include "features/home/presentation/home_layout_page.h"
#include "features/home/presentation/shell_access_gate.h"

namespace zantiro {

Z_RUNS_ONCE_AT_START void registerHomeFeature(FeatureContext& context)
{
    ProviderContainer& container = context.container();
    context.addRoute(
        NavService::kHomeRoute,
        [&container](const QVariantMap&) { return std::make_unique<HomeLayoutPage>(container); },
        RouteAccess::anyone());
    context.setAccessGate(std::make_unique<ShellAccessGate>(container, context.navigation()));
}

} // namespace zantiro
