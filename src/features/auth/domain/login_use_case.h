/*
 * Gives callers one entry to the sign-in and shares ownership of the repository behind it.
 */
#pragma once

#include "features/auth/domain/auth_repository.h"

#include <memory>

namespace zantiro {

class LoginUseCase {
public:
    explicit LoginUseCase(std::shared_ptr<AuthRepository> repository);
    QCoro::Task<User> execute(LoginRequestModel request) const;

private:
    std::shared_ptr<AuthRepository> m_repository;
};

} // namespace zantiro
