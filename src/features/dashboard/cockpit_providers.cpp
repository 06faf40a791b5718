/*
 * Loads the home page's sections through three independent providers, so one section can fail
 * without failing the others. Each fetches a bounded page from a repository, then trims or filters
 * it locally before handing it over. The stock section joins two requests through settled, and the
 * other two pass their single page to CockpitRules.
 */
#include "features/dashboard/cockpit_providers.h"

#include "core/platform/clock.h"
#include "core/platform/platform_providers.h"
#include "features/analytics/public/analytics_filter.h"
#include "features/analytics/public/analytics_repository.h"
#include "features/analytics/public/providers.h"
#include "features/debts/public/debt_repository.h"
#include "features/debts/public/providers.h"
#include "features/selling/public/selling_providers.h"
#include "features/selling/public/vente_repository.h"

#include <optional>

namespace zantiro {

namespace {

// Awaits a request already in flight and keeps its first failure, so that both requests end
// before the pair fails.
template <class T> QCoro::Task<std::optional<T>> settled(QCoro::Task<T>& task, std::exception_ptr& error)
{
    try {
        T value = co_await task;
        co_return value;
    } catch (const std::exception&) {
        // When both requests fail, the one awaited first wins, even if the other failed earlier.
        if (!error)
            error = std::current_exception();
    }
    co_return std::nullopt;
}

} // namespace

const FutureProvider<CockpitStock> cockpitStockProvider(
    autoDispose, userScoped, [](Ref& ref) -> QCoro::Task<CockpitStock> {
        const std::shared_ptr<AnalyticsRepository> repository = ref.watch(analyticsRepositoryProvider);
        const AnalyticsFilter thisMonth(AnalyticsPeriod::thisMonth, std::nullopt, std::nullopt);
        // A QCoro task starts when it is created, so both requests are running before the first
        // co_await below.
        QCoro::Task<StockSummary> summary = repository->getStockSummary(thisMonth);
        QCoro::Task<AnalyticsPage<LowStockRow>> lowStock = repository->getLowStock(thisMonth, kCockpitRows);
        std::exception_ptr error;
        std::optional<StockSummary> summaryValue = co_await settled(summary, error);
        std::optional<AnalyticsPage<LowStockRow>> lowStockValue = co_await settled(lowStock, error);
        // Must come before the optionals are read: with no error both hold a value, otherwise at
        // least one is empty.
        if (error)
            std::rethrow_exception(error);
        QList<LowStockRow> rows = lowStockValue->content;
        // Caps the section even when the answer holds more rows than were asked for.
        if (rows.size() > kCockpitRows)
            rows.resize(kCockpitRows);
        co_return CockpitStock { *summaryValue, rows };
    });

const FutureProvider<QList<Debt>> cockpitOverdueDebtsProvider(
    autoDispose, userScoped, [](Ref& ref) -> QCoro::Task<QList<Debt>> {
        const std::shared_ptr<DebtRepository> repository = ref.watch(debtRepositoryProvider);
        const Clock* clock = ref.watch(clockProvider);
        QCoro::Task<PaginatedResponse<Debt>> request
            = repository->getDebts(std::nullopt, 0, 100, { DebtStatus::OPEN, DebtStatus::PARTIAL });
        const PaginatedResponse<Debt> page = co_await request;
        // The time is taken after the answer has arrived, so lateness is judged at that moment and
        // not when the request left.
        co_return CockpitRules::overdueDebts(page.content, clock->now());
    });

const FutureProvider<QList<SalePtr>> cockpitRecentSalesProvider(
    autoDispose, userScoped, [](Ref& ref) -> QCoro::Task<QList<SalePtr>> {
        const std::shared_ptr<VenteRepository> repository = ref.watch(venteRepositoryProvider);
        QCoro::Task<PaginatedResponse<SalePtr>> request
            = repository->getVentes(0, kCockpitRows, VenteFilter {});
        const PaginatedResponse<SalePtr> page = co_await request;
        // Filtering follows paging, so dropped tickets are not replaced and the list may be
        // shorter than kCockpitRows.
        co_return CockpitRules::recentTickets(page.content);
    });

} // namespace zantiro
