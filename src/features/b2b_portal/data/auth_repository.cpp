/*
 * Sends the portal's account requests through one shared client and turns the answers into
 * records. Each call is a coroutine that takes its texts by value, so they last while the request
 * is under way; the repository itself has to last as long, since the frame takes no share of the
 * client.
 */
#include "features/b2b_portal/data/auth_repository.h"

#include "features/b2b_portal/data/b2b_endpoints.h"
#include "features/b2b_portal/data/b2b_request.h"
#include "features/b2b_portal/data/ordered_json.h"

namespace zantiro::b2b {

QCoro::Task<Session> AuthRepository::login(QString login, QString password)
{
    const QByteArray body = OrderedJsonObject()
                                .add(QStringLiteral("login"), login)
                                .add(QStringLiteral("password"), password)
                                .toJson();
    const Response response = co_await send(*m_client, "POST", endpoints::authLogin(), {}, body);
    co_return Session::fromJson(recordBody(response));
}

QCoro::Task<> AuthRepository::registerAccount(QString email, QString password, IdempotencyKey key)
{
    const QByteArray body = OrderedJsonObject()
                                .add(QStringLiteral("email"), email)
                                .add(QStringLiteral("password"), password)
                                .toJson();
    HttpOptions options;
    key.applyTo(options);
    // The answer's body is not read: the caller only learns that the call completed.
    co_await send(*m_client, "POST", endpoints::accounts(), {}, body, options);
}

QCoro::Task<Me> AuthRepository::me()
{
    const Response response = co_await send(*m_client, "GET", endpoints::me());
    co_return Me::fromJson(recordBody(response));
}

QCoro::Task<> AuthRepository::logout(std::optional<QString> refreshToken)
{
    RequestData body;
    // Presence decides, not content: an empty token still sends {"refreshToken":""}, while no
    // token leaves the body unset.
    if (refreshToken)
        body = OrderedJsonObject().add(QStringLiteral("refreshToken"), *refreshToken).toJson();
    co_await send(*m_client, "POST", endpoints::authLogout(), {}, body);
}

} // namespace zantiro::b2b
