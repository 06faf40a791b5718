#pragma once

#include "core/network/completion.h"
#include "core/network/interceptor.h"

#include <functional>
#include <memory>

namespace zantiro {

class Preferences;
class ReloginPrompt;
class SecureStore;

// On an authentication failure (401, or 403 marked as a tenant mismatch) shows one re-login
// dialog for all the requests failing meanwhile, then logs out. The failing requests are not
// retried: they fail with their own answer once the re-login is over. Only a request sent with the
// session stored now counts: a late answer to one sent under an earlier session just fails, so it
// can neither reopen the dialog nor log the new session out.
class ReauthInterceptor final : public Interceptor {
public:
    ReauthInterceptor(Preferences& preferences, SecureStore& secureStore);

    // None, or a prompt without context: the forced logout runs at once, without a dialog.
    void setPrompt(std::shared_ptr<ReloginPrompt> prompt) { m_prompt = std::move(prompt); }
    // Called first by the forced logout (the notification stream's disconnect).
    void setDisconnectStream(std::function<void()> disconnect) { m_disconnectStream = std::move(disconnect); }
    // Called last by the forced logout: ends what the user's session held (the provider scope's
    // endUserScope). Whoever sets it clears it before that scope goes.
    void setEndUserState(std::function<void()> end) { m_endUserState = std::move(end); }

    QCoro::Task<InterceptorResult> onError(TransportError& error) override;

    // Shows the dialog, or waits for the one already shown; ends when the re-login is over.
    QCoro::Task<> handleAuthFailure(bool tenantMismatch);
    bool isPending() const { return m_pending != nullptr; }
    // Callers waiting for the re-login under way (the first one not counted).
    int waitingCount() const { return m_pending ? m_pending->waiterCount() : 0; }

    static bool _isTenantMismatch(const TransportError& error);
    // The request carried the stored session's token (an unreadable key store counts as yes).
    QCoro::Task<bool> sentWithCurrentSession(const RequestOptions& request) const;

private:
    QCoro::Task<> _forceLogoutAndGoToLogin();

    Preferences& m_preferences;
    SecureStore& m_secureStore;
    std::shared_ptr<ReloginPrompt> m_prompt;
    std::function<void()> m_disconnectStream;
    std::function<void()> m_endUserState;
    std::shared_ptr<Completion> m_pending;
};

} // namespace zantiro
