/*
 * Turns a logout's outcome into the arguments of the boot route, then replaces the whole stack
 * with that route.
 */
#include "core/ui/logout_navigation.h"

#include "core/navigation/nav_service.h"

namespace zantiro {

void showSignInAfterLogout(
    NavService& navigation, const LogoutResult& result, bool sessionExpired, const QString& notSaved)
{
    // A failure wins over an expired session: with both, the toast flag is false and only the
    // failure is passed.
    QVariantMap arguments { { NavService::kShowLogoutToast, !result.failure && !sessionExpired } };
    if (result.failure)
        arguments.insert(NavService::kLogoutFailure, *result.failure);
    else if (sessionExpired)
        arguments.insert(NavService::kLogoutNotice, kSessionExpiredNotice);
    if (!notSaved.isEmpty())
        arguments.insert(NavService::kNotSaved, notSaved);
    navigation.replaceAllWithRoute(NavService::kSplashRoute, arguments);
}

} // namespace zantiro
