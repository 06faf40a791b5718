/*
 * Creates payment keys, formats amounts to three decimals, and compares two payment requests while
 * ignoring their keys.
 */
#include "features/debts/public/debt_payment_request.h"

#include "common/money/receipt_math.h"

#include <QUuid>

namespace zantiro {

QString newIdempotencyKey() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

QString debtAmountText(double amount)
{
    const double rounded = ReceiptMath::r3(amount);
    // Rounded to its three decimals, the value prints exactly; no "-0.000".
    return QString::number(rounded == 0 ? 0.0 : rounded, 'f', 3);
}

namespace {

// Takes b by value so its key can be overwritten without touching the caller's request. Every
// field covered by operator== other than the key then decides the result.
template <class Request> bool sameExceptKey(const Request& a, Request b)
{
    b.idempotencyKey = a.idempotencyKey;
    return a == b;
}

} // namespace

bool DebtPaymentRequest::samePaymentAs(const DebtPaymentRequest& other) const
{
    return sameExceptKey(*this, other);
}

bool ClientDebtPaymentRequest::samePaymentAs(const ClientDebtPaymentRequest& other) const
{
    return sameExceptKey(*this, other);
}

} // namespace zantiro
