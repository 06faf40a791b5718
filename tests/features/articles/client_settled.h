#pragma once

#include "core/state/provider_container.h"
#include "features/articles/public/article_controller.h"
#include "features/articles/public/famille_controller.h"
#include "features/articles/public/providers.h"

namespace zantiro::test {

// The loads the list and the editor start on the app's providers have ended, so none is answered
// after its fixture has gone. Reads only what exists: reading would start a load.
inline bool articleLoadsSettled(ProviderContainer& container)
{
    if (container.exists(articleControllerProvider)
        && container.notifier(articleControllerProvider)->state().isLoading())
        return false;
    if (container.exists(familleControllerProvider)
        && container.notifier(familleControllerProvider)->state().isLoading())
        return false;
    for (const auto* provider : { &productTypesProvider, &productUnitsProvider }) {
        if (container.exists(*provider) && container.read(*provider).isLoading())
            return false;
    }
    return true;
}

} // namespace zantiro::test
