#pragma once

#include "core/state/providers.h"

#include <memory>

namespace zantiro {

class DepotController;
class DepotRemoteDatasource;
class DepotRepository;
class GetAllDepotsUseCase;

extern const Provider<std::shared_ptr<DepotRemoteDatasource>> depotRemoteDatasourceProvider;
extern const Provider<std::shared_ptr<DepotRepository>> depotRepositoryProvider;
extern const Provider<std::shared_ptr<GetAllDepotsUseCase>> getAllDepotsUseCaseProvider;
// Created on first read, with one load of its first page, and kept while the application runs.
extern const StateNotifierProvider<DepotController> depotControllerProvider;
// The warehouse list's reload key: a change reloads the list's first page.
extern const StateProvider<int> depotReloadTriggerProvider;

} // namespace zantiro
