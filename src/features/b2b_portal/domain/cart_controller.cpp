/*
 * Holds the cart's rules: which price applies, how far one press moves a quantity, and how lines
 * are added, changed and removed. A change is made on a separate CartState that is handed to
 * setState() whole, so the current state is not seen half changed.
 */
#include "features/b2b_portal/domain/cart_controller.h"

namespace zantiro::b2b {

bool showsPromotionPrice(const Product& product)
{
    // Both are required, which lets unitPriceTtc() dereference the promotion price.
    return product.hasPromotion && product.promotionPriceTtc.has_value();
}

double quantityStep(const Product& product)
{
    return product.packageQty && *product.packageQty > 0 ? *product.packageQty : 1.0;
}

double CartItem::unitPriceTtc() const
{
    return showsPromotionPrice(product) ? *product.promotionPriceTtc : product.priceTtc;
}

double CartState::totalTtc() const
{
    double total = 0;
    for (const CartItem& item : lines)
        total += item.lineTotalTtc();
    return total;
}

// The pointer goes into lines and is stale once that list changes; null means no such product.
const CartItem* CartState::line(const QString& productId) const
{
    for (const CartItem& item : lines) {
        if (item.product.productId == productId)
            return &item;
    }
    return nullptr;
}

void CartController::add(const QString& supplierTenantId, const Product& product)
{
    CartState next;
    next.supplierTenantId = supplierTenantId;
    // An empty supplier compares unequal to any text, so the very first add starts from no lines
    // too.
    if (state().supplierTenantId == supplierTenantId)
        next.lines = state().lines;
    bool found = false;
    for (CartItem& item : next.lines) {
        if (item.product.productId == product.productId) {
            // With a minimum of 12 and packages of 6, the first add gives 12 and the second 18.
            item.quantity += quantityStep(product);
            found = true;
            break;
        }
    }
    if (!found)
        next.lines.append(CartItem { product, product.minOrderQty });
    setState(std::move(next));
}

void CartController::setQuantity(const QString& productId, double quantity)
{
    // A quantity cannot create a line, as there is no product to put in it.
    if (!state().line(productId))
        return;
    if (quantity <= 0) {
        remove(productId);
        return;
    }
    CartState next = state();
    for (CartItem& item : next.lines) {
        if (item.product.productId == productId)
            item.quantity = quantity;
    }
    setState(std::move(next));
}

void CartController::remove(const QString& productId)
{
    CartState next = state();
    const qsizetype before = next.lines.size();
    next.lines.removeIf([&productId](const CartItem& item) { return item.product.productId == productId; });
    // No state is set when no line matched.
    if (next.lines.size() != before)
        setState(std::move(next));
}

void CartController::clear() { setState(CartState {}); }

} // namespace zantiro::b2b
