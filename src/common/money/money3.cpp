/*
 * Formats amounts for display by rounding to the millime, then reworking the text: the sign comes
 * off, the whole part is grouped, a comma replaces the point and the sign goes back on.
 */
#include "common/money/money3.h"

#include "common/money/fixed_decimals.h"
#include "common/money/receipt_math.h"

namespace zantiro {

namespace {

constexpr QChar kGroupSeparator(0x202F);

} // namespace

QString money3(double amount)
{
    QString digits = fixedDecimals(ReceiptMath::r3(amount), 3);
    const bool negative = digits.startsWith(QLatin1Char('-'));
    if (negative)
        digits.remove(0, 1);
    const qsizetype point = digits.indexOf(QLatin1Char('.'));
    if (point < 0)
        return digits; // inf or nan
    const QString whole = digits.left(point);
    QString grouped;
    for (qsizetype i = 0; i < whole.size(); ++i) {
        // A separator goes in where a multiple of three digits is left: "1234" gets one at i = 1,
        // and "123" none because i = 0 is excluded.
        if (i > 0 && (whole.size() - i) % 3 == 0)
            grouped += kGroupSeparator;
        grouped += whole.at(i);
    }
    // "-0,000" would read as a debt of nothing.
    const bool zero = digits == QLatin1String("0.000");
    return (negative && !zero ? QStringLiteral("-") : QString()) + grouped + QLatin1Char(',')
        + digits.mid(point + 1);
}

QString moneyTnd(double amount) { return money3(amount) + QChar(0x00A0) + QStringLiteral("TND"); }

} // namespace zantiro
