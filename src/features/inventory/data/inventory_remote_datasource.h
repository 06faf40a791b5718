#pragma once

#include "features/inventory/public/inventory.h"

#include <QCoroTask>
#include <QList>

#include <optional>

namespace zantiro {

class DioClient;

// Stock-count sessions. Failures are the client's ApiError, or JsonTypeError for an unreadable answer.
class InventoryRemoteDatasource {
public:
    explicit InventoryRemoteDatasource(DioClient& client);

    // "productIds" only when the list is given and not empty.
    QCoro::Task<Inventory> createInventory(qint64 warehouseId, std::optional<QList<qint64>> productIds);
    QCoro::Task<InventoryLine> upsertLine(qint64 inventoryId, qint64 productId,
        std::optional<double> incrementBy, std::optional<double> realQty);
    QCoro::Task<Inventory> getInventory(qint64 inventoryId);

private:
    DioClient& m_client;
};

} // namespace zantiro
