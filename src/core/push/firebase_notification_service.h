#pragma once

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>

namespace zantiro {

class FirebaseMessagingGateway;
class NotificationDeviceApi;
class PushSubscription;

// Registers this installation's push token with the server after sign-in and withdraws it before
// logout. On the desktop the gateway gives no permission and no token, so every call ends early
// and nothing is sent. Failures reach the caller, which carries on without push.
class FirebaseNotificationService {
public:
    FirebaseNotificationService(
        FirebaseMessagingGateway& gateway, std::shared_ptr<NotificationDeviceApi> api);
    ~FirebaseNotificationService();

    // Once at start-up: listens to foreground and opening messages (once only, however often called).
    QCoro::Task<> initialize();
    // Starts initialize() without waiting for it; it ends at once when there is no push client.
    void init();
    // Right after a sign-in.
    QCoro::Task<> registerAfterLogin();
    // In the logout, after the notification stream is stopped and before the session is cleared.
    QCoro::Task<> disableBeforeLogout();

    // The token last registered successfully.
    const std::optional<QString>& registeredToken() const { return m_registeredToken; }

private:
    QCoro::Task<> _register(QString token);
    void onRefreshedToken(const QString& token);

    FirebaseMessagingGateway& m_gateway;
    std::shared_ptr<NotificationDeviceApi> m_api;
    std::shared_ptr<PushSubscription> m_tokenRefresh;
    std::shared_ptr<PushSubscription> m_foreground;
    std::shared_ptr<PushSubscription> m_openedApp;
    std::optional<QString> m_registeredToken;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0); // refreshed-token registrations check it
};

} // namespace zantiro
