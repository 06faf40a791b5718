#include "core/push/notification_device_api.h"

#include "core/network/dio_client.h"

#include <QJsonObject>

#include <stdexcept>

namespace zantiro {

HttpNotificationDeviceApi::HttpNotificationDeviceApi(DioClient* client)
    : m_client(client)
{
}

DioClient& HttpNotificationDeviceApi::client() const
{
    DioClient* client = m_client ? m_client : DioClient::instance();
    if (!client)
        throw std::logic_error("no HTTP client for the push-device registration");
    return *client;
}

QCoro::Task<> HttpNotificationDeviceApi::registerToken(QString token)
{
    const QJsonObject body {
        { QStringLiteral("deviceToken"), token },
        { QStringLiteral("platform"), QStringLiteral("ANDROID") },
    };
    QCoro::Task<QJsonValue> request = client().postJson(kDevicesPath, body);
    const QJsonValue answer = co_await request;
    Q_UNUSED(answer)
}

QCoro::Task<> HttpNotificationDeviceApi::disable(QString token)
{
    const QJsonObject body { { QStringLiteral("deviceToken"), token } };
    QCoro::Task<Response> request = client().dio().deleteRequest(kCurrentDevicePath, body);
    const Response answer = co_await request;
    Q_UNUSED(answer)
}

} // namespace zantiro
