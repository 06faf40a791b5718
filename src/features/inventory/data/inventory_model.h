#pragma once

#include "common/paging/paginated_response.h"
#include "features/inventory/public/inventory.h"

#include <QJsonObject>

namespace zantiro {

// The readers are strict: a missing required key, an integer that is not a JSON integer, a text
// that is not a string, a quantity that is not a number or a date that does not read fail the whole
// answer with JsonTypeError.
struct InventoryLineModel {
    InventoryLine line;

    static InventoryLineModel fromJson(const QJsonObject& json);
    InventoryLine toEntity() const { return line; }
};

struct InventoryModel {
    Inventory inventory;

    static InventoryModel fromJson(const QJsonObject& json);
    Inventory toEntity() const { return inventory; }

    // A page of counts; "size" must be there although it is not kept.
    static PaginatedResponse<InventoryModel> pageFromJson(const QJsonObject& json);
};

} // namespace zantiro
