#pragma once

#include "core/session/session_service.h"
#include "features/auth/domain/user_model.h"

#include <QCoroTask>

namespace zantiro {

class DioClient;

class AuthRemoteDatasource {
public:
    AuthRemoteDatasource(DioClient& client, SessionService session);

    // Signs in and stores the session before returning. Throws the client's ApiError, an ApiError
    // without status when the answer gives no usable token (absent, blank, or holding control
    // characters), or JsonTypeError when the answer is not a sign-in answer; nothing is stored then.
    QCoro::Task<UserModel> login(LoginRequestModel request);

private:
    DioClient& m_client;
    SessionService m_session;
};

} // namespace zantiro
