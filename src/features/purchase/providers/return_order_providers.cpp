/*
 * Builds the supplier-return chain: client, datasource, repository, use case, controller. The
 * first two links it creates have internal linkage, so other source files can reach returns only
 * through the use case or the controller.
 */
#include "features/purchase/public/return_order_providers.h"

#include "core/network/dio_client_provider.h"
#include "features/purchase/controllers/return_orders_controller.h"
#include "features/purchase/data/return_order/return_order_repository_impl.h"
#include "features/purchase/domain/return_order/return_orders_use_case.h"

namespace zantiro {

namespace {

const Provider<std::shared_ptr<ReturnOrderRemoteDatasource>> remoteProvider(
    [](Ref& ref) { return std::make_shared<ReturnOrderRemoteDatasource>(*ref.read(dioClientProvider)); });

// Typed as the interface although it builds the implementation, because the use case is handed
// this pointer.
const Provider<std::shared_ptr<ReturnOrderRepository>> repoProvider(
    [](Ref& ref) -> std::shared_ptr<ReturnOrderRepository> {
        return std::make_shared<ReturnOrderRepositoryImpl>(ref.read(remoteProvider));
    });

} // namespace

const Provider<std::shared_ptr<ReturnOrdersUseCase>> returnOrdersUseCaseProvider(
    [](Ref& ref) { return std::make_shared<ReturnOrdersUseCase>(ref.read(repoProvider)); });

// Marked userScoped, unlike the links below it, which are plain providers.
const StateNotifierProvider<ReturnOrdersController> returnOrdersControllerProvider(userScoped,
    [](Ref& ref) { return std::make_unique<ReturnOrdersController>(ref.read(returnOrdersUseCaseProvider)); });

} // namespace zantiro
