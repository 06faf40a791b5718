#pragma once

#include "core/state/providers.h"
#include "features/clients/public/client_history.h"
#include "features/clients/public/client_history_params.h"

namespace zantiro {

// The client file's data by key, kept for the application's run: a key is asked once, and again
// only after it has been invalidated; the other keys keep their results.
extern const FutureProviderFamily<ClientHistory, ClientHistoryParams> clientHistoryProvider;

} // namespace zantiro
