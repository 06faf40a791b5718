#include "core/platform/platform_providers.h"

#include "core/platform/clock.h"

namespace zantiro {

const Provider<Preferences*> preferencesProvider([](Ref&) -> Preferences* {
    qFatal("preferencesProvider: the container must provide the preferences store");
});

const Provider<SecureStore*> secureStoreProvider([](Ref&) -> SecureStore* {
    qFatal("secureStoreProvider: the container must provide the protected key store");
});

namespace {

// Each container that does not provide its own gets one, living as long as the container.
template <class Service> Service* ownedByContainer(Ref& ref)
{
    auto* service = new Service;
    ref.onDispose([service] { delete service; });
    return service;
}

} // namespace

const Provider<Clock*> clockProvider([](Ref& ref) -> Clock* { return ownedByContainer<SystemClock>(ref); });

const Provider<Scheduler*> schedulerProvider(
    [](Ref& ref) -> Scheduler* { return ownedByContainer<TimerScheduler>(ref); });

} // namespace zantiro
