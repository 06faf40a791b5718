/*
 * Answers the app's update check from one configured string. The string is copied into the handler
 * when the route is registered, so a later change to the settings does not reach it. Each request
 * then supplies only the caller's installed version, and versionCheck combines the two into flags,
 * a version number, a deadline and a download link.
 */
#include "standin/routes/routes.h"

#include "standin/standin_server.h"

#include <QDateTime>
#include <QJsonObject>

namespace zantiro::standin {

namespace {

const QString kInstallerUrl
    = QStringLiteral("https://download.zantiro.tn/windows/stable/Zantiro-Setup-latest.exe");

// The version after the installed one ("1.4.2" gives "1.5.0").
QString nextVersion(const QString& current)
{
    // "1.x" fails at the second number and an empty text has one part, so both end as "2.0.0".
    const QStringList parts = current.split(QLatin1Char('.'));
    bool ok = parts.size() >= 2;
    const int major = ok ? parts[0].toInt(&ok) : 0;
    const int minor = ok ? parts[1].toInt(&ok) : 0;
    return ok ? QStringLiteral("%1.%2.0").arg(major).arg(minor + 1) : QStringLiteral("2.0.0");
}

// Up to date unless the run was told otherwise (StandinSettings::appVersionAnswer).
Answer versionCheck(const HttpRequest& request, const QString& answer)
{
    const QString current = request.queryValue(QStringLiteral("currentVersion"));
    const bool newer = StandinSettings::appVersionAnswers().contains(answer);
    // The prefix test makes "required-no-url" mandatory too, although it gets no download link.
    const bool mandatory = answer.startsWith(QLatin1String("required")) || answer == QLatin1String("grace");
    QJsonValue latest = current.isEmpty() ? QJsonValue() : QJsonValue(current);
    // Replaces even the null left by a missing currentVersion, which then reads "2.0.0".
    if (newer)
        latest = nextVersion(current);
    // Stays JSON null unless the answer is "grace", which sets it 14 days ahead in UTC.
    QJsonValue deadline;
    if (answer == QLatin1String("grace"))
        deadline = QDateTime::currentDateTimeUtc().addDays(14).toString(Qt::ISODate);
    return Answer::json(200,
        QJsonObject {
            { QStringLiteral("latestVersion"), latest },
            { QStringLiteral("updateAvailable"), newer },
            { QStringLiteral("mandatory"), mandatory },
            { QStringLiteral("gracePeriodActive"), answer == QLatin1String("grace") },
            { QStringLiteral("mandatoryAfter"), deadline },
            { QStringLiteral("downloadUrl"),
                newer && answer != QLatin1String("required-no-url") ? QJsonValue(kInstallerUrl)
                                                                    : QJsonValue() },
            { QStringLiteral("message"), QJsonValue() },
        });
}

} // namespace

void registerAppVersionRoutes(StandinServer& server)
{
    server.route("GET", QStringLiteral("/api/app-version/check"),
        [answer = server.settings().appVersionAnswer](
            const HttpRequest& request) { return versionCheck(request, answer); });
}

} // namespace zantiro::standin
