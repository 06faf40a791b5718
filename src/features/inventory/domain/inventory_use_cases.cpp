#include "features/inventory/public/inventory_use_cases.h"

#include "features/inventory/domain/inventory_repository.h"

namespace zantiro {

CreateInventory::CreateInventory(std::shared_ptr<InventoryRepository> repository)
    : m_repository(std::move(repository))
{
}

QCoro::Task<Inventory> CreateInventory::call(qint64 warehouseId, std::optional<QList<qint64>> productIds)
{
    return m_repository->createInventory(warehouseId, std::move(productIds));
}

UpsertLine::UpsertLine(std::shared_ptr<InventoryRepository> repository)
    : m_repository(std::move(repository))
{
}

QCoro::Task<InventoryLine> UpsertLine::call(
    qint64 inventoryId, qint64 productId, std::optional<double> incrementBy, std::optional<double> realQty)
{
    return m_repository->upsertLine(inventoryId, productId, incrementBy, realQty);
}

GetInventory::GetInventory(std::shared_ptr<InventoryRepository> repository)
    : m_repository(std::move(repository))
{
}

QCoro::Task<Inventory> GetInventory::call(qint64 inventoryId)
{
    return m_repository->getInventory(inventoryId);
}

} // namespace zantiro
