/*
 * Turns the server's answer to a version check into a status and decides what the interface may do
 * with it. fromCheckResponse picks one of four states and keeps the download link as received. The
 * link is judged when it is needed, by safeDownloadUrl, and the two dialog predicates split a
 * required update on that judgement, so they are not both true.
 */
#include "features/app_version/public/app_version_status.h"

#include "core/util/json_read.h"

#include <QUrl>

namespace zantiro {

namespace {

// Missing, empty or unreadable dates all give none, so a bad deadline does not fail the whole
// check.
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
    // mandatory outranks updateAvailable: true with updateAvailable false still gives a required
    // update. The grace flag counts only here.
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

bool isSecureInstallerUrl(const QString& url)
{
    // Looks at the path alone, ignoring case: "/Setup.EXE?x=1" passes, "/get?file=setup.exe" does
    // not.
    const QUrl parsed(url, QUrl::StrictMode);
    return !url.isEmpty() && parsed.isValid() && parsed.scheme() == QLatin1String("https")
        && !parsed.host().isEmpty() && parsed.path().toLower().endsWith(QLatin1String(".exe"));
}

std::optional<QString> AppVersionStatus::safeDownloadUrl() const
{
    // The installer's own rule: a link the download would refuse would lock the application for good.
    if (!downloadUrl || !isSecureInstallerUrl(*downloadUrl))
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
