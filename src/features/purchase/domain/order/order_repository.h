/*
 * Sets the asynchronous contract for reading and writing purchase orders, so that callers depend
 * on it and not on an implementation. Each write takes an idempotency key, the reads take none.
 */
#pragma once

#include "common/paging/paginated_response.h"
#include "core/network/write_intent.h"
#include "features/purchase/public/order.h"

#include <QCoroTask>

#include <optional>

namespace zantiro {

// The purchase orders on the server. Failures reach the caller unchanged.
class OrderRepository {
public:
    // Virtual, so deleting through this interface destroys the whole implementation.
    virtual ~OrderRepository() = default;

    virtual QCoro::Task<PaginatedResponse<Order>> searchOrders(
        int page, int size, std::optional<OrderFilterRequest> filter)
        = 0;
    virtual QCoro::Task<Order> findById(qint64 id) = 0;
    virtual QCoro::Task<Order> add(Order order, IdempotencyKey key) = 0;
    virtual QCoro::Task<Order> update(qint64 id, Order order, IdempotencyKey key) = 0;
    virtual QCoro::Task<Order> confirm(qint64 id, IdempotencyKey key) = 0;
};

} // namespace zantiro
