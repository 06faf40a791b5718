/*
 * Declares the InventoryRepository that answers from the remote datasource, with models turned
 * into entities on the way out.
 */
#pragma once

#include "core/network/write_intent.h"
#include "features/inventory/domain/inventory_repository.h"

#include <memory>

namespace zantiro {

// A forward declaration is enough, as the model is only named in a task's type here; users of this
// header do not pull in the JSON readers.
struct InventoryModel;
class InventoryRemoteDatasource;

class InventoryRepositoryImpl final : public InventoryRepository {
public:
    explicit InventoryRepositoryImpl(std::shared_ptr<InventoryRemoteDatasource> datasource);

    QCoro::Task<PaginatedResponse<Inventory>> search(
        qint64 warehouseId, int page, std::optional<QStringList> statuses) override;
    QCoro::Task<Inventory> getById(qint64 id) override;
    QCoro::Task<Inventory> create(
        qint64 warehouseId, std::optional<QList<qint64>> productIds, IdempotencyKey key) override;
    QCoro::Task<InventoryLine> upsertLine(qint64 inventoryId, qint64 productId,
        std::optional<double> incrementBy, std::optional<double> realQty, IdempotencyKey key) override;
    QCoro::Task<> deleteLine(qint64 inventoryId, qint64 productId, IdempotencyKey key) override;
    QCoro::Task<Inventory> start(qint64 id, IdempotencyKey key) override;
    QCoro::Task<Inventory> backToDraft(qint64 id, IdempotencyKey key) override;
    QCoro::Task<Inventory> validate(qint64 id, IdempotencyKey key) override;
    QCoro::Task<Inventory> cancel(qint64 id, IdempotencyKey key) override;

private:
    // Static, so a conversion still waiting for its answer holds no pointer to the repository.
    static QCoro::Task<Inventory> entity(QCoro::Task<InventoryModel> model);

    // Shared ownership: the datasource lives at least as long as this repository.
    std::shared_ptr<InventoryRemoteDatasource> m_datasource;
};

} // namespace zantiro
