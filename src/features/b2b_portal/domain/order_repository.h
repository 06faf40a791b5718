#pragma once

#include "features/b2b_portal/public/b2b_records.h"

#include "core/network/write_intent.h"

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

namespace zantiro {
class HttpPipeline;
}

namespace zantiro::b2b {

// A line to order: a product and its quantity.
struct OrderLineInput {
    QString productId;
    double quantity = 0;
};

// The account's orders.
class OrderRepository {
public:
    static constexpr int kPageSize = 20;

    // newKey: the idempotency key of each placement (a fresh version 4 UUID when none is given).
    explicit OrderRepository(std::shared_ptr<HttpPipeline> client, std::function<QString()> newKey = {});

    // Sends the key given as its "Idempotency-Key", the one of the user's intent kept across its
    // retries; without one a new key (the client's one retry after a refresh the same).
    // requestedDeliveryDate: "yyyy-MM-dd"; an empty note is not sent.
    QCoro::Task<OrderCreated> place(QString supplierTenantId, QList<OrderLineInput> lines, QString note,
        std::optional<QString> requestedDeliveryDate, IdempotencyKey key = {});
    // "supplierId" always, "status" only for a known filter, then "page" and "size". A bare list
    // answer is the whole list, as one page.
    QCoro::Task<Paged<OrderSummary>> list(QString supplierId, int page, std::optional<OrderStatus> status);
    QCoro::Task<OrderDetail> detail(QString orderId);
    // The order as it is after the cancellation; under the key given, when one is.
    QCoro::Task<OrderDetail> cancel(QString orderId, IdempotencyKey key = {});

private:
    std::shared_ptr<HttpPipeline> m_client;
    std::function<QString()> m_newKey;
};

} // namespace zantiro::b2b
