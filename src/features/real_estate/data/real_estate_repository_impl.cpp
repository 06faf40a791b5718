/*
 * Turns repository calls on projects, the dashboard, budget lines, phases, service expenses and
 * stock allocations into datasource requests, and their JSON answers into records. A write first
 * has its record turned into a body by the model's toJson; the pending answer then goes, not yet
 * awaited, into readList or readObject together with the model's fromJson. Deletes have no answer
 * to read and hand back the datasource's task itself. None of the functions here is a coroutine,
 * so their arguments are worked out during the call and no parameter has to survive until the
 * answer arrives. The datasource and the clock are the shared state; no record is kept between
 * calls.
 */
#include "features/real_estate/data/real_estate_repository_impl.h"

#include "features/real_estate/data/real_estate_dashboard_model.h"
#include "features/real_estate/data/real_estate_evolution_point_models.h"
#include "features/real_estate/data/real_estate_json.h"
#include "features/real_estate/data/real_estate_project_budget_line_model.h"
#include "features/real_estate/data/real_estate_project_model.h"
#include "features/real_estate/data/real_estate_project_overview_model.h"
#include "features/real_estate/data/real_estate_project_phase_model.h"
#include "features/real_estate/data/real_estate_remote_datasource.h"
#include "features/real_estate/data/real_estate_repository_reads.h"
#include "features/real_estate/data/real_estate_site_cost_models.h"

#include <utility>

