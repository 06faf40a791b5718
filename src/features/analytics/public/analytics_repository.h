#pragma once

#include "features/analytics/public/analytics_filter.h"
#include "features/analytics/public/analytics_models.h"
#include "features/analytics/public/analytics_sales_models.h"
#include "features/analytics/public/analytics_stock_models.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QString>

namespace zantiro {

// The analytics reads, each for one filter. Failures: the client's ApiError, or a JsonTypeError
// for an answer whose lists or trends are of the wrong kind.
class AnalyticsRepository {
public:
    virtual ~AnalyticsRepository() = default;

    virtual QCoro::Task<DashboardModel> getDashboard(AnalyticsFilter filter) = 0;

    virtual QCoro::Task<SalesSummary> getSalesSummary(AnalyticsFilter filter) = 0;
    virtual QCoro::Task<ChartResponse> getSalesTimeseries(AnalyticsFilter filter) = 0;
    virtual QCoro::Task<AnalyticsPage<ProductSalesRow>> getSalesByProduct(AnalyticsFilter filter, int size)
        = 0;
    // path: "by-category", "by-brand", "by-supplier", "by-warehouse", "by-seller", "by-client".
    virtual QCoro::Task<AnalyticsPage<DimensionSalesRow>> getSalesByDimension(
        QString path, AnalyticsFilter filter, int size)
        = 0;

    virtual QCoro::Task<PurchaseSummary> getPurchaseSummary(AnalyticsFilter filter) = 0;
    virtual QCoro::Task<ChartResponse> getPurchaseTimeseries(AnalyticsFilter filter) = 0;
    virtual QCoro::Task<AnalyticsPage<PurchaseProductRow>> getPurchaseByProduct(AnalyticsFilter filter) = 0;
    virtual QCoro::Task<AnalyticsPage<PurchaseDimensionRow>> getPurchaseByDimension(
        QString path, AnalyticsFilter filter)
        = 0;

    virtual QCoro::Task<StockSummary> getStockSummary(AnalyticsFilter filter) = 0;
    virtual QCoro::Task<ChartResponse> getStockMovementsTimeseries(AnalyticsFilter filter) = 0;
    virtual QCoro::Task<AnalyticsPage<LowStockRow>> getLowStock(AnalyticsFilter filter, int size) = 0;
    virtual QCoro::Task<AnalyticsPage<StockDimensionRow>> getStockByDimension(
        QString path, AnalyticsFilter filter)
        = 0;
    virtual QCoro::Task<QList<WarehouseOverviewRow>> getWarehouseOverview(AnalyticsFilter filter) = 0;

    virtual QCoro::Task<CustomersSummary> getCustomersSummary(AnalyticsFilter filter) = 0;
    virtual QCoro::Task<AnalyticsPage<TopCustomerRow>> getTopCustomers(AnalyticsFilter filter) = 0;
    virtual QCoro::Task<SuppliersSummary> getSuppliersSummary(AnalyticsFilter filter) = 0;
    virtual QCoro::Task<AnalyticsPage<TopSupplierRow>> getTopSuppliers(AnalyticsFilter filter) = 0;

    virtual QCoro::Task<FinanceFlows> getFinanceFlows(AnalyticsFilter filter) = 0;
    virtual QCoro::Task<ManufacturingSummary> getManufacturingSummary(AnalyticsFilter filter) = 0;
    virtual QCoro::Task<ProductsAbc> getProductsAbc(AnalyticsFilter filter) = 0;
    virtual QCoro::Task<AnalyticsPage<NeverSoldRow>> getNeverSold(AnalyticsFilter filter) = 0;
    // kind: "recommendations" or "anomalies".
    virtual QCoro::Task<QList<AiInsight>> getAiInsights(QString kind, AnalyticsFilter filter) = 0;

    // key: "sales-by-product", "top-customers", "top-suppliers", "low-stock", "products-abc";
    // format: "csv" or "pdf". The file's bytes.
    virtual QCoro::Task<QByteArray> downloadReport(QString key, QString format, AnalyticsFilter filter) = 0;
    // The same report streamed into the file at target (whole, or left as it was), bounded and
    // checked to be of its format; the bytes written.
    virtual QCoro::Task<qint64> downloadReportTo(
        QString key, QString format, AnalyticsFilter filter, QString target)
        = 0;
};

} // namespace zantiro
