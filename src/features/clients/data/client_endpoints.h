#pragma once

#include "core/network/api_constants.h"

#include <QString>

namespace zantiro::ClientEndpoints {

// The customers. The base URL followed by the path, as ApiConstants builds the spine's.
inline QString clientsUrl() { return ApiConstants::baseUrl() + QStringLiteral("/api/clients"); }

} // namespace zantiro::ClientEndpoints
