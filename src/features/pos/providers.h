#pragma once

#include "core/state/providers.h"

#include <memory>

namespace zantiro {

class CartItemController;
class CartItemRepository;
class CartItemUseCase;
class ShoppingCartController;
class ShoppingCartRepository;
class ShoppingCartUseCase;

extern const Provider<std::shared_ptr<ShoppingCartRepository>> shoppingCartRepositoryProvider;
extern const Provider<std::shared_ptr<ShoppingCartUseCase>> createShoppingCartUseCaseProvider;
// Loads no page.
extern const StateNotifierProvider<ShoppingCartController> shoppingCartControllerProvider;
extern const Provider<std::shared_ptr<CartItemRepository>> cartItemRepositoryProvider;
extern const Provider<std::shared_ptr<CartItemUseCase>> addCartItemUseCaseProvider;
// Starts its first page load at once, which ends in the error state: the till never lists items.
extern const StateNotifierProvider<CartItemController> cartItemControllerProvider;

} // namespace zantiro
