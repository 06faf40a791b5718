/*
 * Declares the class that answers the feature's repository interface by calling the REST
 * datasource. A caller passes records and ids, the record becomes a JSON body, and the answer
 * comes back as a new record inside a QCoro task, so a failed request shows up when the task is
 * awaited. Its two fields hold collaborators and no data: a write updates no stored copy, and a
 * caller who wants fresh lists has to ask again. Writes take an IdempotencyKey from the caller;
 * reads take none.
 */
#pragma once

#include "features/real_estate/public/real_estate_repository.h"

#include <QByteArray>

#include <memory>

namespace zantiro {

// A forward declaration is enough, since the class holds just a reference to the clock. Sources
// that call it need the full type.
class Clock;
// A shared_ptr may be copied and destroyed while its type is incomplete, as the deleter is fixed
// when the pointer is created. A unique_ptr would need the full type wherever the repository is
// destroyed.
class RealEstateRemoteDatasource;

// The repository over the REST datasource: records to bodies with their models' writers, answers to
// records with their readers. The clock stands in for dates the server leaves out where a reader
// takes "now"; it must outlive the repository.
class RealEstateRepositoryImpl final : public RealEstateRepository {
public:
    // The datasource must not be null. It holds a reference to its DioClient, so the client has to
    // live as long as the datasource, which may be longer than this repository if others share it.
    // The clock must be a lasting object and not a temporary, because no copy is kept.
    RealEstateRepositoryImpl(std::shared_ptr<RealEstateRemoteDatasource> datasource, const Clock& clock);

