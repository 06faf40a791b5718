/*
 * Passes permission, token, message and subscription requests on to an optional push client, and
 * supplies a neutral result where the pointer is null. Only the constructor sets that pointer, so
 * a gateway built without a client stays without one. The requests are coroutines, while the three
 * subscription calls return directly.
 */
#include "core/push/firebase_messaging_gateway.h"

namespace zantiro {

FirebaseMessagingGateway& FirebaseMessagingGateway::instance()
{
    // Built on the first call with the constructor's null default and kept until the process
    // exits, so references to it can be held by longer-lived objects.
    static FirebaseMessagingGateway gateway;
    return gateway;
}

FirebaseMessagingGateway::FirebaseMessagingGateway(std::shared_ptr<PushMessagingClient> messaging)
    : m_messaging(std::move(messaging))
{
}

QCoro::Task<> FirebaseMessagingGateway::prepare() { co_return; }

QCoro::Task<bool> FirebaseMessagingGateway::requestPermission()
{
    if (!m_messaging)
        co_return false;
    // This copy lives in the coroutine's frame and keeps the client alive while the answer is
    // awaited; from here on the gateway itself is no longer touched.
    const std::shared_ptr<PushMessagingClient> messaging = m_messaging;
    QCoro::Task<PushMessagingClient::AuthorizationStatus> asking = messaging->requestPermission();
    const PushMessagingClient::AuthorizationStatus status = co_await asking;
    // denied and notDetermined both give false.
    co_return status == PushMessagingClient::AuthorizationStatus::authorized
        || status == PushMessagingClient::AuthorizationStatus::provisional;
}

QCoro::Task<std::optional<QString>> FirebaseMessagingGateway::getToken()
{
    if (!m_messaging)
        co_return std::nullopt;
    const std::shared_ptr<PushMessagingClient> messaging = m_messaging;
    QCoro::Task<std::optional<QString>> reading = messaging->getToken();
    std::optional<QString> token = co_await reading;
    co_return token;
}

QCoro::Task<std::optional<QVariantMap>> FirebaseMessagingGateway::getInitialMessage()
{
    if (!m_messaging)
        co_return std::nullopt;
    const std::shared_ptr<PushMessagingClient> messaging = m_messaging;
    QCoro::Task<std::optional<QVariantMap>> reading = messaging->getInitialMessage();
    std::optional<QVariantMap> message = co_await reading;
    co_return message;
}

std::shared_ptr<PushSubscription> FirebaseMessagingGateway::onMessage(
    PushMessagingClient::MessageHandler handler)
{
    // The substitute has no cancel callback but is a real object, so a caller can store it and
    // call cancel() without a null check.
    return m_messaging ? m_messaging->onMessage(std::move(handler)) : std::make_shared<PushSubscription>();
}

std::shared_ptr<PushSubscription> FirebaseMessagingGateway::onMessageOpenedApp(
    PushMessagingClient::MessageHandler handler)
{
    return m_messaging ? m_messaging->onMessageOpenedApp(std::move(handler))
                       : std::make_shared<PushSubscription>();
}

std::shared_ptr<PushSubscription> FirebaseMessagingGateway::onTokenRefresh(
    PushMessagingClient::TokenHandler handler)
{
    return m_messaging ? m_messaging->onTokenRefresh(std::move(handler))
                       : std::make_shared<PushSubscription>();
}

} // namespace zantiro
