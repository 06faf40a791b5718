#pragma once

#include "features/auth/data/user_model.h"
#include "features/auth/domain/user.h"

#include <QCoroTask>

namespace zantiro {

class AuthRepository {
public:
    virtual ~AuthRepository() = default;
    virtual QCoro::Task<User> login(LoginRequestModel request) = 0;
};

} // namespace zantiro
