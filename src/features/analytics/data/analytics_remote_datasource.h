/*
 * Declares the typed front to the analytics endpoints: a filter goes in, and a task for a decoded
 * model, page, list or report comes out. The JSON methods share the private get(), and everything
 * is sent through the one client. Arguments are taken by value because the methods are coroutines
 * or pass them on to one, and a reference could dangle while a request waits.
 */
#pragma once

#include "features/analytics/public/analytics_filter.h"
#include "features/analytics/public/analytics_models.h"
#include "features/analytics/public/analytics_sales_models.h"
#include "features/analytics/public/analytics_stock_models.h"

#include <QByteArray>
#include <QCoroTask>
#include <QJsonValue>
#include <QList>
#include <QString>

namespace zantiro {

class DioClient;

// The analytics requests, every one a GET carrying the filter. Failures are the client's
// ApiError, or a JsonTypeError for a page or list of the wrong shape.
class AnalyticsRemoteDatasource {
public:
    // Keeps a reference and no ownership: the client must outlive the datasource.
    explicit AnalyticsRemoteDatasource(DioClient& client);

    QCoro::Task<DashboardModel> getDashboard(AnalyticsFilter filter);
    QCoro::Task<SalesSummary> getSalesSummary(AnalyticsFilter filter);
    QCoro::Task<ChartResponse> getSalesTimeseries(AnalyticsFilter filter);
    // The size is the number of rows asked for, from the first page only; it is sent as given,
    // with no range check.
    QCoro::Task<AnalyticsPage<ProductSalesRow>> getSalesByProduct(AnalyticsFilter filter, int size);
    // The path is the segment after "/sales/", without a leading slash.
    QCoro::Task<AnalyticsPage<DimensionSalesRow>> getSalesByDimension(
        QString path, AnalyticsFilter filter, int size);
    QCoro::Task<PurchaseSummary> getPurchaseSummary(AnalyticsFilter filter);
    QCoro::Task<ChartResponse> getPurchaseTimeseries(AnalyticsFilter filter);
    // The purchase lists take no size: it is fixed at 15 in the implementation.
    QCoro::Task<AnalyticsPage<PurchaseProductRow>> getPurchaseByProduct(AnalyticsFilter filter);
    QCoro::Task<AnalyticsPage<PurchaseDimensionRow>> getPurchaseByDimension(
        QString path, AnalyticsFilter filter);
    QCoro::Task<StockSummary> getStockSummary(AnalyticsFilter filter);
    QCoro::Task<ChartResponse> getStockMovementsTimeseries(AnalyticsFilter filter);
    QCoro::Task<AnalyticsPage<LowStockRow>> getLowStock(AnalyticsFilter filter, int size);
    QCoro::Task<AnalyticsPage<StockDimensionRow>> getStockByDimension(QString path, AnalyticsFilter filter);
    // A plain list and not a page, so there is no paging data to read.
    QCoro::Task<QList<WarehouseOverviewRow>> getWarehouseOverview(AnalyticsFilter filter);
    QCoro::Task<CustomersSummary> getCustomersSummary(AnalyticsFilter filter);
    QCoro::Task<AnalyticsPage<TopCustomerRow>> getTopCustomers(AnalyticsFilter filter);
    QCoro::Task<SuppliersSummary> getSuppliersSummary(AnalyticsFilter filter);
    QCoro::Task<AnalyticsPage<TopSupplierRow>> getTopSuppliers(AnalyticsFilter filter);
    QCoro::Task<FinanceFlows> getFinanceFlows(AnalyticsFilter filter);
    QCoro::Task<ManufacturingSummary> getManufacturingSummary(AnalyticsFilter filter);
    QCoro::Task<ProductsAbc> getProductsAbc(AnalyticsFilter filter);
    QCoro::Task<AnalyticsPage<NeverSoldRow>> getNeverSold(AnalyticsFilter filter);
    QCoro::Task<QList<AiInsight>> getAiInsights(QString kind, AnalyticsFilter filter);
    // Gives the whole report in memory; downloadReportTo takes a target instead.
    QCoro::Task<QByteArray> downloadReport(QString key, QString format, AnalyticsFilter filter);
    // The key, format and target are all strings, so swapping them compiles without complaint.
    QCoro::Task<qint64> downloadReportTo(QString key, QString format, AnalyticsFilter filter, QString target);

private:
    // The rest is the path after "/api/analytics", leading slash included.
    QCoro::Task<QJsonValue> get(QString rest, AnalyticsQuery query);

    DioClient& m_client;
};

} // namespace zantiro