    QCoro::Task<QList<RealEstateProject>> getProjects() override;
    QCoro::Task<RealEstateProject> getProjectById(qint64 projectId) override;
    // Go on with the project returned, not the one passed in: the argument is a copy and stays as
    // it was, so anything the server filled in is found in the result alone.
    QCoro::Task<RealEstateProject> createProject(RealEstateProject project, IdempotencyKey key) override;
    // projectId decides which project is written, whatever the record itself says.
    QCoro::Task<RealEstateProject> updateProject(
        qint64 projectId, RealEstateProject project, IdempotencyKey key) override;
    // Yields no value; finishing without an exception is the sign of success.
    QCoro::Task<> deleteProject(qint64 projectId, IdempotencyKey key) override;
    QCoro::Task<RealEstateProjectOverview> getProjectOverview(qint64 projectId) override;
    QCoro::Task<RealEstateProjectAlerts> getProjectAlerts(qint64 projectId) override;
    QCoro::Task<QList<RealEstateFinancialEvolutionPoint>> getFinancialEvolution(qint64 projectId) override;
    QCoro::Task<QList<RealEstateSalesEvolutionPoint>> getSalesEvolution(qint64 projectId) override;
    // The limit is passed to the server unchecked, and the list is not cut again on this side.
    QCoro::Task<QList<RealEstateActivity>> getRecentActivity(qint64 projectId, int limit) override;
    QCoro::Task<RealEstateDashboard> getDashboard() override;
    QCoro::Task<RealEstateKpiDeltas> getDashboardKpiDeltas() override;
    QCoro::Task<QList<RealEstateCaByProject>> getDashboardCaByProject() override;
    QCoro::Task<QList<RealEstateCaEvolutionPoint>> getDashboardMonthlyEvolution(int months) override;
    QCoro::Task<QList<RealEstateCashForecastPoint>> getDashboardCashForecast(int months) override;
    QCoro::Task<QList<RealEstateActivity>> getDashboardActivity(int limit) override;
    QCoro::Task<QList<RealEstateProjectBudgetLine>> getBudgetLines(qint64 projectId) override;
    // No project parameter: the id is taken from line.projectId, which has to be set by the
    // caller.
    QCoro::Task<RealEstateProjectBudgetLine> createBudgetLine(
        RealEstateProjectBudgetLine line, IdempotencyKey key) override;
    // The line's id is separate while its project comes from the record. The neighbouring calls
    // without a record take the project id first and the line id second.
    QCoro::Task<RealEstateProjectBudgetLine> updateBudgetLine(
        qint64 lineId, RealEstateProjectBudgetLine line, IdempotencyKey key) override;
    QCoro::Task<> deleteBudgetLine(qint64 projectId, qint64 lineId, IdempotencyKey key) override;
    // This and the lock, activate and unlock steps send ids and a key but no line, so edits have
    // to be saved with updateBudgetLine. Each returns the line as the server answered it.
    QCoro::Task<RealEstateProjectBudgetLine> archiveBudgetLine(
        qint64 projectId, qint64 lineId, IdempotencyKey key) override;
    QCoro::Task<RealEstateProjectBudgetLine> lockBudgetLine(
        qint64 projectId, qint64 lineId, IdempotencyKey key) override;
    QCoro::Task<RealEstateProjectBudgetLine> activateBudgetLine(
        qint64 projectId, qint64 lineId, IdempotencyKey key) override;
    QCoro::Task<RealEstateProjectBudgetLine> unlockBudgetLine(
        qint64 projectId, qint64 lineId, IdempotencyKey key) override;
    QCoro::Task<QList<RealEstateProjectPhase>> getProjectPhases(qint64 projectId) override;
    QCoro::Task<RealEstateProjectPhase> createProjectPhase(
        RealEstateProjectPhase phase, IdempotencyKey key) override;
    // Same split as updateBudgetLine: phaseId names the phase and phase.projectId the project.
    QCoro::Task<RealEstateProjectPhase> updateProjectPhase(
        qint64 phaseId, RealEstateProjectPhase phase, IdempotencyKey key) override;
    QCoro::Task<> deleteProjectPhase(qint64 projectId, qint64 phaseId, IdempotencyKey key) override;
    QCoro::Task<QList<RealEstateUnit>> getUnitsByProject(qint64 projectId) override;
    // Returns list items, a different type from the full RealEstateUnit of getUnitsByProject and
    // getUnitById, so a row from here cannot be handed to updateUnit.
    QCoro::Task<QList<RealEstateUnitListItem>> browseUnits(
        std::optional<qint64> projectId, RealEstateUnitFilters filters) override;
    QCoro::Task<RealEstateUnit> getUnitById(qint64 unitId) override;
    QCoro::Task<RealEstateUnit> createUnit(RealEstateUnit unit, IdempotencyKey key) override;
    QCoro::Task<RealEstateUnit> updateUnit(qint64 unitId, RealEstateUnit unit, IdempotencyKey key) override;
    QCoro::Task<> deleteUnit(qint64 unitId, IdempotencyKey key) override;
    // Four doubles in a row: x, y, width, height. A swapped pair compiles. The datasource takes
    // them in percent of the floor plan, so 25 means a quarter of it and 0.25 a quarter of one
    // percent.
    QCoro::Task<RealEstateUnit> updateUnitPosition(
        qint64 unitId, double x, double y, double width, double height, IdempotencyKey key) override;
    QCoro::Task<RealEstateUnit> deliverUnit(
        qint64 unitId, QDateTime deliveryDate, IdempotencyKey key) override;
    QCoro::Task<RealEstateUnitImportResult> importUnitsCsv(
        qint64 projectId, PickedFile file, bool dryRun, IdempotencyKey key) override;
    QCoro::Task<QList<RealEstateReservation>> getReservationsByProject(qint64 projectId) override;
    QCoro::Task<QList<RealEstateReservation>> getReservationsByProspect(qint64 prospectId) override;
    QCoro::Task<RealEstateReservation> getReservationById(qint64 reservationId) override;
    QCoro::Task<RealEstateReservation> createReservation(
        RealEstateReservation reservation, IdempotencyKey key) override;
    QCoro::Task<RealEstateReservation> confirmReservation(qint64 reservationId, IdempotencyKey key) override;
    QCoro::Task<RealEstateReservation> cancelReservation(qint64 reservationId, IdempotencyKey key) override;
    QCoro::Task<QList<RealEstateClientContract>> getContractsByProject(qint64 projectId) override;
    QCoro::Task<RealEstateClientContract> getContractById(qint64 contractId) override;
    QCoro::Task<RealEstateClientContract> createContractDraft(
        RealEstateClientContract contract, IdempotencyKey key) override;
    QCoro::Task<RealEstateClientContract> updateContractDraft(
        qint64 contractId, RealEstateClientContract contract, IdempotencyKey key) override;
    QCoro::Task<RealEstateClientContract> signContract(
        qint64 contractId, int installmentCount, IdempotencyKey key) override;
    QCoro::Task<RealEstateClientContract> cancelContract(qint64 contractId, IdempotencyKey key) override;
    // Empty covers more than a missing record, because the datasource turns any failure of this
    // read into nothing. Do not take an empty result as proof that the contract has no leasing;
    // compare getProspectRequirement, which is stricter.
    QCoro::Task<std::optional<RealEstateLeasingDetail>> getLeasing(qint64 contractId) override;
    QCoro::Task<RealEstateLeasingDetail> createOrUpdateLeasing(
        qint64 contractId, RealEstateLeasingDetail leasing, IdempotencyKey key) override;
    QCoro::Task<QList<RealEstatePaymentSchedule>> getScheduleByContract(qint64 contractId) override;
    QCoro::Task<QList<RealEstatePaymentSchedule>> getScheduleByProject(qint64 projectId) override;
    // The texts and the date are taken by value, so a coroutine body would own its copies across a
    // suspension; paymentBody can take references because it finishes before it returns. The three
    // optional texts share a type, so their order matters: attachment, payment reference, bank.
    QCoro::Task<RealEstatePaymentSchedule> recordPayment(qint64 installmentId, double amount,
        QDateTime paidDate, std::optional<QString> attachmentReference,
        std::optional<QString> paymentReference, std::optional<QString> paymentBank,
        IdempotencyKey key) override;
    QCoro::Task<QList<RealEstateProjectServiceExpense>> getServiceExpensesByProject(
        qint64 projectId) override;
    QCoro::Task<RealEstateProjectServiceExpense> createServiceExpense(
        RealEstateProjectServiceExpense expense, IdempotencyKey key) override;
    // Expense id first, then project id, the reverse of the budget line calls. Both are qint64, so
    // a mix-up compiles.
    QCoro::Task<RealEstateProjectServiceExpense> changeServiceExpenseStatus(
        qint64 expenseId, qint64 projectId, QString target, IdempotencyKey key) override;
    QCoro::Task<QList<ServiceExpensePaymentHistoryEntry>> getServiceExpensePayments(
        qint64 expenseId, qint64 projectId) override;
    QCoro::Task<QList<RealEstateStockAllocation>> getStockAllocationsByProject(qint64 projectId) override;
    QCoro::Task<RealEstateStockAllocation> createStockAllocation(
        RealEstateStockAllocation allocation, IdempotencyKey key) override;
    // The two filters are independent: archived prospects can be included with or without a
    // project, and an empty projectId sends no project filter.
    QCoro::Task<QList<RealEstateProspect>> getProspects(
        bool includeArchived, std::optional<qint64> projectId) override;
    QCoro::Task<RealEstateProspect> getProspectById(qint64 prospectId) override;
    QCoro::Task<RealEstateProspect> createProspect(RealEstateProspect prospect, IdempotencyKey key) override;
    QCoro::Task<RealEstateProspect> updateProspect(
        qint64 prospectId, RealEstateProspect prospect, IdempotencyKey key) override;
    QCoro::Task<> deleteProspect(qint64 prospectId, IdempotencyKey key) override;
    QCoro::Task<RealEstateProspect> changeProspectStatus(
        qint64 prospectId, QString target, IdempotencyKey key) override;
    QCoro::Task<RealEstateProspect> archiveProspect(qint64 prospectId, IdempotencyKey key) override;
    QCoro::Task<QList<RealEstateProspectStatusHistoryEntry>> getProspectStatusHistory(
        qint64 prospectId) override;
    // Empty means the server answered 404. Other failures are thrown to the caller, so a lost
    // connection is not mistaken for a prospect without a requirement.
    QCoro::Task<std::optional<RealEstateProspectRequirement>> getProspectRequirement(
        qint64 prospectId) override;
    QCoro::Task<RealEstateProspectRequirement> saveProspectRequirement(
        qint64 prospectId, RealEstateProspectRequirement requirement, IdempotencyKey key) override;
    QCoro::Task<QList<RealEstateUnitMatch>> getMatchingUnits(qint64 prospectId) override;
    QCoro::Task<QList<RealEstateProspectActivity>> getProspectActivities(qint64 prospectId) override;
    QCoro::Task<RealEstateProspectActivity> createProspectActivity(
        qint64 prospectId, RealEstateProspectActivity activity, IdempotencyKey key) override;
    // The prospect id comes before the activity id, as in the complete and cancel calls. Both name
    // the target; the record supplies just the body.
    QCoro::Task<RealEstateProspectActivity> updateProspectActivity(qint64 prospectId, qint64 activityId,
        RealEstateProspectActivity activity, IdempotencyKey key) override;
    // Takes no activity record, so changed fields have to go through updateProspectActivity.
    QCoro::Task<RealEstateProspectActivity> completeProspectActivity(
        qint64 prospectId, qint64 activityId, IdempotencyKey key) override;
    QCoro::Task<RealEstateProspectActivity> cancelProspectActivity(
        qint64 prospectId, qint64 activityId, IdempotencyKey key) override;
    // "amount", "paidDate" (YYYY-MM-DD), "attachmentReference", "paymentReference", "paymentBank",
    // always all five and in this order; an absent text is null.
    static QByteArray paymentBody(double amount, const QDateTime& paidDate,
        const std::optional<QString>& attachmentReference, const std::optional<QString>& paymentReference,
        const std::optional<QString>& paymentBank);

private:
    // Shared ownership lets other holders use the same datasource; this repository keeps it alive
    // for as long as it exists itself.
    std::shared_ptr<RealEstateRemoteDatasource> m_datasource;
    // A reference cannot be rebound, so the class has no usable assignment operator. Readers that
    // need the clock capture this reference's target, which is why the clock's lifetime matters
    // beyond a single call.
    const Clock& m_clock;
};

} // namespace zantiro
