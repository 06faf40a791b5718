#pragma once

#include "features/dashboard/public/app_notification.h"

#include <QCoroTask>
#include <QList>

namespace zantiro {

class DioClient;

class NotificationRemoteDatasource {
public:
    explicit NotificationRemoteDatasource(DioClient& client)
        : m_client(client)
    {
    }

    // The user's recent reminders, in the server's order; only a 200 is an answer.
    QCoro::Task<QList<AppNotification>> listRecent();
    // No body; 200 or 201.
    QCoro::Task<> markRead(qint64 id);
    QCoro::Task<> markAllRead();

private:
    DioClient& m_client;
};

} // namespace zantiro
