/*
 * The interfaces through which the cart actions reach their data: one for the cart as a whole,
 * which answers with a ticket, and one for its lines. Writes that take an idempotency key receive
 * it from the caller, so a repeat can carry the same key.
 */
#pragma once

#include "core/network/write_intent.h"
#include "features/pos/public/pos_line.h"

#include <QCoroTask>

#include <memory>
#include <optional>

namespace zantiro {

class CancelToken;
// Declared only, as a by-value parameter needs the full type where the method is called or
// defined, not here.
struct ValidateCartRequest;

class ShoppingCartRepository {
public:
    virtual ~ShoppingCartRepository() = default;

    virtual QCoro::Task<PosTicket> createShoppingCartForCashRegister(qint64 cashRegisterId,
        qint64 cashRegisterSessionId, qint64 cashierUserId, std::optional<qint64> clientId,
        IdempotencyKey key)
        = 0;
    virtual QCoro::Task<PosTicket> changeClient(qint64 shoppingCartId, qint64 clientId) = 0;
    // The request ends, its outcome unknown, when `cancel` is cancelled.
    virtual QCoro::Task<PosTicket> validateShoppingCartWithPayments(
        ValidateCartRequest request, std::shared_ptr<CancelToken> cancel)
        = 0;
};

class CartItemRepository {
public:
    virtual ~CartItemRepository() = default;

    virtual QCoro::Task<PosLine> addItem(PosLine line, qint64 shoppingCartId, IdempotencyKey key) = 0;
    virtual QCoro::Task<PosLine> updateItem(PosLine line, qint64 shoppingCartId, IdempotencyKey key) = 0;
    // Identifies the line by its own id, without the cart, and gives no line back.
    virtual QCoro::Task<> deleteItem(qint64 id) = 0;
    virtual QCoro::Task<> emptyCart(qint64 shoppingCartId) = 0;
};

} // namespace zantiro
