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

// price x quantity x (1 - discountRate), exact: a line's net before any rounding. Rates are fractions.
Decimal lineNet(Decimal quantity, Decimal unitPrice, Decimal discountRate);

// The one line rule. gross = quantity x price; base = gross less the discount (gross x discountRate when
// that rate is above 0, else discountAmount), unrounded, raised to 0 when negative; HT is the base
// rounded once, VAT and FODEC each the base times its rate rounded once (not one on the other);
// TTC = HT + VAT + FODEC. Rates are fractions (0.19); rounding is to the millime, half away from zero,
// so the editor, the till, the server and the paper agree: 0.950 less 5 % at 19 % is 0.903 + 0.171.
SaleLineTotals saleLineTotals(Decimal quantity, Decimal unitPriceHt, Decimal discountRate,
    Money discountAmount, Decimal tvaRate, Decimal fodecRate);

// A line whose VAT is charged on the price that carries the FODEC (a quotation): HT = net rounded
// once, FODEC = net x FODEC rounded once, TTC = net x (1 + FODEC) x (1 + VAT) rounded once, and the
// VAT what TTC leaves, so the four add up and TTC is quantity x the unrounded "PU TTC".
SaleLineTotals compoundLineTotals(
    Decimal quantity, Decimal unitPriceHt, Decimal discountRate, Decimal tvaRate, Decimal fodecRate);

// An amount with taxes split as a sale line holds it, VAT and FODEC each on the base (a till's ticket,
// priced with taxes): HT = ttc / (1 + VAT + FODEC) rounded once, FODEC = HT x its rate rounded, and
// the VAT what is left, so the four add up to the amount charged: 2.678 at 19 % is 2.250 + 0.428.
SaleLineTotals saleLineTotalsOfTtc(Money ttc, Decimal tvaRate, Decimal fodecRate);

// A unit price with a discount and both taxes applied, rounded once: price x (1 - discount)
// x (1 + FODEC) x (1 + VAT), as a line's "PU TTC" shows it. Rates are fractions.
Money unitPriceTtc(Decimal unitPriceHt, Decimal discountRate, Decimal fodecRate, Decimal tvaRate);

} // namespace zantiro
