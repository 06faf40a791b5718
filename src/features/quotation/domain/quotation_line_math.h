#pragma once

#include <QString>

namespace zantiro {

struct QuotationLine;

// A quotation line's prices as the editor, the quick-add row and the server count them
// (compoundLineTotals): VAT applies to the price that already carries the FODEC, and each figure is
// rounded once, half away from zero to the millime.
namespace QuotationLineMath {

// (p × (1 − r/100)) × (f/100 + 1) × (t/100 + 1)
double unitTtc(double unitPriceHt, double discountRate, double fodecRate, double tvaRate);
double unitTtc(const QuotationLine& line);
// p × q × (1 − r/100)
double totalHt(const QuotationLine& line);
// p × q × (1 − r/100) × (f/100 + 1) × (t/100 + 1)
double totalTtc(const QuotationLine& line);

// Three decimals with a point, after adding 0.000000001 (12.5 gives "12.500").
QString money(double value);
// Two decimals with a point, after adding 0.000000001 (19 gives "19.00").
QString rate(double value);

} // namespace QuotationLineMath

} // namespace zantiro
