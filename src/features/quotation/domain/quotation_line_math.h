#pragma once

#include <QString>

namespace zantiro {

struct QuotationLine;

// A quotation line's prices as the editor shows them, in decimals to the millime with each step
// rounded half away from zero: VAT applies to the price that already carries the FODEC. The totals
// are the line's as the server counts them (HT, FODEC on HT, VAT on both, their sum).
namespace QuotationLineMath {

// ((p × (1 − r/100)) × (f/100 + 1)) × (t/100 + 1), each product rounded
double unitTtc(double unitPriceHt, double discountRate, double fodecRate, double tvaRate);
double unitTtc(const QuotationLine& line);
// (p × q) × (1 − r/100), each product rounded
double totalHt(const QuotationLine& line);
// HT + FODEC + VAT of the line
double totalTtc(const QuotationLine& line);

// Three decimals with a point, after adding 0.000000001 (12.5 gives "12.500").
QString money(double value);
// Two decimals with a point, after adding 0.000000001 (19 gives "19.00").
QString rate(double value);

} // namespace QuotationLineMath

} // namespace zantiro
