/*
 * Creates the app's long-lived services, wires them together and publishes them to the provider
 * container. Construction follows their dependencies: storage, then the HTTP client, then the push
 * service and the notification stream that use the client. Providers receive plain pointers
 * through overrides while the unique_ptr members keep ownership, so the container has to go before
 * the services it hands out.
 */
#include "app/app_container.h"

#include "core/navigation/nav_service.h"
#include "core/navigation/nav_service_provider.h"
#include "core/network/dio_client.h"
#include "core/network/dio_client_provider.h"
#include "core/network/reauth_interceptor.h"
#include "core/notifications/notification_sse_service.h"
#include "core/notifications/notification_stream_provider.h"
#include "core/perf/performance_monitor_service.h"
#include "core/platform/clock.h"
#include "core/platform/platform_providers.h"
#include "core/platform/preferences.h"
#include "core/platform/secure_store.h"
#include "core/push/firebase_messaging_gateway.h"
#include "core/push/firebase_notification_service.h"
#include "core/push/notification_device_api.h"
#include "core/push/push_providers.h"
#include "core/state/provider_container.h"
#include "core/ui/relogin_dialog.h"
#include "core/ui/widget_relogin_prompt.h"
#include "features/pos/public/pos_device_interceptors.h"

namespace zantiro {

AppContainer::AppContainer()
    : m_preferences(std::make_unique<JsonFilePreferences>(JsonFilePreferences::defaultFilePath()))
    , m_secureStore(std::make_unique<KeychainSecureStore>())
    , m_clock(std::make_unique<SystemClock>())
    , m_navigation(std::make_unique<NavService>())
    , m_container(std::make_unique<ProviderContainer>())
{
    // The client is built in the body because it needs the preferences and the key store, which
    // the initializer list has made by now. The push service and the notification stream below in
    // turn need the client.
    m_client = std::make_unique<DioClient>(DioClient::Dependencies {
        .preferences = *m_preferences,
        .secureStore = *m_secureStore,
        .performance = PerformanceMonitorService::instance(),
        .interceptors = posDeviceInterceptors(*m_preferences),
    });
    m_client->reauthInterceptor().setPrompt(std::make_shared<WidgetReloginPrompt>(*m_navigation));
    m_push = std::make_unique<FirebaseNotificationService>(
        FirebaseMessagingGateway::instance(), std::make_shared<HttpNotificationDeviceApi>(*m_client));
    // The timers must exist before the notification stream, which is given them by dereferencing
    // this pointer.
    m_scheduler = std::make_unique<TimerScheduler>();
    m_notificationStream = std::make_unique<NotificationSseService>(NotificationSseService::Dependencies {
        .client = *m_client,
        .preferences = *m_preferences,
        .secureStore = *m_secureStore,
        .scheduler = *m_scheduler,
    });
    // A forced logout of the re-login dialog stops the stream first.
    NotificationSseService* stream = m_notificationStream.get();
    m_client->reauthInterceptor().setDisconnectStream([stream] { stream->disconnect(); });
    // And ends what the signed-in user's session held.
    ProviderContainer* container = m_container.get();
    m_client->reauthInterceptor().setEndUserState([container] { container->endUserScope(); });
    // An override passes on the pointer as it is at this moment, so each service must be created
    // above and its member must not be reassigned afterwards.
    m_container->overrideWithValue(preferencesProvider, m_preferences.get());
    m_container->overrideWithValue(secureStoreProvider, m_secureStore.get());
    m_container->overrideWithValue(dioClientProvider, m_client.get());
    m_container->overrideWithValue(navServiceProvider, m_navigation.get());
    m_container->overrideWithValue(clockProvider, m_clock.get());
    m_container->overrideWithValue(schedulerProvider, m_scheduler.get());
    m_container->overrideWithValue(pushNotificationServiceProvider, m_push.get());
    m_container->overrideWithValue(notificationStreamProvider, m_notificationStream.get());
}

AppContainer::~AppContainer()
{
    // The client outlives the container, and this callback holds a plain pointer to it. Clearing
    // it first keeps a logout during shutdown from calling endUserScope on a destroyed container.
    m_client->reauthInterceptor().setEndUserState({});
    // The providers go while the services they were given still exist. The stream follows, ahead
    // of the scheduler and the client it was built with; the remaining members are then destroyed
    // in reverse order of declaration.
    m_container.reset();
    m_notificationStream.reset();
}

} // namespace zantiro
