/*
 * Builds the JSON body of a product write, with its tier prices nested as an array. Absent values
 * stay in the body as nulls, so the set of keys is the same for a create and an update. copyWith
 * serves to derive a changed tier from an existing one.
 */
#include "features/articles/public/product_upsert_model.h"

#include "features/articles/domain/product_json_read.h"

#include <QJsonArray>
#include <QJsonValue>

namespace zantiro {

using product_json::orNull;

// Unlike TierPrice::toJson, which drops absent keys, this keeps each key: a tier without an upper
// bound sends "maxQty" as null.
QJsonObject TierPriceUpsertModel::toJson() const
{
    return QJsonObject {
        { QStringLiteral("minQty"), minQty },
        { QStringLiteral("maxQty"), orNull(maxQty) },
        { QStringLiteral("priceHt"), orNull(priceHt) },
        { QStringLiteral("priceTtc"), orNull(priceTtc) },
        { QStringLiteral("startDate"), orNull(startDate) },
        { QStringLiteral("endDate"), orNull(endDate) },
        { QStringLiteral("active"), orNull(active) },
        { QStringLiteral("priority"), orNull(priority) },
    };
}

// An empty argument means "keep", so this can change an optional value but not clear it: on a tier
// from 1 to 10, a new minimum of 5 gives 5 to 10, and no argument makes it open-ended again. A
// given 0 or false is a value and replaces the current one.
TierPriceUpsertModel TierPriceUpsertModel::copyWith(std::optional<double> newMinQty,
    std::optional<double> newMaxQty, std::optional<double> newPriceHt, std::optional<double> newPriceTtc,
    std::optional<bool> newActive, std::optional<qint64> newPriority) const
{
    TierPriceUpsertModel copy;
    copy.minQty = newMinQty.value_or(minQty);
    copy.maxQty = newMaxQty ? newMaxQty : maxQty;
    copy.priceHt = newPriceHt ? newPriceHt : priceHt;
    copy.priceTtc = newPriceTtc ? newPriceTtc : priceTtc;
    copy.active = newActive ? newActive : active;
    copy.priority = newPriority ? newPriority : priority;
    return copy;
}

QJsonObject ProductUpsertModel::toJson() const
{
    // A default QJsonValue is null, so absent tiers are sent as null, while a list that is present
    // but empty is sent as [].
    QJsonValue tiers;
    if (tierPrices) {
        QJsonArray array;
        for (const TierPriceUpsertModel& tier : *tierPrices)
            array.append(tier.toJson());
        tiers = array;
    }
    return QJsonObject {
        { QStringLiteral("id"), orNull(id) },
        { QStringLiteral("reference"), reference },
        { QStringLiteral("code"), orNull(code) },
        { QStringLiteral("name"), name },
        { QStringLiteral("description"), orNull(description) },
        { QStringLiteral("active"), active },
        { QStringLiteral("tva"), tva },
        { QStringLiteral("fodec"), fodec },
        { QStringLiteral("sellingPriceHt"), sellingPriceHt },
        { QStringLiteral("sellingPriceTtc"), sellingPriceTtc },
        { QStringLiteral("standardCostHt"), standardCostHt },
        { QStringLiteral("standardCostTtc"), standardCostTtc },
        { QStringLiteral("productUnit"), orNull(productUnit) },
        { QStringLiteral("productType"), orNull(productType) },
        { QStringLiteral("manufacturingPolicy"), orNull(manufacturingPolicy) },
        { QStringLiteral("codeCategory"), codeCategory },
        { QStringLiteral("tierPrices"), tiers },
        { QStringLiteral("imageUrl"), orNull(imageUrl) },
        { QStringLiteral("sellable"), sellable },
    };
}

} // namespace zantiro
