/*
 * Loads the figures of the analytics tabs: each provider here takes the repository and the current
 * filter from ref, starts its requests and turns the answers into one value. Providers that need
 * several answers start every request first and then wait for them in turn through settled, which
 * stores a failure instead of throwing it. They rethrow the stored failure only after the last
 * wait, so no request is still running when a tab fails. The ranking providers make a single
 * request, let its failure pass straight through and return just the rows of the page.
 */
#include "features/analytics/providers/analytics_cache.h"
#include "features/analytics/providers/analytics_reads.h"
#include "features/analytics/public/analytics_filter_notifier.h"
#include "features/analytics/public/analytics_repository.h"
#include "features/analytics/public/providers.h"

#include <exception>
#include <optional>

namespace zantiro {

namespace {

using analytics::filterOf;
using analytics::repositoryOf;

// Waits for a request already in flight; its failure is kept in error (the first one wins) so
// that every request ends before the caller fails.
template <class T> QCoro::Task<std::optional<T>> settled(QCoro::Task<T>& task, std::exception_ptr& error)
{
    // The task is taken by reference and stays owned by the calling coroutine, which must keep it
    // until this wait is over.
    try {
        T value = co_await task;
        co_return value;
    } catch (const std::exception&) {
        // First means first in the order of the waits, not in time: if the series fails at once
        // and the summary a second later, the summary's failure is kept because it is awaited
        // first.
        if (!error)
            error = std::current_exception();
    }
    // Reached only after a caught failure, so an empty result implies that error is set. Callers
    // rely on this when they dereference the optionals after checking error alone.
    co_return std::nullopt;
}

// The summary and the series of a tab, both in flight before the first wait; one failing fails
// the pair once both have ended.
template <class Data, class Summary>
QCoro::Task<Data> summaryAndSeries(QCoro::Task<Summary> summary, QCoro::Task<ChartResponse> series)
{
    // Both tasks are parameters by value, so this coroutine's frame owns them until it ends.
    // Waiting for one after the other costs no extra time, since both requests were started by the
    // caller.
    std::exception_ptr error;
    std::optional<Summary> summaryValue = co_await settled(summary, error);
    std::optional<ChartResponse> seriesValue = co_await settled(series, error);
    if (error)
        std::rethrow_exception(error);
    // Data is filled by position: its first member must take the summary and its second the
    // series.
    co_return Data { *summaryValue, *seriesValue };
}

// Used by the two sales rankings only; the purchase and stock rankings pass no size, and the
// dashboard and the low stock list pass their own.
constexpr int kRankingSize = 15;

} // namespace

// The repository pointer is a local of the coroutine, so the repository lives at least until both
// answers are in. One copy of the filter serves both requests, which keeps the totals and the
// curve on the same period and scope even if the user changes the filter meanwhile.
const FutureProvider<AnalyticsSalesData> analyticsSalesProvider(
    autoDispose, userScoped, [](Ref& ref) -> QCoro::Task<AnalyticsSalesData> {
        analytics::keepFiguresAlive(ref);
        const std::shared_ptr<AnalyticsRepository> repository = repositoryOf(ref);
        const AnalyticsFilter filter = filterOf(ref);
        QCoro::Task<AnalyticsSalesData> both = summaryAndSeries<AnalyticsSalesData>(
            repository->getSalesSummary(filter), repository->getSalesTimeseries(filter));
        co_return co_await both;
    });

// Works as the sales provider does, with the purchase requests: one filter copy for both, and a
// failure of either one fails the whole value.
const FutureProvider<AnalyticsPurchasesData> analyticsPurchasesProvider(
    autoDispose, userScoped, [](Ref& ref) -> QCoro::Task<AnalyticsPurchasesData> {
        analytics::keepFiguresAlive(ref);
        const std::shared_ptr<AnalyticsRepository> repository = repositoryOf(ref);
        const AnalyticsFilter filter = filterOf(ref);
        QCoro::Task<AnalyticsPurchasesData> both = summaryAndSeries<AnalyticsPurchasesData>(
            repository->getPurchaseSummary(filter), repository->getPurchaseTimeseries(filter));
        co_return co_await both;
    });

// A single request needs no settled: its exception leaves through co_await and becomes the
// provider's failure. The filter is read before the wait, as is everything taken from ref in these
// providers.
const FutureProvider<QList<ProductSalesRow>> salesByProductProvider(
    autoDispose, userScoped, [](Ref& ref) -> QCoro::Task<QList<ProductSalesRow>> {
        const std::shared_ptr<AnalyticsRepository> repository = repositoryOf(ref);
        QCoro::Task<AnalyticsPage<ProductSalesRow>> page
            = repository->getSalesByProduct(filterOf(ref), kRankingSize);
        co_return (co_await page).content;
    });

// One provider per path, and the path goes to the repository unchecked. It is a reference
// parameter, which a coroutine does not copy into its frame, so it is used only before the wait;
// using it later would need a copy.
const FutureProviderFamily<QList<DimensionSalesRow>, QString> salesByDimensionProvider(
    autoDispose, userScoped, [](Ref& ref, const QString& path) -> QCoro::Task<QList<DimensionSalesRow>> {
        const std::shared_ptr<AnalyticsRepository> repository = repositoryOf(ref);
        QCoro::Task<AnalyticsPage<DimensionSalesRow>> page
            = repository->getSalesByDimension(path, filterOf(ref), kRankingSize);
        co_return (co_await page).content;
    });

const FutureProvider<QList<PurchaseProductRow>> purchasesByProductProvider(
    autoDispose, userScoped, [](Ref& ref) -> QCoro::Task<QList<PurchaseProductRow>> {
        const std::shared_ptr<AnalyticsRepository> repository = repositoryOf(ref);
        QCoro::Task<AnalyticsPage<PurchaseProductRow>> page = repository->getPurchaseByProduct(filterOf(ref));
        co_return (co_await page).content;
    });

// The path is handled as in salesByDimensionProvider: passed on as it is, and not touched after
// the wait.
const FutureProviderFamily<QList<PurchaseDimensionRow>, QString> purchasesByDimensionProvider(
    autoDispose, userScoped, [](Ref& ref, const QString& path) -> QCoro::Task<QList<PurchaseDimensionRow>> {
        const std::shared_ptr<AnalyticsRepository> repository = repositoryOf(ref);
        QCoro::Task<AnalyticsPage<PurchaseDimensionRow>> page
            = repository->getPurchaseByDimension(path, filterOf(ref));
        co_return (co_await page).content;
    });

// Gathers seven answers into one value. Six are required and share one error; the finance flows
// have their own. A new request must be started with the others, before the first wait, or it
// would run after them and lengthen the loading.
const FutureProvider<DashboardData> dashboardDataProvider(
    autoDispose, userScoped, [](Ref& ref) -> QCoro::Task<DashboardData> {
        analytics::keepFiguresAlive(ref);
        const std::shared_ptr<AnalyticsRepository> repository = repositoryOf(ref);
        const AnalyticsFilter filter = filterOf(ref);
        // All seven in flight before the first wait.
        QCoro::Task<DashboardModel> dashboard = repository->getDashboard(filter);
        QCoro::Task<ChartResponse> series = repository->getSalesTimeseries(filter);
        // The row counts here (6, 5 and 8) are the dashboard's own and do not follow kRankingSize.
        QCoro::Task<AnalyticsPage<DimensionSalesRow>> categories
            = repository->getSalesByDimension(QStringLiteral("by-category"), filter, 6);
        QCoro::Task<AnalyticsPage<ProductSalesRow>> products = repository->getSalesByProduct(filter, 5);
        QCoro::Task<StockSummary> summary = repository->getStockSummary(filter);
        QCoro::Task<AnalyticsPage<LowStockRow>> lowStock = repository->getLowStock(filter, 8);
        QCoro::Task<FinanceFlows> finance = repository->getFinanceFlows(filter);

        // Each wait takes place even when an earlier one failed. If the dashboard and the products
        // both fail, the dashboard's failure is the one rethrown, being awaited first.
        std::exception_ptr error;
        std::optional<DashboardModel> dashboardValue = co_await settled(dashboard, error);
        std::optional<ChartResponse> seriesValue = co_await settled(series, error);
        std::optional<AnalyticsPage<DimensionSalesRow>> categoriesValue = co_await settled(categories, error);
        std::optional<AnalyticsPage<ProductSalesRow>> productsValue = co_await settled(products, error);
        std::optional<StockSummary> summaryValue = co_await settled(summary, error);
        std::optional<AnalyticsPage<LowStockRow>> lowStockValue = co_await settled(lowStock, error);
        // The cash figures are optional: their failure is not the tab's.
        std::exception_ptr financeError;
        // Awaited before error is checked, so that this request too has ended when the provider
        // fails. financeError is never rethrown.
        std::optional<FinanceFlows> financeValue = co_await settled(finance, financeError);
        if (error)
            std::rethrow_exception(error);
        DashboardData data;
        // With no error, each of the six required optionals holds a value, so they are
        // dereferenced without a check.
        data.dashboard = *dashboardValue;
        data.salesSeries = *seriesValue;
        data.topCategories = categoriesValue->content;
        data.topProducts = productsValue->content;
        data.stockSummary = *summaryValue;
        data.lowStock = lowStockValue->content;
        // Copied as an optional: it is empty when the finance request failed, and whoever shows it
        // must handle that.
        data.financeFlows = financeValue;
        co_return data;
    });

// Three required answers, all started before the first wait; unlike the dashboard, none of them is
// optional. The summary's failure goes before that of the movements, which goes before that of the
// low stock list.
const FutureProvider<AnalyticsStockData> analyticsStockProvider(
    autoDispose, userScoped, [](Ref& ref) -> QCoro::Task<AnalyticsStockData> {
        analytics::keepFiguresAlive(ref);
        const std::shared_ptr<AnalyticsRepository> repository = repositoryOf(ref);
        const AnalyticsFilter filter = filterOf(ref);
        QCoro::Task<StockSummary> summary = repository->getStockSummary(filter);
        QCoro::Task<ChartResponse> movements = repository->getStockMovementsTimeseries(filter);
        QCoro::Task<AnalyticsPage<LowStockRow>> lowStock = repository->getLowStock(filter, 20);
        std::exception_ptr error;
        std::optional<StockSummary> summaryValue = co_await settled(summary, error);
        std::optional<ChartResponse> movementsValue = co_await settled(movements, error);
        std::optional<AnalyticsPage<LowStockRow>> lowStockValue = co_await settled(lowStock, error);
        if (error)
            std::rethrow_exception(error);
        AnalyticsStockData data;
        data.summary = *summaryValue;
        data.movements = *movementsValue;
        data.lowStock = lowStockValue->content;
        co_return data;
    });

// One provider per segment, which is read only before the wait because it is a reference.
const FutureProviderFamily<QList<StockDimensionRow>, QString> stockByDimensionProvider(
    autoDispose, userScoped, [](Ref& ref, const QString& segment) -> QCoro::Task<QList<StockDimensionRow>> {
        const std::shared_ptr<AnalyticsRepository> repository = repositoryOf(ref);
        QCoro::Task<AnalyticsPage<StockDimensionRow>> page
            = repository->getStockByDimension(segment, filterOf(ref));
        co_return (co_await page).content;
    });

} // namespace zantiro
