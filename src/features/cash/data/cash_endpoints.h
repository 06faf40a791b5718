#pragma once

#include "core/network/api_constants.h"

#include <QString>

namespace zantiro::CashEndpoints {

// The base URL followed by the path, as ApiConstants builds the spine's.
inline QString posMeUrl() { return ApiConstants::baseUrl() + QStringLiteral("/pos/api/me"); }
inline QString posMeCashUrl() { return ApiConstants::baseUrl() + QStringLiteral("/pos/api/me/cash"); }

} // namespace zantiro::CashEndpoints
