/*
 * Keeps an observable list of orders and passes reads and changes on to the repository. A change
 * is first started at the repository, then its task goes through reloadAfter(), which waits for
 * it, calls load() and hands back the result. Steps that return no order go through
 * stepThenReload() on top of that. searchPage() and findById() go straight to the repository.
 */
#include "features/manufacturing/controllers/manufacturing_order_controller.h"

#include "core/state/latest_read.h"
#include "features/manufacturing/domain/manufacturing_order_repository.h"

#include <QPointer>

namespace zantiro {

namespace {

constexpr int kStatePageSize = 20;

// Takes the pointer by value, so the coroutine keeps the repository alive while the search is
// pending, even if the controller is gone.
QCoro::Task<QList<ManufacturingOrder>> firstOrders(std::shared_ptr<ManufacturingOrderRepository> repository)
{
    QCoro::Task<PaginatedResponse<ManufacturingOrder>> pending
        = repository->search(0, kStatePageSize, std::nullopt, std::nullopt, std::nullopt);
    co_return (co_await pending).content;
}

} // namespace

ManufacturingOrderController::ManufacturingOrderController(
    std::shared_ptr<ManufacturingOrderRepository> repository)
    : StateNotifier<State>(State::loading())
    , m_repository(std::move(repository))
{
}

QCoro::Task<> ManufacturingOrderController::load()
{
    // Every reload, also the one after a change, passes through the loading state before the new
    // list arrives.
    setState(State::loading());
    // take() marks this load as the newest, which keeps the late answer of an earlier one out of
    // the state.
    return readLatest<QList<ManufacturingOrder>>(
        m_loads.take(), this, firstOrders(m_repository), [this](State state) { setState(std::move(state)); });
}

QCoro::Task<PaginatedResponse<ManufacturingOrder>> ManufacturingOrderController::searchPage(int page,
    int size, std::optional<QString> keyword, std::optional<QString> status,
    std::optional<qint64> quotationId)
{
    return m_repository->search(page, size, std::move(keyword), std::move(status), quotationId);
}

QCoro::Task<ManufacturingOrder> ManufacturingOrderController::findById(qint64 id)
{
    return m_repository->findById(id);
}

template <class T> QCoro::Task<T> ManufacturingOrderController::reloadAfter(QCoro::Task<T> change)
{
    // Taken before the wait, because the controller can be destroyed while the change is pending.
    // After the wait, no member may be touched unless this pointer is still set.
    QPointer<StateNotifierBase> self = this;
    // An exception leaves from here, so the reload below runs only after a success.
    T result = co_await std::move(change);
    // Without a controller there is no state to refresh, but the caller still gets its result.
    if (self) {
        QCoro::Task<> reloading = load();
        co_await reloading;
    }
    co_return result;
}

QCoro::Task<> ManufacturingOrderController::stepThenReload(QCoro::Task<ManufacturingOrder> change)
{
    QCoro::Task<ManufacturingOrder> reloaded = reloadAfter(std::move(change));
    // The order is dropped, while an exception still reaches the caller.
    co_await reloaded;
}

QCoro::Task<ManufacturingOrder> ManufacturingOrderController::createFromBom(
    ManufacturingOrder order, IdempotencyKey key)
{
    return reloadAfter(m_repository->createFromBom(std::move(order), std::move(key)));
}

QCoro::Task<ManufacturingOrder> ManufacturingOrderController::update(
    qint64 id, ManufacturingOrder order, IdempotencyKey key)
{
    return reloadAfter(m_repository->update(id, std::move(order), std::move(key)));
}

QCoro::Task<> ManufacturingOrderController::release(qint64 id, IdempotencyKey key)
{
    return stepThenReload(m_repository->release(id, std::move(key)));
}

QCoro::Task<> ManufacturingOrderController::start(qint64 id, IdempotencyKey key)
{
    return stepThenReload(m_repository->start(id, std::move(key)));
}

QCoro::Task<> ManufacturingOrderController::complete(qint64 id, IdempotencyKey key)
{
    return stepThenReload(m_repository->complete(id, std::move(key)));
}

QCoro::Task<> ManufacturingOrderController::cancel(qint64 id, IdempotencyKey key)
{
    return stepThenReload(m_repository->cancel(id, std::move(key)));
}

QCoro::Task<SalePtr> ManufacturingOrderController::createDeliveryNote(
    qint64 clientId, qint64 id, IdempotencyKey key)
{
    // The result is a sale, but the orders are reloaded all the same; this is why reloadAfter() is
    // a template.
    return reloadAfter(m_repository->createDeliveryNote(clientId, id, std::move(key)));
}

} // namespace zantiro
