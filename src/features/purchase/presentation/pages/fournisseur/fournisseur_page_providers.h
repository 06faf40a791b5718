#pragma once

#include "core/state/providers.h"

namespace zantiro {

// Incremented after a supplier was saved, so the supplier list reloads its first page. Lives as
// long as the application runs.
extern const StateProvider<int> fournisseurReloadTriggerProvider;

} // namespace zantiro
