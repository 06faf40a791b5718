#pragma once

#include "core/state/providers.h"

#include <utility>

namespace zantiro {

// The default of a service provider: each container that does not provide its own gets one,
// living as long as the container.
template <class Service, class... Args> Service* ownedByContainer(Ref& ref, Args&&... args)
{
    auto* service = new Service(std::forward<Args>(args)...);
    ref.onDispose([service] { delete service; });
    return service;
}

} // namespace zantiro
