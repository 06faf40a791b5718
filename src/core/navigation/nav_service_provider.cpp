/*
 * Builds a NavService and leaves its deletion to the dispose callback, so whoever reads the
 * pointer must not delete it.
 */
#include "core/navigation/nav_service_provider.h"

#include "core/navigation/nav_service.h"

namespace zantiro {

const Provider<NavService*> navServiceProvider([](Ref& ref) -> NavService* {
    auto* navigation = new NavService;
    ref.onDispose([navigation] { delete navigation; });
    return navigation;
});

} // namespace zantiro
