/*
 * Serves page requests for the warehouses list by noting the page and passing the call to the use
 * case.
 */
#include "features/depots/public/depot_controller.h"

#include "features/depots/domain/get_all_depots_use_case.h"

#include <utility>

namespace zantiro {

DepotController::DepotController(std::shared_ptr<GetAllDepotsUseCase> useCase)
    : m_useCase(std::move(useCase))
{
}

QCoro::Task<DepotController::Page> DepotController::fetchPage(int page, int size)
{
    // Set before the fetch starts, so it is recorded whether or not the fetch succeeds.
    setPage(page);
    return m_useCase->call(page, size);
}

} // namespace zantiro
