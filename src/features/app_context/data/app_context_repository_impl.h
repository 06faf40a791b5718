/*
 * Implements the repository interface on top of the remote datasource.
 */
#pragma once

#include "features/app_context/data/app_context_remote_datasource.h"
#include "features/app_context/domain/app_context_repository.h"

namespace zantiro {

class AppContextRepositoryImpl : public AppContextRepository {
public:
    explicit AppContextRepositoryImpl(AppContextRemoteDatasource datasource)
        : m_datasource(std::move(datasource))
    {
    }

    QCoro::Task<AppContext> getContext() override;

private:
    // Owned by value, but it holds a reference to the DioClient, which must therefore outlive this
    // repository.
    AppContextRemoteDatasource m_datasource;
};

} // namespace zantiro
