/*
 * Abstract access to supplier returns, as coroutines that the caller awaits. Calls that change
 * something take an idempotency key, while the reads take none.
 */
#pragma once

#include "common/paging/paginated_response.h"
#include "core/network/write_intent.h"
#include "features/purchase/public/return_order.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QList>
#include <QString>

#include <optional>

namespace zantiro {

// The supplier returns on the server. Failures reach the caller unchanged.
class ReturnOrderRepository {
public:
    // Virtual so that an implementation is destroyed correctly through a pointer to this
    // interface.
    virtual ~ReturnOrderRepository() = default;

    virtual QCoro::Task<PaginatedResponse<ReturnOrder>> search(int page, int size, QString keyword) = 0;
    virtual QCoro::Task<ReturnOrder> findById(qint64 id) = 0;
    // The order and key are passed by value because a coroutine may outlive the call's arguments,
    // and a reference could dangle once it suspends.
    virtual QCoro::Task<ReturnOrder> add(ReturnOrder order, IdempotencyKey key) = 0;
    virtual QCoro::Task<ReturnOrder> update(qint64 id, ReturnOrder order, IdempotencyKey key) = 0;
    virtual QCoro::Task<ReturnOrder> validate(qint64 id, IdempotencyKey key) = 0;
    virtual QCoro::Task<ReturnOrder> cancel(qint64 id, std::optional<QString> reason, IdempotencyKey key) = 0;
    virtual QCoro::Task<QList<ReturnableLine>> fetchReturnablesForReceipt(qint64 receiptOrderId) = 0;
    // Takes the lines as ready JSON, in the form ReturnFromReceipt::requestLines produces.
    virtual QCoro::Task<ReturnOrder> createFromReceipt(
        QJsonArray lines, qint64 receiptOrderId, std::optional<QString> returnReason, IdempotencyKey key)
        = 0;
};

} // namespace zantiro
