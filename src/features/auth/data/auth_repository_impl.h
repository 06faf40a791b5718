/*
 * Puts the remote datasource behind the domain's sign-in interface; the datasource is held by
 * value, moved in at construction.
 */
#pragma once

#include "features/auth/data/auth_remote_datasource.h"
#include "features/auth/domain/auth_repository.h"

namespace zantiro {

class AuthRepositoryImpl : public AuthRepository {
public:
    explicit AuthRepositoryImpl(AuthRemoteDatasource datasource);
    QCoro::Task<User> login(LoginRequestModel request) override;

private:
    AuthRemoteDatasource m_datasource;
};

} // namespace zantiro
