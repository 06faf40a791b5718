#pragma once

#include "core/network/api_constants.h"

#include <QString>

namespace zantiro::AuthEndpoints {

// The sign-in. The base URL followed by the path, as ApiConstants builds the spine's.
inline QString loginUrl() { return ApiConstants::baseUrl() + QStringLiteral("/api/auth/signin"); }

} // namespace zantiro::AuthEndpoints
