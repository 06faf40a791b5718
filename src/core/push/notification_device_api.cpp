/*
 * Turns registering and disabling a push device into HTTP requests: a POST through the client's
 * JSON call and a DELETE through its underlying dio pipeline. Both answers are awaited so that a
 * failure reaches the caller, and their content is dropped.
 */
#include "core/push/notification_device_api.h"

#include "core/network/dio_client.h"

#include <QJsonObject>

namespace zantiro {

HttpNotificationDeviceApi::HttpNotificationDeviceApi(DioClient& client)
    : m_client(client)
{
}

QCoro::Task<> HttpNotificationDeviceApi::registerToken(QString token)
{
    const QJsonObject body {
        { QStringLiteral("deviceToken"), token },
        { QStringLiteral("platform"), QStringLiteral("ANDROID") },
    };
    QCoro::Task<QJsonValue> request = m_client.postJson(kDevicesPath, body);
    const QJsonValue answer = co_await request;
    Q_UNUSED(answer)
}

QCoro::Task<> HttpNotificationDeviceApi::disable(QString token)
{
    const QJsonObject body { { QStringLiteral("deviceToken"), token } };
    // The path is the same for every device, so the token in the body tells which one is meant.
    QCoro::Task<Response> request = m_client.dio().deleteRequest(kCurrentDevicePath, body);
    const Response answer = co_await request;
    Q_UNUSED(answer)
}

} // namespace zantiro
