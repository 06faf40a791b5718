#pragma once

#include "core/network/api_constants.h"

#include <QString>

namespace zantiro::AppVersionEndpoints {

// The check of the installed version. The base URL followed by the path, as ApiConstants builds the spine's.
inline QString appVersionCheckUrl()
{
    return ApiConstants::baseUrl() + QStringLiteral("/api/app-version/check");
}

} // namespace zantiro::AppVersionEndpoints
