#include "features/inventory/data/inventory_remote_datasource.h"

#include "core/network/dio_client.h"
#include "features/inventory/data/inventory_endpoints.h"

#include <QJsonArray>
#include <QJsonObject>

namespace zantiro {

InventoryRemoteDatasource::InventoryRemoteDatasource(DioClient& client)
    : m_client(client)
{
}

QCoro::Task<Inventory> InventoryRemoteDatasource::createInventory(
    qint64 warehouseId, std::optional<QList<qint64>> productIds)
{
    QJsonObject body { { QStringLiteral("warehouseId"), warehouseId } };
    if (productIds && !productIds->isEmpty()) {
        QJsonArray ids;
        for (const qint64 id : *productIds)
            ids.append(id);
        body.insert(QStringLiteral("productIds"), ids);
    }
    QCoro::Task<QJsonObject> pending
        = m_client.postJson<QJsonObject>(InventoryEndpoints::inventoryUrl(), RequestData(body));
    co_return Inventory::fromJson(co_await pending);
}

QCoro::Task<InventoryLine> InventoryRemoteDatasource::upsertLine(
    qint64 inventoryId, qint64 productId, std::optional<double> incrementBy, std::optional<double> realQty)
{
    QJsonObject body { { QStringLiteral("productId"), productId } };
    if (realQty)
        body.insert(QStringLiteral("realQty"), *realQty);
    if (incrementBy)
        body.insert(QStringLiteral("incrementBy"), *incrementBy);
    QCoro::Task<QJsonObject> pending = m_client.postJson<QJsonObject>(
        InventoryEndpoints::inventoryUrl(inventoryId) + QStringLiteral("/lines"), RequestData(body));
    co_return InventoryLine::fromJson(co_await pending);
}

QCoro::Task<Inventory> InventoryRemoteDatasource::getInventory(qint64 inventoryId)
{
    QCoro::Task<QJsonObject> pending
        = m_client.getJson<QJsonObject>(InventoryEndpoints::inventoryUrl(inventoryId));
    co_return Inventory::fromJson(co_await pending);
}

} // namespace zantiro
