/*
 * Gives callers one entry point to purchase orders over a shared repository; the writes also need
 * an idempotency key, which the caller supplies.
 */
#pragma once

#include "core/network/write_intent.h"
#include "features/purchase/domain/order/order_repository.h"

#include <memory>

namespace zantiro {

// The purchase-order operations, each forwarded to the repository unchanged.
class GetOrderUseCase {
public:
    explicit GetOrderUseCase(std::shared_ptr<OrderRepository> repository);

    QCoro::Task<PaginatedResponse<Order>> searchOrders(
        int page, int size, std::optional<OrderFilterRequest> filter = std::nullopt) const;
    QCoro::Task<Order> findById(qint64 id) const;
    QCoro::Task<Order> add(Order order, IdempotencyKey key) const;
    QCoro::Task<Order> update(qint64 id, Order order, IdempotencyKey key) const;
    QCoro::Task<Order> confirm(qint64 id, IdempotencyKey key) const;

private:
    // Shared ownership keeps the repository alive at least as long as this object.
    std::shared_ptr<OrderRepository> m_repository;
};

} // namespace zantiro
