/*
 * Turns what is typed in the line entry into amounts and piece counts; the functions keep no state
 * and touch no widget.
 */
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail/widgets/quick_add_math.h"

#include "common/money/decimal_money.h"
#include "common/money/parse_amount.h"
#include "common/money/receipt_math.h"

#include <algorithm>
#include <cmath>

namespace zantiro::QuickAddMath {

Totals totals(double quantity, double unitHt, double tvaPercent, double fodecPercent, double discountPercent)
{
    // The line as it will be counted once added, in decimals to the millime.
    const auto fraction = [](double percent) { return Decimal::percent(percent).toDouble(); };
    // Filled by position: the discount comes before the two taxes, unlike in this function's
    // parameters.
    const LineBreakdown line = ReceiptMath::breakdown(ReceiptMathLine {
        quantity, unitHt, 0, fraction(discountPercent), fraction(tvaPercent), fraction(fodecPercent) });
    const double unitTtc = quantity != 0 ? moneyDivided(line.ttc, quantity) : 0;
    return { unitTtc, line.ht, line.ttc };
}

int readPieces(const QString& text)
{
    // Bounded while still a double, since converting one too large for an int is undefined: 2.9
    // gives 2, -3 gives 0, 5000000 gives 999999.
    const double value = std::trunc(parseAmount(text));
    return int(std::clamp(value, 0.0, double(kMaxPieces)));
}

int boundedPieces(int pieces) { return std::clamp(pieces, kMinPieces, kMaxPieces); }

bool pickLooksLikeCode(const QString& text)
{
    const QString t = text.trimmed();
    // Counted after trimming; blanks inside the text do count.
    if (t.size() < 6)
        return false;
    return std::all_of(t.cbegin(), t.cend(), [](QChar c) {
        return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'-'
            || c == u'_' || c == u' ';
    });
}

} // namespace zantiro::QuickAddMath
