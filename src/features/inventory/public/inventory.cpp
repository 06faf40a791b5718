/*
 * Reads stock counts from the server's JSON. Inventory::fromJson hands each element of the lines
 * to InventoryLine::fromJson, and an exception from one line abandons the whole count.
 */
#include "features/inventory/public/inventory.h"

#include "core/util/json_read.h"

#include <QJsonArray>

namespace zantiro {

InventoryLine InventoryLine::fromJson(const QJsonObject& json)
{
    InventoryLine line;
    line.id = json::lenientInt(json.value(QStringLiteral("id")));
    // A missing or non-object product becomes an empty object, so the fallbacks below need no test
    // of their own.
    const QJsonObject product = json.value(QStringLiteral("product")).toObject();
    std::optional<qint64> productId = json::lenientInt(json.value(QStringLiteral("productId")));
    if (!productId)
        productId = json::lenientInt(product.value(QStringLiteral("id")));
    // A line is addressed by its product id, so one without it is refused. The flat key wins;
    // {"product": {"id": 7}} alone gives 7.
    if (!productId)
        throw JsonTypeError(QStringLiteral("an inventory line has no \"productId\""));
    line.productId = *productId;
    line.productName = json::lenientText(
        json::firstOf(json, { QLatin1StringView("productName"), QLatin1StringView("designation") }));
    if (!line.productName)
        line.productName = json::lenientText(product.value(QStringLiteral("name")));
    line.theoreticalQty = json::lenientNumber(json.value(QStringLiteral("theoreticalQty")));
    line.realQty = json::lenientNumber(json.value(QStringLiteral("realQty")));
    return line;
}

Inventory Inventory::fromJson(const QJsonObject& json)
{
    Inventory inventory;
    inventory.id = json::reqIntegerPart(json, QStringLiteral("id"));
    inventory.code = json::optText(json, QStringLiteral("code"));
    inventory.inventoryDate = json::lenientText(json.value(QStringLiteral("inventoryDate")));
    inventory.status = json::optText(json, QStringLiteral("status"));
    inventory.warehouseId = json::lenientInt(json.value(QStringLiteral("warehouseId")));
    // Missing or non-array lines read as none. An element that is not an object becomes an empty
    // one and is refused for its missing product id.
    for (const QJsonValue& line : json.value(QStringLiteral("lines")).toArray())
        inventory.lines.append(InventoryLine::fromJson(line.toObject()));
    return inventory;
}

} // namespace zantiro
