#pragma once

#include "core/state/providers.h"

namespace zantiro {

// Lives as long as the application runs; every save or delete of a family adds 1, which reloads
// the family list's first page.
extern const StateProvider<int> familleReloadTriggerProvider;

} // namespace zantiro
