/*
 * Connects the network client to the datasource, the datasource to the repository, and the
 * repository to one future provider for each group of figures. Those providers get the repository
 * and the filter through repositoryOf() and filterOf(), which watch them, so a new filter makes
 * the figures be computed again. The summaries are also held for a while by keepFiguresAlive();
 * the never-sold list and the insights are not.
 */
#include "features/analytics/public/providers.h"

#include "core/network/dio_client_provider.h"
#include "features/analytics/data/analytics_remote_datasource.h"
#include "features/analytics/data/analytics_repository_impl.h"
#include "features/analytics/providers/analytics_cache.h"
#include "features/analytics/providers/analytics_reads.h"
#include "features/analytics/public/analytics_filter_notifier.h"

namespace zantiro {

namespace {

using analytics::filterOf;
using analytics::repositoryOf;

} // namespace

// The client is read, not watched, so a change of the client provider does not by itself rebuild
// the datasource. It is dereferenced at once and must not be null.
const Provider<std::shared_ptr<AnalyticsRemoteDatasource>> analyticsRemoteDatasourceProvider(
    [](Ref& ref) { return std::make_shared<AnalyticsRemoteDatasource>(*ref.read(dioClientProvider)); });

// The return type is spelled out so that the implementation is handed on as its interface, and
// users of the provider depend on that alone.
const Provider<std::shared_ptr<AnalyticsRepository>> analyticsRepositoryProvider(
    [](Ref& ref) -> std::shared_ptr<AnalyticsRepository> {
        return std::make_shared<AnalyticsRepositoryImpl>(ref.watch(analyticsRemoteDatasourceProvider));
    });

const FutureProvider<CustomersData> analyticsCustomersProvider(
    autoDispose, userScoped, [](Ref& ref) -> QCoro::Task<CustomersData> {
        // Called before the first co_await, so the span counts from the start of the requests and
        // not from their answers.
        analytics::keepFiguresAlive(ref);
        const std::shared_ptr<AnalyticsRepository> repository = repositoryOf(ref);
        // Read once, so the summary and the top list answer for the same filter.
        const AnalyticsFilter filter = filterOf(ref);
        // Both in flight at once.
        QCoro::Task<CustomersSummary> summary = repository->getCustomersSummary(filter);
        QCoro::Task<AnalyticsPage<TopCustomerRow>> top = repository->getTopCustomers(filter);
        CustomersData data;
        // Both tasks are already running, so the wait is that of the slower one: answers after 300
        // ms and 200 ms take about 300 ms together. An exception from either one leaves the
        // coroutine, so the provider fails as a whole and never gives half the data.
        data.summary = co_await summary;
        // Just the rows of the page are kept; its other fields are dropped.
        data.topCustomers = (co_await top).content;
        co_return data;
    });

const FutureProvider<SuppliersData> analyticsSuppliersProvider(
    autoDispose, userScoped, [](Ref& ref) -> QCoro::Task<SuppliersData> {
        analytics::keepFiguresAlive(ref);
        const std::shared_ptr<AnalyticsRepository> repository = repositoryOf(ref);
        const AnalyticsFilter filter = filterOf(ref);
        // As for the customers, both calls are started before the first is awaited; awaiting each
        // one as it is made would put them one after the other.
        QCoro::Task<SuppliersSummary> summary = repository->getSuppliersSummary(filter);
        QCoro::Task<AnalyticsPage<TopSupplierRow>> top = repository->getTopSuppliers(filter);
        SuppliersData data;
        data.summary = co_await summary;
        data.topSuppliers = (co_await top).content;
        co_return data;
    });

const FutureProvider<FinanceFlows> analyticsFinanceProvider(
    autoDispose, userScoped, [](Ref& ref) -> QCoro::Task<FinanceFlows> {
        analytics::keepFiguresAlive(ref);
        const std::shared_ptr<AnalyticsRepository> repository = repositoryOf(ref);
        // filterOf() runs while the arguments are evaluated, so the filter is watched before the
        // coroutine can suspend.
        co_return co_await repository->getFinanceFlows(filterOf(ref));
    });

const FutureProvider<ManufacturingSummary> analyticsManufacturingProvider(
    autoDispose, userScoped, [](Ref& ref) -> QCoro::Task<ManufacturingSummary> {
        analytics::keepFiguresAlive(ref);
        const std::shared_ptr<AnalyticsRepository> repository = repositoryOf(ref);
        co_return co_await repository->getManufacturingSummary(filterOf(ref));
    });

const FutureProvider<ProductsAbc> analyticsAbcProvider(
    autoDispose, userScoped, [](Ref& ref) -> QCoro::Task<ProductsAbc> {
        analytics::keepFiguresAlive(ref);
        const std::shared_ptr<AnalyticsRepository> repository = repositoryOf(ref);
        // Nothing is caught here: a failed request becomes the provider's error, for the view to
        // show.
        co_return co_await repository->getProductsAbc(filterOf(ref));
    });

const FutureProvider<QList<WarehouseOverviewRow>> warehouseOverviewProvider(
    autoDispose, userScoped, [](Ref& ref) -> QCoro::Task<QList<WarehouseOverviewRow>> {
        analytics::keepFiguresAlive(ref);
        const std::shared_ptr<AnalyticsRepository> repository = repositoryOf(ref);
        co_return co_await repository->getWarehouseOverview(filterOf(ref));
    });

// Without keepFiguresAlive(), nothing in this build holds the list once nobody watches it.
const FutureProvider<QList<NeverSoldRow>> neverSoldProvider(
    autoDispose, userScoped, [](Ref& ref) -> QCoro::Task<QList<NeverSoldRow>> {
        const std::shared_ptr<AnalyticsRepository> repository = repositoryOf(ref);
        QCoro::Task<AnalyticsPage<NeverSoldRow>> page = repository->getNeverSold(filterOf(ref));
        co_return (co_await page).content;
    });

// A family: each kind has its own provider and result, while all of them depend on the same
// filter.
const FutureProviderFamily<QList<AiInsight>, QString> aiInsightsProvider(
    autoDispose, userScoped, [](Ref& ref, const QString& kind) -> QCoro::Task<QList<AiInsight>> {
        const std::shared_ptr<AnalyticsRepository> repository = repositoryOf(ref);
        co_return co_await repository->getAiInsights(kind, filterOf(ref));
    });

} // namespace zantiro
