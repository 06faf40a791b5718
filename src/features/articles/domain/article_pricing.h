#pragma once

#include "features/articles/public/product_details.h"
#include "features/articles/public/product_upsert_model.h"

#include <QList>
#include <QString>

#include <optional>

namespace zantiro {

// FODEC is charged on the price excluding tax, VAT on that price with FODEC.
struct TaxRates {
    double tva = 0;
    double fodec = 0;

    double factor() const { return (1 + fodec) * (1 + tva); }
    double htToTtc(double ht) const { return ht * factor(); }
    // 0 when the factor is 0.
    double ttcToHt(double ttc) const;
};

// The selling price excluding tax that yields a mark-up of `rate` percent on `cost`; a negative
// rate counts as 0.
double sellingPriceFromMarginRate(double cost, double rate);

// The mark-up of `price` on `cost` in percent, negative below the cost; 0 without a cost.
double markupRate(double price, double cost);

// The cost margins are computed on: the server's selected cost, unless it applied the standard
// cost (or gave none), in which case the standard cost being typed.
double currentCostHt(const std::optional<PricingSnapshot>& snapshot, double typedStandardCostHt);

// A typed percentage: "%" dropped, then the shared amount reader (parseAmount); 0 when it is not a number.
double parsePercentToNumber(const QString& text);

// An amount pair after a rate change: HT is the anchor when it is above 0 (TTC follows), else TTC
// when it is above 0 (HT follows); otherwise nothing moves.
struct HtTtcPair {
    double ht = 0;
    double ttc = 0;
};
HtTtcPair followRates(HtTtcPair pair, const TaxRates& rates);

// A tier's missing price completed from the other one; a tier with both prices keeps them.
// Computed prices are kept unrounded.
TierPriceUpsertModel completeTierPrices(const TierPriceUpsertModel& tier, double factor);

// The first problem of the tiers as a message, or none. It only informs: the server judges.
std::optional<QString> validateTiersClientSide(const QList<TierPriceUpsertModel>& tiers);

} // namespace zantiro
