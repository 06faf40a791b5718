#pragma once

#include "core/network/api_constants.h"

#include <QString>

namespace zantiro::SaleEndpoints {

// The sales documents. The base URL followed by the path, as ApiConstants builds the spine's.
inline QString saleUrl() { return ApiConstants::baseUrl() + QStringLiteral("/api/sales"); }

} // namespace zantiro::SaleEndpoints
