/*
 * Ties the push token's registration to sign-in and logout. registerAfterLogin() sets up the
 * listeners, asks for permission, reads the token and sends it through _register(), which later
 * token refreshes use too. disableBeforeLogout() withdraws the token and ends the refresh
 * subscription. The remembered token and that subscription are the state the two ends share.
 */
#include "core/push/firebase_notification_service.h"

#include "core/push/firebase_messaging_gateway.h"
#include "core/push/notification_device_api.h"

#include <QDebug>

namespace zantiro {

FirebaseNotificationService::FirebaseNotificationService(
    FirebaseMessagingGateway& gateway, std::shared_ptr<NotificationDeviceApi> api)
    : m_gateway(gateway)
    , m_api(std::move(api))
{
}

FirebaseNotificationService::~FirebaseNotificationService()
{
    // The refresh handler holds a bare pointer to this object, so its subscription has to be
    // cancelled here. A pointer is null when its subscription was never made.
    for (const std::shared_ptr<PushSubscription>& subscription :
        { m_tokenRefresh, m_foreground, m_openedApp }) {
        if (subscription)
            subscription->cancel();
    }
}

QCoro::Task<> FirebaseNotificationService::initialize()
{
    QCoro::Task<> preparing = m_gateway.prepare();
    co_await preparing;
    // Messages shown while the application runs, or that opened it, need no handling yet.
    if (!m_foreground)
        m_foreground = m_gateway.onMessage([](const QVariantMap&) {});
    // The null check matters because registerAfterLogin() runs initialize() at each sign-in;
    // without it, each one would add another listener.
    if (!m_openedApp)
        m_openedApp = m_gateway.onMessageOpenedApp([](const QVariantMap&) {});
    QCoro::Task<std::optional<QVariantMap>> initial = m_gateway.getInitialMessage();
    const std::optional<QVariantMap> ignored = co_await initial;
    Q_UNUSED(ignored)
}

// A QCoro task starts running at once and goes on after its Task object is dropped, so leaving
// this function does not stop it.
void FirebaseNotificationService::init() { QCoro::Task<> starting = initialize(); }

QCoro::Task<> FirebaseNotificationService::registerAfterLogin()
{
    QCoro::Task<> initializing = initialize();
    co_await initializing;
    QCoro::Task<bool> asking = m_gateway.requestPermission();
    const bool permitted = co_await asking;
    if (!permitted)
        co_return;
    QCoro::Task<std::optional<QString>> reading = m_gateway.getToken();
    const std::optional<QString> token = co_await reading;
    if (!token || token->isEmpty())
        co_return;
    QCoro::Task<> registering = _register(*token);
    co_await registering;
    // Reached only once the token is registered; if _register() throws, no subscription is made
    // and the next sign-in tries again.
    if (!m_tokenRefresh)
        m_tokenRefresh = m_gateway.onTokenRefresh([this](const QString& fresh) { onRefreshedToken(fresh); });
}

void FirebaseNotificationService::onRefreshedToken(const QString& token)
{
    if (token.isEmpty())
        return;
    // Nobody waits for a refresh: its failure is only reported.
    QCoro::Task<> registering = [](FirebaseNotificationService* self, QString fresh) -> QCoro::Task<> {
        // The service and the token come in as parameters because a coroutine keeps those in its
        // frame; captures would go with the temporary lambda at the end of the statement.
        try {
            QCoro::Task<> sending = self->_register(std::move(fresh));
            co_await sending;
        } catch (const std::exception& error) {
            qWarning().noquote() << "Notification device registration unavailable: " << error.what();
        }
    }(this, token);
}

QCoro::Task<> FirebaseNotificationService::_register(QString token)
{
    // The service may be destroyed while the request runs. The local copy keeps the api alive, and
    // the weak pointer expires with m_alive, so the member below is written only if the service
    // still exists.
    const std::weak_ptr<int> alive = m_alive;
    const std::shared_ptr<NotificationDeviceApi> api = m_api;
    QCoro::Task<> registering = api->registerToken(token);
    co_await registering;
    if (!alive.expired())
        m_registeredToken = token;
}

QCoro::Task<> FirebaseNotificationService::disableBeforeLogout()
{
    // The registered token is held in memory only; after a restart the gateway's current token is
    // used instead.
    std::optional<QString> token = m_registeredToken;
    if (!token) {
        QCoro::Task<std::optional<QString>> reading = m_gateway.getToken();
        token = co_await reading;
    }
    if (!token || token->isEmpty())
        co_return;
    const std::shared_ptr<NotificationDeviceApi> api = m_api;
    QCoro::Task<> disabling = api->disable(*token);
    co_await disabling;
    m_registeredToken.reset();
    // Resetting the pointer lets the next sign-in subscribe again, since registerAfterLogin() does
    // so only when it is null.
    if (m_tokenRefresh) {
        m_tokenRefresh->cancel();
        m_tokenRefresh.reset();
    }
}

} // namespace zantiro
