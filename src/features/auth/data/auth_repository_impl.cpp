/*
 * Passes the sign-in to the remote datasource and narrows its answer to the domain's User,
 * dropping token, roles and company.
 */
#include "features/auth/data/auth_repository_impl.h"

namespace zantiro {

AuthRepositoryImpl::AuthRepositoryImpl(AuthRemoteDatasource datasource)
    : m_datasource(std::move(datasource))
{
}

QCoro::Task<User> AuthRepositoryImpl::login(LoginRequestModel request)
{
    const UserModel model = co_await m_datasource.login(std::move(request));
    co_return model.toEntity();
}

} // namespace zantiro
