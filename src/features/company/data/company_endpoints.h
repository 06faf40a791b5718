#pragma once

#include "core/network/api_constants.h"

#include <QString>

namespace zantiro::CompanyEndpoints {

inline QString profitabilitySettingsUrl()
{
    return ApiConstants::baseUrl() + QStringLiteral("/api/settings/profitability");
}

} // namespace zantiro::CompanyEndpoints
