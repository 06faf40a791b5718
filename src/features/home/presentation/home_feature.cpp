#include "features/home/presentation/public/home_feature.h"

#include "core/navigation/feature_context.h"
#include "core/navigation/nav_service.h"
#include "core/theme/app_theme.h"
#include "features/home/presentation/home_layout_page.h"
#include "features/home/presentation/shell_access_gate.h"

namespace zantiro {

Z_RUNS_ONCE_AT_START void registerHomeFeature(FeatureContext& context)
{
    ProviderContainer& container = context.container();
    context.addRoute(
        NavService::kHomeRoute,
        [&container](const QVariantMap&) {
            // The start set only the sign-in screens' rules; the shell and its pages need them all.
            AppTheme::completeStyleSheet();
            return std::make_unique<HomeLayoutPage>(container);
        },
        RouteAccess::anyone());
    context.setAccessGate(std::make_unique<ShellAccessGate>(container, context.navigation()));
}

} // namespace zantiro
