#pragma once

#include "features/articles/public/article.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace zantiro {

// The costs the server gives for the cost basis asked for.
struct PricingSnapshot {
    std::optional<double> pmpCostHt;
    std::optional<double> lastPurchasePriceHt;
    std::optional<double> selectedCostHt;
    std::optional<QString> requestedCostBasis;
    std::optional<QString> appliedCostBasis;
    std::optional<QString> costScope;
    bool fallbackApplied = false;
    bool globalFallbackApplied = false;

    bool operator==(const PricingSnapshot&) const = default;
};

struct StockByWarehouse {
    qint64 warehouseId = 0;
    QString warehouseCode;
    bool operator==(const StockByWarehouse&) const = default;
};

// A price for a quantity range.
struct TierPrice {
    double minQty = 0;
    std::optional<double> maxQty; // absent: open-ended
    std::optional<double> priceHt;
    std::optional<double> priceTtc;
    std::optional<QString> startDate;
    std::optional<QString> endDate;
    std::optional<bool> active;
    std::optional<qint64> priority;

    // "minQty" always, every other key only when present.
    QJsonObject toJson() const;
    bool operator==(const TierPrice&) const = default;
};

// One product as its details request answers it.
struct ProductDetails {
    // Inside the product: analytics has a stock summary of its own, and two definitions of one
    // name in one namespace let the linker take one's constructor for the other's.
    struct StockSummary {
        double totalOnHand = 0;
        bool operator==(const StockSummary&) const = default;
    };

    Article article; // its quantity stays absent: the on-hand total is the stock summary's
    std::optional<PricingSnapshot> pricingSnapshot;
    StockSummary stockSummary;
    QList<StockByWarehouse> stockByWarehouse;
    QList<TierPrice> tierPrices;
};

} // namespace zantiro
