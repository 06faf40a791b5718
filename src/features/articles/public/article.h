#pragma once

#include "features/articles/public/famille.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace zantiro {

// A product, as every screen that sells, buys, counts or moves stock holds it. Amounts are dinars,
// rates fractions (0.19 for 19 %).
struct Article {
    std::optional<qint64> id; // absent while not stored
    QString code;
    QString name;
    std::optional<QString> description;
    QString reference;
    std::optional<QString> productUnit;
    std::optional<QString> productType;
    std::optional<QString> manufacturingPolicy;
    std::optional<Famille> category;
    std::optional<double> sellingPriceHt;
    std::optional<double> sellingPriceTtc;
    std::optional<double> standardCostHt;
    std::optional<double> standardCostTtc;
    double tva = 0;
    double fodec = 0;
    std::optional<double> defaultPurchasePriceHt;
    std::optional<double> quantity;
    std::optional<QString> imageUrl;
    std::optional<bool> sellable;

    // The product embedded in another record's JSON: nested prices beat flat ones, the quantity
    // falls back on the stock summary, absent texts are empty. Numbers must be JSON numbers.
    static Article fromJson(const QJsonObject& json);
    // All nineteen keys, absent values as null.
    QJsonObject toJson() const;
};

} // namespace zantiro
