#pragma once

#include <QCoroTask>
#include <QString>

namespace zantiro {

class DioClient;

// The server's register of this installation's push device.
class NotificationDeviceApi {
public:
    virtual ~NotificationDeviceApi() = default;
    // Fails with ApiError.
    virtual QCoro::Task<> registerToken(QString token) = 0;
    // Fails with the raw pipeline's TransportError.
    virtual QCoro::Task<> disable(QString token) = 0;
};

class HttpNotificationDeviceApi final : public NotificationDeviceApi {
public:
    static inline const QString kDevicesPath = QStringLiteral("/api/notifications/devices");
    static inline const QString kCurrentDevicePath = QStringLiteral("/api/notifications/devices/current");

    explicit HttpNotificationDeviceApi(DioClient& client);

    // POST {"deviceToken": token, "platform": "ANDROID"}; the server knows no other platform value.
    QCoro::Task<> registerToken(QString token) override;
    // DELETE of the current device with {"deviceToken": token}.
    QCoro::Task<> disable(QString token) override;

private:
    DioClient& m_client;
};

} // namespace zantiro
