#pragma once

#include "common/paging/paginated_response.h"
#include "core/network/write_intent.h"
#include "features/inventory/data/inventory_model.h"

#include <QCoroTask>
#include <QList>
#include <QStringList>

#include <optional>

namespace zantiro {

class DioClient;

// The "/api/inventory" calls. Failures are the client's ApiError, or JsonTypeError for an answer
// that does not read; nothing of such an answer is used.
class InventoryRemoteDatasource {
public:
    static constexpr int kPageSize = 20;

    explicit InventoryRemoteDatasource(DioClient& client);

    // Newest count date first; one "statuses" parameter per code, in the order given.
    QCoro::Task<PaginatedResponse<InventoryModel>> search(
        qint64 warehouseId, int page, std::optional<QStringList> statuses);
    QCoro::Task<InventoryModel> getById(qint64 id);
    // "productIds" only when the list is given and not empty (else the whole warehouse).
    QCoro::Task<InventoryModel> create(
        qint64 warehouseId, std::optional<QList<qint64>> productIds, IdempotencyKey key);
    // "incrementBy" adds to the counted quantity, "realQty" replaces it; each sent only when given.
    QCoro::Task<InventoryLineModel> upsertLine(qint64 inventoryId, qint64 productId,
        std::optional<double> incrementBy, std::optional<double> realQty, IdempotencyKey key);
    QCoro::Task<> deleteLine(qint64 inventoryId, qint64 productId, IdempotencyKey key);
    QCoro::Task<InventoryModel> start(qint64 id, IdempotencyKey key);
    QCoro::Task<InventoryModel> backToDraft(qint64 id, IdempotencyKey key);
    QCoro::Task<InventoryModel> validate(qint64 id, IdempotencyKey key);
    QCoro::Task<InventoryModel> cancel(qint64 id, IdempotencyKey key);

private:
    QCoro::Task<InventoryModel> statusChange(qint64 id, QString step, IdempotencyKey key);

    DioClient& m_client;
};

} // namespace zantiro
