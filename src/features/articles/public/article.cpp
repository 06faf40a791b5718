/*
 * Reads a product out of a JSON object and writes it back. Reading is tolerant: shared helpers
 * settle the prices and the quantity, which can come in more than one place, and missing members
 * become empty, zero or unset depending on the field. Writing gives one flat form.
 */
#include "features/articles/public/article.h"

#include "core/util/json_read.h"
#include "features/articles/domain/product_json_read.h"

#include <QJsonValue>

namespace zantiro {

using product_json::orNull;

namespace {

// For members where a missing text and an empty one mean the same to the caller. Where the
// difference must survive, as for the description, the optional is kept.
QString textOrEmpty(const QJsonObject& json, const QString& key)
{
    return json::optText(json, key).value_or(QString());
}

// Goes through the lenient reader, so these members are not held to being JSON texts as the code
// and name are.
std::optional<QString> anyText(const QJsonObject& json, const QString& key)
{
    return json::lenientText(json.value(key));
}

} // namespace

Article Article::fromJson(const QJsonObject& json)
{
    const product_json::Prices prices = product_json::pricesOf(json);
    const std::optional<QJsonObject> stockSummary
        = product_json::optObject(json, QStringLiteral("stockSummary"));
    Article article;
    article.id = json::optInt(json, QStringLiteral("id"));
    article.code = textOrEmpty(json, QStringLiteral("code"));
    article.name = textOrEmpty(json, QStringLiteral("name"));
    article.reference = textOrEmpty(json, QStringLiteral("reference"));
    article.description = json::optText(json, QStringLiteral("description"));
    // The unit is looked up under two keys, with "productUnit" named first. Writing uses
    // "productUnit" alone.
    article.productUnit = json::lenientText(
        json::firstOf(json, { QLatin1StringView("productUnit"), QLatin1StringView("unit") }));
    article.productType = anyText(json, QStringLiteral("productType"));
    article.manufacturingPolicy = anyText(json, QStringLiteral("manufacturingPolicy"));
    article.imageUrl = anyText(json, QStringLiteral("imageUrl"));
    // Without a category object the family stays unset. When there is one, it must carry a numeric
    // id, which the family's reader requires.
    if (const std::optional<QJsonObject> category = product_json::optObject(json, QStringLiteral("category")))
        article.category = Famille::fromJson(*category);
    article.sellingPriceHt = prices.sellingPriceHt;
    article.sellingPriceTtc = prices.sellingPriceTtc;
    article.standardCostHt = prices.standardCostHt;
    article.standardCostTtc = prices.standardCostTtc;
    // A missing rate becomes 0, so afterwards it cannot be told from a rate that was sent as 0.
    article.tva = json::optNumber(json, QStringLiteral("tva")).value_or(0);
    article.fodec = json::optNumber(json, QStringLiteral("fodec")).value_or(0);
    article.defaultPurchasePriceHt = json::optNumber(json, QStringLiteral("defaultPurchasePriceHt"));
    article.quantity = product_json::quantityOf(json, stockSummary);
    // Left unset when missing, so that each user of the product chooses the default; the product
    // models take true.
    article.sellable = json::optBool(json, QStringLiteral("sellable"));
    return article;
}

// Prices go out as flat members wherever they were read from, and the family as a nested object.
// The stock summary is not written, only the quantity obtained with its help.
QJsonObject Article::toJson() const
{
    return QJsonObject {
        { QStringLiteral("id"), orNull(id) },
        { QStringLiteral("code"), code },
        { QStringLiteral("name"), name },
        { QStringLiteral("description"), orNull(description) },
        { QStringLiteral("reference"), reference },
        { QStringLiteral("productUnit"), orNull(productUnit) },
        { QStringLiteral("productType"), orNull(productType) },
        { QStringLiteral("manufacturingPolicy"), orNull(manufacturingPolicy) },
        { QStringLiteral("category"), category ? QJsonValue(category->toJson()) : QJsonValue() },
        { QStringLiteral("sellingPriceHt"), orNull(sellingPriceHt) },
        { QStringLiteral("sellingPriceTtc"), orNull(sellingPriceTtc) },
        { QStringLiteral("standardCostHt"), orNull(standardCostHt) },
        { QStringLiteral("standardCostTtc"), orNull(standardCostTtc) },
        { QStringLiteral("tva"), tva },
        { QStringLiteral("fodec"), fodec },
        { QStringLiteral("defaultPurchasePriceHt"), orNull(defaultPurchasePriceHt) },
        { QStringLiteral("quantity"), orNull(quantity) },
        { QStringLiteral("imageUrl"), orNull(imageUrl) },
        { QStringLiteral("sellable"), orNull(sellable) },
    };
}

} // namespace zantiro
