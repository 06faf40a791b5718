#pragma once

#include "features/purchase/purchase_payment_reminder/public/purchase_payment_reminder.h"

class QMenu;
class QWidget;

namespace zantiro {

class PurchasePaymentReminderController;

namespace reminder {

// What the user may do with an instrument: change its state (cleared, rejected, a new due date)
// with the right to make supplier payments, cancel it with the right to cancel them.
struct Rights {
    bool change = false;
    bool cancel = false;

    bool any() const { return change || cancel; }
};

// The actions of one instrument not finalised that the rights allow, popped up at the top-left
// corner of `anchor`: mark it paid, rejected, move its due date, cancel it. Each asks what it
// needs first (a day, a reason, a confirmation), then reports its outcome in a snack bar over
// `view`; a dismissed question sends nothing, and nothing runs once `view` is gone. None when the
// rights allow nothing.
QMenu* openActionsMenu(QWidget* view, PurchasePaymentReminderController* controller,
    const PurchasePaymentReminderLine& line, QWidget* anchor, Rights rights);

} // namespace reminder
} // namespace zantiro
