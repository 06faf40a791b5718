/*
 * Hands the till's cart and cart line operations on to their use cases. Apart from emptyCart, the
 * operations return the use case's task as it is, so results and errors reach the caller without
 * passing through the controller's state. emptyCart sets the state itself, and the page fetches
 * end in an error.
 */
#include "features/pos/controllers/cart_controllers.h"

#include "features/pos/domain/cart_use_cases.h"
#include "features/pos/domain/validate_cart_request.h"

#include <QPointer>

#include <stdexcept>
#include <utility>

namespace zantiro {

namespace {

template <class Page> QCoro::Task<Page> notListed()
{
    throw std::logic_error("Not implemented: the till does not list these records");
    // Never reached, but it makes this function a coroutine: the exception is then stored in the
    // task and raised where the task is awaited, not at the call.
    co_return Page {};
}

} // namespace

ShoppingCartController::ShoppingCartController(std::shared_ptr<ShoppingCartUseCase> useCase)
    : m_useCase(std::move(useCase))
{
}

QCoro::Task<PosTicket> ShoppingCartController::createShoppingCart(
    qint64 cashRegisterId, qint64 cashRegisterSessionId, std::optional<qint64> clientId, IdempotencyKey key)
{
    return m_useCase->createShoppingCart(cashRegisterId, cashRegisterSessionId, clientId, std::move(key));
}

QCoro::Task<PosTicket> ShoppingCartController::changeClient(qint64 shoppingCartId, qint64 clientId)
{
    return m_useCase->changeClient(shoppingCartId, clientId);
}

QCoro::Task<PosTicket> ShoppingCartController::validateShoppingCartWithPayments(
    ValidateCartRequest request, std::shared_ptr<CancelToken> cancel)
{
    return m_useCase->validateShoppingCartWithPayments(std::move(request), std::move(cancel));
}

QCoro::Task<ShoppingCartController::Page> ShoppingCartController::fetchPage(int, int)
{
    return notListed<Page>();
}

CartItemController::CartItemController(std::shared_ptr<CartItemUseCase> useCase)
    : m_useCase(std::move(useCase))
{
}

QCoro::Task<PosLine> CartItemController::addItem(PosLine line, qint64 shoppingCartId, IdempotencyKey key)
{
    return m_useCase->addItem(std::move(line), shoppingCartId, std::move(key));
}

QCoro::Task<PosLine> CartItemController::updateItem(PosLine line, qint64 shoppingCartId, IdempotencyKey key)
{
    return m_useCase->updateItem(std::move(line), shoppingCartId, std::move(key));
}

QCoro::Task<> CartItemController::deleteItem(qint64 id) { return m_useCase->deleteItem(id); }

QCoro::Task<> CartItemController::emptyCart(qint64 shoppingCartId)
{
    // The controller can be destroyed while the request runs. This pointer then turns null, and
    // the check after the await keeps setState from running on a dead object.
    QPointer<StateNotifierBase> self = this;
    setState(State::loading());
    std::exception_ptr error;
    try {
        QCoro::Task<> pending = m_useCase->emptyCartUseCase(shoppingCartId);
        co_await pending;
        co_return;
    } catch (...) {
        // Kept past the handler, because it goes both into the state and on to the caller.
        error = std::current_exception();
    }
    if (self)
        setState(State::failure(error));
    // Needs only the local exception, so the caller gets the failure even when the controller is
    // gone.
    std::rethrow_exception(error);
}

QCoro::Task<CartItemController::Page> CartItemController::fetchPage(int, int) { return notListed<Page>(); }

} // namespace zantiro
