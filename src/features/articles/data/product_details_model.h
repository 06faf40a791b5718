/*
 * Holds the product details answer as it arrives, before it becomes the domain's ProductDetails.
 * Optional members record that the server left a value out, so that toEntity can choose between a
 * default, a fallback and leaving it unset. The nested types mirror the JSON objects inside the
 * answer.
 */
#pragma once

#include "features/articles/public/famille_model.h"
#include "features/articles/public/product_details.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace zantiro {

// The product details answer. Every part is read strictly: a missing required member or a member
// of another type (a number sent as text included) fails the whole answer. Parts the record does
// not carry are still read, so a malformed one fails as well.
struct ProductDetailsModel {
    // Either price can be missing without the other.
    struct HtTtc {
        std::optional<double> ht;
        std::optional<double> ttc;
    };
    struct StockSummaryDto {
        std::optional<double> totalOnHand;
        std::optional<double> totalReserved;
        std::optional<double> totalAvailable;
    };
    // Eight of these fields reach the entity; the standard cost, the warehouse id and the five
    // margin figures stop here.
    struct PricingSnapshotDto {
        std::optional<double> pmpCostHt;
        std::optional<double> lastPurchasePriceHt;
        std::optional<double> standardCostHt;
        std::optional<QString> requestedCostBasis;
        std::optional<QString> appliedCostBasis;
        std::optional<double> selectedCostHt;
        std::optional<bool> fallbackApplied;
        std::optional<QString> costScope;
        std::optional<qint64> warehouseId;
        std::optional<bool> globalFallbackApplied;
        std::optional<double> estimatedMarginHt;
        std::optional<double> estimatedMarginRate;
        std::optional<double> estimatedMarkRate;
        std::optional<double> theoreticalMarginHt;
        std::optional<double> theoreticalMarginRate;
    };
    // The receipt number and date are required when reading; toEntity does not carry purchases
    // over.
    struct PurchasePreviewDto {
        QString receiptNumber;
        QDateTime receiptDate;
        std::optional<qint64> supplierId;
        std::optional<double> qty;
        std::optional<double> unitCostHt;
    };
    struct ImageDto {
        qint64 id = 0;
        QString url;
        std::optional<QString> alt;
    };
    // Of each line, only the warehouse id and code go into the entity.
    struct StockByWarehouseDto {
        qint64 warehouseId = 0;
        QString warehouseCode;
        std::optional<QString> localisationCode;
        std::optional<double> qtyOnHand;
        std::optional<double> qtyReserved;
        std::optional<double> qtyAvailable;
        std::optional<double> pmpCostHt;
        std::optional<double> lastPurchasePriceHt;
        std::optional<QDateTime> lastReceiptDate;
    };

    qint64 id = 0;
    QString reference;
    QString code;
    QString name;
    std::optional<QString> description;
    std::optional<QString> productUnit;
    std::optional<QString> productType;
    std::optional<QString> manufacturingPolicy;
    std::optional<QString> imageUrl;
    FamilleModel category;
    std::optional<double> tva;
    std::optional<double> fodec;
    // Its ht and ttc each take precedence over the flat standardCostHt and standardCostTtc below.
    std::optional<HtTtc> standardCost;
    // The object is required, though its prices are not, so an unset price here means the server
    // gave none.
    HtTtc sellingPrice;
    std::optional<PricingSnapshotDto> pricingSnapshot;
    StockSummaryDto stockSummary;
    QList<StockByWarehouseDto> stockByWarehouse;
    QList<ImageDto> images;
    QList<PurchasePreviewDto> lastPurchases;
    std::optional<double> standardCostHt;
    std::optional<double> standardCostTtc;
    std::optional<double> defaultPurchasePriceHt;
    std::optional<bool> sellable;
    // Already the domain type, so toEntity copies the list unchanged.
    QList<TierPrice> tierPrices;

    // Throws JsonTypeError instead of returning a partial model.
    static ProductDetailsModel fromJson(const QJsonObject& json);
    // Leaves the model untouched and can be called repeatedly.
    ProductDetails toEntity() const;
};

} // namespace zantiro
