#include "features/inventory/controllers/inventory_detail_controller.h"

#include "core/network/api_error.h"
#include "core/state/latest_read.h"
#include "core/util/json_read.h"
#include "features/inventory/domain/inventory_use_cases.h"
#include "features/inventory/public/inventory_use_cases.h"

#include <QPointer>

namespace zantiro {

InventoryDetailController::InventoryDetailController(UseCases useCases)
    : StateNotifier<State>(State::loading())
    , m_useCases(std::move(useCases))
{
}

bool InventoryDetailController::wasRefused(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const ApiError& error) {
        const int status = error.status().value_or(0);
        return status >= 400 && status < 500;
    } catch (const JsonTypeError&) {
        return false; // a success answer that does not read
    } catch (const std::exception&) {
        return true; // refused here, before anything was sent
    }
}

QCoro::Task<> InventoryDetailController::load()
{
    setState(State::loading());
    return readLatest<Inventory>(m_loads.take(), this, m_useCases.get->call(m_id),
        [this](State state) { setState(std::move(state)); });
}

template <class T> QCoro::Task<> InventoryDetailController::thenLoad(QCoro::Task<T> change)
{
    QPointer<StateNotifierBase> self = this;
    std::exception_ptr failure;
    try {
        co_await change;
    } catch (const std::exception&) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure && wasRefused(failure))
        std::rethrow_exception(failure);
    QCoro::Task<> reading = load();
    co_await reading;
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<> InventoryDetailController::incrementByScan(qint64 productId, double quantity)
{
    return thenLoad(m_useCases.upsertLine->call(m_id, productId, quantity, std::nullopt));
}

QCoro::Task<> InventoryDetailController::setRealQty(qint64 productId, double quantity)
{
    return thenLoad(m_useCases.upsertLine->call(m_id, productId, std::nullopt, quantity));
}

QCoro::Task<> InventoryDetailController::deleteLine(qint64 productId)
{
    return thenLoad(m_useCases.deleteLine->call(m_id, productId));
}

QCoro::Task<> InventoryDetailController::start() { return thenLoad(m_useCases.start->call(m_id)); }

QCoro::Task<> InventoryDetailController::backToDraft()
{
    return thenLoad(m_useCases.backToDraft->call(m_id));
}

QCoro::Task<> InventoryDetailController::validate() { return thenLoad(m_useCases.validate->call(m_id)); }

QCoro::Task<> InventoryDetailController::cancel() { return thenLoad(m_useCases.cancel->call(m_id)); }

} // namespace zantiro
