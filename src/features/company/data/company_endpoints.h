/*
 * Builds request addresses by appending fixed paths to ApiConstants::baseUrl(), read again at each
 * call. The longer addresses extend the shorter ones, so changing a shared path moves both.
 */
#pragma once

#include "core/network/api_constants.h"

#include <QString>

namespace zantiro::CompanyEndpoints {

inline QString profitabilitySettingsUrl()
{
    return ApiConstants::baseUrl() + QStringLiteral("/api/settings/profitability");
}

// The fiscal settings of one company.
inline QString fiscalSettingsUrl(qint64 companyId)
{
    return ApiConstants::baseUrl() + QStringLiteral("/api/company-fiscal-settings/")
        + QString::number(companyId);
}

// Where a company's fiscal settings are stored.
inline QString fiscalSettingsUpdateUrl(qint64 companyId)
{
    // Company 1 gives "/api/company-fiscal-settings/1/fiscal-settings", the address of the read
    // plus one segment.
    return fiscalSettingsUrl(companyId) + QStringLiteral("/fiscal-settings");
}

inline QString usersUrl() { return ApiConstants::baseUrl() + QStringLiteral("/api/users"); }

// User 42 gives "/api/users/42".
inline QString userUrl(qint64 userId) { return usersUrl() + QLatin1Char('/') + QString::number(userId); }

inline QString assignableRolesUrl()
{
    return ApiConstants::baseUrl() + QStringLiteral("/api/roles/assignable-with-permissions");
}

} // namespace zantiro::CompanyEndpoints
