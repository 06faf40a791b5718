/*
 * Declares the analytics repository that answers each read of the AnalyticsRepository interface
 * from one shared remote datasource. Each read takes an AnalyticsFilter and returns a QCoro::Task,
 * so callers co_await the result. The datasource is the object's only member.
 */
#pragma once

#include "features/analytics/public/analytics_repository.h"

#include <memory>

namespace zantiro {

// A forward declaration is enough because shared_ptr may hold an incomplete type; code that calls
// the datasource needs its full header.
class AnalyticsRemoteDatasource;

// Every read forwarded to the remote datasource as it is.
class AnalyticsRepositoryImpl final : public AnalyticsRepository {
public:
    explicit AnalyticsRepositoryImpl(std::shared_ptr<AnalyticsRemoteDatasource> remote);

    // Parameters are taken by value here and below: a coroutine keeps by-value parameters in its
    // own frame, while a reference could dangle once the caller's object is gone during a
    // suspension.
    QCoro::Task<DashboardModel> getDashboard(AnalyticsFilter filter) override;
    QCoro::Task<SalesSummary> getSalesSummary(AnalyticsFilter filter) override;
    QCoro::Task<ChartResponse> getSalesTimeseries(AnalyticsFilter filter) override;
    // Among the paged reads, only this one, getSalesByDimension and getLowStock let the caller
    // choose a size.
    QCoro::Task<AnalyticsPage<ProductSalesRow>> getSalesByProduct(AnalyticsFilter filter, int size) override;
    QCoro::Task<AnalyticsPage<DimensionSalesRow>> getSalesByDimension(
        QString path, AnalyticsFilter filter, int size) override;
    QCoro::Task<PurchaseSummary> getPurchaseSummary(AnalyticsFilter filter) override;
    QCoro::Task<ChartResponse> getPurchaseTimeseries(AnalyticsFilter filter) override;
    QCoro::Task<AnalyticsPage<PurchaseProductRow>> getPurchaseByProduct(AnalyticsFilter filter) override;
    QCoro::Task<AnalyticsPage<PurchaseDimensionRow>> getPurchaseByDimension(
        QString path, AnalyticsFilter filter) override;
    QCoro::Task<StockSummary> getStockSummary(AnalyticsFilter filter) override;
    QCoro::Task<ChartResponse> getStockMovementsTimeseries(AnalyticsFilter filter) override;
    QCoro::Task<AnalyticsPage<LowStockRow>> getLowStock(AnalyticsFilter filter, int size) override;
    QCoro::Task<AnalyticsPage<StockDimensionRow>> getStockByDimension(
        QString path, AnalyticsFilter filter) override;
    QCoro::Task<QList<WarehouseOverviewRow>> getWarehouseOverview(AnalyticsFilter filter) override;
    QCoro::Task<CustomersSummary> getCustomersSummary(AnalyticsFilter filter) override;
    QCoro::Task<AnalyticsPage<TopCustomerRow>> getTopCustomers(AnalyticsFilter filter) override;
    QCoro::Task<SuppliersSummary> getSuppliersSummary(AnalyticsFilter filter) override;
    QCoro::Task<AnalyticsPage<TopSupplierRow>> getTopSuppliers(AnalyticsFilter filter) override;
    QCoro::Task<FinanceFlows> getFinanceFlows(AnalyticsFilter filter) override;
    QCoro::Task<ManufacturingSummary> getManufacturingSummary(AnalyticsFilter filter) override;
    QCoro::Task<ProductsAbc> getProductsAbc(AnalyticsFilter filter) override;
    QCoro::Task<AnalyticsPage<NeverSoldRow>> getNeverSold(AnalyticsFilter filter) override;
    QCoro::Task<QList<AiInsight>> getAiInsights(QString kind, AnalyticsFilter filter) override;
    QCoro::Task<QByteArray> downloadReport(QString key, QString format, AnalyticsFilter filter) override;
    // Unlike downloadReport, which hands back a QByteArray held in memory, this one takes a target
    // and returns only a qint64.
    QCoro::Task<qint64> downloadReportTo(
        QString key, QString format, AnalyticsFilter filter, QString target) override;

private:
    std::shared_ptr<AnalyticsRemoteDatasource> m_remote;
};

} // namespace zantiro
