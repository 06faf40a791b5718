#pragma once

#include "core/network/api_constants.h"

#include <QString>

namespace zantiro::AppContextEndpoints {

// The signed-in user's context and menu. The base URL followed by the path, as ApiConstants builds the
// spine's.
inline QString meContextUrl() { return ApiConstants::baseUrl() + QStringLiteral("/api/me/context"); }

} // namespace zantiro::AppContextEndpoints
