#pragma once

#include "core/network/http_pipeline.h"
#include "features/b2b_portal/public/b2b_portal_client.h"
#include "features/b2b_portal/public/b2b_records.h"
#include "features/b2b_portal/public/b2b_token_provider.h"

#include <QCoroTask>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>

namespace zantiro {
class Preferences;
class SecureStore;
} // namespace zantiro

namespace zantiro::b2b {

// No main session to exchange: the user has to sign in to the application first.
class NoErpTokenError : public std::runtime_error {
public:
    static inline const QString kMessage
        = QStringLiteral("Aucun token ERP : connectez-vous à l'ERP d'abord.");
    NoErpTokenError()
        : std::runtime_error(kMessage.toStdString())
    {
    }
};

// The embedded portal's tokens: the main session's bearer exchanged for a portal session, again
// whenever the portal meets an expired token. Its client has no interceptor and the portal
// client's time-outs, so a stalled exchange cannot hold the portal's queued 401s for ever.
class ErpExchangeTokenProvider final : public B2BTokenProvider {
public:
    // The stores are the app's, alive for the whole process; baseUrl is the main API's.
    ErpExchangeTokenProvider(QString baseUrl, Preferences& preferences, SecureStore& secureStore,
        std::chrono::milliseconds receiveTimeout = kPortalReceiveTimeout,
        std::shared_ptr<Transport> transport = nullptr);

    // The portal session of the main one. Fails with NoErpTokenError before sending anything when
    // no main token is stored, with the store's error when it cannot be read, and with the HTTP
    // client's TransportError otherwise.
    QCoro::Task<Session> exchange();

    QCoro::Task<std::optional<QString>> accessToken() override;
    QCoro::Task<std::optional<QString>> refresh() override;
    // Forgets the cached token; the next portal request goes without one and its 401 exchanges again.
    void onSessionExpired() override;

    const std::optional<QString>& cachedToken() const { return m_cached; }

private:
    Preferences& m_preferences;
    SecureStore& m_secureStore;
    HttpPipeline m_client;
    std::optional<QString> m_cached;
};

} // namespace zantiro::b2b
