#pragma once

#include "core/state/providers.h"

namespace zantiro {

class NotificationSseService;

// The application's notification stream, set by whoever creates it (the application container);
// none in a container without one.
extern const Provider<NotificationSseService*> notificationStreamProvider;

} // namespace zantiro
