/*
 * Signs portal requests on the way out and repairs an expired token on the way back. onRequest()
 * adds the bearer and the tenant; onError() takes a 401, asks the token provider for a new token
 * and sends the request again through its own client. close() can come while either is suspended,
 * so onError() looks at the closed flag again after its waits, before it reports an expired
 * session.
 */
#include "features/b2b_portal/data/auth_interceptor.h"

#include "core/platform/secure_store.h"
#include "features/b2b_portal/public/b2b_host_hooks.h"
#include "features/b2b_portal/public/b2b_token_provider.h"

namespace zantiro::b2b {

namespace {

QByteArray bearer(const QString& token) { return QByteArrayLiteral("Bearer ") + token.toUtf8(); }

// A key store that cannot be read is no network failure: the request is refused, saying so.
TransportError keyStoreFailure(const RequestOptions& options, const SecureStoreError& error)
{
    // No response and a cause with this code: that pair is what ApiException::fromDio() looks for
    // to show the key store message.
    return TransportError(TransportErrorKind::unknown, QString::fromUtf8(error.what()), options, std::nullopt,
        ApiError(std::nullopt, std::nullopt, std::nullopt, std::nullopt,
            QString::fromLatin1(AuthInterceptor::kKeyStoreCode), std::nullopt));
}

TransportError closedFailure(const RequestOptions& options)
{
    return TransportError(TransportErrorKind::cancel, QStringLiteral("The client was closed."), options);
}

} // namespace

AuthInterceptor::AuthInterceptor(
    std::shared_ptr<B2BTokenProvider> tokenProvider, std::shared_ptr<Transport> transport)
    : m_tokenProvider(std::move(tokenProvider))
    , m_retryClient(BaseOptions {}, std::move(transport))
{
}

bool AuthInterceptor::isAuthPath(const QString& path)
{
    // A substring match, so a prefix does no harm: "/api/auth/login" counts as an auth path too.
    return path.contains(QLatin1String("/auth/login")) || path.contains(QLatin1String("/auth/refresh"))
        || path.contains(QLatin1String("/auth/exchange"));
}

QCoro::Task<InterceptorResult> AuthInterceptor::onRequest(RequestOptions& options)
{
    // The ticket lives to the end of the coroutine, so the next request waits until this one has
    // its token and headers.
    const SerialQueue::Ticket turn = co_await m_requestQueue.enter();
    if (!isAuthPath(options.path)) {
        std::optional<QString> token;
        try {
            token = co_await m_tokenProvider->accessToken();
        } catch (const SecureStoreError& error) {
            co_return InterceptorResult::reject(keyStoreFailure(options, error));
        }
        // Without a token the request still goes out, just with no bearer.
        if (token)
            options.headers.set(QByteArrayLiteral("Authorization"), bearer(*token));
    }
    const std::optional<QString>& tenant = hostHooks().tenantId;
    // A tenant header set by the caller is kept; the host's value only fills a gap.
    if (tenant && !options.headers.contains("X-TenantID")) {
        // An empty tenant is sent too: a null value would drop the header.
        QByteArray value = tenant->toUtf8();
        if (value.isNull())
            value = QByteArray("");
        options.headers.set(QByteArrayLiteral("X-TenantID"), value);
    }
    co_return InterceptorResult::next();
}

QCoro::Task<InterceptorResult> AuthInterceptor::onError(TransportError& error)
{
    // Held across the refresh and the retry, so two requests that met a 401 together do not
    // refresh at the same time.
    const SerialQueue::Ticket turn = co_await m_errorQueue.enter();
    const RequestOptions& failed = error.requestOptions();
    const bool expired = error.response() && error.response()->statusCode == 401;
    // The retried mark stops a loop: a request that already carries it passes its 401 on without
    // another refresh.
    if (m_closed || !expired || isAuthPath(failed.path)
        || failed.extra.value(QString::fromLatin1(kRetriedKey)).toBool())
        co_return InterceptorResult::next();

    std::optional<QString> token;
    try {
        token = co_await m_tokenProvider->refresh();
    } catch (const SecureStoreError& keyStore) {
        // The error step passes a failure on: this one replaces the 401.
        error = keyStoreFailure(failed, keyStore);
        co_return InterceptorResult::next();
    }
    if (m_closed) {
        error = closedFailure(failed);
        co_return InterceptorResult::next();
    }
    if (!token) {
        m_tokenProvider->onSessionExpired();
        co_return InterceptorResult::next();
    }
    // The same request (its body, headers and idempotency key) with the new token, once.
    RequestOptions retry = failed;
    // Set by hand, as the retry client has no interceptor to do it; it replaces the old bearer in
    // the copied headers.
    retry.headers.set(QByteArrayLiteral("Authorization"), bearer(*token));
    retry.extra.insert(QString::fromLatin1(kRetriedKey), true);
    try {
        Response answer = co_await m_retryClient.fetch(std::move(retry));
        co_return InterceptorResult::resolve(std::move(answer));
    } catch (const TransportError&) {
        // The caller hears of the first 401, not of the retry's failure.
    }
    // A retry that ended because of close() must read as a cancel, so this check stands before the
    // expiry report.
    if (m_closed) {
        error = closedFailure(failed);
        co_return InterceptorResult::next();
    }
    m_tokenProvider->onSessionExpired();
    co_return InterceptorResult::next();
}

void AuthInterceptor::close()
{
    // Set before the client is closed, so a retry that wakes up through its cancellation already
    // finds the flag.
    m_closed = true;
    m_retryClient.close();
}

} // namespace zantiro::b2b
