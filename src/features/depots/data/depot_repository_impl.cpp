/*
 * Awaits a page of models from the datasource and maps it to Depot entities, so the layers above
 * do not see the server's format.
 */
#include "features/depots/data/depot_repository_impl.h"

#include <utility>

namespace zantiro {

DepotRepositoryImpl::DepotRepositoryImpl(std::shared_ptr<DepotRemoteDatasource> datasource)
    : m_datasource(std::move(datasource))
{
}

QCoro::Task<PaginatedResponse<Depot>> DepotRepositoryImpl::getDepots(int page, int size)
{
    const std::shared_ptr<DepotRemoteDatasource> datasource = m_datasource; // outlives a rebuilt repository
    QCoro::Task<PaginatedResponse<DepotModel>> pending = datasource->getAllDepots(page, size);
    // The repository may be gone when this resumes, so only locals are used from here on.
    const PaginatedResponse<DepotModel> models = co_await pending;
    co_return models.map([](const DepotModel& model) { return model.toEntity(); });
}

} // namespace zantiro
