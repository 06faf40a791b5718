#include "features/inventory/controllers/inventory_list_controller.h"

#include "features/inventory/domain/inventory_use_cases.h"

#include <QPointer>

namespace zantiro {

InventoryListController::InventoryListController(std::shared_ptr<SearchInventories> search)
    : StateNotifier<State>(State::loading())
    , m_search(std::move(search))
{
    fireAndForget(loadPage());
}

QCoro::Task<> InventoryListController::loadPage(std::optional<int> p)
{
    if (p)
        m_page = *p;
    const LatestAnswer::Ticket ticket = m_loads.take();
    QPointer<StateNotifierBase> self = this;
    const std::shared_ptr<SearchInventories> search = m_search;
    setState(State::loading());
    std::exception_ptr error;
    try {
        QCoro::Task<Page> pending = search->call(m_page, m_statuses, m_warehouseId);
        Page received = co_await pending;
        if (self && ticket.isLatest())
            setState(State::data(std::move(received)));
        co_return;
    } catch (const std::exception&) {
        error = std::current_exception();
    }
    if (self && ticket.isLatest())
        setState(State::failure(error));
}

} // namespace zantiro
