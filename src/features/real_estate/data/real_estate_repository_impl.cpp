#include "features/real_estate/data/real_estate_repository_impl.h"

#include "core/network/api_error.h"
#include "features/real_estate/data/real_estate_dashboard_model.h"
#include "features/real_estate/data/real_estate_evolution_point_models.h"
#include "features/real_estate/data/real_estate_json.h"
#include "features/real_estate/data/real_estate_project_budget_line_model.h"
#include "features/real_estate/data/real_estate_project_model.h"
#include "features/real_estate/data/real_estate_project_overview_model.h"
#include "features/real_estate/data/real_estate_project_phase_model.h"
#include "features/real_estate/data/real_estate_prospect_models.h"
#include "features/real_estate/data/real_estate_remote_datasource.h"
#include "features/real_estate/data/real_estate_sale_models.h"
#include "features/real_estate/data/real_estate_site_cost_models.h"
#include "features/real_estate/data/real_estate_unit_models.h"

#include <type_traits>
#include <utility>

namespace zantiro {

namespace {

template <class Read> using ReadResult = std::invoke_result_t<Read&, const QJsonObject&>;

// Every item read, in order; one that does not read refuses the whole list.
template <class Read>
QCoro::Task<QList<ReadResult<Read>>> readList(QCoro::Task<QJsonArray> request, Read read)
{
    const QJsonArray items = co_await request;
    co_return rejson::readItems(items, read);
}

template <class Read> QCoro::Task<ReadResult<Read>> readObject(QCoro::Task<QJsonObject> request, Read read)
{
    const QJsonObject json = co_await request;
    co_return read(json);
}

} // namespace

RealEstateRepositoryImpl::RealEstateRepositoryImpl(
    std::shared_ptr<RealEstateRemoteDatasource> datasource, const Clock& clock)
    : m_datasource(std::move(datasource))
    , m_clock(clock)
{
}

QByteArray RealEstateRepositoryImpl::paymentBody(double amount, const QDateTime& paidDate,
    const std::optional<QString>& attachmentReference, const std::optional<QString>& paymentReference,
    const std::optional<QString>& paymentBank)
{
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
    return readList(m_datasource->fetchProjects(), &RealEstateProjectModel::fromJson);
}

QCoro::Task<RealEstateProject> RealEstateRepositoryImpl::getProjectById(qint64 projectId)
{
    return readObject(m_datasource->fetchProjectById(projectId), &RealEstateProjectModel::fromJson);
}

QCoro::Task<RealEstateProject> RealEstateRepositoryImpl::createProject(
    RealEstateProject project, IdempotencyKey key)
{
    return readObject(m_datasource->createProject(RealEstateProjectModel::toJson(project), key),
        &RealEstateProjectModel::fromJson);
}

QCoro::Task<RealEstateProject> RealEstateRepositoryImpl::updateProject(
    qint64 projectId, RealEstateProject project, IdempotencyKey key)
{
    return readObject(m_datasource->updateProject(projectId, RealEstateProjectModel::toJson(project), key),
        &RealEstateProjectModel::fromJson);
}

QCoro::Task<> RealEstateRepositoryImpl::deleteProject(qint64 projectId, IdempotencyKey key)
{
    return m_datasource->deleteProject(projectId, key);
}

QCoro::Task<RealEstateProjectOverview> RealEstateRepositoryImpl::getProjectOverview(qint64 projectId)
{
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
    return readObject(
        m_datasource->createBudgetLine(line.projectId, RealEstateProjectBudgetLineModel::toJson(line), key),
        &RealEstateProjectBudgetLineModel::fromJson);
}

QCoro::Task<RealEstateProjectBudgetLine> RealEstateRepositoryImpl::updateBudgetLine(
    qint64 lineId, RealEstateProjectBudgetLine line, IdempotencyKey key)
{
    return readObject(m_datasource->updateBudgetLine(
                          line.projectId, lineId, RealEstateProjectBudgetLineModel::toJson(line), key),
        &RealEstateProjectBudgetLineModel::fromJson);
}

QCoro::Task<> RealEstateRepositoryImpl::deleteBudgetLine(qint64 projectId, qint64 lineId, IdempotencyKey key)
{
    return m_datasource->deleteBudgetLine(projectId, lineId, key);
}

QCoro::Task<RealEstateProjectBudgetLine> RealEstateRepositoryImpl::archiveBudgetLine(
    qint64 projectId, qint64 lineId, IdempotencyKey key)
{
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
    return readObject(
        m_datasource->createProjectPhase(phase.projectId, RealEstateProjectPhaseModel::toJson(phase), key),
        &RealEstateProjectPhaseModel::fromJson);
}

QCoro::Task<RealEstateProjectPhase> RealEstateRepositoryImpl::updateProjectPhase(
    qint64 phaseId, RealEstateProjectPhase phase, IdempotencyKey key)
{
    return readObject(m_datasource->updateProjectPhase(
                          phase.projectId, phaseId, RealEstateProjectPhaseModel::toJson(phase), key),
        &RealEstateProjectPhaseModel::fromJson);
}

QCoro::Task<> RealEstateRepositoryImpl::deleteProjectPhase(
    qint64 projectId, qint64 phaseId, IdempotencyKey key)
{
    return m_datasource->deleteProjectPhase(projectId, phaseId, key);
}

// Units.

QCoro::Task<QList<RealEstateUnit>> RealEstateRepositoryImpl::getUnitsByProject(qint64 projectId)
{
    return readList(m_datasource->fetchUnitsByProject(projectId), &RealEstateUnitModel::fromJson);
}

QCoro::Task<QList<RealEstateUnitListItem>> RealEstateRepositoryImpl::browseUnits(
    std::optional<qint64> projectId, RealEstateUnitFilters filters)
{
    return readList(m_datasource->browseUnits(projectId, filters.block, filters.floor, filters.unitType,
                        filters.status, filters.search),
        &RealEstateUnitListItemModel::fromJson);
}

QCoro::Task<RealEstateUnit> RealEstateRepositoryImpl::getUnitById(qint64 unitId)
{
    return readObject(m_datasource->fetchUnitById(unitId), &RealEstateUnitModel::fromJson);
}

QCoro::Task<RealEstateUnit> RealEstateRepositoryImpl::createUnit(RealEstateUnit unit, IdempotencyKey key)
{
    return readObject(m_datasource->createUnit(RealEstateUnitModel::toJson(unit), std::move(key)),
        &RealEstateUnitModel::fromJson);
}

QCoro::Task<RealEstateUnit> RealEstateRepositoryImpl::updateUnit(
    qint64 unitId, RealEstateUnit unit, IdempotencyKey key)
{
    return readObject(m_datasource->updateUnit(unitId, RealEstateUnitModel::toJson(unit), std::move(key)),
        &RealEstateUnitModel::fromJson);
}

QCoro::Task<> RealEstateRepositoryImpl::deleteUnit(qint64 unitId) { return m_datasource->deleteUnit(unitId); }

QCoro::Task<RealEstateUnit> RealEstateRepositoryImpl::updateUnitPosition(
    qint64 unitId, double x, double y, double width, double height, IdempotencyKey key)
{
    return readObject(
        m_datasource->updateUnitPosition(unitId, x, y, width, height, key), &RealEstateUnitModel::fromJson);
}

QCoro::Task<RealEstateUnit> RealEstateRepositoryImpl::deliverUnit(qint64 unitId, QDateTime deliveryDate)
{
    return readObject(m_datasource->deliverUnit(unitId, deliveryDate), &RealEstateUnitModel::fromJson);
}

QCoro::Task<RealEstateUnitImportResult> RealEstateRepositoryImpl::importUnitsCsv(
    qint64 projectId, PickedFile file, bool dryRun, IdempotencyKey key)
{
    return readObject(m_datasource->importUnitsCsv(projectId, std::move(file), dryRun, std::move(key)),
        &RealEstateUnitImportResultModel::fromJson);
}

// Reservations, contracts, leasing and instalments.

QCoro::Task<QList<RealEstateReservation>> RealEstateRepositoryImpl::getReservationsByProject(qint64 projectId)
{
    return readList(
        m_datasource->fetchReservationsByProject(projectId), [&clock = m_clock](const QJsonObject& json) {
            return RealEstateReservationModel::fromJson(json, clock);
        });
}

QCoro::Task<QList<RealEstateReservation>> RealEstateRepositoryImpl::getReservationsByProspect(
    qint64 prospectId)
{
    return readList(
        m_datasource->fetchReservationsByProspect(prospectId), [&clock = m_clock](const QJsonObject& json) {
            return RealEstateReservationModel::fromJson(json, clock);
        });
}

QCoro::Task<RealEstateReservation> RealEstateRepositoryImpl::getReservationById(qint64 reservationId)
{
    return readObject(
        m_datasource->fetchReservationById(reservationId), [&clock = m_clock](const QJsonObject& json) {
            return RealEstateReservationModel::fromJson(json, clock);
        });
}

QCoro::Task<RealEstateReservation> RealEstateRepositoryImpl::createReservation(
    RealEstateReservation reservation, IdempotencyKey key)
{
    return readObject(
        m_datasource->createReservation(RealEstateReservationModel::toJson(reservation), std::move(key)),
        [&clock = m_clock](
            const QJsonObject& json) { return RealEstateReservationModel::fromJson(json, clock); });
}

QCoro::Task<RealEstateReservation> RealEstateRepositoryImpl::confirmReservation(qint64 reservationId)
{
    return readObject(
        m_datasource->confirmReservation(reservationId), [&clock = m_clock](const QJsonObject& json) {
            return RealEstateReservationModel::fromJson(json, clock);
        });
}

QCoro::Task<RealEstateReservation> RealEstateRepositoryImpl::cancelReservation(qint64 reservationId)
{
    return readObject(
        m_datasource->cancelReservation(reservationId), [&clock = m_clock](const QJsonObject& json) {
            return RealEstateReservationModel::fromJson(json, clock);
        });
}

QCoro::Task<QList<RealEstateClientContract>> RealEstateRepositoryImpl::getContractsByProject(qint64 projectId)
{
    return readList(
        m_datasource->fetchContractsByProject(projectId), [&clock = m_clock](const QJsonObject& json) {
            return RealEstateClientContractModel::fromJson(json, clock);
        });
}

QCoro::Task<RealEstateClientContract> RealEstateRepositoryImpl::getContractById(qint64 contractId)
{
    return readObject(
        m_datasource->fetchContractById(contractId), [&clock = m_clock](const QJsonObject& json) {
            return RealEstateClientContractModel::fromJson(json, clock);
        });
}

QCoro::Task<RealEstateClientContract> RealEstateRepositoryImpl::createContractDraft(
    RealEstateClientContract contract, IdempotencyKey key)
{
    return readObject(
        m_datasource->createContractDraft(RealEstateClientContractModel::toJson(contract), std::move(key)),
        [&clock = m_clock](
            const QJsonObject& json) { return RealEstateClientContractModel::fromJson(json, clock); });
}

QCoro::Task<RealEstateClientContract> RealEstateRepositoryImpl::signContract(
    qint64 contractId, int installmentCount, IdempotencyKey key)
{
    return readObject(m_datasource->signContract(contractId, installmentCount, std::move(key)),
        [&clock = m_clock](
            const QJsonObject& json) { return RealEstateClientContractModel::fromJson(json, clock); });
}

QCoro::Task<RealEstateClientContract> RealEstateRepositoryImpl::cancelContract(
    qint64 contractId, IdempotencyKey key)
{
    return readObject(m_datasource->cancelContract(contractId, std::move(key)),
        [&clock = m_clock](
            const QJsonObject& json) { return RealEstateClientContractModel::fromJson(json, clock); });
}

QCoro::Task<std::optional<RealEstateLeasingDetail>> RealEstateRepositoryImpl::getLeasing(qint64 contractId)
{
    QCoro::Task<std::optional<QJsonObject>> request = m_datasource->fetchLeasing(contractId);
    const std::optional<QJsonObject> json = co_await request;
    if (!json)
        co_return std::nullopt;
    co_return RealEstateLeasingDetailModel::fromJson(*json, m_clock);
}

QCoro::Task<RealEstateLeasingDetail> RealEstateRepositoryImpl::createOrUpdateLeasing(
    qint64 contractId, RealEstateLeasingDetail leasing, IdempotencyKey key)
{
    return readObject(m_datasource->createOrUpdateLeasing(
                          contractId, RealEstateLeasingDetailModel::toJson(leasing), std::move(key)),
        [&clock = m_clock](
            const QJsonObject& json) { return RealEstateLeasingDetailModel::fromJson(json, clock); });
}

QCoro::Task<QList<RealEstatePaymentSchedule>> RealEstateRepositoryImpl::getScheduleByContract(
    qint64 contractId)
{
    return readList(
        m_datasource->fetchScheduleByContract(contractId), [&clock = m_clock](const QJsonObject& json) {
            return RealEstatePaymentScheduleModel::fromJson(json, clock);
        });
}

QCoro::Task<QList<RealEstatePaymentSchedule>> RealEstateRepositoryImpl::getScheduleByProject(qint64 projectId)
{
    return readList(
        m_datasource->fetchScheduleByProject(projectId), [&clock = m_clock](const QJsonObject& json) {
            return RealEstatePaymentScheduleModel::fromJson(json, clock);
        });
}

QCoro::Task<RealEstatePaymentSchedule> RealEstateRepositoryImpl::recordPayment(qint64 installmentId,
    double amount, QDateTime paidDate, std::optional<QString> attachmentReference,
    std::optional<QString> paymentReference, std::optional<QString> paymentBank, IdempotencyKey key)
{
    return readObject(m_datasource->recordPayment(installmentId,
                          paymentBody(amount, paidDate, attachmentReference, paymentReference, paymentBank),
                          std::move(key)),
        [&clock = m_clock](
            const QJsonObject& json) { return RealEstatePaymentScheduleModel::fromJson(json, clock); });
}

// Service expenses and stock allocations.

QCoro::Task<QList<RealEstateProjectServiceExpense>> RealEstateRepositoryImpl::getServiceExpensesByProject(
    qint64 projectId)
{
    return readList(
        m_datasource->fetchServiceExpensesByProject(projectId), [&clock = m_clock](const QJsonObject& json) {
            return RealEstateProjectServiceExpenseModel::fromJson(json, clock);
        });
}

QCoro::Task<RealEstateProjectServiceExpense> RealEstateRepositoryImpl::createServiceExpense(
    RealEstateProjectServiceExpense expense, IdempotencyKey key)
{
    return readObject(
        m_datasource->createServiceExpense(RealEstateProjectServiceExpenseModel::toJson(expense), key),
        [&clock = m_clock](
            const QJsonObject& json) { return RealEstateProjectServiceExpenseModel::fromJson(json, clock); });
}

QCoro::Task<RealEstateProjectServiceExpense> RealEstateRepositoryImpl::changeServiceExpenseStatus(
    qint64 expenseId, qint64 projectId, QString target, IdempotencyKey key)
{
    return readObject(m_datasource->changeServiceExpenseStatus(expenseId, projectId, target, key),
        [&clock = m_clock](
            const QJsonObject& json) { return RealEstateProjectServiceExpenseModel::fromJson(json, clock); });
}

QCoro::Task<QList<ServiceExpensePaymentHistoryEntry>> RealEstateRepositoryImpl::getServiceExpensePayments(
    qint64 expenseId, qint64 projectId)
{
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
    RealEstateStockAllocation allocation)
{
    return readObject(m_datasource->createStockAllocation(RealEstateStockAllocationModel::toJson(allocation)),
        &RealEstateStockAllocationModel::fromJson);
}

// Prospects.

QCoro::Task<QList<RealEstateProspect>> RealEstateRepositoryImpl::getProspects(
    bool includeArchived, std::optional<qint64> projectId)
{
    return readList(
        m_datasource->fetchProspects(includeArchived, projectId), &RealEstateProspectModel::fromJson);
}

QCoro::Task<RealEstateProspect> RealEstateRepositoryImpl::getProspectById(qint64 prospectId)
{
    return readObject(m_datasource->fetchProspectById(prospectId), &RealEstateProspectModel::fromJson);
}

QCoro::Task<RealEstateProspect> RealEstateRepositoryImpl::createProspect(
    RealEstateProspect prospect, IdempotencyKey key)
{
    return readObject(m_datasource->createProspect(RealEstateProspectModel::toJson(prospect), std::move(key)),
        &RealEstateProspectModel::fromJson);
}

QCoro::Task<RealEstateProspect> RealEstateRepositoryImpl::updateProspect(
    qint64 prospectId, RealEstateProspect prospect, IdempotencyKey key)
{
    return readObject(
        m_datasource->updateProspect(prospectId, RealEstateProspectModel::toJson(prospect), std::move(key)),
        &RealEstateProspectModel::fromJson);
}

QCoro::Task<> RealEstateRepositoryImpl::deleteProspect(qint64 prospectId)
{
    return m_datasource->deleteProspect(prospectId);
}

QCoro::Task<RealEstateProspect> RealEstateRepositoryImpl::changeProspectStatus(
    qint64 prospectId, QString target)
{
    return readObject(
        m_datasource->changeProspectStatus(prospectId, target), &RealEstateProspectModel::fromJson);
}

QCoro::Task<RealEstateProspect> RealEstateRepositoryImpl::archiveProspect(qint64 prospectId)
{
    return readObject(m_datasource->archiveProspect(prospectId), &RealEstateProspectModel::fromJson);
}

QCoro::Task<QList<RealEstateProspectStatusHistoryEntry>> RealEstateRepositoryImpl::getProspectStatusHistory(
    qint64 prospectId)
{
    return readList(m_datasource->fetchProspectStatusHistory(prospectId),
        &RealEstateProspectStatusHistoryModel::fromJson);
}

QCoro::Task<std::optional<RealEstateProspectRequirement>> RealEstateRepositoryImpl::getProspectRequirement(
    qint64 prospectId)
{
    QCoro::Task<QJsonObject> request = m_datasource->fetchProspectRequirement(prospectId);
    QJsonObject json;
    try {
        json = co_await request;
    } catch (const ApiError& error) {
        if (error.status() == 404)
            co_return std::nullopt;
        throw;
    }
    co_return RealEstateProspectRequirementModel::fromJson(json);
}

QCoro::Task<RealEstateProspectRequirement> RealEstateRepositoryImpl::saveProspectRequirement(
    qint64 prospectId, RealEstateProspectRequirement requirement)
{
    return readObject(m_datasource->saveProspectRequirement(
                          prospectId, RealEstateProspectRequirementModel::toJson(requirement)),
        &RealEstateProspectRequirementModel::fromJson);
}

QCoro::Task<QList<RealEstateUnitMatch>> RealEstateRepositoryImpl::getMatchingUnits(qint64 prospectId)
{
    return readList(m_datasource->fetchMatchingUnits(prospectId), &RealEstateUnitMatchModel::fromJson);
}

QCoro::Task<QList<RealEstateProspectActivity>> RealEstateRepositoryImpl::getProspectActivities(
    qint64 prospectId)
{
    return readList(
        m_datasource->fetchProspectActivities(prospectId), &RealEstateProspectActivityModel::fromJson);
}

QCoro::Task<RealEstateProspectActivity> RealEstateRepositoryImpl::createProspectActivity(
    qint64 prospectId, RealEstateProspectActivity activity)
{
    return readObject(
        m_datasource->createProspectActivity(prospectId, RealEstateProspectActivityModel::toJson(activity)),
        &RealEstateProspectActivityModel::fromJson);
}

QCoro::Task<RealEstateProspectActivity> RealEstateRepositoryImpl::updateProspectActivity(
    qint64 prospectId, qint64 activityId, RealEstateProspectActivity activity)
{
    return readObject(m_datasource->updateProspectActivity(
                          prospectId, activityId, RealEstateProspectActivityModel::toJson(activity)),
        &RealEstateProspectActivityModel::fromJson);
}

QCoro::Task<RealEstateProspectActivity> RealEstateRepositoryImpl::completeProspectActivity(
    qint64 prospectId, qint64 activityId)
{
    return readObject(m_datasource->completeProspectActivity(prospectId, activityId),
        &RealEstateProspectActivityModel::fromJson);
}

QCoro::Task<RealEstateProspectActivity> RealEstateRepositoryImpl::cancelProspectActivity(
    qint64 prospectId, qint64 activityId)
{
    return readObject(m_datasource->cancelProspectActivity(prospectId, activityId),
        &RealEstateProspectActivityModel::fromJson);
}

} // namespace zantiro
