/*
 * Wires the till's two cart chains, one for whole carts and one for cart items. In each, the
 * controller asks for its use case, the use case for its repository, and the repository builds its
 * datasource on the shared HTTP client. Both controllers are registered as userScoped.
 */
#include "features/pos/providers.h"

#include "core/async/fire_and_forget.h"
#include "core/network/dio_client_provider.h"
#include "core/platform/platform_providers.h"
#include "features/pos/controllers/cart_controllers.h"
#include "features/pos/data/cart_item_remote_datasource.h"
#include "features/pos/data/cart_repository_impl.h"
#include "features/pos/data/shopping_cart_remote_datasource.h"
#include "features/pos/domain/cart_use_cases.h"

namespace zantiro {

// The declared return type converts the implementation to the interface, so dependents see only
// ShoppingCartRepository.
const Provider<std::shared_ptr<ShoppingCartRepository>> shoppingCartRepositoryProvider(
    [](Ref& ref) -> std::shared_ptr<ShoppingCartRepository> {
        return std::make_shared<ShoppingCartRepositoryImpl>(
            std::make_shared<ShoppingCartRemoteDatasource>(*ref.watch(dioClientProvider)));
    });

const Provider<std::shared_ptr<ShoppingCartUseCase>> createShoppingCartUseCaseProvider([](Ref& ref) {
    return std::make_shared<ShoppingCartUseCase>(
        ref.watch(shoppingCartRepositoryProvider), *ref.watch(preferencesProvider));
});

const StateNotifierProvider<ShoppingCartController> shoppingCartControllerProvider(userScoped, [](Ref& ref) {
    return std::make_unique<ShoppingCartController>(ref.watch(createShoppingCartUseCaseProvider));
});

const Provider<std::shared_ptr<CartItemRepository>> cartItemRepositoryProvider(
    [](Ref& ref) -> std::shared_ptr<CartItemRepository> {
        return std::make_shared<CartItemRepositoryImpl>(
            std::make_shared<CartItemRemoteDatasource>(*ref.watch(dioClientProvider)));
    });

const Provider<std::shared_ptr<CartItemUseCase>> addCartItemUseCaseProvider(
    [](Ref& ref) { return std::make_shared<CartItemUseCase>(ref.watch(cartItemRepositoryProvider)); });

const StateNotifierProvider<CartItemController> cartItemControllerProvider(userScoped, [](Ref& ref) {
    // Held in a local because the load must be started before the controller is handed over.
    auto controller = std::make_unique<CartItemController>(ref.watch(addCartItemUseCaseProvider));
    // The factory cannot wait, so the controller may be returned with its load still running.
    // Returning moves only the unique_ptr; the controller stays at the same address for the
    // running load.
    fireAndForget(controller->loadPage()); // never fails: ends in the error state
    return controller;
});

} // namespace zantiro
