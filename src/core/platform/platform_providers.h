#pragma once

#include "core/state/providers.h"

namespace zantiro {

class Clock;
class KnownFolders;
class Preferences;
class Scheduler;
class SecureStore;

// The platform services as the container hands them out. The application container sets the
// real ones; tests override them with in-memory stores and a manual clock.
extern const Provider<Preferences*> preferencesProvider;
extern const Provider<SecureStore*> secureStoreProvider;
// Default: the system clock and real timers.
extern const Provider<Clock*> clockProvider;
extern const Provider<Scheduler*> schedulerProvider;
// Default: the folders of QStandardPaths.
extern const Provider<KnownFolders*> knownFoldersProvider;

} // namespace zantiro