namespace zantiro {

using rejson::readList;
using rejson::readObject;

// Stores both collaborators without checking or calling them. The datasource must not be null,
// since the methods dereference it directly; the clock is bound by reference and not copied.
RealEstateRepositoryImpl::RealEstateRepositoryImpl(
    std::shared_ptr<RealEstateRemoteDatasource> datasource, const Clock& clock)
    : m_datasource(std::move(datasource))
    , m_clock(clock)
{
}

// Static because it needs neither the datasource nor the clock, so the text can be built and
// compared without a repository. It returns finished bytes, the form in which the datasource's
// recordPayment takes its body.
QByteArray RealEstateRepositoryImpl::paymentBody(double amount, const QDateTime& paidDate,
    const std::optional<QString>& attachmentReference, const std::optional<QString>& paymentReference,
    const std::optional<QString>& paymentBank)
{
    // The members go in as a list because QJsonObject keeps its keys sorted and would put
    // "attachmentReference" ahead of "paidDate". A paidDate of 2024-03-05T23:30 is written as
    // 2024-03-05: isoDay keeps the first ten characters, so the time of day is dropped and not
    // rounded.
    return rejson::orderedObjectText({
        { QStringLiteral("amount"), amount },
        { QStringLiteral("paidDate"), RealEstateRemoteDatasource::isoDay(paidDate) },
        { QStringLiteral("attachmentReference"), rejson::writtenValue(attachmentReference) },
        { QStringLiteral("paymentReference"), rejson::writtenValue(paymentReference) },
        { QStringLiteral("paymentBank"), rejson::writtenValue(paymentBank) },
    });
}

// Projects and their read-outs.

QCoro::Task<QList<RealEstateProject>> RealEstateRepositoryImpl::getProjects()
{
    // The reader is passed by address and applied to the elements of the array. The request is
    // made by this call, not by a stored list, so two calls mean two requests.
    return readList(m_datasource->fetchProjects(), &RealEstateProjectModel::fromJson);
}

QCoro::Task<RealEstateProject> RealEstateRepositoryImpl::getProjectById(qint64 projectId)
{
    // The single-record counterpart of readList: the datasource task yields one object, and the
    // same fromJson as for the list reads it, so a change to that reader affects both.
    return readObject(m_datasource->fetchProjectById(projectId), &RealEstateProjectModel::fromJson);
}

QCoro::Task<RealEstateProject> RealEstateRepositoryImpl::createProject(
    RealEstateProject project, IdempotencyKey key)
{
    // toJson runs before the task is returned, so an exception from the writer leaves this call
    // directly and does not wait for the co_await. The project handed back is read from the
    // server's answer, not copied from the argument.
    return readObject(m_datasource->createProject(RealEstateProjectModel::toJson(project), key),
        &RealEstateProjectModel::fromJson);
}

QCoro::Task<RealEstateProject> RealEstateRepositoryImpl::updateProject(
    qint64 projectId, RealEstateProject project, IdempotencyKey key)
{
    // The project addressed is the one in projectId; nothing here compares it with the record
    // being written.
    return readObject(m_datasource->updateProject(projectId, RealEstateProjectModel::toJson(project), key),
        &RealEstateProjectModel::fromJson);
}

QCoro::Task<> RealEstateRepositoryImpl::deleteProject(qint64 projectId, IdempotencyKey key)
{
    // There is no record to read, so the datasource's task is returned as it is, and its failure
    // reaches the awaiting caller unchanged.
    return m_datasource->deleteProject(projectId, key);
}

QCoro::Task<RealEstateProjectOverview> RealEstateRepositoryImpl::getProjectOverview(qint64 projectId)
{
    // The overview has a record type and reader of its own; it is not assembled here from the
    // project, its alerts or its budget lines.
    return readObject(
        m_datasource->fetchProjectOverview(projectId), &RealEstateProjectOverviewModel::fromJson);
}

QCoro::Task<RealEstateProjectAlerts> RealEstateRepositoryImpl::getProjectAlerts(qint64 projectId)
{
    return readObject(m_datasource->fetchProjectAlerts(projectId), &RealEstateProjectAlertsModel::fromJson);
}

QCoro::Task<QList<RealEstateFinancialEvolutionPoint>> RealEstateRepositoryImpl::getFinancialEvolution(
    qint64 projectId)
{
    return readList(
        m_datasource->fetchFinancialEvolution(projectId), &RealEstateFinancialEvolutionPointModel::fromJson);
}

QCoro::Task<QList<RealEstateSalesEvolutionPoint>> RealEstateRepositoryImpl::getSalesEvolution(
    qint64 projectId)
{
    return readList(
        m_datasource->fetchSalesEvolution(projectId), &RealEstateSalesEvolutionPointModel::fromJson);
}

QCoro::Task<QList<RealEstateActivity>> RealEstateRepositoryImpl::getRecentActivity(
    qint64 projectId, int limit)
{
    // This fromJson also needs the clock, so a lambda supplies it and leaves a reader of one
    // argument. The capture binds the clock itself and not the repository's this pointer, so
    // reading the answer later needs no access to the repository object.
    return readList(
        m_datasource->fetchRecentActivity(projectId, limit), [&clock = m_clock](const QJsonObject& json) {
            return RealEstateActivityModel::fromJson(json, clock);
        });
}

// The dashboard of all projects.

QCoro::Task<RealEstateDashboard> RealEstateRepositoryImpl::getDashboard()
{
    return readObject(m_datasource->fetchDashboard(), &RealEstateDashboardModel::fromJson);
}

QCoro::Task<RealEstateKpiDeltas> RealEstateRepositoryImpl::getDashboardKpiDeltas()
{
    return readObject(m_datasource->fetchDashboardKpiDeltas(), &RealEstateKpiDeltasModel::fromJson);
}

QCoro::Task<QList<RealEstateCaByProject>> RealEstateRepositoryImpl::getDashboardCaByProject()
{
    return readList(m_datasource->fetchDashboardCaByProject(), &RealEstateCaByProjectModel::fromJson);
}

QCoro::Task<QList<RealEstateCaEvolutionPoint>> RealEstateRepositoryImpl::getDashboardMonthlyEvolution(
    int months)
{
    // The number of months goes to the datasource as given; zero or a negative value is not caught
    // here.
    return readList(
        m_datasource->fetchDashboardMonthlyEvolution(months), &RealEstateCaEvolutionPointModel::fromJson);
}

QCoro::Task<QList<RealEstateCashForecastPoint>> RealEstateRepositoryImpl::getDashboardCashForecast(int months)
{
    return readList(
        m_datasource->fetchDashboardCashForecast(months), &RealEstateCashForecastPointModel::fromJson);
}

QCoro::Task<QList<RealEstateActivity>> RealEstateRepositoryImpl::getDashboardActivity(int limit)
{
    // Uses the same activity reader as getRecentActivity, so entries from the dashboard and from
    // one project come out as the same record type. Change the two lambdas together.
    return readList(m_datasource->fetchDashboardActivity(limit), [&clock = m_clock](const QJsonObject& json) {
        return RealEstateActivityModel::fromJson(json, clock);
    });
}

// Budget lines and phases.

QCoro::Task<QList<RealEstateProjectBudgetLine>> RealEstateRepositoryImpl::getBudgetLines(qint64 projectId)
{
    return readList(m_datasource->fetchBudgetLines(projectId), &RealEstateProjectBudgetLineModel::fromJson);
}

QCoro::Task<RealEstateProjectBudgetLine> RealEstateRepositoryImpl::createBudgetLine(
    RealEstateProjectBudgetLine line, IdempotencyKey key)
{
    // The caller passes no project id: the line's own projectId selects the project, so it must be
    // set before the call even though the line is new.
    return readObject(
        m_datasource->createBudgetLine(line.projectId, RealEstateProjectBudgetLineModel::toJson(line), key),
        &RealEstateProjectBudgetLineModel::fromJson);
}

QCoro::Task<RealEstateProjectBudgetLine> RealEstateRepositoryImpl::updateBudgetLine(
    qint64 lineId, RealEstateProjectBudgetLine line, IdempotencyKey key)
{
    // Two sources meet here: the project comes from the record, the line from the parameter. With
    // lineId 7 and a line whose projectId is 3, the datasource is called with 3, then 7. Both are
    // qint64, so the compiler would not notice them swapped.
    return readObject(m_datasource->updateBudgetLine(
                          line.projectId, lineId, RealEstateProjectBudgetLineModel::toJson(line), key),
        &RealEstateProjectBudgetLineModel::fromJson);
}

QCoro::Task<> RealEstateRepositoryImpl::deleteBudgetLine(qint64 projectId, qint64 lineId, IdempotencyKey key)
{
    // Without a record to take the project from, the caller has to name both ids, project first.
    return m_datasource->deleteBudgetLine(projectId, lineId, key);
}

QCoro::Task<RealEstateProjectBudgetLine> RealEstateRepositoryImpl::archiveBudgetLine(
    qint64 projectId, qint64 lineId, IdempotencyKey key)
{
    // Takes no record, so unsaved edits to the line are not sent along. The answer goes through
    // the ordinary line reader, which gives the caller the line as the server reports it after the
    // step.
    return readObject(
        m_datasource->archiveBudgetLine(projectId, lineId, key), &RealEstateProjectBudgetLineModel::fromJson);
}

QCoro::Task<RealEstateProjectBudgetLine> RealEstateRepositoryImpl::lockBudgetLine(
    qint64 projectId, qint64 lineId, IdempotencyKey key)
{
    return readObject(
        m_datasource->lockBudgetLine(projectId, lineId, key), &RealEstateProjectBudgetLineModel::fromJson);
}

QCoro::Task<RealEstateProjectBudgetLine> RealEstateRepositoryImpl::activateBudgetLine(
    qint64 projectId, qint64 lineId, IdempotencyKey key)
{
    // Whether a line may take this step is not checked here; a refusal comes back as the
    // datasource's failure.
    return readObject(m_datasource->activateBudgetLine(projectId, lineId, key),
        &RealEstateProjectBudgetLineModel::fromJson);
}

QCoro::Task<RealEstateProjectBudgetLine> RealEstateRepositoryImpl::unlockBudgetLine(
    qint64 projectId, qint64 lineId, IdempotencyKey key)
{
    return readObject(
        m_datasource->unlockBudgetLine(projectId, lineId, key), &RealEstateProjectBudgetLineModel::fromJson);
}

QCoro::Task<QList<RealEstateProjectPhase>> RealEstateRepositoryImpl::getProjectPhases(qint64 projectId)
{
    return readList(m_datasource->fetchProjectPhases(projectId), &RealEstateProjectPhaseModel::fromJson);
}

QCoro::Task<RealEstateProjectPhase> RealEstateRepositoryImpl::createProjectPhase(
    RealEstateProjectPhase phase, IdempotencyKey key)
{
    // As with budget lines, phase.projectId selects the project and must be filled in for a new
    // phase.
    return readObject(
        m_datasource->createProjectPhase(phase.projectId, RealEstateProjectPhaseModel::toJson(phase), key),
        &RealEstateProjectPhaseModel::fromJson);
}

QCoro::Task<RealEstateProjectPhase> RealEstateRepositoryImpl::updateProjectPhase(
    qint64 phaseId, RealEstateProjectPhase phase, IdempotencyKey key)
{
    // The phase is chosen by phaseId and the project by the record. Changing phase.projectId
    // therefore addresses another project's path.
    return readObject(m_datasource->updateProjectPhase(
                          phase.projectId, phaseId, RealEstateProjectPhaseModel::toJson(phase), key),
        &RealEstateProjectPhaseModel::fromJson);
}

QCoro::Task<> RealEstateRepositoryImpl::deleteProjectPhase(
    qint64 projectId, qint64 phaseId, IdempotencyKey key)
{
    return m_datasource->deleteProjectPhase(projectId, phaseId, key);
}

// Service expenses and stock allocations.

QCoro::Task<QList<RealEstateProjectServiceExpense>> RealEstateRepositoryImpl::getServiceExpensesByProject(
    qint64 projectId)
{
    // The expense reader takes the clock too, hence the lambda; the three expense calls that
    // return expenses share this pattern.
    return readList(
        m_datasource->fetchServiceExpensesByProject(projectId), [&clock = m_clock](const QJsonObject& json) {
            return RealEstateProjectServiceExpenseModel::fromJson(json, clock);
        });
}

QCoro::Task<RealEstateProjectServiceExpense> RealEstateRepositoryImpl::createServiceExpense(
    RealEstateProjectServiceExpense expense, IdempotencyKey key)
{
    // The clock is needed on the way back only: toJson writes the expense from the record alone,
    // while the answer is read with the clock.
    return readObject(
        m_datasource->createServiceExpense(RealEstateProjectServiceExpenseModel::toJson(expense), key),
        [&clock = m_clock](
            const QJsonObject& json) { return RealEstateProjectServiceExpenseModel::fromJson(json, clock); });
}

QCoro::Task<RealEstateProjectServiceExpense> RealEstateRepositoryImpl::changeServiceExpenseStatus(
    qint64 expenseId, qint64 projectId, QString target, IdempotencyKey key)
{
    // The expense id comes first here, unlike the budget line calls, which start with the project.
    // The target status is passed on as plain text and is not compared with a list of known
    // states.
    return readObject(m_datasource->changeServiceExpenseStatus(expenseId, projectId, target, key),
        [&clock = m_clock](
            const QJsonObject& json) { return RealEstateProjectServiceExpenseModel::fromJson(json, clock); });
}

QCoro::Task<QList<ServiceExpensePaymentHistoryEntry>> RealEstateRepositoryImpl::getServiceExpensePayments(
    qint64 expenseId, qint64 projectId)
{
    // Payments have their own entry type, whose reader works without the clock, so its address can
    // be passed directly.
    return readList(m_datasource->fetchServiceExpensePayments(expenseId, projectId),
        &ServiceExpensePaymentHistoryEntryModel::fromJson);
}

QCoro::Task<QList<RealEstateStockAllocation>> RealEstateRepositoryImpl::getStockAllocationsByProject(
    qint64 projectId)
{
    return readList(
        m_datasource->fetchStockAllocationsByProject(projectId), &RealEstateStockAllocationModel::fromJson);
}

QCoro::Task<RealEstateStockAllocation> RealEstateRepositoryImpl::createStockAllocation(
    RealEstateStockAllocation allocation, IdempotencyKey key)
{
    // The key is moved because this is its last use. The body is built from allocation, a separate
    // object, so the order in which the arguments are evaluated does not matter.
    return readObject(m_datasource->createStockAllocation(
                          RealEstateStockAllocationModel::toJson(allocation), std::move(key)),
        &RealEstateStockAllocationModel::fromJson);
}

} // namespace zantiro
