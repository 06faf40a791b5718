#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace zantiro {

// An https URL with a host whose path, in any case and without its query, ends in ".exe".
bool isSecureInstallerUrl(const QString& url);

enum class AppUpdateStatus { upToDate, updateAvailable, updateRequired, updateRequiredWithGrace };

// What the server says of the installed build.
struct AppVersionStatus {
    AppUpdateStatus status = AppUpdateStatus::upToDate;
    QString currentVersion;
    QString latestVersion; // the current version when the server sends none
    std::optional<QString> downloadUrl; // as sent
    std::optional<QDateTime> mandatoryAfter; // end of the grace period

    // The check's answer. A known key of another JSON type fails it (JsonTypeError), except
    // "mandatoryAfter", which is then simply absent.
    static AppVersionStatus fromCheckResponse(const QJsonObject& json, const QString& currentVersion);

    // The download URL only when the installer's rule takes it (isSecureInstallerUrl).
    std::optional<QString> safeDownloadUrl() const;
    bool requiresBlockingDialog() const;
    bool requiresUpdateWarningWithoutUrl() const;

    bool operator==(const AppVersionStatus&) const = default;
};

} // namespace zantiro
