/*
 * Lists the user's reminders and marks one or all of them as read through a borrowed HTTP client,
 * which must outlive the tasks started here. Marking returns no new list, so callers must update
 * or reload their own.
 */
#include "features/dashboard/data/notification_remote_datasource.h"

#include "core/network/api_constants.h"
#include "core/network/dio_client.h"
#include "features/dashboard/data/dashboard_json.h"

namespace zantiro {

QCoro::Task<QList<AppNotification>> NotificationRemoteDatasource::listRecent()
{
    QCoro::Task<QJsonArray> request = m_client.getJson<QJsonArray>(ApiConstants::notificationsUrl());
    const QJsonArray answer = co_await request;
    co_return appNotificationListFromJson(answer);
}

QCoro::Task<> NotificationRemoteDatasource::markRead(qint64 id)
{
    // For id 7 the path is the list's address followed by "/7/read".
    const QString path
        = ApiConstants::notificationsUrl() + QLatin1Char('/') + QString::number(id) + QStringLiteral("/read");
    QCoro::Task<QJsonValue> request = m_client.postJson<QJsonValue>(path);
    co_await request;
}

QCoro::Task<> NotificationRemoteDatasource::markAllRead()
{
    QCoro::Task<QJsonValue> request
        = m_client.postJson<QJsonValue>(ApiConstants::notificationsUrl() + QStringLiteral("/read-all"));
    co_await request;
}

} // namespace zantiro
