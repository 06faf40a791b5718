#pragma once

namespace zantiro {

// The pushed page "Échéancier fournisseurs" holding the suppliers' schedule; no argument.
inline constexpr char kPurchasePaymentRemindersRoute[] = "purchasePaymentReminders";

// The rights of the suppliers' schedule: the supplier payments' own. Seeing it, changing an
// instrument's state (cleared, rejected, a new due date), cancelling it.
inline constexpr char kSupplierPaymentView[] = "SUPPLIER_PAYMENT_VIEW";
inline constexpr char kSupplierPaymentCreate[] = "SUPPLIER_PAYMENT_CREATE";
inline constexpr char kSupplierPaymentCancel[] = "SUPPLIER_PAYMENT_CANCEL";

} // namespace zantiro
