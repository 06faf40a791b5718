#pragma once

#include "core/state/providers.h"

namespace zantiro {

class DioClient;

// The process's one client (DioClient::instance()); tests override it with their own.
extern const Provider<DioClient*> dioClientProvider;

} // namespace zantiro
