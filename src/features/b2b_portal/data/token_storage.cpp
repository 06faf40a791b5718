/*
 * Keeps the portal's two tokens under fixed keys in the secure store, with the writes and removals
 * awaited one by one.
 */
#include "features/b2b_portal/data/token_storage.h"

#include "core/platform/secure_store.h"
#include "core/session/session_service.h"

namespace zantiro::b2b {

namespace {
// The session service and the store are given the same key texts, so logout finds what save()
// wrote.
const QString kAccess = QString::fromLatin1(TokenStorage::kAccessTokenKey);
const QString kRefresh = QString::fromLatin1(TokenStorage::kRefreshTokenKey);
} // namespace

void TokenStorage::endWithUserSession()
{
    SessionService::addUserSecretKey(kAccess);
    SessionService::addUserSecretKey(kRefresh);
}

QCoro::Task<> TokenStorage::save(QString accessToken, QString refreshToken)
{
    // The second write starts after the first has ended; if the first throws, the refresh token is
    // left as it was.
    co_await m_store.write(kAccess, std::move(accessToken));
    co_await m_store.write(kRefresh, std::move(refreshToken));
}

QCoro::Task<> TokenStorage::updateAccess(QString accessToken, std::optional<QString> refreshToken)
{
    co_await m_store.write(kAccess, std::move(accessToken));
    if (refreshToken)
        co_await m_store.write(kRefresh, std::move(*refreshToken));
}

QCoro::Task<> TokenStorage::clear()
{
    co_await m_store.remove(kAccess);
    co_await m_store.remove(kRefresh);
}

QCoro::Task<std::optional<QString>> TokenStorage::accessToken() { return m_store.read(kAccess); }

QCoro::Task<std::optional<QString>> TokenStorage::refreshToken() { return m_store.read(kRefresh); }

} // namespace zantiro::b2b
