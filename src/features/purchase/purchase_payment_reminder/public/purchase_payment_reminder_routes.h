#pragma once

namespace zantiro {

// The pushed page "Échéancier fournisseurs" holding the suppliers' schedule; no argument.
inline constexpr char kPurchasePaymentRemindersRoute[] = "purchasePaymentReminders";

} // namespace zantiro
