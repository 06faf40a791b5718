#pragma once

#include "core/network/write_intent.h"
#include "features/inventory/public/inventory.h"

#include <QCoroTask>
#include <QList>

#include <memory>
#include <optional>

namespace zantiro {

class InventoryRepository;

// A new count of a warehouse: of the given products only, or of the whole warehouse (the server
// fills its lines) when there are none.
class CreateInventory {
public:
    explicit CreateInventory(std::shared_ptr<InventoryRepository> repository);
    QCoro::Task<Inventory> call(
        qint64 warehouseId, std::optional<QList<qint64>> productIds, IdempotencyKey key);

private:
    std::shared_ptr<InventoryRepository> m_repository;
};

// Adds to (incrementBy) or sets (realQty) a product's counted quantity on a count.
class UpsertLine {
public:
    explicit UpsertLine(std::shared_ptr<InventoryRepository> repository);
    QCoro::Task<InventoryLine> call(qint64 inventoryId, qint64 productId, std::optional<double> incrementBy,
        std::optional<double> realQty, IdempotencyKey key);

private:
    std::shared_ptr<InventoryRepository> m_repository;
};

class GetInventory {
public:
    explicit GetInventory(std::shared_ptr<InventoryRepository> repository);
    QCoro::Task<Inventory> call(qint64 inventoryId);

private:
    std::shared_ptr<InventoryRepository> m_repository;
};

} // namespace zantiro
