/*
 * Makes the next till state from the current one and a set of changes, leaving the current one
 * untouched. Plain fields take the change when it holds a value; optional fields go through
 * OptionalChange, which can also clear them.
 */
#include "features/pos/state/pos_state.h"

namespace zantiro {

PosState PosState::copyWith(const Changes& c) const
{
    // The copy starts from the defaults, so a field missing from the lines below would fall back
    // to its default at each copy.
    PosState next;
    // A change can replace the configuration but not clear it, since an empty one keeps the
    // current value.
    next.cfg = c.cfg ? c.cfg : cfg;
    next.layout = c.layout.value_or(layout);
    next.catalogCollapsed = c.catalogCollapsed.value_or(catalogCollapsed);
    next.searchTerm = c.searchTerm.value_or(searchTerm);
    // To empty the cart, pass an explicit QList<PosLine>(): `.cart = {}` makes an empty optional,
    // which keeps the current lines.
    next.cart = c.cart.value_or(cart);
    next.shoppingCartId = c.shoppingCartId.value_or(shoppingCartId);
    next.cartDiscount = c.cartDiscount.value_or(cartDiscount);
    next.isSubmitting = c.isSubmitting.value_or(isSubmitting);
    next.hasOpenCash = c.hasOpenCash.value_or(hasOpenCash);
    // With client 7 selected, leaving the change out keeps 7, giving 9 selects 9, and std::nullopt
    // goes back to none.
    next.selectedClientId = c.selectedClientId.applyTo(selectedClientId);
    next.selectedClientName = c.selectedClientName.applyTo(selectedClientName);
    next.lastEditedProductId = c.lastEditedProductId.applyTo(lastEditedProductId);
    next.quickAddSeedVersion = c.quickAddSeedVersion.value_or(quickAddSeedVersion);
    next.quickAddProductId = c.quickAddProductId.applyTo(quickAddProductId);
    next.quickAddQty = c.quickAddQty.applyTo(quickAddQty);
    next.showSalesHistory = c.showSalesHistory.value_or(showSalesHistory);
    next.salesHistory = c.salesHistory.value_or(salesHistory);
    next.salesHistoryPage = c.salesHistoryPage.value_or(salesHistoryPage);
    next.salesHistoryTotalPages = c.salesHistoryTotalPages.value_or(salesHistoryTotalPages);
    next.salesHistoryPageSize = kSalesHistoryPageSize;
    next.salesHistoryTotalElements = c.salesHistoryTotalElements.value_or(salesHistoryTotalElements);
    next.isReturnMode = c.isReturnMode.value_or(isReturnMode);
    next.originalSaleId = c.originalSaleId.applyTo(originalSaleId);
    next.originalSaleCode = c.originalSaleCode.applyTo(originalSaleCode);
    next.returnedTicketIds = c.returnedTicketIds.value_or(returnedTicketIds);
    next.cashRegisterId = c.cashRegisterId.value_or(cashRegisterId);
    next.paymentIdempotencyKey = c.paymentIdempotencyKey.applyTo(paymentIdempotencyKey);
    next.isSavingCart = c.isSavingCart.value_or(isSavingCart);
    next.cartUnread = c.cartUnread.value_or(cartUnread);
    return next;
}

} // namespace zantiro
