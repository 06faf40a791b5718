/*
 * Wires the stock-exit feature from the HTTP client up: datasource, repository, use case and
 * controller, each built from the provider before it. The reload trigger stands apart from that
 * chain and holds a plain counter.
 */
#include "features/stock/stock_exit/providers.h"

#include "core/network/dio_client_provider.h"
#include "features/stock/stock_exit/data/stock_exit_remote_datasource.h"
#include "features/stock/stock_exit/data/stock_exit_repository_impl.h"
#include "features/stock/stock_exit/domain/get_stock_exits_use_case.h"
#include "features/stock/stock_exit/stock_exit_controller.h"

namespace zantiro {

const Provider<std::shared_ptr<StockExitRemoteDatasource>> stockExitRemoteDatasourceProvider(
    [](Ref& ref) { return std::make_shared<StockExitRemoteDatasource>(*ref.watch(dioClientProvider)); });

// The spelled-out return type names the interface, so the use case above does not depend on the
// implementation.
const Provider<std::shared_ptr<StockExitRepository>> stockExitRepositoryProvider(
    [](Ref& ref) -> std::shared_ptr<StockExitRepository> {
        return std::make_shared<StockExitRepositoryImpl>(ref.watch(stockExitRemoteDatasourceProvider));
    });

const Provider<std::shared_ptr<GetStockExitsUseCase>> getStockExitsUseCaseProvider(
    [](Ref& ref) { return std::make_shared<GetStockExitsUseCase>(ref.watch(stockExitRepositoryProvider)); });

const StateNotifierProvider<StockExitController> stockExitControllerProvider(userScoped, [](Ref& ref) {
    auto controller = std::make_unique<StockExitController>(ref.watch(getStockExitsUseCaseProvider));
    controller->loadPage(); // runs on by itself; the controller drops the answer if it is gone
    return controller;
});

// The number itself means nothing, only its change does: a page reads it and sets it one higher, 0
// to 1.
const StateProvider<int> stockExitReloadTriggerProvider([](Ref&) { return 0; });

} // namespace zantiro
