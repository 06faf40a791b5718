#pragma once

#include "core/network/api_constants.h"

#include <QString>

namespace zantiro::DepotEndpoints {

// The warehouses. The base URL followed by the path, as ApiConstants builds the spine's.
inline QString warehouseUrl() { return ApiConstants::baseUrl() + QStringLiteral("/api/warehouses"); }

} // namespace zantiro::DepotEndpoints
