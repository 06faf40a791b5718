#pragma once

#include "features/analytics/public/analytics_sales_models.h"
#include "features/analytics/public/analytics_stock_models.h"

#include <QList>

#include <optional>

namespace zantiro {

// The sales tab: its summary and its series (value the revenue, secondaryValue the margin of each
// bucket), asked for together.
struct AnalyticsSalesData {
    SalesSummary summary;
    ChartResponse timeseries;
};

// The purchases tab: value the amount, secondaryValue the quantity.
struct AnalyticsPurchasesData {
    PurchaseSummary summary;
    ChartResponse timeseries;
};

// The customers tab: its summary and the content of its top page, asked for together.
struct CustomersData {
    CustomersSummary summary;
    QList<TopCustomerRow> topCustomers;
};

struct SuppliersData {
    SuppliersSummary summary;
    QList<TopSupplierRow> topSuppliers;
};

// The stock tab: its summary, its movements (quantity in as value, out as secondaryValue) and the
// first page of its alerts, asked for together.
struct AnalyticsStockData {
    StockSummary summary;
    ChartResponse movements;
    QList<LowStockRow> lowStock;
};

// The dashboard tab's seven answers; the finance flows are absent when their request failed.
struct DashboardData {
    DashboardModel dashboard;
    ChartResponse salesSeries;
    QList<DimensionSalesRow> topCategories; // at most 6
    QList<ProductSalesRow> topProducts; // at most 5
    StockSummary stockSummary;
    QList<LowStockRow> lowStock; // at most 8
    std::optional<FinanceFlows> financeFlows;
};

} // namespace zantiro
