/*
 * Loads pages of counts, one at construction and more on request, handing each outcome to the
 * state through a LatestAnswer.
 */
#include "features/inventory/controllers/inventory_list_controller.h"

#include "core/state/latest_read.h"
#include "features/inventory/domain/inventory_use_cases.h"

namespace zantiro {

InventoryListController::InventoryListController(std::shared_ptr<SearchInventories> search)
    : StateNotifier<State>(State::loading())
    , m_search(std::move(search))
{
    fireAndForget(loadPage());
}

QCoro::Task<> InventoryListController::loadPage(std::optional<int> p)
{
    // Kept before the load is answered, so after a failure a call without p asks for the same
    // page.
    if (p)
        m_page = *p;
    setState(State::loading());
    return readLatest<Page>(m_loads.take(), this, m_search->call(m_page, m_statuses, m_warehouseId),
        [this](State state) { setState(std::move(state)); });
}

} // namespace zantiro
