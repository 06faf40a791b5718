#pragma once

#include "core/network/api_constants.h"

#include <QString>
#include <QStringView>

namespace zantiro::AnalyticsEndpoints {

// "/api/analytics" followed by the rest ("/sales/summary").
inline QString url(QStringView rest)
{
    return ApiConstants::baseUrl() + QStringLiteral("/api/analytics") + rest.toString();
}

} // namespace zantiro::AnalyticsEndpoints
