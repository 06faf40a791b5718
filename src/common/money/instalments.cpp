/*
 * Splits a total by rounding one share, repeating it count - 1 times and subtracting those shares
 * to get the last.
 */
#include "common/money/instalments.h"

namespace zantiro {

QList<Money> evenInstalments(Money total, int count)
{
    QList<Money> out;
    if (count < 1)
        return out;
    const Money each = Money::quotient(Decimal::of(total.millimes(), 3), Decimal::of(count, 0));
    out.reserve(count);
    for (int i = 1; i < count; ++i)
        out.append(each);
    // With a count of 1 nothing is subtracted, so the single instalment is the total.
    out.append(total - each * Decimal::of(count - 1, 0));
    return out;
}

} // namespace zantiro
