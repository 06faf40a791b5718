/*
 * Registers the splash route, open to anyone, with a builder that makes a SplashRouter from the
 * navigation arguments.
 */
#include "features/auth/presentation/public/auth_feature.h"

#include "core/navigation/feature_context.h"
#include "core/navigation/nav_service.h"
#include "features/auth/presentation/splash_router.h"

namespace zantiro {

Z_RUNS_ONCE_AT_START void registerAuthFeature(FeatureContext& context)
{
    ProviderContainer& container = context.container();
    // The builder captures the container by reference, so the container must outlive the route.
    context.addRoute(
        NavService::kSplashRoute,
        [&container](const QVariantMap& arguments) {
            // Arguments left out fall back to false or an empty text.
            return std::make_unique<SplashRouter>(container,
                arguments.value(NavService::kShowLogoutToast, false).toBool(),
                arguments.value(NavService::kLogoutFailure).toString(),
                arguments.value(NavService::kNotSaved).toString(), nullptr,
                arguments.value(NavService::kLogoutNotice).toString());
        },
        RouteAccess::anyone());
}

} // namespace zantiro
