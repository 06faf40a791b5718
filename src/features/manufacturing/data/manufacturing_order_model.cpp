/*
 * Converts manufacturing orders and their lines between JSON and the domain types. The models
 * derive from the domain types, and fromEntity() copies a plain object into a model so that
 * toJson() can be called on it. Reading takes in more fields than writing sends, so an order
 * written and read back from that JSON alone would lose some. The local helpers settle what a
 * missing value becomes.
 */
#include "features/manufacturing/public/manufacturing_order_model.h"

#include "core/util/json_point_number.h"
#include "core/util/json_read.h"

#include <QJsonArray>

namespace zantiro {

namespace {

// An absent amount becomes 0 and can no longer be told from a real 0.
double amount(const QJsonObject& json, const char* key)
{
    return json::pointNumberOrZero(json.value(QLatin1StringView(key)));
}

std::optional<QString> text(const QJsonObject& json, const char* key)
{
    return json::optText(json, QLatin1StringView(key));
}

std::optional<qint64> integer(const QJsonObject& json, const char* key)
{
    return json::optInt(json, QLatin1StringView(key));
}

// Missing and null both mean no lines. Any other type throws, where toArray() alone would quietly
// turn an object or a text into an empty list.
QJsonArray listOrEmpty(const QJsonObject& json, const QString& key)
{
    const QJsonValue value = json.value(key);
    if (value.isNull() || value.isUndefined())
        return {};
    if (!value.isArray())
        throw JsonTypeError(QStringLiteral("\"%1\": expected array").arg(key));
    return value.toArray();
}

} // namespace

ManufacturingOrderLineModel ManufacturingOrderLineModel::fromJson(const QJsonObject& json)
{
    ManufacturingOrderLineModel line;
    line.id = integer(json, "id");
    // Required, unlike the line's own id: a line must name its component.
    line.componentProductId = json::reqInt(json, QStringLiteral("componentProductId"));
    line.componentProductName = text(json, "componentProductName");
    line.plannedQuantity = amount(json, "plannedQuantity");
    line.consumedQuantity = amount(json, "consumedQuantity");
    line.unit = text(json, "unit");
    line.unitCostHt = amount(json, "unitCostHt");
    line.totalCostHt = amount(json, "totalCostHt");
    line.lineIndex = integer(json, "lineIndex");
    return line;
}

ManufacturingOrderModel ManufacturingOrderModel::fromJson(const QJsonObject& json)
{
    ManufacturingOrderModel order;
    order.id = integer(json, "id");
    order.number = text(json, "number");
    order.quotationId = integer(json, "quotationId");
    order.productId = json::reqInt(json, QStringLiteral("productId"));
    order.productName = text(json, "productName");
    order.warehouseId = json::reqInt(json, QStringLiteral("warehouseId"));
    order.warehouseName = text(json, "warehouseName");
    order.quantityToProduce = amount(json, "quantityToProduce");
    order.quantityProduced = amount(json, "quantityProduced");
    // Only an absent status becomes DRAFT; a status that is sent is kept as it is, even an unknown
    // one.
    order.status = text(json, "status").value_or(QStringLiteral("DRAFT"));
    // The three dates stay text as the server wrote them; nothing here checks or converts them.
    order.plannedStartDate = text(json, "plannedStartDate");
    order.startedAt = text(json, "startedAt");
    order.finishedAt = text(json, "finishedAt");
    order.plannedMaterialCostHt = amount(json, "plannedMaterialCostHt");
    order.actualMaterialCostHt = amount(json, "actualMaterialCostHt");
    order.laborCostHt = amount(json, "laborCostHt");
    order.overheadCostHt = amount(json, "overheadCostHt");
    order.totalProductionCostHt = amount(json, "totalProductionCostHt");
    order.unitProductionCostHt = amount(json, "unitProductionCostHt");
    order.note = text(json, "note");
    // The list holds domain lines, so each model read is stored as its base part. toJson() has to
    // turn the lines into models again.
    order.lines = json::objectList<ManufacturingOrderLine>(
        listOrEmpty(json, QStringLiteral("lines")), &ManufacturingOrderLineModel::fromJson, u"lines");
    return order;
}

ManufacturingOrderLineModel ManufacturingOrderLineModel::fromEntity(const ManufacturingOrderLine& line)
{
    ManufacturingOrderLineModel model;
    // Assigns the whole base part at once, so a field added to the domain line is copied without a
    // change here.
    static_cast<ManufacturingOrderLine&>(model) = line;
    return model;
}

QJsonObject ManufacturingOrderLineModel::toJson() const
{
    QJsonObject json;
    // Without an id the key is left out altogether, whereas an absent unit or lineIndex below is
    // written as an explicit null.
    if (id)
        json.insert(QStringLiteral("id"), *id);
    // The component goes out by its id only; its name is read but never written.
    json.insert(QStringLiteral("componentProductId"), componentProductId);
    json.insert(QStringLiteral("plannedQuantity"), plannedQuantity);
    json.insert(QStringLiteral("consumedQuantity"), consumedQuantity);
    json.insert(QStringLiteral("unit"), unit ? QJsonValue(*unit) : QJsonValue());
    json.insert(QStringLiteral("unitCostHt"), unitCostHt);
    json.insert(QStringLiteral("totalCostHt"), totalCostHt);
    json.insert(QStringLiteral("lineIndex"), lineIndex ? QJsonValue(*lineIndex) : QJsonValue());
    return json;
}

ManufacturingOrderModel ManufacturingOrderModel::fromEntity(const ManufacturingOrder& order)
{
    ManufacturingOrderModel model;
    static_cast<ManufacturingOrder&>(model) = order;
    return model;
}

QJsonObject ManufacturingOrderModel::toJson() const
{
    QJsonObject json;
    if (id)
        json.insert(QStringLiteral("id"), *id);
    // Only these fields are sent. Number, status, quotation, dates, produced quantity and the
    // material, total and unit costs are left out, so changing them on the entity has no effect on
    // a request built from this JSON.
    json.insert(QStringLiteral("productId"), productId);
    json.insert(QStringLiteral("warehouseId"), warehouseId);
    json.insert(QStringLiteral("quantityToProduce"), quantityToProduce);
    json.insert(QStringLiteral("laborCostHt"), laborCostHt);
    json.insert(QStringLiteral("overheadCostHt"), overheadCostHt);
    // An absent note is written as null, so the key is present either way.
    json.insert(QStringLiteral("note"), note ? QJsonValue(*note) : QJsonValue());
    // An order without lines sends an empty array, not a missing key. Lines keep the order they
    // have in the list; lineIndex is copied and not renumbered.
    QJsonArray written;
    for (const ManufacturingOrderLine& line : lines)
        written.append(ManufacturingOrderLineModel::fromEntity(line).toJson());
    json.insert(QStringLiteral("lines"), written);
    return json;
}

} // namespace zantiro
