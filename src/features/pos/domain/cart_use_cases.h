/*
 * Declares the actions the till can take on a cart and on its lines, each a task the caller
 * awaits. Both classes share ownership of their repository and keep no cart state between calls.
 */
#pragma once

#include "features/pos/domain/shopping_cart_repository.h"

#include <memory>
#include <optional>

namespace zantiro {

class Preferences;

class ShoppingCartUseCase {
public:
    // The preferences are kept by reference and read again for each new cart, so they must outlive
    // this object, and a change of user counts from the next cart on.
    ShoppingCartUseCase(std::shared_ptr<ShoppingCartRepository> repository, Preferences& preferences);

    // For the signed-in user as cashier; without one, NoSignedInUserError and nothing is sent.
    QCoro::Task<PosTicket> createShoppingCart(qint64 cashRegisterId, qint64 cashRegisterSessionId,
        std::optional<qint64> clientId, IdempotencyKey key);
    QCoro::Task<PosTicket> changeClient(qint64 shoppingCartId, qint64 clientId);
    // An empty token, the default, leaves the caller no way to cancel.
    QCoro::Task<PosTicket> validateShoppingCartWithPayments(
        ValidateCartRequest request, std::shared_ptr<CancelToken> cancel = {});

private:
    std::shared_ptr<ShoppingCartRepository> m_repository;
    Preferences& m_preferences;
};

class CartItemUseCase {
public:
    explicit CartItemUseCase(std::shared_ptr<CartItemRepository> repository);

    QCoro::Task<PosLine> addItem(PosLine line, qint64 shoppingCartId, IdempotencyKey key);
    QCoro::Task<PosLine> updateItem(PosLine line, qint64 shoppingCartId, IdempotencyKey key);
    QCoro::Task<> deleteItem(qint64 id);
    QCoro::Task<> emptyCartUseCase(qint64 shoppingCartId);

private:
    std::shared_ptr<CartItemRepository> m_repository;
};

} // namespace zantiro
