#include "standin/books/inventory_book.h"

#include <QJsonArray>

namespace zantiro::standin {

QJsonObject StandinInventoryLine::toJson() const
{
    return QJsonObject { { QStringLiteral("id"), id }, { QStringLiteral("productId"), productId },
        { QStringLiteral("productName"), productName }, { QStringLiteral("theoreticalQty"), theoreticalQty },
        { QStringLiteral("realQty"), realQty ? QJsonValue(*realQty) : QJsonValue() } };
}

QJsonObject StandinInventory::toJson() const
{
    QJsonArray rows;
    for (const StandinInventoryLine& line : lines)
        rows.append(line.toJson());
    return QJsonObject { { QStringLiteral("id"), id }, { QStringLiteral("code"), code },
        { QStringLiteral("inventoryDate"), inventoryDate }, { QStringLiteral("status"), status },
        { QStringLiteral("warehouseId"), warehouseId }, { QStringLiteral("lines"), rows } };
}

StandinInventory* InventoryBook::inventory(const QString& tenant, qint64 id)
{
    for (StandinInventory& inventory : m_inventories[tenant])
        if (inventory.id == id)
            return &inventory;
    return nullptr;
}

} // namespace zantiro::standin
