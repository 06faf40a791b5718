/*
 * Sends the platform and the installed version to the server and builds the status from its
 * answer.
 */
#include "features/app_version/data/app_version_remote_datasource.h"

#include "core/network/dio_client.h"
#include "features/app_version/data/app_version_endpoints.h"

#include <QJsonObject>

namespace zantiro {

QCoro::Task<AppVersionStatus> AppVersionRemoteDatasource::check()
{
    const QueryParameters query {
        { QStringLiteral("platform"), QStringLiteral("WINDOWS") },
        { QStringLiteral("currentVersion"), m_currentVersion },
    };
    // No options are passed, so the client's default decides which statuses count as an answer.
    QCoro::Task<QJsonObject> request
        = m_client.getJson<QJsonObject>(AppVersionEndpoints::appVersionCheckUrl(), query);
    const QJsonObject answer = co_await request;
    // Given the same version that was sent in the query.
    co_return AppVersionStatus::fromCheckResponse(answer, m_currentVersion);
}

} // namespace zantiro
