#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace zantiro {

// One tier price as the product write body sends it. The client sets no validity dates.
struct TierPriceUpsertModel {
    double minQty = 0;
    std::optional<double> maxQty;
    std::optional<double> priceHt;
    std::optional<double> priceTtc;
    std::optional<QString> startDate;
    std::optional<QString> endDate;
    std::optional<bool> active;
    std::optional<qint64> priority;

    // Every key, nulls included.
    QJsonObject toJson() const;
    // Each given value replaces the current one; the copy carries no dates.
    TierPriceUpsertModel copyWith(std::optional<double> minQty = {}, std::optional<double> maxQty = {},
        std::optional<double> priceHt = {}, std::optional<double> priceTtc = {},
        std::optional<bool> active = {}, std::optional<qint64> priority = {}) const;

    bool operator==(const TierPriceUpsertModel&) const = default;
};

// The body of product create and update.
struct ProductUpsertModel {
    std::optional<qint64> id; // absent on create
    QString reference;
    std::optional<QString> code; // the stored code on update, absent on create
    QString name;
    std::optional<QString> description;
    bool active = true;
    double tva = 0;
    double fodec = 0;
    double sellingPriceHt = 0;
    double sellingPriceTtc = 0;
    double standardCostHt = 0;
    double standardCostTtc = 0;
    std::optional<QString> productUnit;
    std::optional<QString> productType;
    std::optional<QString> manufacturingPolicy;
    QString codeCategory;
    std::optional<QList<TierPriceUpsertModel>> tierPrices; // absent, not empty, when there are none
    std::optional<QString> imageUrl;
    bool sellable = true;

    // Every key, nulls included; the decimals always as numbers.
    QJsonObject toJson() const;
};

} // namespace zantiro
