#pragma once

#include "features/manufacturing/public/manufacturing_order.h"

#include <QJsonObject>

namespace zantiro {

// The JSON reading of a component line: ids and index integers or null, the component id
// required; amounts a number or a text with a decimal point, 0 otherwise. JsonTypeError else.
struct ManufacturingOrderLineModel : ManufacturingOrderLine {
    static ManufacturingOrderLineModel fromJson(const QJsonObject& json);
};

// The JSON reading of an order, itself the order: "productId" and "warehouseId" required
// integers, other ids integers or null, texts texts or null ("status" "DRAFT" when missing),
// amounts as for the lines, "lines" a list of objects or null. Any other shape fails the whole
// reading with JsonTypeError.
struct ManufacturingOrderModel : ManufacturingOrder {
    static ManufacturingOrderModel fromJson(const QJsonObject& json);
};

} // namespace zantiro
