#pragma once

#include "core/push/push_messaging_client.h"

#include <memory>

namespace zantiro {

// A thin layer over the platform's push client. Without one (the desktop: no push application is
// configured) every call gives its empty answer: no permission, no token, no message, and
// subscriptions that never deliver.
class FirebaseMessagingGateway {
public:
    // The process's gateway, without a push client on this platform.
    static FirebaseMessagingGateway& instance();

    explicit FirebaseMessagingGateway(std::shared_ptr<PushMessagingClient> messaging = nullptr);

    bool hasMessaging() const { return m_messaging != nullptr; }

    // Awaited first by the service's initialize; nothing to prepare here.
    QCoro::Task<> prepare();
    // True when the platform answers authorised or provisional.
    QCoro::Task<bool> requestPermission();
    QCoro::Task<std::optional<QString>> getToken();
    QCoro::Task<std::optional<QVariantMap>> getInitialMessage();
    std::shared_ptr<PushSubscription> onMessage(PushMessagingClient::MessageHandler handler);
    std::shared_ptr<PushSubscription> onMessageOpenedApp(PushMessagingClient::MessageHandler handler);
    std::shared_ptr<PushSubscription> onTokenRefresh(PushMessagingClient::TokenHandler handler);

private:
    std::shared_ptr<PushMessagingClient> m_messaging;
};

} // namespace zantiro
