#pragma once

#include "common/money/decimal_money.h"

namespace zantiro {

// The four totals of a sale line as the server stores them.
struct SaleLineTotals {
    Money ht;
    Money tva;
    Money fodec;
    Money ttc;

    friend bool operator==(const SaleLineTotals&, const SaleLineTotals&) = default;
};

// gross = quantity x price; less the discount (gross x discountRate when that rate is above 0, else
// discountAmount), raised to 0 when negative; VAT and FODEC each on that base, not on each other;
// TTC = HT + VAT + FODEC. Rates are fractions (0.19). Each product is rounded to the millime, half away
// from zero, so the editor, the till and the server agree to the millime.
SaleLineTotals saleLineTotals(Decimal quantity, Decimal unitPriceHt, Decimal discountRate,
    Money discountAmount, Decimal tvaRate, Decimal fodecRate);

// A unit price with a discount and both taxes applied, each step rounded: price x (1 - discount)
// x (1 + FODEC) x (1 + VAT), as a line's "PU TTC" shows it. Rates are fractions.
Money unitPriceTtc(Decimal unitPriceHt, Decimal discountRate, Decimal fodecRate, Decimal tvaRate);

} // namespace zantiro
