#include "features/inventory/data/inventory_repository_impl.h"

#include "features/inventory/data/inventory_remote_datasource.h"

namespace zantiro {

InventoryRepositoryImpl::InventoryRepositoryImpl(std::shared_ptr<InventoryRemoteDatasource> datasource)
    : m_datasource(std::move(datasource))
{
}

QCoro::Task<Inventory> InventoryRepositoryImpl::createInventory(
    qint64 warehouseId, std::optional<QList<qint64>> productIds)
{
    return m_datasource->createInventory(warehouseId, std::move(productIds));
}

QCoro::Task<InventoryLine> InventoryRepositoryImpl::upsertLine(
    qint64 inventoryId, qint64 productId, std::optional<double> incrementBy, std::optional<double> realQty)
{
    return m_datasource->upsertLine(inventoryId, productId, incrementBy, realQty);
}

QCoro::Task<Inventory> InventoryRepositoryImpl::getInventory(qint64 inventoryId)
{
    return m_datasource->getInventory(inventoryId);
}

} // namespace zantiro
