/*
 * Declares the two cart repositories that implement the domain interfaces on top of remote data
 * sources. Callers see only entities such as PosTicket and PosLine, while the models stay inside
 * the .cpp file.
 */
#pragma once

#include "features/pos/domain/shopping_cart_repository.h"

#include <memory>

namespace zantiro {

class CartItemRemoteDatasource;
class ShoppingCartRemoteDatasource;

class ShoppingCartRepositoryImpl final : public ShoppingCartRepository {
public:
    explicit ShoppingCartRepositoryImpl(std::shared_ptr<ShoppingCartRemoteDatasource> datasource);

    QCoro::Task<PosTicket> createShoppingCartForCashRegister(qint64 cashRegisterId,
        qint64 cashRegisterSessionId, qint64 cashierUserId, std::optional<qint64> clientId,
        IdempotencyKey key) override;
    QCoro::Task<PosTicket> changeClient(qint64 shoppingCartId, qint64 clientId) override;
    QCoro::Task<PosTicket> validateShoppingCartWithPayments(
        ValidateCartRequest request, std::shared_ptr<CancelToken> cancel) override;

private:
    // Used without a null test, so the constructor must be given a real object.
    std::shared_ptr<ShoppingCartRemoteDatasource> m_datasource;
};

class CartItemRepositoryImpl final : public CartItemRepository {
public:
    explicit CartItemRepositoryImpl(std::shared_ptr<CartItemRemoteDatasource> datasource);

    QCoro::Task<PosLine> addItem(PosLine line, qint64 shoppingCartId, IdempotencyKey key) override;
    QCoro::Task<PosLine> updateItem(PosLine line, qint64 shoppingCartId, IdempotencyKey key) override;
    QCoro::Task<> deleteItem(qint64 id) override;
    QCoro::Task<> emptyCart(qint64 shoppingCartId) override;

private:
    std::shared_ptr<CartItemRemoteDatasource> m_datasource;
};

} // namespace zantiro
