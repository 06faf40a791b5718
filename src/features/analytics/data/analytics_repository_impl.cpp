/*
 * Passes the analytics calls straight on to the remote datasource. No method here is a coroutine:
 * each moves its arguments into the datasource's by-value parameters and returns the task it gets
 * back, so no second coroutine frame is made. Nothing is cached, retried or translated, and
 * failures reach the awaiting caller as the datasource raised them. Sizes, sorts and paths not
 * given by the caller are decided in the datasource.
 */
#include "features/analytics/data/analytics_repository_impl.h"

#include "features/analytics/data/analytics_remote_datasource.h"

namespace zantiro {

// Shares ownership of the datasource, so others may hold it too. It must not be null: the methods
// use it without a check.
AnalyticsRepositoryImpl::AnalyticsRepositoryImpl(std::shared_ptr<AnalyticsRemoteDatasource> remote)
    : m_remote(std::move(remote))
{
}

// The moved filter ends up in the datasource's coroutine frame, so the returned task does not
// depend on this call's parameters. The same holds for the other methods.
QCoro::Task<DashboardModel> AnalyticsRepositoryImpl::getDashboard(AnalyticsFilter filter)
{
    return m_remote->getDashboard(std::move(filter));
}

QCoro::Task<SalesSummary> AnalyticsRepositoryImpl::getSalesSummary(AnalyticsFilter filter)
{
    return m_remote->getSalesSummary(std::move(filter));
}

QCoro::Task<ChartResponse> AnalyticsRepositoryImpl::getSalesTimeseries(AnalyticsFilter filter)
{
    return m_remote->getSalesTimeseries(std::move(filter));
}

QCoro::Task<AnalyticsPage<ProductSalesRow>> AnalyticsRepositoryImpl::getSalesByProduct(
    AnalyticsFilter filter, int size)
{
    return m_remote->getSalesByProduct(std::move(filter), size);
}

// The path is passed on untouched, so the caller must give it as the datasource expects: one
// segment, without a leading slash.
QCoro::Task<AnalyticsPage<DimensionSalesRow>> AnalyticsRepositoryImpl::getSalesByDimension(
    QString path, AnalyticsFilter filter, int size)
{
    return m_remote->getSalesByDimension(std::move(path), std::move(filter), size);
}

QCoro::Task<PurchaseSummary> AnalyticsRepositoryImpl::getPurchaseSummary(AnalyticsFilter filter)
{
    return m_remote->getPurchaseSummary(std::move(filter));
}

QCoro::Task<ChartResponse> AnalyticsRepositoryImpl::getPurchaseTimeseries(AnalyticsFilter filter)
{
    return m_remote->getPurchaseTimeseries(std::move(filter));
}

// Takes no size, since the datasource fixes it; making it adjustable means changing the signature
// in both classes.
QCoro::Task<AnalyticsPage<PurchaseProductRow>> AnalyticsRepositoryImpl::getPurchaseByProduct(
    AnalyticsFilter filter)
{
    return m_remote->getPurchaseByProduct(std::move(filter));
}

QCoro::Task<AnalyticsPage<PurchaseDimensionRow>> AnalyticsRepositoryImpl::getPurchaseByDimension(
    QString path, AnalyticsFilter filter)
{
    return m_remote->getPurchaseByDimension(std::move(path), std::move(filter));
}

QCoro::Task<StockSummary> AnalyticsRepositoryImpl::getStockSummary(AnalyticsFilter filter)
{
    return m_remote->getStockSummary(std::move(filter));
}

QCoro::Task<ChartResponse> AnalyticsRepositoryImpl::getStockMovementsTimeseries(AnalyticsFilter filter)
{
    return m_remote->getStockMovementsTimeseries(std::move(filter));
}

// The size goes through unchecked, as for the sales lists.
QCoro::Task<AnalyticsPage<LowStockRow>> AnalyticsRepositoryImpl::getLowStock(AnalyticsFilter filter, int size)
{
    return m_remote->getLowStock(std::move(filter), size);
}

QCoro::Task<AnalyticsPage<StockDimensionRow>> AnalyticsRepositoryImpl::getStockByDimension(
    QString path, AnalyticsFilter filter)
{
    return m_remote->getStockByDimension(std::move(path), std::move(filter));
}

// Gives a list where its neighbours give pages, so the result carries no paging data.
QCoro::Task<QList<WarehouseOverviewRow>> AnalyticsRepositoryImpl::getWarehouseOverview(AnalyticsFilter filter)
{
    return m_remote->getWarehouseOverview(std::move(filter));
}

QCoro::Task<CustomersSummary> AnalyticsRepositoryImpl::getCustomersSummary(AnalyticsFilter filter)
{
    return m_remote->getCustomersSummary(std::move(filter));
}

QCoro::Task<AnalyticsPage<TopCustomerRow>> AnalyticsRepositoryImpl::getTopCustomers(AnalyticsFilter filter)
{
    return m_remote->getTopCustomers(std::move(filter));
}

QCoro::Task<SuppliersSummary> AnalyticsRepositoryImpl::getSuppliersSummary(AnalyticsFilter filter)
{
    return m_remote->getSuppliersSummary(std::move(filter));
}

QCoro::Task<AnalyticsPage<TopSupplierRow>> AnalyticsRepositoryImpl::getTopSuppliers(AnalyticsFilter filter)
{
    return m_remote->getTopSuppliers(std::move(filter));
}

QCoro::Task<FinanceFlows> AnalyticsRepositoryImpl::getFinanceFlows(AnalyticsFilter filter)
{
    return m_remote->getFinanceFlows(std::move(filter));
}

QCoro::Task<ManufacturingSummary> AnalyticsRepositoryImpl::getManufacturingSummary(AnalyticsFilter filter)
{
    return m_remote->getManufacturingSummary(std::move(filter));
}

QCoro::Task<ProductsAbc> AnalyticsRepositoryImpl::getProductsAbc(AnalyticsFilter filter)
{
    return m_remote->getProductsAbc(std::move(filter));
}

// The rows come in the server's order, as this request alone among the paged ones has no sort.
QCoro::Task<AnalyticsPage<NeverSoldRow>> AnalyticsRepositoryImpl::getNeverSold(AnalyticsFilter filter)
{
    return m_remote->getNeverSold(std::move(filter));
}

// The kind is not checked here; it becomes part of the request path.
QCoro::Task<QList<AiInsight>> AnalyticsRepositoryImpl::getAiInsights(QString kind, AnalyticsFilter filter)
{
    return m_remote->getAiInsights(std::move(kind), std::move(filter));
}

// The key and format are both strings, so their order must be kept: the compiler would not notice
// a swap.
QCoro::Task<QByteArray> AnalyticsRepositoryImpl::downloadReport(
    QString key, QString format, AnalyticsFilter filter)
{
    return m_remote->downloadReport(std::move(key), std::move(format), std::move(filter));
}

// Here three strings travel together, with the target last after the filter. The result is the
// number that the datasource's download task yields, passed on as it is.
QCoro::Task<qint64> AnalyticsRepositoryImpl::downloadReportTo(
    QString key, QString format, AnalyticsFilter filter, QString target)
{
    return m_remote->downloadReportTo(
        std::move(key), std::move(format), std::move(filter), std::move(target));
}

} // namespace zantiro
