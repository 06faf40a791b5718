/*
 * Turns the answers of the cart data sources into domain objects. The ticket calls, and the adding
 * and updating of a line, start the data source's task, wait for its model and return the model's
 * toEntity(); deleting a line and emptying a cart hand back the data source's task as it is.
 * Nothing here catches, so a failure reaches whoever awaits the returned task. No cart state is
 * kept between calls.
 */
#include "features/pos/data/cart_repository_impl.h"

#include "features/pos/data/cart_item_remote_datasource.h"
#include "features/pos/data/shopping_cart_remote_datasource.h"
#include "features/pos/domain/validate_cart_request.h"

#include <utility>

namespace zantiro {

ShoppingCartRepositoryImpl::ShoppingCartRepositoryImpl(
    std::shared_ptr<ShoppingCartRemoteDatasource> datasource)
    : m_datasource(std::move(datasource))
{
}

QCoro::Task<PosTicket> ShoppingCartRepositoryImpl::createShoppingCartForCashRegister(qint64 cashRegisterId,
    qint64 cashRegisterSessionId, qint64 cashierUserId, std::optional<qint64> clientId, IdempotencyKey key)
{
    // The task sits in a named local, so it lives in this coroutine's frame until the wait is
    // over.
    QCoro::Task<PosTicketModel> pending = m_datasource->createShoppingForCashRegister(
        cashRegisterId, cashRegisterSessionId, cashierUserId, clientId, std::move(key));
    const PosTicketModel model = co_await pending;
    co_return model.toEntity();
}

QCoro::Task<PosTicket> ShoppingCartRepositoryImpl::changeClient(qint64 shoppingCartId, qint64 clientId)
{
    QCoro::Task<PosTicketModel> pending = m_datasource->changeClient(shoppingCartId, clientId);
    const PosTicketModel model = co_await pending;
    co_return model.toEntity();
}

QCoro::Task<PosTicket> ShoppingCartRepositoryImpl::validateShoppingCartWithPayments(
    ValidateCartRequest request, std::shared_ptr<CancelToken> cancel)
{
    // Both arguments came in by value and belong to this coroutine's frame; once moved they must
    // not be read again here.
    QCoro::Task<PosTicketModel> pending
        = m_datasource->validateShoppingCartWithPayments(std::move(request), std::move(cancel));
    const PosTicketModel model = co_await pending;
    co_return model.toEntity();
}

CartItemRepositoryImpl::CartItemRepositoryImpl(std::shared_ptr<CartItemRemoteDatasource> datasource)
    : m_datasource(std::move(datasource))
{
}

QCoro::Task<PosLine> CartItemRepositoryImpl::addItem(PosLine line, qint64 shoppingCartId, IdempotencyKey key)
{
    QCoro::Task<PosLineModel> pending
        = m_datasource->addItem(std::move(line), shoppingCartId, std::move(key));
    const PosLineModel model = co_await pending;
    co_return model.toEntity();
}

QCoro::Task<PosLine> CartItemRepositoryImpl::updateItem(
    PosLine line, qint64 shoppingCartId, IdempotencyKey key)
{
    QCoro::Task<PosLineModel> pending
        = m_datasource->updateItem(std::move(line), shoppingCartId, std::move(key));
    const PosLineModel model = co_await pending;
    co_return model.toEntity();
}

// Not a coroutine: there is no model to convert, so the caller awaits the data source's own task.
QCoro::Task<> CartItemRepositoryImpl::deleteItem(qint64 id) { return m_datasource->deleteItem(id); }

QCoro::Task<> CartItemRepositoryImpl::emptyCart(qint64 shoppingCartId)
{
    return m_datasource->emptyShoppingCart(shoppingCartId);
}

} // namespace zantiro
