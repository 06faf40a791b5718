#pragma once

#include "core/network/api_constants.h"

#include <QString>

namespace zantiro::CompanyEndpoints {

// The signed-in company: the server finds it from the request's tenant.
inline QString currentUrl() { return ApiConstants::companyCurrentUrl(); }

inline QString currentLogoUrl() { return ApiConstants::companyCurrentLogoUrl(); }

// Where the company's logo is shown from: an http(s) key as it is, any other key after the base
// URL as written; empty for no logo.
inline QString logoUrl(const QString& logoKey)
{
    const QString key = logoKey.trimmed();
    if (key.isEmpty() || key.startsWith(QLatin1String("http://"))
        || key.startsWith(QLatin1String("https://")))
        return key;
    return ApiConstants::baseUrl() + key;
}

inline QString externalNotificationSettingsUrl()
{
    return ApiConstants::baseUrl() + QStringLiteral("/api/settings/external-notifications");
}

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
    return fiscalSettingsUrl(companyId) + QStringLiteral("/fiscal-settings");
}

inline QString usersUrl() { return ApiConstants::baseUrl() + QStringLiteral("/api/users"); }

inline QString userUrl(qint64 userId) { return usersUrl() + QLatin1Char('/') + QString::number(userId); }

inline QString assignableRolesUrl()
{
    return ApiConstants::baseUrl() + QStringLiteral("/api/roles/assignable-with-permissions");
}

} // namespace zantiro::CompanyEndpoints
