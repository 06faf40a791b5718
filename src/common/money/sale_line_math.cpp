#include "common/money/sale_line_math.h"

#include <algorithm>

namespace zantiro {

SaleLineTotals saleLineTotals(Decimal quantity, Decimal unitPriceHt, Decimal discountRate,
    Money discountAmount, Decimal tvaRate, Decimal fodecRate)
{
    const Money gross = Money::of(unitPriceHt * quantity);
    const Money discount = discountRate.sign() > 0 ? gross * discountRate : discountAmount;
    const Money base = std::max(gross - discount, Money());
    const Money tva = base * tvaRate;
    const Money fodec = base * fodecRate;
    return { base, tva, fodec, base + tva + fodec };
}

Money unitPriceTtc(Decimal unitPriceHt, Decimal discountRate, Decimal fodecRate, Decimal tvaRate)
{
    return Money::of(unitPriceHt * discountRate.oneMinus()) * fodecRate.onePlus() * tvaRate.onePlus();
}

} // namespace zantiro
