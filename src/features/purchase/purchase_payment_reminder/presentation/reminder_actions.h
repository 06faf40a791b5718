#pragma once

#include "features/purchase/purchase_payment_reminder/public/purchase_payment_reminder.h"

class QMenu;
class QWidget;

namespace zantiro {

class PurchasePaymentReminderController;

namespace reminder {

// The actions of one instrument not finalised, popped up at the top-left corner of `anchor`: mark
// it paid, rejected, move its due date, cancel it. Each asks what it needs first (a day, a
// reason, a confirmation), then reports its outcome in a snack bar over `view`; a dismissed
// question sends nothing, and nothing runs once `view` is gone.
QMenu* openActionsMenu(QWidget* view, PurchasePaymentReminderController* controller,
    const PurchasePaymentReminderLine& line, QWidget* anchor);

} // namespace reminder
} // namespace zantiro
