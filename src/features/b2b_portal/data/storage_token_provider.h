#pragma once

#include "core/network/http_pipeline.h"
#include "features/b2b_portal/public/b2b_portal_client.h"
#include "features/b2b_portal/public/b2b_token_provider.h"

#include <chrono>
#include <functional>
#include <memory>

namespace zantiro::b2b {

class TokenStorage;

// The stand-alone portal's tokens: read from the protected store, renewed with the stored
// refresh token on a client of its own (no interceptor, the portal's time-outs, 2xx only).
class StorageTokenProvider final : public B2BTokenProvider {
public:
    // receiveTimeout: the portal client's; a refresh left unanswered must not hold the requests
    // queued behind its 401 for longer.
    StorageTokenProvider(std::function<void()> sessionExpired, TokenStorage& storage, QString baseUrl,
        std::chrono::milliseconds receiveTimeout = kPortalReceiveTimeout,
        std::shared_ptr<Transport> transport = nullptr);

    QCoro::Task<std::optional<QString>> accessToken() override;
    QCoro::Task<std::optional<QString>> refresh() override;
    void onSessionExpired() override;

private:
    std::function<void()> m_sessionExpired;
    TokenStorage& m_storage;
    HttpPipeline m_client;
};

} // namespace zantiro::b2b
