#include "features/quotation/domain/quotation_line_math.h"

#include "common/money/fixed_decimals.h"
#include "common/money/receipt_math.h"
#include "common/money/sale_line_math.h"
#include "features/quotation/public/quotation.h"

namespace zantiro::QuotationLineMath {

namespace {

// Lifts a value that sits just under a half in binary (2.0005 held as 2.000499…) onto it.
constexpr double kNudge = 0.000000001;

} // namespace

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

LineBreakdown counted(const QuotationLine& line)
{
    // Rates held as percentages travel as fractions: the server counts the line from those.
    const auto fraction = [](double percent) { return Decimal::percent(percent).toDouble(); };
    return ReceiptMath::breakdown(ReceiptMathLine { line.quantity, line.unitPriceHt, 0,
        fraction(line.discountRate), fraction(line.tvaRate), fraction(line.fodecRate) });
}

} // namespace

double totalHt(const QuotationLine& line) { return counted(line).ht; }

double totalTtc(const QuotationLine& line) { return counted(line).ttc; }

QString money(double value) { return fixedDecimals(value + kNudge, 3); }

QString rate(double value) { return fixedDecimals(value + kNudge, 2); }

} // namespace zantiro::QuotationLineMath
