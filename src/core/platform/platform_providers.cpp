#include "core/platform/platform_providers.h"

#include "core/platform/clock.h"

namespace zantiro {

const Provider<Preferences*> preferencesProvider([](Ref&) -> Preferences* {
    qFatal("preferencesProvider: the container must provide the preferences store");
});

const Provider<SecureStore*> secureStoreProvider([](Ref&) -> SecureStore* {
    qFatal("secureStoreProvider: the container must provide the protected key store");
});

const Provider<Clock*> clockProvider([](Ref&) -> Clock* {
    static SystemClock clock;
    return &clock;
});

const Provider<Scheduler*> schedulerProvider([](Ref&) -> Scheduler* {
    static TimerScheduler scheduler;
    return &scheduler;
});

} // namespace zantiro
