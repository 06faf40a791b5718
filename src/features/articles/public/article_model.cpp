/*
 * Converts a product between the searches' JSON, the model that mirrors it, and the Article the
 * rest of the program uses. The model is stricter than Article when read from JSON, and has fewer
 * optional members: its description and sellable flag always hold a value. A trip through the
 * model can therefore turn an unset member of an Article into a set one.
 */
#include "features/articles/public/article_model.h"

#include "core/util/json_read.h"
#include "features/articles/domain/product_json_read.h"

#include <QJsonValue>

namespace zantiro {

using product_json::orNull;

// The four prices are settled by the same helper that Article uses, so both types read nested and
// flat prices by one rule.
ArticleModel ArticleModel::fromJson(const QJsonObject& json)
{
    const product_json::Prices prices = product_json::pricesOf(json);
    const std::optional<QJsonObject> stockSummary
        = product_json::optObject(json, QStringLiteral("stockSummary"));
    ArticleModel model;
    // Reads the integer part of the number, so an id sent as 12.0 gives 12.
    model.id = json::optIntegerPart(json, QStringLiteral("id"));
    model.code = json::reqText(json, QStringLiteral("code"));
    model.name = json::reqText(json, QStringLiteral("name"));
    model.description = json::optText(json, QStringLiteral("description")).value_or(QString());
    model.reference = json::optText(json, QStringLiteral("reference")).value_or(QString());
    model.productUnit = json::optText(json, QStringLiteral("productUnit"));
    // The older-looking forms are not merged: "unit" is consulted only when "productUnit" gave no
    // text. With "productUnit" missing and "unit" holding "KG", the unit is "KG".
    if (!model.productUnit)
        model.productUnit = json::lenientText(json.value(QStringLiteral("unit")));
    model.productType = json::optText(json, QStringLiteral("productType"));
    model.manufacturingPolicy = json::optText(json, QStringLiteral("manufacturingPolicy"));
    // Read from its own flat member and not derived from the nested category, so either can be
    // present without the other.
    model.codeCategory = json::optText(json, QStringLiteral("codeCategory"));
    model.imageUrl = json::optText(json, QStringLiteral("imageUrl"));
    model.sellingPriceHt = prices.sellingPriceHt;
    model.sellingPriceTtc = prices.sellingPriceTtc;
    model.standardCostHt = prices.standardCostHt;
    model.standardCostTtc = prices.standardCostTtc;
    if (const std::optional<QJsonObject> category = product_json::optObject(json, QStringLiteral("category")))
        model.category = FamilleModel::fromJson(*category);
    model.tva = json::optNumber(json, QStringLiteral("tva")).value_or(0);
    model.fodec = json::optNumber(json, QStringLiteral("fodec")).value_or(0);
    model.defaultPurchasePriceHt = json::optNumber(json, QStringLiteral("defaultPurchasePriceHt"));
    model.quantity = product_json::quantityOf(json, stockSummary);
    // A product is taken as sellable unless the answer says otherwise.
    model.sellable = json::optBool(json, QStringLiteral("sellable")).value_or(true);
    return model;
}

// Writes twenty keys, with unset optionals as null so that the set of keys does not vary. The
// family appears twice, as a nested object and as its code.
QJsonObject ArticleModel::toJson() const
{
    return QJsonObject {
        { QStringLiteral("id"), orNull(id) },
        { QStringLiteral("code"), code },
        { QStringLiteral("name"), name },
        { QStringLiteral("description"), description },
        { QStringLiteral("reference"), reference },
        { QStringLiteral("productUnit"), orNull(productUnit) },
        { QStringLiteral("productType"), orNull(productType) },
        { QStringLiteral("manufacturingPolicy"), orNull(manufacturingPolicy) },
        { QStringLiteral("sellingPriceHt"), orNull(sellingPriceHt) },
        { QStringLiteral("sellingPriceTtc"), orNull(sellingPriceTtc) },
        { QStringLiteral("standardCostHt"), orNull(standardCostHt) },
        { QStringLiteral("standardCostTtc"), orNull(standardCostTtc) },
        { QStringLiteral("category"), category ? QJsonValue(category->toJson()) : QJsonValue() },
        { QStringLiteral("codeCategory"), orNull(codeCategory) },
        { QStringLiteral("tva"), tva },
        { QStringLiteral("fodec"), fodec },
        { QStringLiteral("defaultPurchasePriceHt"), orNull(defaultPurchasePriceHt) },
        { QStringLiteral("quantity"), orNull(quantity) },
        { QStringLiteral("imageUrl"), orNull(imageUrl) },
        { QStringLiteral("sellable"), sellable },
    };
}

// Copies the members one to one except for the family, which comes from the nested category alone.
// A model with family code "F1" but no category gives an article without a family.
Article ArticleModel::toEntity() const
{
    Article article;
    article.id = id;
    article.code = code;
    article.name = name;
    // Always sets the optional: a missing description arrives in the article as a present but
    // empty text.
    article.description = description;
    article.reference = reference;
    article.productUnit = productUnit;
    article.productType = productType;
    article.manufacturingPolicy = manufacturingPolicy;
    if (category)
        article.category = category->toEntity();
    article.sellingPriceHt = sellingPriceHt;
    article.sellingPriceTtc = sellingPriceTtc;
    article.standardCostHt = standardCostHt;
    article.standardCostTtc = standardCostTtc;
    article.tva = tva;
    article.fodec = fodec;
    article.defaultPurchasePriceHt = defaultPurchasePriceHt;
    article.quantity = quantity;
    article.imageUrl = imageUrl;
    article.sellable = sellable;
    return article;
}

// The reverse copy, which has to fill in what an Article may leave unset: the description becomes
// empty and the sellable flag true.
ArticleModel ArticleModel::fromEntity(const Article& article)
{
    ArticleModel model;
    model.id = article.id;
    model.code = article.code;
    model.name = article.name;
    model.description = article.description.value_or(QString());
    model.reference = article.reference;
    model.productUnit = article.productUnit;
    model.productType = article.productType;
    model.manufacturingPolicy = article.manufacturingPolicy;
    model.sellingPriceHt = article.sellingPriceHt;
    model.sellingPriceTtc = article.sellingPriceTtc;
    model.standardCostHt = article.standardCostHt;
    model.standardCostTtc = article.standardCostTtc;
    // The family code is taken from the family itself, so the two agree. Without a family both
    // stay unset.
    if (article.category) {
        model.category = FamilleModel::fromEntity(*article.category);
        model.codeCategory = article.category->code;
    }
    model.tva = article.tva;
    model.fodec = article.fodec;
    model.defaultPurchasePriceHt = article.defaultPurchasePriceHt;
    model.quantity = article.quantity;
    model.imageUrl = article.imageUrl;
    model.sellable = article.sellable.value_or(true);
    return model;
}

} // namespace zantiro
