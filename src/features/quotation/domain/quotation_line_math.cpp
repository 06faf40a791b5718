#include "features/quotation/domain/quotation_line_math.h"

#include "common/money/fixed_decimals.h"
#include "features/quotation/public/quotation.h"

namespace zantiro::QuotationLineMath {

namespace {

// Lifts a value that sits just under a half in binary (2.0005 held as 2.000499…) onto it.
constexpr double kNudge = 0.000000001;

} // namespace

double unitTtc(double unitPriceHt, double discountRate, double fodecRate, double tvaRate)
{
    return ((unitPriceHt * (1 - discountRate / 100)) * (fodecRate / 100 + 1)) * (tvaRate / 100 + 1);
}

double unitTtc(const QuotationLine& line)
{
    return unitTtc(line.unitPriceHt, line.discountRate, line.fodecRate, line.tvaRate);
}

double totalHt(const QuotationLine& line)
{
    return (line.unitPriceHt * line.quantity) * (1 - line.discountRate / 100);
}

double totalTtc(const QuotationLine& line) { return unitTtc(line) * line.quantity; }

QString money(double value) { return fixedDecimals(value + kNudge, 3); }

QString rate(double value) { return fixedDecimals(value + kNudge, 2); }

} // namespace zantiro::QuotationLineMath
