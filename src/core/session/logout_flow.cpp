/*
 * Runs a logout as a fixed chain of optional steps around the clearing of the session. A failed
 * clearing is not thrown: it is recorded in the LogoutResult, which goes to the sign-in step and
 * then to the caller.
 */
#include "core/session/logout_flow.h"

#include "core/platform/preferences.h"
#include "core/session/session_service.h"

#include <QDebug>

namespace zantiro {

namespace {

// The user's words for a session that could not be wholly forgotten.
QString failureMessage(const std::exception& error)
{
    // SessionService::clear() empties the secure store first and rethrows its first failure, so
    // when both stores fail it is the secure store's error that is judged here.
    if (dynamic_cast<const PreferencesError*>(&error))
        return LogoutFlow::kPreferencesFailure;
    return LogoutFlow::kSessionFailure;
}

} // namespace

QCoro::Task<LogoutResult> LogoutFlow::run(Preferences& preferences, SecureStore& secureStore, Steps steps)
{
    if (steps.disconnectStream)
        steps.disconnectStream();
    if (steps.disablePushDevice) {
        try {
            QCoro::Task<> unregistering = steps.disablePushDevice();
            co_await unregistering;
        } catch (const std::exception& error) {
            // The device registration never holds a logout back.
            qWarning() << "logout: push device not unregistered:" << error.what();
        }
    }
    LogoutResult result;
    try {
        SessionService session(preferences, secureStore);
        QCoro::Task<> clearing = session.clear();
        co_await clearing;
    } catch (const std::exception& error) {
        qWarning() << "logout: session not wholly cleared:" << error.what();
        result.failure = failureMessage(error);
        // Keeps the exception with its full type, so it can be rethrown after this handler ends.
        result.error = std::current_exception();
    }
    // Asked only now, because the screen may have gone during the awaits above.
    if (steps.goToSignIn && (!steps.mayNavigate || steps.mayNavigate()))
        steps.goToSignIn(result);
    if (steps.endUserState)
        steps.endUserState();
    co_return result;
}

} // namespace zantiro
