#pragma once

#include "features/manufacturing/public/manufacturing_order.h"

#include <QJsonObject>

namespace zantiro {

// The JSON reading of a component line: ids and index integers or null, the component id
// required; amounts a number or a text with a decimal point, 0 otherwise. JsonTypeError else.
struct ManufacturingOrderLineModel : ManufacturingOrderLine {
    static ManufacturingOrderLineModel fromJson(const QJsonObject& json);
    static ManufacturingOrderLineModel fromEntity(const ManufacturingOrderLine& line);
    // "id" only when present; the component's name stays the server's.
    QJsonObject toJson() const;
};

// The JSON reading of an order, itself the order: "productId" and "warehouseId" required
// integers, other ids integers or null, texts texts or null ("status" "DRAFT" when missing),
// amounts as for the lines, "lines" a list of objects or null. Any other shape fails the whole
// reading with JsonTypeError.
struct ManufacturingOrderModel : ManufacturingOrder {
    static ManufacturingOrderModel fromJson(const QJsonObject& json);
    static ManufacturingOrderModel fromEntity(const ManufacturingOrder& order);
    // What the client may set: "id" only when present, product, warehouse, quantity, the two typed
    // costs, "note" (null when none) and the lines as they are. Number, status, names, dates and
    // the computed costs stay the server's.
    QJsonObject toJson() const;
};

} // namespace zantiro
