/*
 * Computes article prices: conversions between prices without tax (HT) and with tax (TTC), margins
 * on cost, and the editing and checking of quantity tiers. Calculations go through Decimal and
 * Money rather than plain doubles, to avoid binary rounding drift. The tier functions take an edit
 * by value and return the changed copy, whose `derived` mark tells the next call which price may
 * be overwritten.
 */
#include "features/articles/domain/article_pricing.h"

#include "common/money/parse_amount.h"
#include "common/money/sale_line_math.h"

#include <algorithm>

namespace zantiro {

namespace {

// An open-ended tier reaches every quantity.
constexpr double kOpenEnd = 1e18;

// A missing price and a price of 0 or less both count as not given.
bool positive(const std::optional<double>& value) { return value && *value > 0; }

// A tier's other price keeps its decimals (the exact decimal product); only a quotient is rounded,
// at the millime, as it has no end.
double toTtc(double ht, double factor) { return (Decimal::of(ht) * Decimal::of(factor)).toDouble(); }
double toHt(double ttc, double factor) { return factor == 0 ? 0.0 : moneyDivided(ttc, factor); }

} // namespace

double TaxRates::factor() const
{
    return (Decimal::of(fodec).onePlus() * Decimal::of(tva).onePlus()).toDouble();
}

double TaxRates::htToTtc(double ht) const
{
    return unitPriceTtc(Decimal::of(ht), Decimal(), Decimal::of(fodec), Decimal::of(tva)).toDouble();
}

double TaxRates::ttcToHt(double ttc) const
{
    const double f = factor();
    return f == 0 ? 0.0 : moneyDivided(ttc, f);
}

double sellingPriceFromMarginRate(double cost, double rate)
{
    // A cost of 80 at a rate of 25 gives 100.
    return Money::of(Decimal::of(cost) * Decimal::percent(std::max(rate, 0.0)).onePlus()).toDouble();
}

double markupRate(double price, double cost)
{
    // Written as a negation so that a NaN cost also returns 0. Past this check, a price of 100 on
    // a cost of 80 gives 20 / 80, that is 25 percent.
    if (!(cost > 0))
        return 0.0;
    // The margin in millimes over the cost, as a percentage with its decimals.
    return ((Money::of(price) - Money::of(cost)).ratioTo(Money::of(cost), 12) * Decimal::of(100, 0))
        .toDouble();
}

double currentCostHt(const std::optional<PricingSnapshot>& snapshot, double typedStandardCostHt)
{
    // An unset applied basis compares as different from the text, so a selected cost without a
    // stated basis is still used.
    if (snapshot && snapshot->selectedCostHt && snapshot->appliedCostBasis != QStringLiteral("STANDARD_COST"))
        return *snapshot->selectedCostHt;
    return typedStandardCostHt;
}

double parsePercentToNumber(const QString& text)
{
    QString cleaned = text;
    cleaned.remove(QLatin1Char('%'));
    return parseAmount(cleaned);
}

HtTtcPair followRates(HtTtcPair pair, const TaxRates& rates)
{
    // When both prices are set, TTC is overwritten: HT 100 with 1 % FODEC and 19 % VAT gives
    // 120.19 whatever TTC was before.
    if (pair.ht > 0)
        pair.ttc = rates.htToTtc(pair.ht);
    else if (pair.ttc > 0)
        pair.ht = rates.ttcToHt(pair.ttc);
    return pair;
}

TierPriceEdit typeTierPrice(TierPriceEdit edit, TierPriceSide side, double value, double factor)
{
    const bool ht = side == TierPriceSide::ht;
    // Both references point into `edit`, so writing to them changes the returned tier; the rest of
    // the function then works for either side.
    std::optional<double>& typed = ht ? edit.tier.priceHt : edit.tier.priceTtc;
    std::optional<double>& other = ht ? edit.tier.priceTtc : edit.tier.priceHt;
    const DerivedTierPrice typedSide = ht ? DerivedTierPrice::ht : DerivedTierPrice::ttc;
    const DerivedTierPrice otherSide = ht ? DerivedTierPrice::ttc : DerivedTierPrice::ht;
    // Has to be read before `derived` is reset below.
    const bool otherComputed = edit.derived == otherSide;

    typed = value;
    edit.derived = DerivedTierPrice::none;
    if (value > 0) {
        // Typing HT 100 at factor 1.2019 fills an empty TTC with 120.19 and marks it computed, so
        // typing HT 200 next moves it to 240.38. A TTC the user typed is left alone.
        if (otherComputed || !positive(other)) {
            other = ht ? toTtc(value, factor) : toHt(value, factor);
            edit.derived = otherSide;
        }
    } else if (otherComputed) {
        other = std::nullopt; // nothing left to compute it from
    } else if (positive(other)) {
        // The emptied field is refilled from the user's other price and marked computed, so it
        // will follow that price from now on.
        typed = ht ? toHt(*other, factor) : toTtc(*other, factor);
        edit.derived = typedSide;
    }
    return edit;
}

TierPriceEdit followTierRates(TierPriceEdit edit, double factor)
{
    TierPriceUpsertModel& tier = edit.tier;
    // Given means above 0 and not computed. If both prices are given, or neither is, the tier is
    // returned unchanged.
    const bool htGiven = positive(tier.priceHt) && edit.derived != DerivedTierPrice::ht;
    const bool ttcGiven = positive(tier.priceTtc) && edit.derived != DerivedTierPrice::ttc;
    if (htGiven && !ttcGiven) {
        tier.priceTtc = toTtc(*tier.priceHt, factor);
        edit.derived = DerivedTierPrice::ttc;
    } else if (ttcGiven && !htGiven) {
        tier.priceHt = toHt(*tier.priceTtc, factor);
        edit.derived = DerivedTierPrice::ht;
    }
    return edit;
}

std::optional<QString> validateTiersClientSide(const QList<TierPriceUpsertModel>& tiers)
{
    for (const TierPriceUpsertModel& tier : tiers) {
        if (!(tier.minQty > 0))
            return QStringLiteral("Chaque palier doit avoir minQty > 0");
        if (tier.maxQty && *tier.maxQty < tier.minQty)
            return QStringLiteral("maxQty doit être >= minQty");
        if (!positive(tier.priceHt) && !positive(tier.priceTtc))
            return QStringLiteral("Chaque palier doit avoir un prix HT ou TTC");
    }
    // Sorting a copy leaves the caller's order alone and makes it enough to compare neighbours: a
    // tier that reaches a later one also reaches the next.
    QList<TierPriceUpsertModel> sorted = tiers;
    std::stable_sort(sorted.begin(), sorted.end(),
        [](const TierPriceUpsertModel& a, const TierPriceUpsertModel& b) { return a.minQty < b.minQty; });
    for (qsizetype i = 0; i + 1 < sorted.size(); ++i) {
        // Both bounds are inclusive, so 1 to 10 followed by 10 to 20 overlaps, while 1 to 9
        // followed by 10 to 20 passes. A tier without maxQty can therefore only come last.
        if (sorted[i].maxQty.value_or(kOpenEnd) >= sorted[i + 1].minQty)
            return QStringLiteral("Chevauchement de quantités détecté.");
    }
    return std::nullopt;
}

} // namespace zantiro
