#pragma once

#include "core/state/providers.h"
#include "features/analytics/public/analytics_stock_models.h"
#include "features/analytics/public/analytics_tab_data.h"

#include <QList>
#include <QString>

#include <memory>

namespace zantiro {

class AnalyticsRemoteDatasource;
class AnalyticsRepository;

// Built once, on first read, and kept while the application runs.
extern const Provider<std::shared_ptr<AnalyticsRemoteDatasource>> analyticsRemoteDatasourceProvider;
extern const Provider<std::shared_ptr<AnalyticsRepository>> analyticsRepositoryProvider;

// The figures of the tabs, for the published filter (analytics_filter_notifier.h): every new
// filter reloads them. Those marked kept hold their figures for a minute from the start of their
// request, watched or not, so coming back to the section within the minute asks nothing.
extern const FutureProvider<CustomersData> analyticsCustomersProvider; // kept
extern const FutureProvider<SuppliersData> analyticsSuppliersProvider; // kept
extern const FutureProvider<FinanceFlows> analyticsFinanceProvider; // kept
extern const FutureProvider<ManufacturingSummary> analyticsManufacturingProvider; // kept
extern const FutureProvider<ProductsAbc> analyticsAbcProvider; // kept
extern const FutureProvider<QList<WarehouseOverviewRow>> warehouseOverviewProvider; // kept
extern const FutureProvider<QList<NeverSoldRow>> neverSoldProvider;
// The summary and the series at once; either failing fails it once both have ended.
extern const FutureProvider<AnalyticsSalesData> analyticsSalesProvider; // kept
extern const FutureProvider<AnalyticsPurchasesData> analyticsPurchasesProvider; // kept
// The rankings of the sales and purchases tabs: their first 15 rows, largest first. The dimension
// forms are keyed by the path segment ("by-category", "by-brand", ...). Released as soon as
// nobody watches them.
extern const FutureProvider<QList<ProductSalesRow>> salesByProductProvider;
extern const FutureProviderFamily<QList<DimensionSalesRow>, QString> salesByDimensionProvider;
extern const FutureProvider<QList<PurchaseProductRow>> purchasesByProductProvider;
extern const FutureProviderFamily<QList<PurchaseDimensionRow>, QString> purchasesByDimensionProvider;
// Seven requests at once; any but the finance flows failing fails it with the first error.
extern const FutureProvider<DashboardData> dashboardDataProvider; // kept
// Three requests at once; one failing fails it once all have ended.
extern const FutureProvider<AnalyticsStockData> analyticsStockProvider; // kept
// Keyed by the dimension's path segment ("by-warehouse", "by-category", "by-brand",
// "by-supplier"): the first ten rows by stock value. Released as soon as nobody watches it.
extern const FutureProviderFamily<QList<StockDimensionRow>, QString> stockByDimensionProvider;
// Keyed by the kind: "recommendations" or "anomalies".
extern const FutureProviderFamily<QList<AiInsight>, QString> aiInsightsProvider;

} // namespace zantiro
