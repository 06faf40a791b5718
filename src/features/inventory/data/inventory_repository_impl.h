#pragma once

#include "features/inventory/domain/inventory_repository.h"

#include <memory>

namespace zantiro {

class InventoryRemoteDatasource;

class InventoryRepositoryImpl final : public InventoryRepository {
public:
    explicit InventoryRepositoryImpl(std::shared_ptr<InventoryRemoteDatasource> datasource);

    QCoro::Task<Inventory> createInventory(
        qint64 warehouseId, std::optional<QList<qint64>> productIds) override;
    QCoro::Task<InventoryLine> upsertLine(qint64 inventoryId, qint64 productId,
        std::optional<double> incrementBy, std::optional<double> realQty) override;
    QCoro::Task<Inventory> getInventory(qint64 inventoryId) override;

private:
    std::shared_ptr<InventoryRemoteDatasource> m_datasource;
};

} // namespace zantiro
