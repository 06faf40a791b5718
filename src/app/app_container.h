#pragma once

#include <memory>

namespace zantiro {

class Clock;
class DioClient;
class FirebaseNotificationService;
class NavService;
class NotificationSseService;
class Preferences;
class ProviderContainer;
class Scheduler;
class SecureStore;

// The root of all providers with the real services: the preferences file, the system key store,
// the clock, the timers, the one HTTP client and the navigation. It owns them for the app's life
// and destroys the providers first, so no provider run can outlive them.
class AppContainer {
public:
    AppContainer();
    ~AppContainer();
    AppContainer(const AppContainer&) = delete;
    AppContainer& operator=(const AppContainer&) = delete;

    ProviderContainer& container() { return *m_container; }
    Preferences& preferences() { return *m_preferences; }
    FirebaseNotificationService& pushNotifications() { return *m_push; }

private:
    std::unique_ptr<Preferences> m_preferences;
    std::unique_ptr<SecureStore> m_secureStore;
    std::unique_ptr<Clock> m_clock;
    std::unique_ptr<NavService> m_navigation;
    std::unique_ptr<DioClient> m_client;
    std::unique_ptr<FirebaseNotificationService> m_push;
    std::unique_ptr<Scheduler> m_scheduler;
    std::unique_ptr<NotificationSseService> m_notificationStream;
    std::unique_ptr<ProviderContainer> m_container;
};

} // namespace zantiro
