#include "features/real_estate/presentation/dashboard/dashboard_bundle.h"

#include "features/real_estate/presentation/real_estate_format.h"
#include "features/real_estate/public/real_estate_repository.h"

#include <algorithm>
#include <utility>

namespace zantiro {

namespace {

// Each read ends on its own; the first to fail is kept and the others are still awaited.
template <class T>
QCoro::Task<std::optional<T>> settle(QCoro::Task<T> task, std::shared_ptr<std::exception_ptr> first)
{
    try {
        co_return co_await std::move(task);
    } catch (...) {
        if (!*first)
            *first = std::current_exception();
    }
    co_return std::nullopt;
}

} // namespace

QCoro::Task<DashboardBundle> loadDashboardBundle(std::shared_ptr<RealEstateRepository> repository)
{
    auto first = std::make_shared<std::exception_ptr>();
    // All six are under way before the first is awaited.
    auto dashboard = settle(repository->getDashboard(), first);
    auto deltas = settle(repository->getDashboardKpiDeltas(), first);
    auto evolution = settle(repository->getDashboardMonthlyEvolution(12), first);
    auto byProject = settle(repository->getDashboardCaByProject(), first);
    auto forecast = settle(repository->getDashboardCashForecast(6), first);
    auto activity = settle(repository->getDashboardActivity(15), first);
    std::optional<RealEstateDashboard> a = co_await std::move(dashboard);
    std::optional<RealEstateKpiDeltas> b = co_await std::move(deltas);
    std::optional<QList<RealEstateCaEvolutionPoint>> c = co_await std::move(evolution);
    std::optional<QList<RealEstateCaByProject>> d = co_await std::move(byProject);
    std::optional<QList<RealEstateCashForecastPoint>> e = co_await std::move(forecast);
    std::optional<QList<RealEstateActivity>> f = co_await std::move(activity);
    if (*first)
        std::rethrow_exception(*first);
    co_return DashboardBundle { std::move(*a), std::move(*b), std::move(*c), std::move(*d), std::move(*e),
        std::move(*f) };
}

QList<RealEstateProjectState> topMarginProjects(QList<RealEstateProjectState> states)
{
    std::stable_sort(
        states.begin(), states.end(), [](const RealEstateProjectState& a, const RealEstateProjectState& b) {
            return a.estimatedMargin > b.estimatedMargin;
        });
    return states.mid(0, 5);
}

QStringList dashboardAlerts(const RealEstateDashboard& dashboard)
{
    QStringList alerts;
    if (dashboard.lateScheduleCount > 0)
        alerts << (dashboard.lateScheduleCount == 1 ? QStringLiteral("1 échéance en retard — ")
                                                    : QString::number(dashboard.lateScheduleCount)
                              + QStringLiteral(" échéances en retard — "))
                + realEstateUnitMoney(dashboard.lateAmountTotal);
    if (dashboard.lowStockWarehouse)
        alerts << QStringLiteral("Stock chantier faible sur au moins un entrepôt");
    if (dashboard.dueTomorrowScheduleCount > 0)
        alerts << (dashboard.dueTomorrowScheduleCount == 1
                ? QStringLiteral("1 paiement attendu demain")
                : QString::number(dashboard.dueTomorrowScheduleCount)
                    + QStringLiteral(" paiements attendus demain"));
    return alerts;
}

} // namespace zantiro
