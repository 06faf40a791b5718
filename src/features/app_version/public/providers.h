#pragma once

#include "core/state/providers.h"
#include "features/app_version/data/app_version_remote_datasource.h"
#include "features/app_version/public/app_version_status.h"

#include <memory>

namespace zantiro {

extern const Provider<std::shared_ptr<AppVersionRemoteDatasource>> appVersionRemoteDatasourceProvider;
// The server's verdict on the installed build: fetched once per watcher life, never polled.
extern const FutureProvider<AppVersionStatus> appVersionProvider;

} // namespace zantiro
