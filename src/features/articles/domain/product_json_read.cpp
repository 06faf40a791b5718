/*
 * Reads the parts of a product's JSON that can arrive in more than one shape. Prices are looked up
 * in a nested object first and then under a flat key, and quantities fall back to the stock
 * summary. Absent values come out as empty optionals, so a missing price stays distinct from a
 * price of 0.
 */
#include "features/articles/domain/product_json_read.h"

#include "core/util/json_read.h"

#include <QJsonValue>

namespace zantiro::product_json {

std::optional<QJsonObject> optObject(const QJsonObject& json, const QString& key)
{
    const QJsonValue value = json.value(key);
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (!value.isObject())
        throw JsonTypeError(QStringLiteral("\"%1\": expected object").arg(key));
    return value.toObject();
}

std::optional<double> nestedOrFlat(const std::optional<QJsonObject>& nested, const QString& member,
    const QJsonObject& json, const QString& flatKey)
{
    // A nested object that lacks the member still falls through to the flat key, so one price may
    // come from each place.
    if (nested) {
        if (const std::optional<double> value = json::optNumber(*nested, member))
            return value;
    }
    return json::optNumber(json, flatKey);
}

std::optional<double> quantityOf(const QJsonObject& json, const std::optional<QJsonObject>& stockSummary)
{
    // A quantity of 0 is a present value and ends the search here: the optional is tested, not the
    // number.
    if (const std::optional<double> quantity = json::optNumber(json, QStringLiteral("quantity")))
        return quantity;
    if (!stockSummary)
        return std::nullopt;
    if (const std::optional<double> onHand = json::optNumber(*stockSummary, QStringLiteral("totalOnHand")))
        return onHand;
    return json::optNumber(*stockSummary, QStringLiteral("totalAvailable"));
}

Prices pricesOf(const QJsonObject& json)
{
    // Either object may be missing without affecting the other, but one of a wrong type throws
    // before any price is read.
    const std::optional<QJsonObject> selling = optObject(json, QStringLiteral("sellingPrice"));
    const std::optional<QJsonObject> standard = optObject(json, QStringLiteral("standardCost"));
    const QString ht = QStringLiteral("ht");
    const QString ttc = QStringLiteral("ttc");
    return Prices {
        nestedOrFlat(selling, ht, json, QStringLiteral("sellingPriceHt")),
        nestedOrFlat(selling, ttc, json, QStringLiteral("sellingPriceTtc")),
        nestedOrFlat(standard, ht, json, QStringLiteral("standardCostHt")),
        nestedOrFlat(standard, ttc, json, QStringLiteral("standardCostTtc")),
    };
}

} // namespace zantiro::product_json
