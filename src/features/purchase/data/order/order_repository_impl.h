/*
 * Implements the order repository interface on top of the HTTP datasource, so callers deal in
 * orders and not in wire models.
 */
#pragma once

#include "core/network/write_intent.h"
#include "features/purchase/data/order/order_remote_datasource.h"
#include "features/purchase/domain/order/order_repository.h"

#include <memory>

namespace zantiro {

class OrderRepositoryImpl final : public OrderRepository {
public:
    explicit OrderRepositoryImpl(std::shared_ptr<OrderRemoteDatasource> datasource);

    QCoro::Task<PaginatedResponse<Order>> searchOrders(
        int page, int size, std::optional<OrderFilterRequest> filter) override;
    QCoro::Task<Order> findById(qint64 id) override;
    QCoro::Task<Order> add(Order order, IdempotencyKey key) override;
    QCoro::Task<Order> update(qint64 id, Order order, IdempotencyKey key) override;
    QCoro::Task<Order> confirm(qint64 id, IdempotencyKey key) override;

private:
    // Shared so that an operation under way can keep the datasource after this object is gone. It
    // must not be null, since the methods use it directly.
    std::shared_ptr<OrderRemoteDatasource> m_datasource;
};

} // namespace zantiro
