/*
 * Defines the notification stream provider, whose value is null by default.
 */
#include "core/notifications/notification_stream_provider.h"

namespace zantiro {

const Provider<NotificationSseService*> notificationStreamProvider(
    [](Ref&) -> NotificationSseService* { return nullptr; });

} // namespace zantiro
