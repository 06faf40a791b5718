#pragma once

#include "core/state/providers.h"

namespace zantiro {

// Both live as long as the application runs, so the choice survives leaving the list.
// Counter customers are listed too.
extern const StateProvider<bool> showWalkInClientsProvider;
// Incremented to make the clients list reload its first page.
extern const StateProvider<int> clientReloadTriggerProvider;

} // namespace zantiro
