#include "features/app_version/public/app_version_status.h"

#include "core/util/json_read.h"

#include <QUrl>

namespace zantiro {

namespace {

std::optional<QDateTime> dateTimeOrNone(const QJsonValue& value)
{
    if (!value.isString() || value.toString().isEmpty())
        return std::nullopt;
    const QDateTime parsed = QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
    return parsed.isValid() ? std::optional<QDateTime>(parsed) : std::nullopt;
}

} // namespace

AppVersionStatus AppVersionStatus::fromCheckResponse(const QJsonObject& json, const QString& currentVersion)
{
    const bool updateAvailable = json::optBool(json, QStringLiteral("updateAvailable")).value_or(false);
    const bool mandatory = json::optBool(json, QStringLiteral("mandatory")).value_or(false);
    const bool gracePeriodActive = json::optBool(json, QStringLiteral("gracePeriodActive")).value_or(false);
    json::optText(json, QStringLiteral("message")); // unused, but its type is checked like the others

    AppVersionStatus result;
    if (mandatory)
        result.status
            = gracePeriodActive ? AppUpdateStatus::updateRequiredWithGrace : AppUpdateStatus::updateRequired;
    else
        result.status = updateAvailable ? AppUpdateStatus::updateAvailable : AppUpdateStatus::upToDate;
    result.currentVersion = currentVersion;
    result.latestVersion = json::optText(json, QStringLiteral("latestVersion")).value_or(currentVersion);
    result.downloadUrl = json::optText(json, QStringLiteral("downloadUrl"));
    result.mandatoryAfter = dateTimeOrNone(json.value(QStringLiteral("mandatoryAfter")));
    return result;
}

std::optional<QString> AppVersionStatus::safeDownloadUrl() const
{
    if (!downloadUrl || downloadUrl->isEmpty())
        return std::nullopt;
    const QUrl url(*downloadUrl, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty())
        return std::nullopt;
    return downloadUrl;
}

bool AppVersionStatus::requiresBlockingDialog() const
{
    return status == AppUpdateStatus::updateRequired && safeDownloadUrl().has_value();
}

bool AppVersionStatus::requiresUpdateWarningWithoutUrl() const
{
    return status == AppUpdateStatus::updateRequired && !safeDownloadUrl().has_value();
}

} // namespace zantiro
