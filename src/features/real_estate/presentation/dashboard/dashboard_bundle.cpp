/*
 * Loads the dashboard's six reads side by side into one bundle, and derives the projects with the
 * best margins and the alert lines from dashboard data. Each read goes through settle, which turns
 * a failure into an empty optional and notes it in an outcome shared by the six. Once they have
 * all ended, the loader throws the recorded failure, or fills the reads that were too large with
 * empty values and names them in the bundle.
 */
#include "features/real_estate/presentation/dashboard/dashboard_bundle.h"

#include "core/network/answer_size_limit.h"
#include "core/network/api_error.h"
#include "features/real_estate/presentation/real_estate_format.h"
#include "features/real_estate/public/real_estate_repository.h"

#include <algorithm>
#include <utility>

namespace zantiro {

namespace {

// What one load's reads ended on: the first failure, and the reads refused as too large.
struct Outcome {
    // First in time, not in the order the reads are started.
    std::exception_ptr first;
    QMap<DashboardRead, QString> tooLarge;
};

// Each read ends on its own; the others are still awaited.
template <class T>
QCoro::Task<std::optional<T>> settle(
    QCoro::Task<T> task, DashboardRead read, std::shared_ptr<Outcome> outcome)
{
    try {
        co_return co_await std::move(task);
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        // The stored exception is thrown again to sort it by type. An oversized activity answer
        // goes into the map alone, an oversized dashboard goes into the map and counts as a
        // failure, and another error on the deltas counts as a failure.
        bool oversized = false;
        try {
            std::rethrow_exception(failure);
        } catch (const ApiError& error) {
            oversized = AnswerSizeLimit::refused(error);
            if (oversized)
                outcome->tooLarge.insert(read, error.toUserMessage());
        } catch (...) {
        }
        // Without the dashboard's own figures no card can show.
        if ((!oversized || read == DashboardRead::dashboard) && !outcome->first)
            outcome->first = failure;
    }
    co_return std::nullopt;
}

} // namespace

QCoro::Task<DashboardBundle> loadDashboardBundle(std::shared_ptr<RealEstateRepository> repository)
{
    auto outcome = std::make_shared<Outcome>();
    using R = DashboardRead;
    // All six are under way before the first is awaited.
    auto dashboard = settle(repository->getDashboard(), R::dashboard, outcome);
    auto deltas = settle(repository->getDashboardKpiDeltas(), R::deltas, outcome);
    auto evolution = settle(repository->getDashboardMonthlyEvolution(12), R::evolution, outcome);
    auto byProject = settle(repository->getDashboardCaByProject(), R::caByProject, outcome);
    auto forecast = settle(repository->getDashboardCashForecast(6), R::forecast, outcome);
    auto activity = settle(repository->getDashboardActivity(15), R::activity, outcome);
    // A failed read gives an empty optional here instead of throwing, so the remaining ones are
    // still awaited.
    std::optional<RealEstateDashboard> a = co_await std::move(dashboard);
    std::optional<RealEstateKpiDeltas> b = co_await std::move(deltas);
    std::optional<QList<RealEstateCaEvolutionPoint>> c = co_await std::move(evolution);
    std::optional<QList<RealEstateCaByProject>> d = co_await std::move(byProject);
    std::optional<QList<RealEstateCashForecastPoint>> e = co_await std::move(forecast);
    std::optional<QList<RealEstateActivity>> f = co_await std::move(activity);
    if (outcome->first)
        std::rethrow_exception(outcome->first);
    // Reading a is sound here: a dashboard read that failed leaves a failure in first, which was
    // thrown just above.
    co_return DashboardBundle { std::move(*a), b.value_or(RealEstateKpiDeltas {}),
        c.value_or(QList<RealEstateCaEvolutionPoint> {}), d.value_or(QList<RealEstateCaByProject> {}),
        e.value_or(QList<RealEstateCashForecastPoint> {}), f.value_or(QList<RealEstateActivity> {}),
        outcome->tooLarge };
}

// Sorts its own copy, highest margin first. Equal margins keep their incoming order, and a list
// shorter than five comes back whole.
QList<RealEstateProjectState> topMarginProjects(QList<RealEstateProjectState> states)
{
    std::stable_sort(
        states.begin(), states.end(), [](const RealEstateProjectState& a, const RealEstateProjectState& b) {
            return a.estimatedMargin > b.estimatedMargin;
        });
    return states.mid(0, 5);
}

// Gives the lines in a fixed order: late instalments, low stock, payments due tomorrow. An empty
// list means there is nothing to report. The amount follows both wordings of the first line: 1
// gives "1 échéance en retard — " and 3 gives "3 échéances en retard — ", each ending with the
// late total.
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
