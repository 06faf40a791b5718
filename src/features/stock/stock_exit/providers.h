#pragma once

#include "core/state/providers.h"

#include <memory>

namespace zantiro {

class GetStockExitsUseCase;
class StockExitController;
class StockExitRemoteDatasource;
class StockExitRepository;

extern const Provider<std::shared_ptr<StockExitRemoteDatasource>> stockExitRemoteDatasourceProvider;
extern const Provider<std::shared_ptr<StockExitRepository>> stockExitRepositoryProvider;
extern const Provider<std::shared_ptr<GetStockExitsUseCase>> getStockExitsUseCaseProvider;
// Created on first read, with one load of its first page.
extern const StateNotifierProvider<StockExitController> stockExitControllerProvider;
// The list's reload key: whatever changed the exits increases it.
extern const StateProvider<int> stockExitReloadTriggerProvider;

} // namespace zantiro
