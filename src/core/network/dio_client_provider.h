#pragma once

#include "core/state/providers.h"

namespace zantiro {

class DioClient;

// The one HTTP client: the application container sets its own; tests set theirs.
extern const Provider<DioClient*> dioClientProvider;

} // namespace zantiro
