/*
 * Trades the main session's bearer for a portal session and caches its access token. exchange()
 * does the request and fills the cache, and refresh() wraps it so that a failure becomes "no
 * token". accessToken() only returns what is cached and does not start an exchange;
 * onSessionExpired() empties the cache.
 */
#include "features/b2b_portal/data/erp_exchange_token_provider.h"

#include "core/platform/preferences.h"
#include "core/platform/secure_store.h"
#include "core/session/session_service.h"
#include "features/b2b_portal/data/b2b_endpoints.h"
#include "features/b2b_portal/data/b2b_request.h"
#include "features/b2b_portal/data/or_network.h"

#include <QDebug>

namespace zantiro::b2b {

namespace {

BaseOptions exchangeOptions(QString baseUrl, std::chrono::milliseconds receiveTimeout)
{
    BaseOptions options;
    options.baseUrl = std::move(baseUrl);
    options.connectTimeout = kPortalConnectTimeout;
    options.receiveTimeout = receiveTimeout;
    options.headers = HttpHeaders { { "Accept", "application/json" } };
    options.validateStatus = [](int status) { return status >= 200 && status <= 299; };
    return options;
}

} // namespace

// This client is separate from the portal's and gets no AuthInterceptor here; exchange() sets the
// bearer itself.
ErpExchangeTokenProvider::ErpExchangeTokenProvider(QString baseUrl, Preferences& preferences,
    SecureStore& secureStore, std::chrono::milliseconds receiveTimeout, std::shared_ptr<Transport> transport)
    : m_preferences(preferences)
    , m_secureStore(secureStore)
    , m_client(exchangeOptions(std::move(baseUrl), receiveTimeout), orNetwork(std::move(transport)))
{
}

QCoro::Task<Session> ErpExchangeTokenProvider::exchange()
{
    // The main session keeps its bearer in the protected store, never in the preferences.
    const std::optional<QString> stored = co_await m_secureStore.read(SessionService::kAccessToken);
    const QString mainToken = stored.value_or(QString()).trimmed();
    // Checked after trimming, so a blank bearer also fails before a request is sent.
    if (mainToken.isEmpty())
        throw NoErpTokenError();
    const QString tenant = m_preferences.getString(SessionService::kTenantId).value_or(QString()).trimmed();

    HttpOptions options;
    HttpHeaders headers { { "Authorization", QByteArrayLiteral("Bearer ") + mainToken.toUtf8() } };
    // With no tenant stored, the header is left out rather than sent empty.
    if (!tenant.isEmpty())
        headers.set(QByteArrayLiteral("X-TenantID"), tenant.toUtf8());
    options.headers = std::move(headers);
    // Posts directly and not through send(), so a TransportError leaves exchange() unconverted.
    const Response response = co_await m_client.post(endpoints::authExchange(), {}, {}, options);
    Session session = Session::fromJson(recordBody(response));
    // Set only once the answer has been read in full, so a failed exchange leaves the earlier
    // token cached.
    m_cached = session.accessToken;
    co_return session;
}

QCoro::Task<std::optional<QString>> ErpExchangeTokenProvider::accessToken()
{
    // A copy: QCoro's promise moves from a non-const lvalue given to co_return.
    std::optional<QString> token = m_cached;
    co_return token;
}

// Callers get an empty optional on failure, while those of exchange() see the exception itself.
QCoro::Task<std::optional<QString>> ErpExchangeTokenProvider::refresh()
{
    try {
        const Session session = co_await exchange();
        co_return session.accessToken;
    } catch (const std::exception& error) {
        // Never the token, only what went wrong.
        qWarning() << "portal: token exchange failed:" << error.what();
    }
    co_return std::nullopt;
}

// From here accessToken() gives nothing until another exchange succeeds.
void ErpExchangeTokenProvider::onSessionExpired() { m_cached.reset(); }

} // namespace zantiro::b2b
