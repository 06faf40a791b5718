/*
 * Wires the supplier orders as a chain: the datasource goes into the repository, the repository
 * into the use case, and the use case into the user-scoped controller. Each provider reads the one
 * before it.
 */
#include "features/purchase/public/order_providers.h"

#include "core/network/dio_client_provider.h"
#include "core/platform/platform_providers.h"
#include "features/purchase/controllers/order_controller.h"
#include "features/purchase/data/order/order_repository_impl.h"
#include "features/purchase/domain/order/get_order_use_case.h"

namespace zantiro {

const Provider<std::shared_ptr<OrderRepository>> orderRepositoryProvider(
    [](Ref& ref) -> std::shared_ptr<OrderRepository> {
        // The datasource is given the objects behind the client and clock providers, dereferenced
        // here, so both must be there when the repository is first built.
        return std::make_shared<OrderRepositoryImpl>(
            std::make_shared<OrderRemoteDatasource>(*ref.read(dioClientProvider), *ref.read(clockProvider)));
    });

const Provider<std::shared_ptr<GetOrderUseCase>> getOrdersUseCaseProvider(
    [](Ref& ref) { return std::make_shared<GetOrderUseCase>(ref.read(orderRepositoryProvider)); });

const StateNotifierProvider<OrderController> orderControllerProvider(userScoped,
    [](Ref& ref) { return std::make_unique<OrderController>(ref.read(getOrdersUseCaseProvider)); });

const StateProvider<int> orderReloadTriggerProvider([](Ref&) { return 0; });

} // namespace zantiro
