#include "standin/routes/routes.h"

#include "standin/standin_server.h"

#include <QJsonObject>

namespace zantiro::standin {

namespace {

// No newer version: the installed one is the latest.
Answer versionCheck(const HttpRequest& request)
{
    const QString current = request.queryValue(QStringLiteral("currentVersion"));
    return Answer::json(200,
        QJsonObject {
            { QStringLiteral("latestVersion"), current.isEmpty() ? QJsonValue() : QJsonValue(current) },
            { QStringLiteral("updateAvailable"), false },
            { QStringLiteral("mandatory"), false },
            { QStringLiteral("gracePeriodActive"), false },
            { QStringLiteral("mandatoryAfter"), QJsonValue() },
            { QStringLiteral("downloadUrl"), QJsonValue() },
            { QStringLiteral("message"), QJsonValue() },
        });
}

} // namespace

void registerAppVersionRoutes(StandinServer& server)
{
    server.route("GET", QStringLiteral("/api/app-version/check"), versionCheck);
}

} // namespace zantiro::standin
