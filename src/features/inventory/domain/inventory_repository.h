#pragma once

#include "features/inventory/public/inventory.h"

#include <QCoroTask>
#include <QList>

#include <optional>

namespace zantiro {

class InventoryRepository {
public:
    virtual ~InventoryRepository() = default;
    virtual QCoro::Task<Inventory> createInventory(
        qint64 warehouseId, std::optional<QList<qint64>> productIds)
        = 0;
    virtual QCoro::Task<InventoryLine> upsertLine(qint64 inventoryId, qint64 productId,
        std::optional<double> incrementBy, std::optional<double> realQty)
        = 0;
    virtual QCoro::Task<Inventory> getInventory(qint64 inventoryId) = 0;
};

} // namespace zantiro
