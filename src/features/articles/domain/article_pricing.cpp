#include "features/articles/domain/article_pricing.h"

#include "common/money/parse_amount.h"

#include <algorithm>

namespace zantiro {

namespace {

// An open-ended tier reaches every quantity.
constexpr double kOpenEnd = 1e18;

bool positive(const std::optional<double>& value) { return value && *value > 0; }

} // namespace

double TaxRates::ttcToHt(double ttc) const
{
    const double f = factor();
    return f == 0 ? 0.0 : ttc / f;
}

double sellingPriceFromMarginRate(double cost, double rate) { return cost * (1 + std::max(rate, 0.0) / 100); }

double markupRate(double price, double cost) { return cost > 0 ? (price - cost) / cost * 100 : 0.0; }

double currentCostHt(const std::optional<PricingSnapshot>& snapshot, double typedStandardCostHt)
{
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
    if (pair.ht > 0)
        pair.ttc = rates.htToTtc(pair.ht);
    else if (pair.ttc > 0)
        pair.ht = rates.ttcToHt(pair.ttc);
    return pair;
}

TierPriceUpsertModel completeTierPrices(const TierPriceUpsertModel& tier, double factor)
{
    TierPriceUpsertModel completed = tier;
    if (!positive(tier.priceHt) && positive(tier.priceTtc))
        completed.priceHt = factor == 0 ? 0.0 : *tier.priceTtc / factor;
    else if (!positive(tier.priceTtc) && positive(tier.priceHt))
        completed.priceTtc = *tier.priceHt * factor;
    return completed;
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
    QList<TierPriceUpsertModel> sorted = tiers;
    std::stable_sort(sorted.begin(), sorted.end(),
        [](const TierPriceUpsertModel& a, const TierPriceUpsertModel& b) { return a.minQty < b.minQty; });
    for (qsizetype i = 0; i + 1 < sorted.size(); ++i) {
        if (sorted[i].maxQty.value_or(kOpenEnd) >= sorted[i + 1].minQty)
            return QStringLiteral("Chevauchement de quantités détecté.");
    }
    return std::nullopt;
}

} // namespace zantiro
