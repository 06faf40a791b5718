#pragma once

#include "features/articles/public/article.h"
#include "features/articles/public/famille_model.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace zantiro {

// A product as the product searches answer it.
struct ArticleModel {
    std::optional<qint64> id;
    QString code;
    QString name;
    QString description; // empty when the answer has none
    QString reference;
    std::optional<QString> productUnit;
    std::optional<QString> productType;
    std::optional<QString> manufacturingPolicy;
    std::optional<double> sellingPriceHt;
    std::optional<double> sellingPriceTtc;
    std::optional<double> standardCostHt;
    std::optional<double> standardCostTtc;
    std::optional<FamilleModel> category;
    std::optional<QString> codeCategory; // the family code
    double tva = 0;
    double fodec = 0;
    std::optional<double> defaultPurchasePriceHt;
    std::optional<double> quantity;
    std::optional<QString> imageUrl;
    bool sellable = true;

    // Strict: "code" and "name" are required texts, every text member must be text (only the
    // "unit" fallback takes any value's text form), numbers must be JSON numbers.
    static ArticleModel fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
    // The family code is not carried.
    Article toEntity() const;
    static ArticleModel fromEntity(const Article& article);
};

} // namespace zantiro
