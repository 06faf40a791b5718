/*
 * Reads the product details answer into a model, then flattens that model into the domain's
 * ProductDetails. Small readers, one per nested shape, are called by fromJson directly or handed
 * to listOf for the arrays. Missing optional values stay unset during reading; defaults are mostly
 * chosen later, in toEntity. A JsonTypeError from one reader leaves fromJson at once, so no
 * half-filled model is returned.
 */
#include "features/articles/data/product_details_model.h"

#include "core/util/json_read.h"
#include "features/articles/domain/product_json_read.h"

#include <QJsonArray>
#include <QJsonValue>

namespace zantiro {

namespace {

using Model = ProductDetailsModel;

// Turns the optional read into a mandatory one: no object under `key` becomes a JsonTypeError that
// names the key.
QJsonObject requiredObject(const QJsonObject& json, const QString& key)
{
    const std::optional<QJsonObject> object = product_json::optObject(json, key);
    if (!object)
        throw JsonTypeError(QStringLiteral("\"%1\": required member missing").arg(key));
    return *object;
}

// An optional array of objects, each read by `read`; empty when absent or null.
template <class Read> auto listOf(const QJsonObject& json, const QString& key, Read read)
{
    using Item = decltype(read(QJsonObject {}));
    // The item type is whatever `read` returns, so one template serves warehouses, images,
    // purchases and tiers.
    QList<Item> items;
    const QJsonValue value = json.value(key);
    if (value.isUndefined() || value.isNull())
        return items;
    if (!value.isArray())
        throw JsonTypeError(QStringLiteral("\"%1\": expected array").arg(key));
    for (const QJsonValue element : value.toArray()) {
        // One element that is not an object, null included, fails the whole list rather than being
        // skipped, so the result has as many items as the array, in its order.
        if (!element.isObject())
            throw JsonTypeError(QStringLiteral("\"%1\": expected objects").arg(key));
        items.append(read(element.toObject()));
    }
    return items;
}

// Parses an ISO date-time with optional milliseconds. `key` only serves the error message, so it
// has to match the member the text came from.
QDateTime isoDateTime(const QString& text, const QString& key)
{
    const QDateTime value = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!value.isValid())
        throw JsonTypeError(QStringLiteral("\"%1\": not an ISO-8601 date-time").arg(key));
    return value;
}

Model::HtTtc htTtc(const QJsonObject& json)
{
    return { json::optNumber(json, QStringLiteral("ht")), json::optNumber(json, QStringLiteral("ttc")) };
}

// No member is required here: an empty object gives a snapshot with every field unset, which is
// still different from having no snapshot at all.
Model::PricingSnapshotDto snapshot(const QJsonObject& json)
{
    Model::PricingSnapshotDto s;
    s.pmpCostHt = json::optNumber(json, QStringLiteral("pmpCostHt"));
    s.lastPurchasePriceHt = json::optNumber(json, QStringLiteral("lastPurchasePriceHt"));
    s.standardCostHt = json::optNumber(json, QStringLiteral("standardCostHt"));
    s.requestedCostBasis = json::optText(json, QStringLiteral("requestedCostBasis"));
    s.appliedCostBasis = json::optText(json, QStringLiteral("appliedCostBasis"));
    s.selectedCostHt = json::optNumber(json, QStringLiteral("selectedCostHt"));
    s.fallbackApplied = json::optBool(json, QStringLiteral("fallbackApplied"));
    s.costScope = json::optText(json, QStringLiteral("costScope"));
    s.warehouseId = json::optIntegerPart(json, QStringLiteral("warehouseId"));
    s.globalFallbackApplied = json::optBool(json, QStringLiteral("globalFallbackApplied"));
    s.estimatedMarginHt = json::optNumber(json, QStringLiteral("estimatedMarginHt"));
    s.estimatedMarginRate = json::optNumber(json, QStringLiteral("estimatedMarginRate"));
    s.estimatedMarkRate = json::optNumber(json, QStringLiteral("estimatedMarkRate"));
    s.theoreticalMarginHt = json::optNumber(json, QStringLiteral("theoreticalMarginHt"));
    s.theoreticalMarginRate = json::optNumber(json, QStringLiteral("theoreticalMarginRate"));
    return s;
}

Model::StockSummaryDto stockSummaryOf(const QJsonObject& json)
{
    return { json::optNumber(json, QStringLiteral("totalOnHand")),
        json::optNumber(json, QStringLiteral("totalReserved")),
        json::optNumber(json, QStringLiteral("totalAvailable")) };
}

// Only the warehouse's id and code are required. Quantities and costs stay unset when absent, so
// they can be told apart from a real 0.
Model::StockByWarehouseDto warehouseLine(const QJsonObject& json)
{
    Model::StockByWarehouseDto line;
    line.warehouseId = json::reqIntegerPart(json, QStringLiteral("warehouseId"));
    line.warehouseCode = json::reqText(json, QStringLiteral("warehouseCode"));
    line.localisationCode = json::optText(json, QStringLiteral("localisationCode"));
    line.qtyOnHand = json::optNumber(json, QStringLiteral("qtyOnHand"));
    line.qtyReserved = json::optNumber(json, QStringLiteral("qtyReserved"));
    line.qtyAvailable = json::optNumber(json, QStringLiteral("qtyAvailable"));
    line.pmpCostHt = json::optNumber(json, QStringLiteral("pmpCostHt"));
    line.lastPurchasePriceHt = json::optNumber(json, QStringLiteral("lastPurchasePriceHt"));
    // An absent date leaves the field unset, while a date that is present but malformed fails the
    // answer.
    if (const std::optional<QString> date = json::optText(json, QStringLiteral("lastReceiptDate")))
        line.lastReceiptDate = isoDateTime(*date, QStringLiteral("lastReceiptDate"));
    return line;
}

Model::ImageDto image(const QJsonObject& json)
{
    return { json::reqIntegerPart(json, QStringLiteral("id")), json::reqText(json, QStringLiteral("url")),
        json::optText(json, QStringLiteral("alt")) };
}

// A purchase needs its receipt number and a valid receipt date; supplier, quantity and cost may be
// missing.
Model::PurchasePreviewDto purchase(const QJsonObject& json)
{
    Model::PurchasePreviewDto p;
    p.receiptNumber = json::reqText(json, QStringLiteral("receiptNumber"));
    p.receiptDate
        = isoDateTime(json::reqText(json, QStringLiteral("receiptDate")), QStringLiteral("receiptDate"));
    p.supplierId = json::optIntegerPart(json, QStringLiteral("supplierId"));
    p.qty = json::optNumber(json, QStringLiteral("qty"));
    p.unitCostHt = json::optNumber(json, QStringLiteral("unitCostHt"));
    return p;
}

// Builds the domain's TierPrice directly, with no model in between. A missing minQty counts as 0,
// a missing maxQty stays unset, and the start and end dates are kept as text without being parsed,
// unlike receipt dates.
TierPrice tier(const QJsonObject& json)
{
    TierPrice t;
    t.minQty = json::optNumber(json, QStringLiteral("minQty")).value_or(0);
    t.maxQty = json::optNumber(json, QStringLiteral("maxQty"));
    t.priceHt = json::optNumber(json, QStringLiteral("priceHt"));
    t.priceTtc = json::optNumber(json, QStringLiteral("priceTtc"));
    t.startDate = json::optText(json, QStringLiteral("startDate"));
    t.endDate = json::optText(json, QStringLiteral("endDate"));
    t.active = json::optBool(json, QStringLiteral("active"));
    t.priority = json::optIntegerPart(json, QStringLiteral("priority"));
    return t;
}

} // namespace

