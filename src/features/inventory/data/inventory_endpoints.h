/*
 * Builds the inventory addresses on the API's base URL; count 42 is at "/api/inventory/42" under
 * it.
 */
#pragma once

#include "core/network/api_constants.h"

#include <QString>

namespace zantiro::InventoryEndpoints {

inline QString inventoryUrl() { return ApiConstants::baseUrl() + QStringLiteral("/api/inventory"); }
inline QString inventoryUrl(qint64 id) { return inventoryUrl() + QLatin1Char('/') + QString::number(id); }

} // namespace zantiro::InventoryEndpoints
