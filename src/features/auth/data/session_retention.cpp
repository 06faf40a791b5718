/*
 * Carries an unticked box from a sign-in to the next start through one preference flag; that start
 * then clears the session and the tenant.
 */
#include "features/auth/data/session_retention.h"

#include "core/platform/preferences.h"
#include "core/session/session_service.h"

namespace zantiro {

void SessionRetention::rememberChoice(Preferences& preferences, bool staySignedIn)
{
    if (staySignedIn)
        preferences.remove(kForgetOnNextStart);
    else
        preferences.setBool(kForgetOnNextStart, true);
}

QCoro::Task<> SessionRetention::forgetSessionIfAsked(Preferences& preferences, SecureStore& secureStore)
{
    if (!preferences.getBool(kForgetOnNextStart).value_or(false))
        co_return;
    SessionService session(preferences, secureStore);
    co_await session.clear();
    session.clearTenant();
    // Removed last: if clear() throws, the flag stays and the following start tries again.
    preferences.remove(kForgetOnNextStart);
}

} // namespace zantiro
