#include "core/network/token_interceptor.h"

namespace zantiro {

TokenInterceptor::TokenInterceptor(AuthTenantHeaders headers)
    : Interceptor(Phases { .request = Takes::task, .response = Takes::none, .error = Takes::none })
    , m_headers(headers)
{
}

QCoro::Task<InterceptorResult> TokenInterceptor::onRequest(RequestOptions& options)
{
    if (!options.targetsBaseOrigin())
        co_return InterceptorResult::next();
    // The scheme is always Bearer, whatever token type the sign-in gave.
    if (const std::optional<QString> token = co_await m_headers.currentToken())
        options.headers.set(QByteArrayLiteral("Authorization"), "Bearer " + token->toUtf8());
    // The sign-in sends the typed company code itself: keep it.
    if (!options.headers.contains("X-TenantID")) {
        if (const std::optional<QString> tenant = m_headers.currentTenantId())
            options.headers.set(QByteArrayLiteral("X-TenantID"), tenant->toUtf8());
    }
    co_return InterceptorResult::next();
}

} // namespace zantiro