// Reads members in a fixed order, so when several are bad the error names the first one met. The
// id, code, name, category, sellingPrice and stockSummary must be there; the lists may be absent
// and then come out empty.
ProductDetailsModel ProductDetailsModel::fromJson(const QJsonObject& json)
{
    Model m;
    m.id = json::reqIntegerPart(json, QStringLiteral("id"));
    m.reference = json::optText(json, QStringLiteral("reference")).value_or(QString());
    m.code = json::reqText(json, QStringLiteral("code"));
    m.name = json::reqText(json, QStringLiteral("name"));
    m.description = json::optText(json, QStringLiteral("description"));
    m.productUnit = json::optText(json, QStringLiteral("productUnit"));
    m.productType = json::optText(json, QStringLiteral("productType"));
    m.manufacturingPolicy = json::optText(json, QStringLiteral("manufacturingPolicy"));
    m.imageUrl = json::optText(json, QStringLiteral("imageUrl"));
    m.category = FamilleModel::fromJson(requiredObject(json, QStringLiteral("category")));
    m.tva = json::optNumber(json, QStringLiteral("tva"));
    m.fodec = json::optNumber(json, QStringLiteral("fodec"));
    // The standard cost may be missing as a whole, whereas sellingPrice below must be an object,
    // even if neither of its two prices is given.
    if (const std::optional<QJsonObject> standard
        = product_json::optObject(json, QStringLiteral("standardCost")))
        m.standardCost = htTtc(*standard);
    m.sellingPrice = htTtc(requiredObject(json, QStringLiteral("sellingPrice")));
    if (const std::optional<QJsonObject> s = product_json::optObject(json, QStringLiteral("pricingSnapshot")))
        m.pricingSnapshot = snapshot(*s);
    m.stockSummary = stockSummaryOf(requiredObject(json, QStringLiteral("stockSummary")));
    m.stockByWarehouse = listOf(json, QStringLiteral("stockByWarehouse"), warehouseLine);
    m.images = listOf(json, QStringLiteral("images"), image);
    m.lastPurchases = listOf(json, QStringLiteral("lastPurchases"), purchase);
    // These flat costs can come alongside the nested standardCost object. Both are kept here, and
    // toEntity decides which one wins.
    m.standardCostHt = json::optNumber(json, QStringLiteral("standardCostHt"));
    m.standardCostTtc = json::optNumber(json, QStringLiteral("standardCostTtc"));
    m.defaultPurchasePriceHt = json::optNumber(json, QStringLiteral("defaultPurchasePriceHt"));
    m.sellable = json::optBool(json, QStringLiteral("sellable"));
    m.tierPrices = listOf(json, QStringLiteral("tierPrices"), tier);
    return m;
}

