/*
 * Implements the depot repository on top of the remote datasource.
 */
#pragma once

#include "features/depots/data/depot_remote_datasource.h"
#include "features/depots/domain/depot_repository.h"

#include <memory>

namespace zantiro {

class DepotRepositoryImpl : public DepotRepository {
public:
    explicit DepotRepositoryImpl(std::shared_ptr<DepotRemoteDatasource> datasource);
    QCoro::Task<PaginatedResponse<Depot>> getDepots(int page, int size) override;

private:
    // Shared and not unique, so that a running getDepots can hold its own reference across the
    // wait.
    std::shared_ptr<DepotRemoteDatasource> m_datasource;
};

} // namespace zantiro
