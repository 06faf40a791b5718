/*
 * Passes the cart and cart-line actions on to their repositories. The only rule added here is that
 * a new cart needs a signed-in user, whose id is sent as the cashier; the other methods hand back
 * the repository's task unchanged.
 */
#include "features/pos/domain/cart_use_cases.h"

#include "core/session/signed_in_user.h"
#include "features/pos/domain/validate_cart_request.h"

#include <utility>

namespace zantiro {

ShoppingCartUseCase::ShoppingCartUseCase(
    std::shared_ptr<ShoppingCartRepository> repository, Preferences& preferences)
    : m_repository(std::move(repository))
    , m_preferences(preferences)
{
}

QCoro::Task<PosTicket> ShoppingCartUseCase::createShoppingCart(
    qint64 cashRegisterId, qint64 cashRegisterSessionId, std::optional<qint64> clientId, IdempotencyKey key)
{
    // Runs before the repository is called, so nothing is sent without a user. As this is a
    // coroutine, the exception is kept in the returned task and surfaces when the caller awaits
    // it, not at the call.
    const qint64 cashier = requireSignedInUserId(m_preferences);
    QCoro::Task<PosTicket> pending = m_repository->createShoppingCartForCashRegister(
        cashRegisterId, cashRegisterSessionId, cashier, clientId, std::move(key));
    co_return co_await pending;
}

// Not a coroutine: the repository's own task is returned, so its result and its exceptions reach
// the caller without a step in between.
QCoro::Task<PosTicket> ShoppingCartUseCase::changeClient(qint64 shoppingCartId, qint64 clientId)
{
    return m_repository->changeClient(shoppingCartId, clientId);
}

QCoro::Task<PosTicket> ShoppingCartUseCase::validateShoppingCartWithPayments(
    ValidateCartRequest request, std::shared_ptr<CancelToken> cancel)
{
    return m_repository->validateShoppingCartWithPayments(std::move(request), std::move(cancel));
}

CartItemUseCase::CartItemUseCase(std::shared_ptr<CartItemRepository> repository)
    : m_repository(std::move(repository))
{
}

QCoro::Task<PosLine> CartItemUseCase::addItem(PosLine line, qint64 shoppingCartId, IdempotencyKey key)
{
    return m_repository->addItem(std::move(line), shoppingCartId, std::move(key));
}

QCoro::Task<PosLine> CartItemUseCase::updateItem(PosLine line, qint64 shoppingCartId, IdempotencyKey key)
{
    return m_repository->updateItem(std::move(line), shoppingCartId, std::move(key));
}

QCoro::Task<> CartItemUseCase::deleteItem(qint64 id) { return m_repository->deleteItem(id); }

// Takes the id of the cart, whereas deleteItem takes the id of a single line.
QCoro::Task<> CartItemUseCase::emptyCartUseCase(qint64 shoppingCartId)
{
    return m_repository->emptyCart(shoppingCartId);
}

} // namespace zantiro
