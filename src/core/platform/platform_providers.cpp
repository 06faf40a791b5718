/*
 * Sets the default platform services of a container. The clock, scheduler and known folders are
 * created per container and deleted with it, while the preferences and key stores have no default:
 * asking for one that the container does not provide ends the program through qFatal.
 */
#include "core/platform/platform_providers.h"

#include "core/platform/clock.h"
#include "core/platform/known_folders.h"
#include "core/platform/owned_by_container.h"

namespace zantiro {

const Provider<Preferences*> preferencesProvider([](Ref&) -> Preferences* {
    qFatal("preferencesProvider: the container must provide the preferences store");
});

const Provider<SecureStore*> secureStoreProvider([](Ref&) -> SecureStore* {
    qFatal("secureStoreProvider: the container must provide the protected key store");
});

const Provider<Clock*> clockProvider([](Ref& ref) -> Clock* { return ownedByContainer<SystemClock>(ref); });

const Provider<Scheduler*> schedulerProvider(
    [](Ref& ref) -> Scheduler* { return ownedByContainer<TimerScheduler>(ref); });

const Provider<KnownFolders*> knownFoldersProvider(
    [](Ref& ref) -> KnownFolders* { return ownedByContainer<SystemKnownFolders>(ref); });

} // namespace zantiro