// Keeps the part of the model that the domain uses. Images, last purchases, reserved and available
// stock, and the warehouse quantities are not passed on.
ProductDetails ProductDetailsModel::toEntity() const
{
    ProductDetails details;
    // A reference into `details`, so the assignments below fill the result in place.
    Article& a = details.article;
    a.id = id;
    a.code = code;
    a.name = name;
    a.reference = reference;
    a.description = description.value_or(QString());
    a.productUnit = productUnit;
    a.productType = productType;
    a.manufacturingPolicy = manufacturingPolicy;
    a.imageUrl = imageUrl;
    a.defaultPurchasePriceHt = defaultPurchasePriceHt;
    a.sellable = sellable;
    a.category = category.toEntity();
    a.sellingPriceHt = sellingPrice.ht;
    a.sellingPriceTtc = sellingPrice.ttc;
    // Each side is chosen on its own: the nested cost wins when present, else the flat one is
    // used. With a nested ht of 10 and no nested ttc, and flat costs of 9 and 11.9, the article
    // gets 10 and 11.9. The test is for presence, not value, so a nested 0 also wins.
    a.standardCostHt = standardCost && standardCost->ht ? standardCost->ht : standardCostHt;
    a.standardCostTtc = standardCost && standardCost->ttc ? standardCost->ttc : standardCostTtc;
    // A missing tax rate becomes 0, so from here on it looks the same as an untaxed product.
    a.tva = tva.value_or(0);
    a.fodec = fodec.value_or(0);
    if (pricingSnapshot) {
        const PricingSnapshotDto& s = *pricingSnapshot;
        // Values go in by position, and neighbours share a type: three costs, three texts, two
        // flags. Two swapped entries would still compile, so the order has to follow
        // PricingSnapshot's declaration.
        details.pricingSnapshot = PricingSnapshot { s.pmpCostHt, s.lastPurchasePriceHt, s.selectedCostHt,
            s.requestedCostBasis, s.appliedCostBasis, s.costScope, s.fallbackApplied.value_or(false),
            s.globalFallbackApplied.value_or(false) };
    }
    details.stockSummary.totalOnHand = stockSummary.totalOnHand.value_or(0);
    for (const StockByWarehouseDto& line : stockByWarehouse)
        details.stockByWarehouse.append(StockByWarehouse { line.warehouseId, line.warehouseCode });
    details.tierPrices = tierPrices;
    return details;
}

} // namespace zantiro
