/*
 * Defines the list's two shared states: counter customers start hidden, the counter at 0.
 */
#include "features/clients/presentation/client_page_providers.h"

namespace zantiro {

const StateProvider<bool> showWalkInClientsProvider(userScoped, [](Ref&) { return false; });
const StateProvider<int> clientReloadTriggerProvider([](Ref&) { return 0; });

} // namespace zantiro
