/*
 * Lets the domain ask for a sign-in without knowing how the answer is fetched.
 */
#pragma once

#include "features/auth/domain/user.h"
#include "features/auth/domain/user_model.h"

#include <QCoroTask>

namespace zantiro {

class AuthRepository {
public:
    virtual ~AuthRepository() = default;
    virtual QCoro::Task<User> login(LoginRequestModel request) = 0;
};

} // namespace zantiro
