#pragma once

#include <QCoroTask>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

namespace zantiro {

// A listening to one of the push client's streams; cancel() ends it (harmless twice).
class PushSubscription {
public:
    explicit PushSubscription(std::function<void()> onCancel = {})
        : m_onCancel(std::move(onCancel))
    {
    }
    void cancel()
    {
        if (m_cancelled)
            return;
        m_cancelled = true;
        if (m_onCancel)
            m_onCancel();
    }
    bool isCancelled() const { return m_cancelled; }

private:
    std::function<void()> m_onCancel;
    bool m_cancelled = false;
};

// The platform's push-messaging client, where a push application is configured.
class PushMessagingClient {
public:
    enum class AuthorizationStatus { authorized, denied, notDetermined, provisional };
    using MessageHandler = std::function<void(const QVariantMap& data)>;
    using TokenHandler = std::function<void(const QString& token)>;

    virtual ~PushMessagingClient() = default;
    virtual QCoro::Task<AuthorizationStatus> requestPermission() = 0;
    virtual QCoro::Task<std::optional<QString>> getToken() = 0;
    // The data of the notification that opened the application.
    virtual QCoro::Task<std::optional<QVariantMap>> getInitialMessage() = 0;
    virtual std::shared_ptr<PushSubscription> onMessage(MessageHandler handler) = 0;
    virtual std::shared_ptr<PushSubscription> onMessageOpenedApp(MessageHandler handler) = 0;
    virtual std::shared_ptr<PushSubscription> onTokenRefresh(TokenHandler handler) = 0;
};

} // namespace zantiro
