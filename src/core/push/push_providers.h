#pragma once

#include "core/state/providers.h"

namespace zantiro {

class FirebaseNotificationService;

// The push registration; the app's container provides its own, tests may override it.
extern const Provider<FirebaseNotificationService*> pushNotificationServiceProvider;

} // namespace zantiro
