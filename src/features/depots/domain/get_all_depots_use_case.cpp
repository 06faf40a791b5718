/*
 * Passes a page request on to the repository it shares.
 */
#include "features/depots/domain/get_all_depots_use_case.h"

#include <utility>

namespace zantiro {

GetAllDepotsUseCase::GetAllDepotsUseCase(std::shared_ptr<DepotRepository> repository)
    : m_repository(std::move(repository))
{
}

QCoro::Task<PaginatedResponse<Depot>> GetAllDepotsUseCase::call(int page, int size) const
{
    // Not a coroutine: the repository's own task is returned, so failures inside it surface where
    // the caller awaits.
    return m_repository->getDepots(page, size);
}

} // namespace zantiro
