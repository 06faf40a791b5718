/*
 * Forwards each purchase-order call to the repository and returns its task as it is; no method
 * here awaits, so none can change a result or catch a failure.
 */
#include "features/purchase/domain/order/get_order_use_case.h"

#include <utility>

namespace zantiro {

// The pointer is used without a check later on, so it must not be null.
GetOrderUseCase::GetOrderUseCase(std::shared_ptr<OrderRepository> repository)
    : m_repository(std::move(repository))
{
}

QCoro::Task<PaginatedResponse<Order>> GetOrderUseCase::searchOrders(
    int page, int size, std::optional<OrderFilterRequest> filter) const
{
    // The filter is this method's own copy, so it can be moved on.
    return m_repository->searchOrders(page, size, std::move(filter));
}

QCoro::Task<Order> GetOrderUseCase::findById(qint64 id) const { return m_repository->findById(id); }

QCoro::Task<Order> GetOrderUseCase::add(Order order, IdempotencyKey key) const
{
    return m_repository->add(std::move(order), key);
}

QCoro::Task<Order> GetOrderUseCase::update(qint64 id, Order order, IdempotencyKey key) const
{
    return m_repository->update(id, std::move(order), std::move(key));
}

QCoro::Task<Order> GetOrderUseCase::confirm(qint64 id, IdempotencyKey key) const
{
    return m_repository->confirm(id, key);
}

} // namespace zantiro
