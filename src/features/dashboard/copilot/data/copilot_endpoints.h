#pragma once

#include "core/network/api_constants.h"

#include <QString>
#include <QUrl>

namespace zantiro::CopilotEndpoints {

inline QString copilotUrl() { return ApiConstants::baseUrl() + QStringLiteral("/api/copilot"); }

// The tenant id goes into the path as one segment, whatever it holds.
inline QString rootCopilotUrl(const QString& tenantId)
{
    return ApiConstants::baseUrl() + QStringLiteral("/api/root/copilot/")
        + QString::fromLatin1(QUrl::toPercentEncoding(tenantId));
}

} // namespace zantiro::CopilotEndpoints
