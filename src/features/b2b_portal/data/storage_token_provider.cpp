/*
 * Serves the portal's access token from storage and renews it with the stored refresh token. The
 * renewal goes through a client of its own, and its result is stored before it is handed back, so
 * a later accessToken() reads the new one. An empty result from refresh() means no new token was
 * obtained.
 */
#include "features/b2b_portal/data/storage_token_provider.h"

#include "features/b2b_portal/data/b2b_endpoints.h"
#include "features/b2b_portal/data/or_network.h"
#include "features/b2b_portal/data/token_storage.h"
#include "features/b2b_portal/public/b2b_portal_client.h"

#include <QJsonObject>

namespace zantiro::b2b {

namespace {

BaseOptions refreshOptions(QString baseUrl, std::chrono::milliseconds receiveTimeout)
{
    BaseOptions options;
    options.baseUrl = std::move(baseUrl);
    // A stalled refresh would hold every portal request queued behind its 401.
    options.connectTimeout = kPortalConnectTimeout;
    options.receiveTimeout = receiveTimeout;
    return options;
}

} // namespace

// The storage is held by reference and has to outlive the provider.
StorageTokenProvider::StorageTokenProvider(std::function<void()> sessionExpired, TokenStorage& storage,
    QString baseUrl, std::chrono::milliseconds receiveTimeout, std::shared_ptr<Transport> transport)
    : m_sessionExpired(std::move(sessionExpired))
    , m_storage(storage)
    , m_client(refreshOptions(std::move(baseUrl), receiveTimeout), orNetwork(std::move(transport)))
{
}

QCoro::Task<std::optional<QString>> StorageTokenProvider::accessToken() { return m_storage.accessToken(); }

QCoro::Task<std::optional<QString>> StorageTokenProvider::refresh()
{
    const std::optional<QString> stored = co_await m_storage.refreshToken();
    // Nothing to renew with, so no request is sent.
    if (!stored || stored->isEmpty())
        co_return std::nullopt;
    QJsonObject answer;
    const QJsonObject body { { QStringLiteral("refreshToken"), *stored } };
    try {
        const Response response = co_await m_client.post(endpoints::authRefresh(), body);
        // An answer that is not an object becomes an empty one here and ends at the string check
        // below.
        answer = response.data.json().toObject();
    } catch (const TransportError&) {
        // A TransportError is reported as no token rather than passed on.
        co_return std::nullopt;
    }
    const QJsonValue access = answer.value(QStringLiteral("accessToken"));
    if (!access.isString())
        co_return std::nullopt;
    // No new refresh token in the answer: the stored one stays.
    const QJsonValue renewed = answer.value(QStringLiteral("refreshToken"));
    std::optional<QString> refreshToken;
    if (renewed.isString())
        refreshToken = renewed.toString();
    co_await m_storage.updateAccess(access.toString(), std::move(refreshToken));
    co_return access.toString();
}

void StorageTokenProvider::onSessionExpired()
{
    // An empty std::function would throw when called.
    if (m_sessionExpired)
        m_sessionExpired();
}

} // namespace zantiro::b2b
