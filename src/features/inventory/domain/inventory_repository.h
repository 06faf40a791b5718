/*
 * Sets out the reads and writes on stock counts that the use cases and the targeted count run on,
 * without tying them to HTTP. Each write takes an idempotency key, the two reads none.
 */
#pragma once

#include "common/paging/paginated_response.h"
#include "core/network/write_intent.h"
#include "features/inventory/public/inventory.h"

#include <QCoroTask>
#include <QList>
#include <QStringList>

#include <optional>

namespace zantiro {

// The stock counts the server keeps; every failure reaches the caller unchanged.
class InventoryRepository {
public:
    // Lets an implementation be destroyed through a pointer to this interface.
    virtual ~InventoryRepository() = default;
    virtual QCoro::Task<PaginatedResponse<Inventory>> search(
        qint64 warehouseId, int page, std::optional<QStringList> statuses)
        = 0;
    virtual QCoro::Task<Inventory> getById(qint64 id) = 0;
    virtual QCoro::Task<Inventory> create(
        qint64 warehouseId, std::optional<QList<qint64>> productIds, IdempotencyKey key)
        = 0;
    // Answers with the changed line alone, so a caller that shows a whole count has to put it in
    // its place.
    virtual QCoro::Task<InventoryLine> upsertLine(qint64 inventoryId, qint64 productId,
        std::optional<double> incrementBy, std::optional<double> realQty, IdempotencyKey key)
        = 0;
    virtual QCoro::Task<> deleteLine(qint64 inventoryId, qint64 productId, IdempotencyKey key) = 0;
    // This step and the three below must keep the same signature: InventoryStatusChange holds one
    // of them as a member pointer.
    virtual QCoro::Task<Inventory> start(qint64 id, IdempotencyKey key) = 0;
    virtual QCoro::Task<Inventory> backToDraft(qint64 id, IdempotencyKey key) = 0;
    virtual QCoro::Task<Inventory> validate(qint64 id, IdempotencyKey key) = 0;
    virtual QCoro::Task<Inventory> cancel(qint64 id, IdempotencyKey key) = 0;
};

} // namespace zantiro
