/*
 * Fetches the product news and marks an item as seen through a borrowed HTTP client, which must
 * outlive the tasks started here. Exceptions of the JSON reader reach whoever awaits list().
 */
#include "features/dashboard/data/feature_announcement_remote_datasource.h"

#include "core/network/dio_client.h"
#include "features/dashboard/data/dashboard_endpoints.h"
#include "features/dashboard/data/dashboard_json.h"

namespace zantiro {

QCoro::Task<FeatureAnnouncementListResult> FeatureAnnouncementRemoteDatasource::list()
{
    const QueryParameters query {
        { QStringLiteral("platform"), QStringLiteral("WINDOWS") },
        { QStringLiteral("currentVersion"), m_currentVersion },
    };
    QCoro::Task<QJsonObject> request
        = m_client.getJson<QJsonObject>(DashboardEndpoints::featureAnnouncementsUrl(), query);
    const QJsonObject answer = co_await request;
    co_return featureAnnouncementListResultFromJson(answer);
}

QCoro::Task<> FeatureAnnouncementRemoteDatasource::markSeen(qint64 id)
{
    // For id 7 the path ends in "/api/feature-announcements/7/seen".
    const QString path = DashboardEndpoints::featureAnnouncementsUrl() + QLatin1Char('/')
        + QString::number(id) + QStringLiteral("/seen");
    QCoro::Task<QJsonValue> request = m_client.postJson<QJsonValue>(path);
    // The answer's content is dropped; awaiting it makes the caller's task end only after the post
    // has.
    co_await request;
}

} // namespace zantiro
