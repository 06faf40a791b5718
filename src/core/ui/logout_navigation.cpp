#include "core/ui/logout_navigation.h"

#include "core/navigation/nav_service.h"

namespace zantiro {

void showSignInAfterLogout(NavService& navigation, const LogoutResult& result, const QString& notSaved)
{
    QVariantMap arguments { { NavService::kShowLogoutToast, !result.failure } };
    if (result.failure)
        arguments.insert(NavService::kLogoutFailure, *result.failure);
    if (!notSaved.isEmpty())
        arguments.insert(NavService::kNotSaved, notSaved);
    navigation.replaceAllWithRoute(NavService::kSplashRoute, arguments);
}

} // namespace zantiro
