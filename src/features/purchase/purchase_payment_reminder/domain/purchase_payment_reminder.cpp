/*
 * Classifies a reminder by exact, case-sensitive comparison of its text codes, so an unknown code
 * is neither a cheque nor finalised.
 */
#include "features/purchase/purchase_payment_reminder/public/purchase_payment_reminder.h"

namespace zantiro {

bool PurchasePaymentReminderLine::isCheck() const { return paymentType == QLatin1String("CHECK"); }

bool PurchasePaymentReminderLine::isFinalized() const
{
    return dueStatus == QLatin1String("COMPLETED") || dueStatus == QLatin1String("CANCELLED")
        || dueStatus == QLatin1String("REJECTED");
}

} // namespace zantiro
