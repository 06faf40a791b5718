/*
 * Sends the analytics requests and decodes their answers into models. A JSON method turns its
 * filter into query parameters, calls get() for the URL and the client, then hands the awaited
 * value to one of three readers: readObject for a summary or chart, readPage for paged rows,
 * readList for a bare array. Paged methods ask for page 0 alone, and a sort, where there is one,
 * is fixed here. The two report downloads bypass get() and the readers because their answers are
 * not JSON.
 */
#include "features/analytics/data/analytics_remote_datasource.h"

#include "core/network/dio_client.h"
#include "core/network/file_download.h"
#include "features/analytics/data/analytics_decoding.h"
#include "features/analytics/data/analytics_endpoints.h"

namespace zantiro {

using analytics::pagedQuery;
using namespace Qt::StringLiterals;

namespace {

// A body that is not an object is decoded as the empty object, so M::fromJson must cope with every
// key missing. Text that is not JSON still throws from decodeMap.
template <class M> M readObject(const QJsonValue& body) { return M::fromJson(analytics::decodeMap(body)); }

// The page wrapper is decoded like any object, and Row::fromJson is passed along to read its rows,
// so a new row type needs only that static function.
template <class Row> AnalyticsPage<Row> readPage(const QJsonValue& body)
{
    return AnalyticsPage<Row>::fromJson(analytics::decodeMap(body), &Row::fromJson);
}

// For endpoints that answer with an array and no page around it. An answer that is not a list
// gives no rows; an element that is not an object throws.
template <class Row> QList<Row> readList(const QJsonValue& body)
{
    QList<Row> rows;
    for (const QJsonObject& row : analytics::decodeList(body))
        rows.append(Row::fromJson(row));
    return rows;
}

} // namespace

AnalyticsRemoteDatasource::AnalyticsRemoteDatasource(DioClient& client)
    : m_client(client)
{
}

// Forwards the client's task without being a coroutine itself. The rest must begin with a slash,
// since url() joins it directly: "/stock/summary" becomes the base URL followed by
// "/api/analytics/stock/summary".
QCoro::Task<QJsonValue> AnalyticsRemoteDatasource::get(QString rest, AnalyticsQuery query)
{
    return m_client.getJson<QJsonValue>(AnalyticsEndpoints::url(rest), std::move(query));
}

// The pattern of the coroutines below: the filter is held by value in the frame, and a QCoro task
// runs at once up to its first suspension, so the request is prepared during the call and not when
// the caller awaits. After co_await no member of the datasource is used.
QCoro::Task<DashboardModel> AnalyticsRemoteDatasource::getDashboard(AnalyticsFilter filter)
{
    QCoro::Task<QJsonValue> pending = get(u"/dashboard"_s, filter.toQueryParameters());
    co_return readObject<DashboardModel>(co_await pending);
}

QCoro::Task<SalesSummary> AnalyticsRemoteDatasource::getSalesSummary(AnalyticsFilter filter)
{
    QCoro::Task<QJsonValue> pending = get(u"/sales/summary"_s, filter.toQueryParameters());
    co_return readObject<SalesSummary>(co_await pending);
}

// The sales, purchase and stock movement series are all read into the same ChartResponse, so a
// change to that model affects the three.
QCoro::Task<ChartResponse> AnalyticsRemoteDatasource::getSalesTimeseries(AnalyticsFilter filter)
{
    QCoro::Task<QJsonValue> pending = get(u"/sales/timeseries"_s, filter.toQueryParameters());
    co_return readObject<ChartResponse>(co_await pending);
}

// Page 0 sorted by descending revenue makes this a top list: a size of 10 asks for the ten
// products that earned the most, and later rows are not fetched.
QCoro::Task<AnalyticsPage<ProductSalesRow>> AnalyticsRemoteDatasource::getSalesByProduct(
    AnalyticsFilter filter, int size)
{
    QCoro::Task<QJsonValue> pending
        = get(u"/sales/by-product"_s, pagedQuery(filter, size, u"revenue,desc"_s));
    co_return readPage<ProductSalesRow>(co_await pending);
}

// The path has no leading slash, as "/sales/" is put before it: "by-product" would give
// "/sales/by-product", with its rows read as DimensionSalesRow.
QCoro::Task<AnalyticsPage<DimensionSalesRow>> AnalyticsRemoteDatasource::getSalesByDimension(
    QString path, AnalyticsFilter filter, int size)
{
    QCoro::Task<QJsonValue> pending = get(u"/sales/"_s + path, pagedQuery(filter, size, u"revenue,desc"_s));
    co_return readPage<DimensionSalesRow>(co_await pending);
}

QCoro::Task<PurchaseSummary> AnalyticsRemoteDatasource::getPurchaseSummary(AnalyticsFilter filter)
{
    QCoro::Task<QJsonValue> pending = get(u"/purchases/summary"_s, filter.toQueryParameters());
    co_return readObject<PurchaseSummary>(co_await pending);
}

QCoro::Task<ChartResponse> AnalyticsRemoteDatasource::getPurchaseTimeseries(AnalyticsFilter filter)
{
    QCoro::Task<QJsonValue> pending = get(u"/purchases/timeseries"_s, filter.toQueryParameters());
    co_return readObject<ChartResponse>(co_await pending);
}

// The size is fixed at 15, unlike the sales lists where the caller chooses it; rows are ranked by
// amountHt, not revenue.
QCoro::Task<AnalyticsPage<PurchaseProductRow>> AnalyticsRemoteDatasource::getPurchaseByProduct(
    AnalyticsFilter filter)
{
    QCoro::Task<QJsonValue> pending
        = get(u"/purchases/by-product"_s, pagedQuery(filter, 15, u"amountHt,desc"_s));
    co_return readPage<PurchaseProductRow>(co_await pending);
}

// As with sales, the path is only the last segment and comes without a slash. The row type stays
// the same whatever the path.
QCoro::Task<AnalyticsPage<PurchaseDimensionRow>> AnalyticsRemoteDatasource::getPurchaseByDimension(
    QString path, AnalyticsFilter filter)
{
    QCoro::Task<QJsonValue> pending
        = get(u"/purchases/"_s + path, pagedQuery(filter, 15, u"amountHt,desc"_s));
    co_return readPage<PurchaseDimensionRow>(co_await pending);
}

QCoro::Task<StockSummary> AnalyticsRemoteDatasource::getStockSummary(AnalyticsFilter filter)
{
    QCoro::Task<QJsonValue> pending = get(u"/stock/summary"_s, filter.toQueryParameters());
    co_return readObject<StockSummary>(co_await pending);
}

QCoro::Task<ChartResponse> AnalyticsRemoteDatasource::getStockMovementsTimeseries(AnalyticsFilter filter)
{
    QCoro::Task<QJsonValue> pending = get(u"/stock/movements/timeseries"_s, filter.toQueryParameters());
    co_return readObject<ChartResponse>(co_await pending);
}

// The sort is ascending here, so the smallest quantities come first and a short page still holds
// the most urgent rows.
QCoro::Task<AnalyticsPage<LowStockRow>> AnalyticsRemoteDatasource::getLowStock(
    AnalyticsFilter filter, int size)
{
    QCoro::Task<QJsonValue> pending
        = get(u"/stock/low-stock"_s, pagedQuery(filter, size, u"quantityInStock,asc"_s));
    co_return readPage<LowStockRow>(co_await pending);
}

// Asks for 10 rows, the highest stockValuePmp first; the path is appended to "/stock/" and so has
// no leading slash.
QCoro::Task<AnalyticsPage<StockDimensionRow>> AnalyticsRemoteDatasource::getStockByDimension(
    QString path, AnalyticsFilter filter)
{
    QCoro::Task<QJsonValue> pending
        = get(u"/stock/"_s + path, pagedQuery(filter, 10, u"stockValuePmp,desc"_s));
    co_return readPage<StockDimensionRow>(co_await pending);
}

// Answered as a bare list with no paging, so no size or sort is sent.
QCoro::Task<QList<WarehouseOverviewRow>> AnalyticsRemoteDatasource::getWarehouseOverview(
    AnalyticsFilter filter)
{
    QCoro::Task<QJsonValue> pending = get(u"/warehouse/overview"_s, filter.toQueryParameters());
    co_return readList<WarehouseOverviewRow>(co_await pending);
}

QCoro::Task<CustomersSummary> AnalyticsRemoteDatasource::getCustomersSummary(AnalyticsFilter filter)
{
    QCoro::Task<QJsonValue> pending = get(u"/customers/summary"_s, filter.toQueryParameters());
    co_return readObject<CustomersSummary>(co_await pending);
}

QCoro::Task<AnalyticsPage<TopCustomerRow>> AnalyticsRemoteDatasource::getTopCustomers(AnalyticsFilter filter)
{
    QCoro::Task<QJsonValue> pending = get(u"/customers/top"_s, pagedQuery(filter, 15, u"revenue,desc"_s));
    co_return readPage<TopCustomerRow>(co_await pending);
}

QCoro::Task<SuppliersSummary> AnalyticsRemoteDatasource::getSuppliersSummary(AnalyticsFilter filter)
{
    QCoro::Task<QJsonValue> pending = get(u"/suppliers/summary"_s, filter.toQueryParameters());
    co_return readObject<SuppliersSummary>(co_await pending);
}

// Same size as the top customers, but the sort key is totalPurchaseHt: the key must be one this
// endpoint knows, so it cannot be shared between lists.
QCoro::Task<AnalyticsPage<TopSupplierRow>> AnalyticsRemoteDatasource::getTopSuppliers(AnalyticsFilter filter)
{
    QCoro::Task<QJsonValue> pending
        = get(u"/suppliers/top"_s, pagedQuery(filter, 15, u"totalPurchaseHt,desc"_s));
    co_return readPage<TopSupplierRow>(co_await pending);
}

QCoro::Task<FinanceFlows> AnalyticsRemoteDatasource::getFinanceFlows(AnalyticsFilter filter)
{
    QCoro::Task<QJsonValue> pending = get(u"/finance/flows"_s, filter.toQueryParameters());
    co_return readObject<FinanceFlows>(co_await pending);
}

QCoro::Task<ManufacturingSummary> AnalyticsRemoteDatasource::getManufacturingSummary(AnalyticsFilter filter)
{
    QCoro::Task<QJsonValue> pending = get(u"/manufacturing/summary"_s, filter.toQueryParameters());
    co_return readObject<ManufacturingSummary>(co_await pending);
}

QCoro::Task<ProductsAbc> AnalyticsRemoteDatasource::getProductsAbc(AnalyticsFilter filter)
{
    QCoro::Task<QJsonValue> pending = get(u"/products/abc"_s, filter.toQueryParameters());
    co_return readObject<ProductsAbc>(co_await pending);
}

// With std::nullopt no sort parameter is sent at all, which leaves the order of the 50 rows to the
// server.
QCoro::Task<AnalyticsPage<NeverSoldRow>> AnalyticsRemoteDatasource::getNeverSold(AnalyticsFilter filter)
{
    QCoro::Task<QJsonValue> pending = get(u"/products/never-sold"_s, pagedQuery(filter, 50, std::nullopt));
    co_return readPage<NeverSoldRow>(co_await pending);
}

// The kind becomes the last path segment as it stands. An answer that is not a list gives no
// insights instead of an error.
QCoro::Task<QList<AiInsight>> AnalyticsRemoteDatasource::getAiInsights(QString kind, AnalyticsFilter filter)
{
    QCoro::Task<QJsonValue> pending = get(u"/ai/"_s + kind, filter.toQueryParameters());
    co_return readList<AiInsight>(co_await pending);
}

namespace {

// The comparison is exact and case-sensitive: "pdf" asks for a PDF, and any other format, "PDF"
// included, asks for CSV or Excel.
QString reportAccept(const QString& format)
{
    return format == "pdf"_L1 ? u"application/pdf"_s : u"text/csv,application/vnd.ms-excel"_s;
}

} // namespace

// The key and format form the file name: "sales" and "csv" give "/reports/sales.csv". The QString
// around the sum makes it a real string before url() views it, which is needed where Qt builds
// concatenations lazily.
QCoro::Task<QByteArray> AnalyticsRemoteDatasource::downloadReport(
    QString key, QString format, AnalyticsFilter filter)
{
    return m_client.getBytes(AnalyticsEndpoints::url(QString(u"/reports/"_s + key + u'.' + format)),
        reportAccept(format), filter.toQueryParameters());
}

QCoro::Task<qint64> AnalyticsRemoteDatasource::downloadReportTo(
    QString key, QString format, AnalyticsFilter filter, QString target)
{
    // The URL, query and accepted types match downloadReport. The kind repeats the "pdf" test of
    // reportAccept, and the two must change together, or the type asked for and the kind expected
    // would disagree.
    FileDownload download { .path = AnalyticsEndpoints::url(QString(u"/reports/"_s + key + u'.' + format)),
        .query = filter.toQueryParameters(),
        .accept = reportAccept(format),
        .kind = format == "pdf"_L1 ? DownloadKind::pdf : DownloadKind::text };
    return downloadToFile(m_client, std::move(download), std::move(target));
}

} // namespace zantiro
