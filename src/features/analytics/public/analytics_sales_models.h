/*
 * Declares the structs that carry parsed answers from the fromJson readers to the code that shows
 * them. They are plain aggregates whose numbers default to 0 and texts to empty, so a default one
 * looks like an answer full of zeros. Rows stand for one line of a page or list and summaries for
 * a whole filter, while DashboardModel and FinanceFlows nest other structs. Field order matters:
 * the readers name the fields in this same order.
 */
#pragma once

#include "features/analytics/public/analytics_models.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace zantiro {

// The answers of the dashboard, sales, purchases, customers, suppliers and finance requests. Each
// field bears its JSON key; amounts are in the company's currency, rates and shares in percent.

struct SalesSummary {
    qint64 numberOfSales = 0;
    qint64 numberOfTickets = 0;
    qint64 numberOfReturns = 0;
    // A double, unlike the counts above, so that a fractional quantity such as 2.5 is kept.
    double quantitySold = 0;
    double revenue = 0;
    double cost = 0;
    double margin = 0;
    double marginRate = 0;
    double averageBasket = 0;
    double averageSale = 0;
    double averageDiscount = 0;
    double returnRate = 0;
    Trend revenueTrend;
    Trend marginTrend;

    static SalesSummary fromJson(const QJsonObject& json);
};

// One product's line in the page getSalesByProduct returns. The default productId of 0 cannot be
// told from a received 0.
struct ProductSalesRow {
    qint64 productId = 0;
    QString code;
    QString name;
    qint64 numberOfSales = 0;
    double quantitySold = 0;
    double revenue = 0;
    double cost = 0;
    double margin = 0;
    double marginRate = 0;
    double averageSellingPrice = 0;
    double returnsQuantity = 0;
    double returnRate = 0;
    double sharePct = 0;

    static ProductSalesRow fromJson(const QJsonObject& json);
};

// One line of getSalesByDimension, the same type for each path ("by-brand", "by-client" and so
// on); dimensionId has to be read together with dimension.
struct DimensionSalesRow {
    QString dimension;
    qint64 dimensionId = 0;
    QString label;
    qint64 numberOfSales = 0;
    double quantitySold = 0;
    double revenue = 0;
    double cost = 0;
    double margin = 0;
    double marginRate = 0;
    double sharePct = 0;

    static DimensionSalesRow fromJson(const QJsonObject& json);
};

// The totals and averages are independent fields; changing one does not update the others.
struct PurchaseSummary {
    qint64 numberOfPurchases = 0;
    qint64 numberOfLines = 0;
    double quantityPurchased = 0;
    double amountHt = 0;
    double amountTtc = 0;
    double averagePurchasePrice = 0;
    double averageReceiptAmount = 0;
    double averageDiscount = 0;
    Trend amountTrend;
    Trend quantityTrend;

    static PurchaseSummary fromJson(const QJsonObject& json);
};

struct PurchaseProductRow {
    qint64 productId = 0;
    QString code;
    QString name;
    qint64 numberOfPurchases = 0;
    double quantityPurchased = 0;
    double amountHt = 0;
    double averagePurchasePrice = 0;
    double sharePct = 0;

    static PurchaseProductRow fromJson(const QJsonObject& json);
};

// The purchase counterpart of DimensionSalesRow, with no cost or margin.
struct PurchaseDimensionRow {
    QString dimension;
    qint64 dimensionId = 0;
    QString label;
    qint64 numberOfPurchases = 0;
    double quantityPurchased = 0;
    double amountHt = 0;
    double averagePurchasePrice = 0;
    double sharePct = 0;

    static PurchaseDimensionRow fromJson(const QJsonObject& json);
};

struct CustomersSummary {
    qint64 totalClients = 0;
    qint64 newClients = 0;
    qint64 activeClients = 0;
    qint64 inactiveClients = 0;
    double revenue = 0;
    double totalDebt = 0;
    double averageBasket = 0;
    double averagePurchasesPerActiveClient = 0;

    static CustomersSummary fromJson(const QJsonObject& json);
};

struct TopCustomerRow {
    qint64 clientId = 0;
    QString label;
    qint64 numberOfPurchases = 0;
    double revenue = 0;
    double debt = 0;
    // Test it before use: reading an empty optional through * is undefined behaviour.
    std::optional<QDateTime> lastPurchase;
    double averageBasket = 0;
    double sharePct = 0;

    static TopCustomerRow fromJson(const QJsonObject& json);
};

struct SuppliersSummary {
    qint64 numberOfActiveSuppliers = 0;
    qint64 suppliersWithPurchases = 0;
    qint64 numberOfOrders = 0;
    qint64 numberOfReceipts = 0;
    double totalPurchaseHt = 0;
    double totalDebt = 0;
    double averagePurchasePerSupplier = 0;

    static SuppliersSummary fromJson(const QJsonObject& json);
};

struct TopSupplierRow {
    qint64 supplierId = 0;
    QString label;
    qint64 numberOfReceipts = 0;
    double totalPurchaseHt = 0;
    double debt = 0;
    double sharePct = 0;

    static TopSupplierRow fromJson(const QJsonObject& json);
};

// mode holds the code as received, for comparing; label() gives the French text for display.
struct PaymentModeFlow {
    QString mode;
    double inAmount = 0;
    double outAmount = 0;
    double net = 0;

    // "Espèces" for "CASH" in any case; an unknown mode is shown as received.
    QString label() const;
    static PaymentModeFlow fromJson(const QJsonObject& json);
};

// The totals are not kept in step with byMode: appending a row leaves totalIn and totalOut as they
// were.
struct FinanceFlows {
    double totalIn = 0;
    double totalOut = 0;
    double netCashFlow = 0;
    Trend inTrend;
    Trend outTrend;
    QList<PaymentModeFlow> byMode;

    static FinanceFlows fromJson(const QJsonObject& json);
};

struct FinanceDashboard {
    // Empty when the answer has no company or a null one; a received 0 is a value.
    std::optional<qint64> companyId;
    double totalSalesNet = 0;
    double totalMarginEstimated = 0;
    double totalExpenses = 0;
    double totalProfitEstimated = 0;
    double totalContributions = 0;
    double totalDistributedProfit = 0;
    double totalPaidToPartners = 0;
    double totalReinvestedProfit = 0;
    double totalRemainingToPartners = 0;
    double cashAvailable = 0;
    double stockValuation = 0;
    double latestCashCountedAmount = 0;
    double latestCashDifference = 0;
    double maxDistributable = 0;

    static FinanceDashboard fromJson(const QJsonObject& json);
};

// sales and purchases are held by value, so they exist even if the answer lacked them, and zeros
// there do not prove that figures were sent. Only finance can show that it is missing.
struct DashboardModel {
    SalesSummary sales;
    PurchaseSummary purchases;
    double stockValue = 0;
    std::optional<FinanceDashboard> finance; // only when the answer's member is an object

    // "sales" or "purchases" present but not an object fails.
    static DashboardModel fromJson(const QJsonObject& json);
};

} // namespace zantiro
