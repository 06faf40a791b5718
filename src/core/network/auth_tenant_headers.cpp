/*
 * Reads the access token and the tenant id from their two stores under the session service's keys,
 * and passes both through the same blank filter. The token's read is awaited, while the tenant id
 * comes back directly.
 */
#include "core/network/auth_tenant_headers.h"

#include "core/platform/preferences.h"
#include "core/platform/secure_store.h"
#include "core/session/session_service.h"

namespace zantiro {

namespace {

// A value of spaces only becomes none, so a caller that gets a value has a non-empty one.
std::optional<QString> nonBlank(const std::optional<QString>& value)
{
    if (!value)
        return std::nullopt;
    QString trimmed = value->trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

} // namespace

AuthTenantHeaders::AuthTenantHeaders(Preferences& preferences, SecureStore& secureStore)
    : m_preferences(preferences)
    , m_secureStore(secureStore)
{
}

QCoro::Task<std::optional<QString>> AuthTenantHeaders::currentToken() const
{
    co_return nonBlank(co_await m_secureStore.read(SessionService::kAccessToken));
}

std::optional<QString> AuthTenantHeaders::currentTenantId() const
{
    return nonBlank(m_preferences.getString(SessionService::kTenantId));
}

} // namespace zantiro
