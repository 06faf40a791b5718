#pragma once

#include "common/paging/paginated_response.h"
#include "core/network/write_intent.h"
#include "features/purchase/data/order/order_model.h"

#include <QCoroTask>

#include <optional>

namespace zantiro {

class Clock;
class DioClient;

// The purchase-order routes. Each throws the client's ApiError or the JsonTypeError of a
// malformed answer; nothing is retried.
class OrderRemoteDatasource {
public:
    // The clock dates an order sent without a date.
    OrderRemoteDatasource(DioClient& client, const Clock& clock);

    // Newest first; no filter sends {}.
    QCoro::Task<PaginatedResponse<OrderModel>> searchOrders(
        std::optional<OrderFilterRequest> filter, int page, int size);
    QCoro::Task<OrderModel> findById(qint64 id);
    QCoro::Task<OrderModel> add(OrderModel model, IdempotencyKey key);
    QCoro::Task<OrderModel> update(qint64 id, OrderModel model, IdempotencyKey key);
    // No body.
    QCoro::Task<OrderModel> confirm(qint64 id, IdempotencyKey key);

private:
    DioClient& m_client;
    const Clock& m_clock;
};

} // namespace zantiro
