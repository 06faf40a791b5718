/*
 * Turns an authentication failure into a single re-login shared by the requests that fail while it
 * runs. onError filters by status, then compares the token the request carried with the stored
 * one, and only then calls handleAuthFailure. m_pending is the shared state: the first caller sets
 * it, runs the prompt and the logout, then completes it, while later callers only wait on it. An
 * exception from the prompt or the logout reaches that first caller alone.
 */
#include "core/network/reauth_interceptor.h"

#include "core/network/auth_tenant_headers.h"
#include "core/network/relogin_prompt.h"
#include "core/session/logout_flow.h"

#include <exception>

namespace zantiro {

ReauthInterceptor::ReauthInterceptor(Preferences& preferences, SecureStore& secureStore)
    : Interceptor(Phases { .request = Takes::none, .response = Takes::none, .error = Takes::task })
    , m_preferences(preferences)
    , m_secureStore(secureStore)
{
}

bool ReauthInterceptor::_isTenantMismatch(const TransportError& error)
{
    if (!error.response())
        return false;
    // Exactly one value, in this exact case, counts: a missing or repeated header is no mismatch.
    const QList<QByteArray> values = error.response()->headers.values("x-auth-error");
    return values.size() == 1 && values.first() == "TENANT_MISMATCH";
}

QCoro::Task<InterceptorResult> ReauthInterceptor::onError(TransportError& error)
{
    // Without an answer the status is 0, which matches neither case below, so a connection failure
    // goes straight on to the next interceptor.
    const int status = error.response() ? error.response()->statusCode : 0;
    const bool tenantMismatch = status == 403 && _isTenantMismatch(error);
    if (status != 401 && !tenantMismatch)
        co_return InterceptorResult::next();
    const bool current = co_await sentWithCurrentSession(error.requestOptions());
    if (current)
        co_await handleAuthFailure(tenantMismatch);
    co_return InterceptorResult::next();
}

QCoro::Task<bool> ReauthInterceptor::sentWithCurrentSession(const RequestOptions& request) const
{
    // A request that carried no token belongs to no session, so its 401 cannot end one.
    const QByteArray sent = request.headers.value("Authorization");
    if (sent.isEmpty())
        co_return false;
    std::optional<QString> token;
    try {
        AuthTenantHeaders headers(m_preferences, m_secureStore);
        QCoro::Task<std::optional<QString>> reading = headers.currentToken();
        token = co_await reading;
    } catch (...) {
        // Cannot tell: the re-login as before, whose logout reports the store's failure.
        co_return true;
    }
    // As the token interceptor writes it.
    co_return token&& sent == "Bearer " + token->toUtf8();
}

QCoro::Task<> ReauthInterceptor::handleAuthFailure(bool tenantMismatch)
{
    if (m_pending) {
        // This copy keeps the Completion alive while waiting, since the first caller resets
        // m_pending before completing it.
        const std::shared_ptr<Completion> pending = m_pending;
        co_await pending->wait();
        co_return;
    }
    const std::shared_ptr<Completion> pending = std::make_shared<Completion>();
    // Set before the first co_await, so a request failing while the dialog is up finds it. With
    // three 401 answers the first shows the dialog, the other two wait, and waitingCount() is 2.
    m_pending = pending;
    // The prompt in use now, even if another one is set meanwhile.
    const std::shared_ptr<ReloginPrompt> prompt = m_prompt;

    std::exception_ptr failure;
    try {
        if (!prompt || !prompt->hasContext()) {
            co_await _forceLogoutAndGoToLogin();
        } else if (co_await prompt->show(tenantMismatch)) {
            co_await _forceLogoutAndGoToLogin();
        }
    } catch (...) {
        // Held back so that the prompt is closed and the waiters are released before the rethrow;
        // otherwise they would wait forever.
        failure = std::current_exception();
    }
    if (prompt)
        prompt->close();
    // Cleared before complete(), so a waiter resumed by it no longer sees this re-login as
    // pending.
    if (m_pending == pending)
        m_pending.reset();
    pending->complete();
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<> ReauthInterceptor::_forceLogoutAndGoToLogin()
{
    // Unlike the user's own logout, no push-device step.
    const std::shared_ptr<ReloginPrompt> prompt = m_prompt;
    // The steps share ownership of the prompt, so it outlives a setPrompt made during the logout.
    QCoro::Task<LogoutResult> logout = LogoutFlow::run(m_preferences, m_secureStore,
        LogoutFlow::Steps {
            .disconnectStream = m_disconnectStream,
            .disablePushDevice = {},
            .mayNavigate = [prompt] { return prompt && prompt->hasContext(); },
            .goToSignIn = [prompt](const LogoutResult& result) { prompt->goToLogin(result); },
            .endUserState = m_endUserState,
        });
    const LogoutResult result = co_await logout;
    // On the sign-in page already; the waiting request still learns why the logout was incomplete.
    if (result.error)
        std::rethrow_exception(result.error);
}

} // namespace zantiro
