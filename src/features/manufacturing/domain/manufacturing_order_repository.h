/*
 * Sets the abstract contract for reading, changing and stepping manufacturing orders, in terms of
 * entities rather than JSON models. The writes take an idempotency key that the caller supplies.
 * Every call returns a task, so results and failures arrive when it is awaited.
 */
#pragma once

#include "common/paging/paginated_response.h"
#include "core/network/write_intent.h"
#include "features/manufacturing/public/manufacturing_order.h"
#include "features/selling/public/sale.h"

#include <QCoroTask>
#include <QString>

#include <optional>

namespace zantiro {

// The company's manufacturing orders, all on the server. Failures pass through unchanged.
class ManufacturingOrderRepository {
public:
    // Virtual so that an implementation can be destroyed through a pointer to this interface.
    virtual ~ManufacturingOrderRepository() = default;

    // An optional filter left at nullopt does not narrow the search.
    virtual QCoro::Task<PaginatedResponse<ManufacturingOrder>> search(int page, int size,
        std::optional<QString> keyword, std::optional<QString> status, std::optional<qint64> quotationId)
        = 0;
    virtual QCoro::Task<ManufacturingOrder> findById(qint64 id) = 0;
    virtual QCoro::Task<ManufacturingOrder> update(qint64 id, ManufacturingOrder order, IdempotencyKey key)
        = 0;
    virtual QCoro::Task<ManufacturingOrder> createFromBom(ManufacturingOrder order, IdempotencyKey key) = 0;
    virtual QCoro::Task<ManufacturingOrder> release(qint64 id, IdempotencyKey key) = 0;
    virtual QCoro::Task<ManufacturingOrder> start(qint64 id, IdempotencyKey key) = 0;
    virtual QCoro::Task<ManufacturingOrder> complete(qint64 id, IdempotencyKey key) = 0;
    virtual QCoro::Task<ManufacturingOrder> cancel(qint64 id, IdempotencyKey key) = 0;
    // Takes the client first and the order second. Both are qint64, so the compiler does not
    // notice a swap.
    virtual QCoro::Task<SalePtr> createDeliveryNote(qint64 clientId, qint64 id, IdempotencyKey key) = 0;
};

} // namespace zantiro
