#pragma once

#include "common/paging/paginated_response.h"
#include "core/async/widget_task.h"
#include "core/network/write_intent.h"
#include "core/state/async_value.h"
#include "core/state/state_notifier.h"
#include "features/manufacturing/public/manufacturing_order.h"
#include "features/manufacturing/public/manufacturing_writes.h"
#include "features/selling/public/sale.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace zantiro {

class ManufacturingOrderRepository;

// The one way pages reach the manufacturing orders. Its state is the first 20 orders, unfiltered,
// as load() last read them; every change reloads it once the change succeeded. A failed change
// reaches the caller and skips that reload; a failed reload stays in the state and leaves the
// change's own result alone.
class ManufacturingOrderController final : public StateNotifier<AsyncValue<QList<ManufacturingOrder>>> {
public:
    using State = AsyncValue<QList<ManufacturingOrder>>;

    // Asks nothing until the first load().
    explicit ManufacturingOrderController(std::shared_ptr<ManufacturingOrderRepository> repository);

    // Never fails; of overlapping loads the last one started wins.
    QCoro::Task<> load();
    // The state is not touched.
    QCoro::Task<PaginatedResponse<ManufacturingOrder>> searchPage(int page, int size,
        std::optional<QString> keyword, std::optional<QString> status, std::optional<qint64> quotationId);
    QCoro::Task<ManufacturingOrder> findById(qint64 id);

    QCoro::Task<ManufacturingOrder> createFromBom(ManufacturingOrder order, IdempotencyKey key);
    QCoro::Task<ManufacturingOrder> update(qint64 id, ManufacturingOrder order, IdempotencyKey key);
    // The order the server answers is dropped: callers read again.
    QCoro::Task<> release(qint64 id, IdempotencyKey key);
    QCoro::Task<> start(qint64 id, IdempotencyKey key);
    QCoro::Task<> complete(qint64 id, IdempotencyKey key);
    QCoro::Task<> cancel(qint64 id, IdempotencyKey key);
    QCoro::Task<SalePtr> createDeliveryNote(qint64 clientId, qint64 id, IdempotencyKey key);

    // The delivery notes whose outcome is unknown, for the session.
    MfgDeliveryNotes& deliveryNotes() { return m_deliveryNotes; }

private:
    template <class T> QCoro::Task<T> reloadAfter(QCoro::Task<T> change);
    QCoro::Task<> stepThenReload(QCoro::Task<ManufacturingOrder> change);

    std::shared_ptr<ManufacturingOrderRepository> m_repository;
    LatestAnswer m_loads;
    MfgDeliveryNotes m_deliveryNotes;
};

} // namespace zantiro
