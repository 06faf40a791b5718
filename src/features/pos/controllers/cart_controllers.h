#pragma once

#include "common/paging/generic_controller.h"
#include "core/network/write_intent.h"
#include "features/pos/public/pos_line.h"

#include <memory>
#include <optional>

namespace zantiro {

class CancelToken;
class CartItemUseCase;
class ShoppingCartUseCase;
struct ValidateCartRequest;

// The till's way to the server cart. Its operations leave the list state alone; the till never
// lists carts, so the page fetch fails.
class ShoppingCartController final : public GenericController<PosTicket> {
public:
    explicit ShoppingCartController(std::shared_ptr<ShoppingCartUseCase> useCase);

    QCoro::Task<PosTicket> createShoppingCart(qint64 cashRegisterId, qint64 cashRegisterSessionId,
        std::optional<qint64> clientId, IdempotencyKey key);
    QCoro::Task<PosTicket> changeClient(qint64 shoppingCartId, qint64 clientId);
    // Ends, its outcome unknown, when `cancel` is cancelled.
    QCoro::Task<PosTicket> validateShoppingCartWithPayments(
        ValidateCartRequest request, std::shared_ptr<CancelToken> cancel = {});

    QCoro::Task<Page> fetchPage(int page, int size) override;

private:
    std::shared_ptr<ShoppingCartUseCase> m_useCase;
};

// The server cart's lines. The till never lists them through here: the page fetch fails.
class CartItemController final : public GenericController<PosLine> {
public:
    explicit CartItemController(std::shared_ptr<CartItemUseCase> useCase);

    QCoro::Task<PosLine> addItem(PosLine line, qint64 shoppingCartId, IdempotencyKey key);
    QCoro::Task<PosLine> updateItem(PosLine line, qint64 shoppingCartId, IdempotencyKey key);
    QCoro::Task<> deleteItem(qint64 id);
    // Loading while it runs; a failure becomes the error state and reaches the caller too.
    QCoro::Task<> emptyCart(qint64 shoppingCartId);

    QCoro::Task<Page> fetchPage(int page, int size) override;

private:
    std::shared_ptr<CartItemUseCase> m_useCase;
};

} // namespace zantiro
