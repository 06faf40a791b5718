#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace zantiro {

// One product's counted quantity on a stock count.
struct InventoryLine {
    std::optional<qint64> id;
    qint64 productId = 0;
    std::optional<QString> productName;
    std::optional<double> theoreticalQty;
    std::optional<double> realQty;

    // Numbers may come as numeric texts; "productId" (or a nested "product"'s id) is required.
    static InventoryLine fromJson(const QJsonObject& json);
};

// A stock-count session of one warehouse.
struct Inventory {
    qint64 id = 0;
    std::optional<QString> code;
    std::optional<QString> inventoryDate;
    std::optional<QString> status;
    std::optional<qint64> warehouseId;
    QList<InventoryLine> lines;

    // "id" is required; a code or status of another type than text fails the read (JsonTypeError).
    static Inventory fromJson(const QJsonObject& json);
};

} // namespace zantiro
