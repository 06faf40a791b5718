#pragma once

#include "core/state/providers.h"

#include <memory>

namespace zantiro {

class RealEstateExportDatasource;
class RealEstateRemoteDatasource;
class RealEstateRepository;

// The real-estate services, built once over the shared client for the application's life; read
// rather than watched. They hold no user data.
extern const Provider<std::shared_ptr<RealEstateRemoteDatasource>> realEstateRemoteDatasourceProvider;
extern const Provider<std::shared_ptr<RealEstateExportDatasource>> realEstateExportDatasourceProvider;
extern const Provider<std::shared_ptr<RealEstateRepository>> realEstateRepositoryProvider;

} // namespace zantiro
