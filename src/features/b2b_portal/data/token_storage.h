#pragma once

#include <QCoroTask>
#include <QString>

#include <optional>

namespace zantiro {
class SecureStore;
}

namespace zantiro::b2b {

// The portal's own tokens in the protected key store. The writes of one operation are made one
// after the other, the access token first.
class TokenStorage {
public:
    static constexpr char kAccessTokenKey[] = "b2b_access_token";
    static constexpr char kRefreshTokenKey[] = "b2b_refresh_token";

    // The portal's tokens are the signed-in user's: the main logout removes them with its own.
    static void endWithUserSession();

    explicit TokenStorage(SecureStore& store)
        : m_store(store)
    {
    }

    QCoro::Task<> save(QString accessToken, QString refreshToken);
    // The refresh token is written only when one is given.
    QCoro::Task<> updateAccess(QString accessToken, std::optional<QString> refreshToken);
    QCoro::Task<> clear();
    QCoro::Task<std::optional<QString>> accessToken();
    QCoro::Task<std::optional<QString>> refreshToken();

private:
    SecureStore& m_store;
};

} // namespace zantiro::b2b
