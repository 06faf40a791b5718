/*
 * Writes a tier price as JSON, leaving out the keys of absent values instead of sending them as
 * null.
 */
#include "features/articles/public/product_details.h"

namespace zantiro {

namespace {

template <class T> void insertPresent(QJsonObject& json, const QString& key, const std::optional<T>& value)
{
    // Tests presence, not the value: a priority of 0 or an active flag of false is still written.
    if (value)
        json.insert(key, *value);
}

} // namespace

QJsonObject TierPrice::toJson() const
{
    QJsonObject json { { QStringLiteral("minQty"), minQty } };
    insertPresent(json, QStringLiteral("maxQty"), maxQty);
    insertPresent(json, QStringLiteral("priceHt"), priceHt);
    insertPresent(json, QStringLiteral("priceTtc"), priceTtc);
    insertPresent(json, QStringLiteral("startDate"), startDate);
    insertPresent(json, QStringLiteral("endDate"), endDate);
    insertPresent(json, QStringLiteral("active"), active);
    insertPresent(json, QStringLiteral("priority"), priority);
    return json;
}

} // namespace zantiro
