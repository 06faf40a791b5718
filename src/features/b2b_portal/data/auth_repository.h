#pragma once

#include "core/network/write_intent.h"
#include "features/b2b_portal/public/b2b_records.h"

#include <QCoroTask>

#include <memory>
#include <optional>

namespace zantiro {
class HttpPipeline;
}

namespace zantiro::b2b {

// Sign-in, registration, the account and sign-out of the portal.
class AuthRepository {
public:
    explicit AuthRepository(std::shared_ptr<HttpPipeline> client)
        : m_client(std::move(client))
    {
    }

    // login: an e-mail address or a telephone number.
    QCoro::Task<Session> login(QString login, QString password);
    // Under the key given, when one is: the same sign-up asked again after a lost answer.
    QCoro::Task<> registerAccount(QString email, QString password, IdempotencyKey key = {});
    QCoro::Task<Me> me();
    // Without a refresh token the request carries no body at all.
    QCoro::Task<> logout(std::optional<QString> refreshToken);

private:
    std::shared_ptr<HttpPipeline> m_client;
};

} // namespace zantiro::b2b
