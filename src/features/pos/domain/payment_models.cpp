#include "features/pos/public/payment_models.h"

#include "common/money/receipt_math.h"

namespace zantiro {

namespace {

double floored(double value) { return value > 0 ? value : 0; }

} // namespace

double PaymentModels::mealTicketNet() const { return ReceiptMath::r3(mealTicketGross * 0.9); }

double PaymentModels::nonCashCollected() const
{
    return ReceiptMath::r3(cardAmount + chequeAmount + giftCardAmount + mealTicketNet());
}

double PaymentModels::dueAfterNonCash() const
{
    return floored(ReceiptMath::r3(totalToPay - nonCashCollected()));
}

double PaymentModels::cashApplied() const
{
    const double due = dueAfterNonCash();
    return ReceiptMath::r3(cashGiven <= due ? cashGiven : due);
}

double PaymentModels::change() const { return floored(ReceiptMath::r3(cashGiven - cashApplied())); }

double PaymentModels::totalCollected() const { return ReceiptMath::r3(cashApplied() + nonCashCollected()); }

double PaymentModels::remainingToCollect() const
{
    return floored(ReceiptMath::r3(totalToPay - totalCollected()));
}

} // namespace zantiro
