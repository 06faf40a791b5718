/*
 * Forwards purchase-order requests to the use case; searches, reads, creations and updates leave
 * the controller's own page as it is. Only a confirmation goes further, reloading that page after
 * the server's answer.
 */
#include "features/purchase/controllers/order_controller.h"

#include "features/purchase/domain/order/get_order_use_case.h"

#include <QPointer>

#include <utility>

namespace zantiro {

OrderController::OrderController(std::shared_ptr<GetOrderUseCase> useCase)
    : m_useCase(std::move(useCase))
{
    loadPage();
}

QCoro::Task<OrderController::Page> OrderController::fetchPage(int page, int size)
{
    return m_useCase->searchOrders(page, size);
}

QCoro::Task<OrderController::Page> OrderController::fetchPageWithFilter(
    OrderFilterRequest filter, int page, int size)
{
    // The filter goes last here; fetchPage leaves it out and so searches with the use case's
    // default.
    return m_useCase->searchOrders(page, size, std::move(filter));
}

QCoro::Task<Order> OrderController::findById(qint64 id) { return m_useCase->findById(id); }

QCoro::Task<Order> OrderController::add(Order order, IdempotencyKey key)
{
    return m_useCase->add(std::move(order), key);
}

QCoro::Task<Order> OrderController::update(qint64 id, Order order, IdempotencyKey key)
{
    return m_useCase->update(id, std::move(order), std::move(key));
}

QCoro::Task<Order> OrderController::confirm(qint64 id, IdempotencyKey key)
{
    QPointer<StateNotifierBase> self = this;
    const std::shared_ptr<GetOrderUseCase> useCase = m_useCase;
    // A failed confirmation is raised from the await below, before the refresh.
    QCoro::Task<Order> pending = useCase->confirm(id, key);
    Order confirmed = co_await pending;
    // If the controller went during the request, the refresh is skipped but the confirmed order
    // still reaches the caller.
    if (self) {
        QCoro::Task<> refresh = loadPage();
        co_await refresh;
    }
    co_return confirmed;
}

} // namespace zantiro
