/*
 * Splits a payment into non-cash, applied cash, change and remainder, each method building on the
 * ones before it. To pay 50 with card 20, meal tickets 10 (net 9) and cash 30: non-cash 29, due
 * 21, applied 21, change 9, collected 50, remaining 0.
 */
#include "features/pos/public/payment_models.h"

#include "common/money/decimal_money.h"
#include "common/money/receipt_math.h"
#include "features/pos/domain/pos_amounts.h"

namespace zantiro {

namespace {

using pos_amounts::floored;

} // namespace

double PaymentModels::mealTicketNet() const { return moneyTimes(mealTicketGross, 0.9); }

double PaymentModels::nonCashCollected() const
{
    return ReceiptMath::r3(cardAmount + chequeAmount + giftCardAmount + mealTicketNet());
}

double PaymentModels::dueAfterNonCash() const
{
    return floored(ReceiptMath::r3(totalToPay - nonCashCollected()));
}

// Capped at the amount due, so cash beyond it counts as change and not as collected.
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
