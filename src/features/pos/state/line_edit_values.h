#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace zantiro {

// The article feature has a TierPrice of its own: the dialog's lives apart.
namespace line_edit {

// A quantity tier of the line dialog: the unit price from minQty up to maxQty (none: no bound).
struct TierPrice {
    double minQty = 0;
    std::optional<double> maxQty {};
    double price = 0;
    int priority = 0;

    friend bool operator==(const TierPrice&, const TierPrice&) = default;
};

// The tier unit price for quantity q: the matching tier of highest priority, then of highest
// minQty; the fallback when none matches.
double resolveTierUnitPrice(const QList<TierPrice>& tiers, double q, double fallback);

} // namespace line_edit

// How the line dialog opens; it knows nothing of carts or sectors.
struct LineEditParams {
    QString qtyLabel;
    bool showPieces = false;
    int qtyDecimals = 3;
    double minQty = 0;
    int minPieces = 1;
    double initialQty = 0;
    int initialPieces = 1;
    double initialDiscount = 0; // percent for a line; dinars for the cart discount
    double initialUnitPrice = 0;
    double initialTotal = 0;
    bool allowTotalEdit = false;
    bool showDiscount = false;
    bool allowUnitPriceEdit = false;
    QList<line_edit::TierPrice> tierPrices;
    bool applyTierPrices = false;
    // The cart discount: the discount field alone, an amount from 0 to discountCap.
    bool discountOnly = false;
    double discountCap = 100;
};

// What "Appliquer" gives back; the caller works the line total out itself.
struct LineEditResult {
    double quantity = 0;
    int pieces = 1;
    double discount = 0;
    double unitPrice = 0;

    friend bool operator==(const LineEditResult&, const LineEditResult&) = default;
};

} // namespace zantiro
