#include "core/push/push_providers.h"

#include "core/network/dio_client_provider.h"
#include "core/push/firebase_messaging_gateway.h"
#include "core/push/firebase_notification_service.h"
#include "core/push/notification_device_api.h"
#include "core/state/ref.h"

namespace zantiro {

// A container that provides none gets one on its own client, living as long as the container.
const Provider<FirebaseNotificationService*> pushNotificationServiceProvider(
    [](Ref& ref) -> FirebaseNotificationService* {
        auto* service = new FirebaseNotificationService(FirebaseMessagingGateway::instance(),
            std::make_shared<HttpNotificationDeviceApi>(*ref.read(dioClientProvider)));
        ref.onDispose([service] { delete service; });
        return service;
    });

} // namespace zantiro
