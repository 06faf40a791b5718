/*
 * Forwards the request unchanged to the repository; a failure there reaches whoever awaits the
 * task.
 */
#include "features/auth/domain/login_use_case.h"

namespace zantiro {

LoginUseCase::LoginUseCase(std::shared_ptr<AuthRepository> repository)
    : m_repository(std::move(repository))
{
}

QCoro::Task<User> LoginUseCase::execute(LoginRequestModel request) const
{
    co_return co_await m_repository->login(std::move(request));
}

} // namespace zantiro
