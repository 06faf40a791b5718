#pragma once

#include <QCoroTask>
#include <QString>

#include <optional>

namespace zantiro {

class Preferences;
class SecureStore;

// The one way any part of the program reads the stored access token and tenant id. Read at every
// call, never cached, so a sign-in or a logout shows on the very next request.
class AuthTenantHeaders {
public:
    AuthTenantHeaders(Preferences& preferences, SecureStore& secureStore);

    // "accessToken" from the protected store, trimmed; none when absent or blank.
    QCoro::Task<std::optional<QString>> currentToken() const;
    // The preference "tenantId", trimmed; none when absent or blank.
    std::optional<QString> currentTenantId() const;

private:
    Preferences& m_preferences;
    SecureStore& m_secureStore;
};

} // namespace zantiro
