// Changing, removing and emptying the cart's lines, the line and cart-discount dialogs, and the
// totals.
#include "features/pos/state/pos_state_notifier.h"

#include "common/money/receipt_math.h"
#include "features/articles/public/article_controller.h"
#include "features/articles/public/product_details.h"
#include "features/pos/controllers/cart_controllers.h"
#include "features/pos/state/cart_lines.h"
#include "features/pos/state/write_outcome.h"

#include <algorithm>
#include <cmath>

namespace zantiro {

// Checks for a refusal before queueing, then waits for setQtyNow to have its turn. The other
// public changes of the cart below follow the same pattern.
QCoro::Task<> PosStateNotifier::setQty(PosLine line, double qty)
{
    if (refusedWhileValidating(nullptr))
        co_return;
    QCoro::Task<> queued = enqueue([this, line, qty](Ref& ref) { return setQtyNow(ref, line, qty); });
    co_await queued;
}

QCoro::Task<> PosStateNotifier::setQtyForProductId(qint64 productId, double qty)
{
    if (refusedWhileValidating(nullptr))
        co_return;
    QCoro::Task<> queued = enqueue([this, productId, qty](Ref& ref) -> QCoro::Task<> {
        return setQtyForProductIdNow(ref, productId, qty);
    });
    co_await queued;
}

// The line is looked up when the operation's turn comes, so the changes queued before it are
// counted. The first line with this product is taken; when there is none, nothing happens.
QCoro::Task<> PosStateNotifier::setQtyForProductIdNow(Ref& ref, qint64 productId, double qty)
{
    const QList<PosLine>& cart = state().cart;
    const auto found = std::find_if(
        cart.begin(), cart.end(), [productId](const PosLine& line) { return line.productId == productId; });
    if (found == cart.end())
        co_return;
    // A copy, because setQtyNow publishes new carts and an iterator into the old one could not be
    // relied on afterwards.
    const PosLine line = *found;
    co_await setQtyNow(ref, line, qty);
}

// Zero removes the line. Any other quantity is saved on the server first and shown only once
// saved. A line the cart does not hold is saved too and added at the end.
QCoro::Task<> PosStateNotifier::setQtyNow(Ref& ref, PosLine line, double qty)
{
    if (!state().cfg)
        co_return;
    if (qty == 0) {
        co_await deleteLineNow(ref, line);
        co_return;
    }
    // This may throw PosRefusal, or put the server's cart in the state, so the cart is read only
    // after it.
    co_await _cartWritable(ref, nullptr);
    const auto [quantity, kind] = normalized(qty);
    QList<PosLine> cart = state().cart;
    const qsizetype index = cart_lines::indexOfSame(cart, line);
    // The cart's own line is preferred to the one passed in, which may date from before the
    // operations queued ahead of this one.
    PosLine changed = index < 0 ? line : cart[index];
    const bool kindChanges = changed.lineType != kind;
    // A saved item does not change its kind in place: the old item is deleted, the id is dropped,
    // and the save below creates another. A line without an id has nothing to delete.
    if (kindChanges && changed.id) {
        const bool deleted = co_await deleteItemOrReadBack(ref, nullptr, *changed.id);
        if (!deleted)
            co_return;
        changed.id.reset(); // saving makes an item of the new kind
        if (index >= 0) {
            // The server no longer holds the old item: a failure below must not show it.
            QList<PosLine> withoutOld = cart;
            withoutOld.removeAt(index);
            // The local cart still holds the old entry, so index keeps pointing at its place when
            // the saved line is put there below.
            publish({ .cart = withoutOld });
        }
    }
    changed.lineType = kind;
    changed.quantity = quantity;
    if (resetsDiscount())
        changed.discount = 0.0;
    const std::optional<PosLine> saved = co_await saveLineOrReadBack(ref, nullptr, changed);
    if (!saved)
        co_return;
    const PosLine placed
        = state().isReturnMode || qty < 0 ? cart_lines::withHistory(*saved, changed) : *saved;
    if (index >= 0 && kindChanges) {
        cart[index] = placed; // a line that changes its kind keeps its place
    } else {
        // A line of the same kind moves to the end of the cart: with A, B, C, a new quantity for A
        // gives B, C, A.
        if (index >= 0)
            cart.removeAt(index);
        cart.append(placed);
    }
    publish({ .cart = cart, .lastEditedProductId = line.productId });
}

QCoro::Task<> PosStateNotifier::deleteLine(PosLine line)
{
    if (refusedWhileValidating(nullptr))
        co_return;
    QCoro::Task<> queued = enqueue([this, line](Ref& ref) { return deleteLineNow(ref, line); });
    co_await queued;
}

QCoro::Task<> PosStateNotifier::deleteLineNow(Ref& ref, PosLine line)
{
    co_await _cartWritable(ref, nullptr);
    // A line without an id has no item on the server, so it is only taken out of the local cart.
    if (line.id) {
        // The cart shows the line until the server has let it go.
        const bool deleted = co_await deleteItemOrReadBack(ref, nullptr, *line.id);
        if (!deleted)
            co_return;
    }
    // Read after the server's answer, since the state may have changed during the wait.
    QList<PosLine> cart = state().cart;
    const qsizetype index = cart_lines::indexOfSame(cart, line);
    if (index >= 0)
        cart.removeAt(index);
    publish({ .cart = cart, .lastEditedProductId = std::nullopt });
}

QCoro::Task<> PosStateNotifier::emptyCart()
{
    if (refusedWhileValidating(nullptr))
        co_return;
    QCoro::Task<> queued = enqueue([this](Ref& ref) { return emptyCartNow(ref); });
    co_await queued;
}

// Allowed when the server's cart is unknown or unreadable: once emptied, it is known again.
QCoro::Task<> PosStateNotifier::emptyCartNow(Ref& ref)
{
    // This cart may already be a recorded sale, so emptying it is left to settleUnknownSaleNow.
    if (m_unknownSale) {
        co_await settleUnknownSaleNow(ref);
        co_return;
    }
    const qint64 cartId = state().shoppingCartId;
    // Without a server cart, as after finishSale has set the id to -1, only the local state is
    // emptied.
    if (cartId > 0) {
        std::function<QCoro::Task<>()> write = [this, cartId]() -> QCoro::Task<> {
            CartItemController& items = cartItems();
            co_await items.emptyCart(cartId);
        };
        // The last argument tells writeCart how to recognise, after a lost answer, that the
        // emptying did take place: the cart read back has no lines.
        QCoro::Task<CartWrite> writing
            = writeCart(ref, std::move(write), [](const QList<PosLine>& server) { return server.isEmpty(); });
        const CartWrite written = co_await writing;
        // A line change left unsettled is not the same change on the emptied cart.
        m_lineWrites.clear();
        if (!written.answered) {
            _toast(nullptr, written.message);
            // Not emptied after all: whoever empties the cart to go on (a return, a new session)
            // must not.
            const QList<PosLine>& held = state().cart;
            // An unanswered write is not a failure in itself. If the cart read back holds no line
            // with an id, the server has nothing left and the local lines are emptied below. An
            // unread cart, or a single line with an id, refuses the operation.
            if (state().cartUnread
                || std::any_of(held.cbegin(), held.cend(), [](const PosLine& l) { return l.id; }))
                throw PosRefusal(written.message);
        }
        setCartUnread(false);
    }
    publish({ .cart = QList<PosLine> {}, .cartDiscount = 0.0, .lastEditedProductId = std::nullopt });
}

QCoro::Task<> PosStateNotifier::confirmEmptyCart(PosContext context)
{
    if (refusedWhileValidating(context))
        co_return;
    // Called directly and not queued: the dialog would hold up the other operations while the
    // cashier decides. Only emptyCart, after a yes, takes a turn in the queue.
    QCoro::Task<> asked = confirmEmptyCartNow(m_ref, context);
    co_await asked;
}

QCoro::Task<> PosStateNotifier::confirmEmptyCartNow(Ref&, PosContext context)
{
    if (!context)
        co_return;
    const bool confirmed = co_await context->confirmEmptyCart();
    if (!confirmed)
        co_return;
    co_await emptyCart();
    context->focusArticleField();
}

QCoro::Task<QList<line_edit::TierPrice>> PosStateNotifier::tierPricesOf(Ref&, qint64 productId)
{
    QList<line_edit::TierPrice> tiers;
    try {
        ArticleController& controller = articles();
        const ProductDetails details = co_await controller.findById(productId);
        for (const TierPrice& tier : details.tierPrices) {
            if (tier.active != true)
                continue;
            // The price with tax is used when there is one, else the price without tax, else 0. A
            // missing priority counts as 0 as well.
            tiers.append({ .minQty = tier.minQty,
                .maxQty = tier.maxQty,
                .price = tier.priceTtc.value_or(tier.priceHt.value_or(0)),
                .priority = int(tier.priority.value_or(0)) });
        }
    } catch (const std::exception&) {
        tiers.clear(); // the dialog opens without tiers
    }
    co_return tiers;
}

QCoro::Task<> PosStateNotifier::editLine(PosContext context, PosLine line)
{
    if (refusedWhileValidating(context))
        co_return;
    // The dialog stays outside the queue, as for emptying; only saveEditedNow is queued, once the
    // cashier has confirmed.
    QCoro::Task<> asked = editLineNow(m_ref, context, line);
    co_await asked;
}

QCoro::Task<> PosStateNotifier::editLineNow(Ref& ref, PosContext context, PosLine line)
{
    if (!state().cfg || !context)
        co_return;
    // With false, a server cart that has not been read back does not keep the dialog from opening,
    // but an unconfirmed payment does. saveEditedNow makes the full check before it writes.
    co_await _cartWritable(ref, context, false);
    // A copy, since the state may be replaced while the dialog is open.
    const SectorConfig cfg = *state().cfg;
    const bool retail = cfg.sector == SectorType::retail;
    const bool jewelry = cfg.sector == SectorType::jewelry;
    LineEditParams params;
    params.qtyLabel = QStringLiteral("Quantité (") + cfg.unit + QStringLiteral(")");
    params.showPieces = cfg.usesPieces;
    params.qtyDecimals = cfg.qtyDecimals;
    params.minQty = cfg.defaultQty;
    params.minPieces = 1;
    params.initialQty = line.quantity;
    // The dialog starts from at least one piece: a missing count, or one below 1, becomes 1.
    params.initialPieces = line.numberPiece && *line.numberPiece >= 1 ? int(*line.numberPiece) : 1;
    params.initialDiscount = retail ? 0 : line.discount.value_or(0);
    params.initialUnitPrice = line.unitPrice;
    // The dialog gets the amount without its sign, as the total of a line can be negative.
    params.initialTotal = std::abs(line.total());
    params.allowTotalEdit = jewelry;
    params.allowUnitPriceEdit = jewelry;
    params.showDiscount = !retail;
    params.tierPrices = co_await tierPricesOf(ref, line.productId);
    params.applyTierPrices = retail;

    const std::optional<LineEditResult> result = co_await context->editLine(params);
    if (!result)
        co_return;
    // Built as a new line and not copied: a field not set here takes its default, such as
    // numberPiece when the sector does not use pieces.
    PosLine edited;
    edited.id = line.id;
    edited.name = line.name;
    edited.productId = line.productId;
    edited.quantity = cfg.roundQ(result->quantity);
    edited.unitPrice = retail ? line.unitPrice : ReceiptMath::r3(result->unitPrice);
    if (cfg.usesPieces)
        edited.numberPiece = result->pieces;
    edited.discount = retail ? 0 : result->discount;
    edited.soldQuantity = line.soldQuantity;
    edited.alreadyReturnedQuantity = line.alreadyReturnedQuantity;
    edited.lineType = line.lineType;
    // Named first: GCC 12 destroys a temporary made inside a co_await twice.
    QCoro::Task<> saving
        = enqueue([this, line, edited](Ref& run) { return saveEditedNow(run, line, edited); });
    co_await saving;
}

QCoro::Task<> PosStateNotifier::saveEditedNow(Ref& ref, PosLine old, PosLine edited)
{
    co_await _cartWritable(ref, nullptr);
    QList<PosLine> cart = state().cart;
    // The line is looked for again now, because the cart may have changed while the dialog was
    // open.
    const qsizetype index = cart_lines::indexOfSame(cart, old);
    const std::optional<PosLine> saved = co_await saveLineOrReadBack(ref, nullptr, edited);
    if (!saved)
        co_return;
    const PosLine placed = state().isReturnMode ? cart_lines::withHistory(*saved, edited) : *saved;
    // An edited line keeps its place, unlike a new quantity in setQtyNow. If the line has gone in
    // the meantime, the saved one is added at the end.
    if (index >= 0)
        cart[index] = placed;
    else
        cart.append(placed);
    publish({ .cart = cart, .lastEditedProductId = edited.productId });
}

QCoro::Task<> PosStateNotifier::editCartDiscount(PosContext context)
{
    if (refusedWhileValidating(context))
        co_return;
    QCoro::Task<> asked = editCartDiscountNow(m_ref, context);
    co_await asked;
}

QCoro::Task<> PosStateNotifier::editCartDiscountNow(Ref&, PosContext context)
{
    if (!state().cfg || !context)
        co_return;
    if (state().cfg->sector == SectorType::retail) {
        _toast(context, QStringLiteral("Remise panier désactivée en Retail."));
        co_return;
    }
    LineEditParams params;
    params.qtyLabel = QStringLiteral("Quantité (") + state().cfg->unit + QStringLiteral(")");
    params.qtyDecimals = state().cfg->qtyDecimals;
    params.initialDiscount = state().cartDiscount;
    params.showDiscount = true;
    params.discountOnly = true;
    // A negative subtotal, as returns can give, makes the cap 0 and not a negative amount.
    params.discountCap = std::max(0.0, subTotal());
    const std::optional<LineEditResult> result = co_await context->editLine(params);
    if (!result)
        co_return;
    // Limited again on the subtotal as it is now, since the cart may have changed behind the
    // dialog: a discount of 15 on a cart fallen to 12 becomes 12. The inner max keeps the upper
    // bound from going below the lower one, which std::clamp requires. The discount stays in the
    // state until validateNow sends it.
    publish({ .cartDiscount = std::clamp(result->discount, 0.0, std::max(0.0, subTotal())) });
}

void PosStateNotifier::selectLine(const PosLine& line) { publish({ .lastEditedProductId = line.productId }); }

double PosStateNotifier::subTotal() const
{
    double sum = 0;
    for (const PosLine& line : state().cart)
        sum += line.total();
    // The sum is rounded once, at the end, and not after each line.
    return ReceiptMath::r3(sum);
}

double PosStateNotifier::total() const
{
    const double sub = subTotal();
    // The discount counts for jewelry, or while the sector's configuration is missing; elsewhere
    // the total is the subtotal. validateNow sends subTotal() minus total(), so the server gets
    // the discount applied here.
    const bool counts = !state().cfg || state().cfg->sector == SectorType::jewelry;
    // The cart discount is an amount, never more than the subtotal.
    const double discount = counts && sub > 0 ? std::min(state().cartDiscount, sub) : 0;
    // With a subtotal of 100, a discount of 15 leaves 85 and one of 120 leaves 0. A subtotal of
    // -20 takes no discount and stays -20.
    return ReceiptMath::r3(sub - discount);
}

} // namespace zantiro
