/*
 * Plain value structs, each filled by its own static fromJson from one JSON object. Their numbers
 * start at zero, so a default-constructed struct looks like an empty result and not like a
 * failure. Counts are qint64 while quantities and amounts are double, so fractional quantities are
 * kept but equality tests on sums are unreliable. ProductsAbc holds a list of AbcRow, and
 * StockStatusX converts between the server's text and the enum that LowStockRow carries.
 */
#pragma once

#include "features/analytics/public/analytics_models.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace zantiro {

// The answers of the stock, warehouse, products, manufacturing and AI requests.

struct StockSummary {
    qint64 numberOfArticles = 0;
    double totalQuantity = 0;
    double stockValuePmp = 0;
    double stockValueSale = 0;
    qint64 lowStockCount = 0;
    qint64 criticalStockCount = 0;
    qint64 outOfStockCount = 0;
    qint64 negativeStockCount = 0;
    double totalIn = 0;
    double totalOut = 0;
    double rotation = 0;

    static StockSummary fromJson(const QJsonObject& json);
};

// The server's classification of a stock line.
enum class StockStatus { ok, low, critical, outOfStock, negative };

namespace StockStatusX {
// The code in any case; an unknown or absent one is ok.
StockStatus fromApi(const std::optional<QString>& text);
QString code(StockStatus status);
quint32 color(StockStatus status); // 0xAARRGGBB
} // namespace StockStatusX

struct LowStockRow {
    QString code;
    QString name;
    QString warehouseName;
    // Signed: StockStatus has a negative state, so a value below zero is a legitimate quantity and
    // not a reading error.
    double quantityInStock = 0;
    double minQuantityStock = 0;
    // The default is also what fromApi gives for an unknown or absent code, so ok does not prove
    // that the server sent it.
    StockStatus status = StockStatus::ok;

    static LowStockRow fromJson(const QJsonObject& json);
};

struct StockDimensionRow {
    // Its meaning depends on the dimension asked for (warehouse, category, brand, supplier), so
    // ids from two different requests must not be compared or merged.
    qint64 dimensionId = 0;
    QString label;
    qint64 numberOfArticles = 0;
    double totalQuantity = 0;
    double stockValuePmp = 0;
    double sharePct = 0;

    static StockDimensionRow fromJson(const QJsonObject& json);
};

struct WarehouseOverviewRow {
    qint64 warehouseId = 0;
    QString warehouseName;
    qint64 numberOfArticles = 0;
    double totalQuantity = 0;
    double stockValuePmp = 0;
    qint64 outOfStockCount = 0;
    double totalIn = 0;
    double totalOut = 0;
    double transfersInQty = 0;
    double transfersOutQty = 0;
    double rotation = 0;
    double sharePct = 0;

    static WarehouseOverviewRow fromJson(const QJsonObject& json);
};

struct AbcRow {
    QString code;
    QString name;
    double revenue = 0;
    double cumulativePct = 0;
    QString abcClass; // upper-cased

    static AbcRow fromJson(const QJsonObject& json);
};

struct ProductsAbc {
    QList<AbcRow> rows; // best revenue first
    // The counts and revenues by class are stored beside rows and not derived from them, so
    // filtering or cutting rows leaves these figures unchanged.
    qint64 countA = 0;
    qint64 countB = 0;
    qint64 countC = 0;
    double revenueA = 0;
    double revenueB = 0;
    double revenueC = 0;
    double totalRevenue = 0;

    static ProductsAbc fromJson(const QJsonObject& json);
};

struct NeverSoldRow {
    QString code;
    QString name;

    static NeverSoldRow fromJson(const QJsonObject& json);
};

struct ManufacturingSummary {
    qint64 numberOfOrders = 0;
    qint64 numberOfDoneOrders = 0;
    double quantityToProduce = 0;
    double quantityProduced = 0;
    double yieldPct = 0;
    double wasteQty = 0;
    double materialCost = 0;
    double laborCost = 0;
    double overheadCost = 0;
    double totalProductionCost = 0;
    double averageUnitCost = 0;

    static ManufacturingSummary fromJson(const QJsonObject& json);
};

struct AiInsight {
    QString type;
    QString subject;
    double value = 0;
    double confidence = 0; // a fraction: 0.85 for 85 %
    QString message;
    QString status;

    bool isNotTrained() const;
    static AiInsight fromJson(const QJsonObject& json);
};

} // namespace zantiro
