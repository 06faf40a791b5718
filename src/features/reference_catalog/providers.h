#pragma once

#include "core/state/providers.h"

#include <memory>

namespace zantiro {

class ReferenceCatalogAdminRemoteDatasource;
class ReferenceCatalogRemoteDatasource;

// Kept for the application's life: they hold nothing but the client.
extern const Provider<std::shared_ptr<ReferenceCatalogRemoteDatasource>> referenceCatalogDatasourceProvider;
extern const Provider<std::shared_ptr<ReferenceCatalogAdminRemoteDatasource>>
    referenceCatalogAdminDatasourceProvider;

} // namespace zantiro
