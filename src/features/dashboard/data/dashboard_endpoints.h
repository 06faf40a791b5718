#pragma once

#include "core/network/api_constants.h"

#include <QString>

namespace zantiro::DashboardEndpoints {

// The news of the product. The base URL followed by the path, as ApiConstants builds the spine's.
inline QString featureAnnouncementsUrl()
{
    return ApiConstants::baseUrl() + QStringLiteral("/api/feature-announcements");
}

} // namespace zantiro::DashboardEndpoints
