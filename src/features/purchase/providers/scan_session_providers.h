#pragma once

#include "core/state/providers.h"

#include <memory>

namespace zantiro {

class ScanSessionRemoteDatasource;

// Over the app's HTTP client; holds no user data.
extern const Provider<std::shared_ptr<ScanSessionRemoteDatasource>> scanSessionRemoteDatasourceProvider;

} // namespace zantiro
