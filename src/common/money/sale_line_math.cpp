/*
 * Computes sale line totals from unrounded decimals or from a price with taxes. The ways differ in
 * where the rounding remainder goes: saleLineTotals adds rounded parts to get ttc, while the other
 * two settle ttc independently and let tva absorb the difference.
 */
#include "common/money/sale_line_math.h"

#include <algorithm>

namespace zantiro {

Decimal lineNet(Decimal quantity, Decimal unitPrice, Decimal discountRate)
{
    return unitPrice * quantity * discountRate.oneMinus();
}

SaleLineTotals saleLineTotals(Decimal quantity, Decimal unitPriceHt, Decimal discountRate,
    Money discountAmount, Decimal tvaRate, Decimal fodecRate)
{
    const Decimal gross = unitPriceHt * quantity;
    const Decimal discount
        = discountRate.sign() > 0 ? gross * discountRate : Decimal::of(discountAmount.millimes(), 3);
    // A discount larger than the gross gives 0: 3.000 less 5.000 leaves no negative base to tax.
    const Decimal base = std::max(gross - discount, Decimal());
    const Money ht = Money::of(base);
    const Money tva = Money::of(base * tvaRate);
    const Money fodec = Money::of(base * fodecRate);
    return { ht, tva, fodec, ht + tva + fodec };
}

SaleLineTotals compoundLineTotals(
    Decimal quantity, Decimal unitPriceHt, Decimal discountRate, Decimal tvaRate, Decimal fodecRate)
{
    const Decimal net = lineNet(quantity, unitPriceHt, discountRate);
    const Money ht = Money::of(net);
    const Money fodec = Money::of(net * fodecRate);
    const Money ttc = Money::of(net * fodecRate.onePlus() * tvaRate.onePlus());
    // With a net of 100, FODEC at 0.01 and VAT at 0.19, ttc is 120.190 and tva is 120.190 - 100 -
    // 1 = 19.190.
    return { ht, ttc - ht - fodec, fodec, ttc };
}

SaleLineTotals saleLineTotalsOfTtc(Money ttc, Decimal tvaRate, Decimal fodecRate)
{
    const Money ht = Money::quotient(Decimal::of(ttc.millimes(), 3), (tvaRate + fodecRate).onePlus());
    // Taken from the rounded ht, not from the exact quotient: 1.200 at 0.19 and 0.01 gives ht
    // 1.000, fodec 0.010 and tva 0.190.
    const Money fodec = ht * fodecRate;
    return { ht, ttc - ht - fodec, fodec, ttc };
}

Money unitPriceTtc(Decimal unitPriceHt, Decimal discountRate, Decimal fodecRate, Decimal tvaRate)
{
    return Money::of(unitPriceHt * discountRate.oneMinus() * fodecRate.onePlus() * tvaRate.onePlus());
}

} // namespace zantiro
