/*
 * Wires the warehouses feature from the network client through datasource, repository and use case
 * to the controller, which starts its first load on creation. Every link watches the one before
 * it, the controller included. The reload counter stands apart from this chain.
 */
#include "features/depots/public/providers.h"

#include "core/network/dio_client_provider.h"
#include "features/depots/data/depot_remote_datasource.h"
#include "features/depots/data/depot_repository_impl.h"
#include "features/depots/domain/get_all_depots_use_case.h"
#include "features/depots/public/depot_controller.h"

namespace zantiro {

// The datasource keeps only a reference to the client, so it does not keep the client alive by
// itself.
const Provider<std::shared_ptr<DepotRemoteDatasource>> depotRemoteDatasourceProvider(
    [](Ref& ref) { return std::make_shared<DepotRemoteDatasource>(*ref.watch(dioClientProvider)); });

// Exposed as DepotRepository, so that the use case does not depend on the implementation.
const Provider<std::shared_ptr<DepotRepository>> depotRepositoryProvider(
    [](Ref& ref) -> std::shared_ptr<DepotRepository> {
        return std::make_shared<DepotRepositoryImpl>(ref.watch(depotRemoteDatasourceProvider));
    });

const Provider<std::shared_ptr<GetAllDepotsUseCase>> getAllDepotsUseCaseProvider(
    [](Ref& ref) { return std::make_shared<GetAllDepotsUseCase>(ref.watch(depotRepositoryProvider)); });

const StateNotifierProvider<DepotController> depotControllerProvider(userScoped, [](Ref& ref) {
    auto controller = std::make_unique<DepotController>(ref.watch(getAllDepotsUseCaseProvider));
    controller->loadPage(); // runs on by itself; the controller drops the answer if it is gone
    return controller;
});

// DepotPage passes this number to its list as the reload key; raising it signals a reload.
const StateProvider<int> depotReloadTriggerProvider([](Ref&) { return 0; });

} // namespace zantiro
