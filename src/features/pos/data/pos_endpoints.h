#pragma once

#include "core/network/api_constants.h"

#include <QString>

namespace zantiro::PosEndpoints {

// The base URL followed by the path, as ApiConstants builds the spine's.
inline QString shoppingCartUrl() { return ApiConstants::baseUrl() + QStringLiteral("/api/shopping-cart"); }
inline QString cartItemUrl() { return ApiConstants::baseUrl() + QStringLiteral("/api/cart-item"); }

} // namespace zantiro::PosEndpoints
