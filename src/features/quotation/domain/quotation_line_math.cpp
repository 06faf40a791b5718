/*
 * Counts a line's prices and formats figures as text. Doubles are turned into Decimal, passed to
 * the shared sale formulas and turned back only at the end, so the arithmetic between is decimal.
 */
#include "features/quotation/domain/quotation_line_math.h"

#include "common/money/fixed_decimals.h"
#include "common/money/sale_line_math.h"
#include "features/quotation/public/quotation.h"

namespace zantiro::QuotationLineMath {

namespace {

// Lifts a value that sits just under a half in binary (2.0005 held as 2.000499…) onto it.
constexpr double kNudge = 0.000000001;

} // namespace

// A price of 100 with 10 % off, 1 % FODEC and 19 % VAT goes 90, 90.9, 108.171.
double unitTtc(double unitPriceHt, double discountRate, double fodecRate, double tvaRate)
{
    return unitPriceTtc(Decimal::of(unitPriceHt), Decimal::percent(discountRate), Decimal::percent(fodecRate),
        Decimal::percent(tvaRate))
        .toDouble();
}

double unitTtc(const QuotationLine& line)
{
    return unitTtc(line.unitPriceHt, line.discountRate, line.fodecRate, line.tvaRate);
}

namespace {

// Both totals come from this one computation, so they rest on the same inputs.
SaleLineTotals counted(const QuotationLine& line)
{
    return compoundLineTotals(Decimal::of(line.quantity), Decimal::of(line.unitPriceHt),
        Decimal::percent(line.discountRate), Decimal::percent(line.tvaRate),
        Decimal::percent(line.fodecRate));
}

} // namespace

double totalHt(const QuotationLine& line) { return counted(line).ht.toDouble(); }

double totalTtc(const QuotationLine& line) { return counted(line).ttc.toDouble(); }

// The nudge comes before the rounding: 2.0005 gives "2.001".
QString money(double value) { return fixedDecimals(value + kNudge, 3); }

QString rate(double value) { return fixedDecimals(value + kNudge, 2); }

} // namespace zantiro::QuotationLineMath
