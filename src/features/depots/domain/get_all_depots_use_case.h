/*
 * Offers the repository's paging as one call, so that the controller needs no knowledge of the
 * data classes.
 */
#pragma once

#include "features/depots/domain/depot_repository.h"

#include <memory>

namespace zantiro {

class GetAllDepotsUseCase {
public:
    explicit GetAllDepotsUseCase(std::shared_ptr<DepotRepository> repository);
    QCoro::Task<PaginatedResponse<Depot>> call(int page, int size) const;

private:
    std::shared_ptr<DepotRepository> m_repository;
};

} // namespace zantiro
