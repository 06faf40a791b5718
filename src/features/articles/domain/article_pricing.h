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

    // (1 + FODEC) x (1 + VAT), exact: 1.2019 for 1 % and 19 %.
    double factor() const;
    // ht x (1 + FODEC), then x (1 + VAT), each step in decimals to the millime, as the server
    // counts a price with taxes.
    double htToTtc(double ht) const;
    // ttc / factor to the millime; 0 when the factor is 0.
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

// Which of a tier's two prices was computed from the other: that one follows its source until the
// user types it. Prices read from the server, or typed, are nobody's copy.
enum class DerivedTierPrice { none, ht, ttc };

// A tier being edited, with what the editor computed in it. Computed prices are kept unrounded.
struct TierPriceEdit {
    TierPriceUpsertModel tier;
    DerivedTierPrice derived = DerivedTierPrice::none;

    friend bool operator==(const TierPriceEdit&, const TierPriceEdit&) = default;
};

enum class TierPriceSide { ht, ttc };

// The user typed `value` (0 for an empty field) as one price of the tier: that price is now the
// user's. Above 0, the other one is computed from it when it is missing or was computed before;
// one the user gave stays. Emptied, a price computed from it goes too, while a price the user gave
// fills it back at once.
TierPriceEdit typeTierPrice(TierPriceEdit edit, TierPriceSide side, double value, double factor);

// After a VAT or FODEC change: a computed price follows its source at the new factor, a missing
// one is computed; prices the user gave stay.
TierPriceEdit followTierRates(TierPriceEdit edit, double factor);

// The first problem of the tiers as a message, or none. It only informs: the server judges.
std::optional<QString> validateTiersClientSide(const QList<TierPriceUpsertModel>& tiers);

} // namespace zantiro
