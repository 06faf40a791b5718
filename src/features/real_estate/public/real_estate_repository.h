/*
 * Declares the reads and writes of projects, their budget lines and phases, units, sales, expenses
 * and prospects as coroutines that an implementation supplies; callers get one from
 * realEstateRepositoryProvider. Reads take ids and filters, while writes also take an
 * IdempotencyKey from the caller's write intent, so that a retry after an unknown outcome can go
 * under the first attempt's key. Arguments are passed by value because a coroutine may resume
 * after the caller's own variables are gone. Apart from the deletes and the unit import, a write
 * answers with the record it concerns.
 */
#pragma once

#include "core/network/write_intent.h"
#include "core/platform/picked_file.h"
#include "features/real_estate/domain/real_estate_dashboard.h"
#include "features/real_estate/domain/real_estate_evolution_points.h"
#include "features/real_estate/domain/real_estate_project_budget_line.h"
#include "features/real_estate/domain/real_estate_project_overview.h"
#include "features/real_estate/domain/real_estate_project_phase.h"
#include "features/real_estate/domain/real_estate_prospect.h"
#include "features/real_estate/domain/real_estate_sale.h"
#include "features/real_estate/domain/real_estate_site_costs.h"
#include "features/real_estate/domain/real_estate_unit.h"
#include "features/real_estate/public/real_estate_project.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace zantiro {

// The optional filters of a units search; each is left out when absent (a text also when empty).
struct RealEstateUnitFilters {
    // A caller names just the filters it wants, in the order declared here, for example `{ .floor
    // = 2 }`; the others start absent.
    std::optional<QString> block {};
    // Zero is a value like any other and does filter; only an absent floor is left out.
    std::optional<int> floor {};
    std::optional<QString> unitType {};
    std::optional<QString> status {};
    std::optional<QString> search {};
};

// Every real-estate read and write. Lists come in the server's order, read whole: one item that
// does not read fails the whole operation. A failure reaches the caller unchanged (the client's
// ApiError, the unit import's TransportError, a reader's JsonTypeError), except where an operation
// says otherwise. Nothing is cached.
class RealEstateRepository {
public:
    // Virtual so that an implementation can be destroyed through a pointer to this interface.
    virtual ~RealEstateRepository() = default;

    // Projects and their read-outs.
    virtual QCoro::Task<QList<RealEstateProject>> getProjects() = 0;
    virtual QCoro::Task<RealEstateProject> getProjectById(qint64 projectId) = 0;
    // Keep the returned project rather than the one sent: the id is optional in the latter, and a
    // project without id equals only itself.
    virtual QCoro::Task<RealEstateProject> createProject(RealEstateProject project, IdempotencyKey key) = 0;
    // The project to change is given by `projectId`, since the id inside `project` may be absent.
    virtual QCoro::Task<RealEstateProject> updateProject(
        qint64 projectId, RealEstateProject project, IdempotencyKey key)
        = 0;
    // A delete has no result, so finishing without an exception is the only sign of success.
    virtual QCoro::Task<> deleteProject(qint64 projectId, IdempotencyKey key) = 0;
    virtual QCoro::Task<RealEstateProjectOverview> getProjectOverview(qint64 projectId) = 0;
    virtual QCoro::Task<RealEstateProjectAlerts> getProjectAlerts(qint64 projectId) = 0;
    // These points are the type FinancialEvolutionChart takes, and those of getSalesEvolution the
    // type SalesEvolutionChart takes; neither chart loads anything itself.
    virtual QCoro::Task<QList<RealEstateFinancialEvolutionPoint>> getFinancialEvolution(qint64 projectId) = 0;
    virtual QCoro::Task<QList<RealEstateSalesEvolutionPoint>> getSalesEvolution(qint64 projectId) = 0;
    virtual QCoro::Task<QList<RealEstateActivity>> getRecentActivity(qint64 projectId, int limit) = 0;

    // The dashboard of all projects.
    virtual QCoro::Task<RealEstateDashboard> getDashboard() = 0;
    virtual QCoro::Task<RealEstateKpiDeltas> getDashboardKpiDeltas() = 0;
    virtual QCoro::Task<QList<RealEstateCaByProject>> getDashboardCaByProject() = 0;
    virtual QCoro::Task<QList<RealEstateCaEvolutionPoint>> getDashboardMonthlyEvolution(int months) = 0;
    virtual QCoro::Task<QList<RealEstateCashForecastPoint>> getDashboardCashForecast(int months) = 0;
    virtual QCoro::Task<QList<RealEstateActivity>> getDashboardActivity(int limit) = 0;

    // Budget lines and phases; a line or phase is written under its own project.
    virtual QCoro::Task<QList<RealEstateProjectBudgetLine>> getBudgetLines(qint64 projectId) = 0;
    // No project id is passed here or to updateBudgetLine, so `line` must carry its project.
    virtual QCoro::Task<RealEstateProjectBudgetLine> createBudgetLine(
        RealEstateProjectBudgetLine line, IdempotencyKey key)
        = 0;
    virtual QCoro::Task<RealEstateProjectBudgetLine> updateBudgetLine(
        qint64 lineId, RealEstateProjectBudgetLine line, IdempotencyKey key)
        = 0;
    // With no line object to take the project from, the caller passes its id as well, and before
    // the line's. Both are qint64, so the compiler does not notice a swap.
    virtual QCoro::Task<> deleteBudgetLine(qint64 projectId, qint64 lineId, IdempotencyKey key) = 0;
    // Archiving, locking, activating and unlocking are actions of their own, apart from
    // updateBudgetLine. Each needs its own key: one kept from a lock whose outcome is unknown must
    // not serve for the unlock. WriteSubject sees to this when the subject names both the action
    // and the record.
    virtual QCoro::Task<RealEstateProjectBudgetLine> archiveBudgetLine(
        qint64 projectId, qint64 lineId, IdempotencyKey key)
        = 0;
    virtual QCoro::Task<RealEstateProjectBudgetLine> lockBudgetLine(
        qint64 projectId, qint64 lineId, IdempotencyKey key)
        = 0;
    virtual QCoro::Task<RealEstateProjectBudgetLine> activateBudgetLine(
        qint64 projectId, qint64 lineId, IdempotencyKey key)
        = 0;
    virtual QCoro::Task<RealEstateProjectBudgetLine> unlockBudgetLine(
        qint64 projectId, qint64 lineId, IdempotencyKey key)
        = 0;
    virtual QCoro::Task<QList<RealEstateProjectPhase>> getProjectPhases(qint64 projectId) = 0;
    // Phases follow the budget lines: create and update find the project in `phase`, while the
    // delete is given both ids.
    virtual QCoro::Task<RealEstateProjectPhase> createProjectPhase(
        RealEstateProjectPhase phase, IdempotencyKey key)
        = 0;
    virtual QCoro::Task<RealEstateProjectPhase> updateProjectPhase(
        qint64 phaseId, RealEstateProjectPhase phase, IdempotencyKey key)
        = 0;
    virtual QCoro::Task<> deleteProjectPhase(qint64 projectId, qint64 phaseId, IdempotencyKey key) = 0;

    // Units.
    virtual QCoro::Task<QList<RealEstateUnit>> getUnitsByProject(qint64 projectId) = 0;
    // The answer holds list items, a different type from RealEstateUnit; use getUnitById for the
    // unit itself. The default for `filters` belongs to this declaration, so it applies to calls
    // made through the interface, whatever an override declares.
    virtual QCoro::Task<QList<RealEstateUnitListItem>> browseUnits(
        std::optional<qint64> projectId, RealEstateUnitFilters filters = {})
        = 0;
    virtual QCoro::Task<RealEstateUnit> getUnitById(qint64 unitId) = 0;
    virtual QCoro::Task<RealEstateUnit> createUnit(RealEstateUnit unit, IdempotencyKey key) = 0;
    virtual QCoro::Task<RealEstateUnit> updateUnit(qint64 unitId, RealEstateUnit unit, IdempotencyKey key)
        = 0;
    virtual QCoro::Task<> deleteUnit(qint64 unitId, IdempotencyKey key) = 0;
    // In percent of the floor plan.
    virtual QCoro::Task<RealEstateUnit> updateUnitPosition(
        qint64 unitId, double x, double y, double width, double height, IdempotencyKey key)
        = 0;
    virtual QCoro::Task<RealEstateUnit> deliverUnit(qint64 unitId, QDateTime deliveryDate, IdempotencyKey key)
        = 0;
    // The commit goes under its intent's key; a dry run writes nothing and needs none.
    virtual QCoro::Task<RealEstateUnitImportResult> importUnitsCsv(
        qint64 projectId, PickedFile file, bool dryRun, IdempotencyKey key)
        = 0;

    // Reservations, contracts, leasing and instalments.
    virtual QCoro::Task<QList<RealEstateReservation>> getReservationsByProject(qint64 projectId) = 0;
    virtual QCoro::Task<QList<RealEstateReservation>> getReservationsByProspect(qint64 prospectId) = 0;
    virtual QCoro::Task<RealEstateReservation> getReservationById(qint64 reservationId) = 0;
    virtual QCoro::Task<RealEstateReservation> createReservation(
        RealEstateReservation reservation, IdempotencyKey key)
        = 0;
    // Only the id is sent, and the answer is the reservation after the change. As nothing is
    // cached, lists read earlier keep the old state until the caller replaces the item or reads
    // them again.
    virtual QCoro::Task<RealEstateReservation> confirmReservation(qint64 reservationId, IdempotencyKey key)
        = 0;
    virtual QCoro::Task<RealEstateReservation> cancelReservation(qint64 reservationId, IdempotencyKey key)
        = 0;
    virtual QCoro::Task<QList<RealEstateClientContract>> getContractsByProject(qint64 projectId) = 0;
    virtual QCoro::Task<RealEstateClientContract> getContractById(qint64 contractId) = 0;
    // A contract starts as a draft, may be changed through updateContractDraft while it is one,
    // and leaves that state through signContract.
    virtual QCoro::Task<RealEstateClientContract> createContractDraft(
        RealEstateClientContract contract, IdempotencyKey key)
        = 0;
    // The terms of a contract still in draft; the server refuses it for any other.
    virtual QCoro::Task<RealEstateClientContract> updateContractDraft(
        qint64 contractId, RealEstateClientContract contract, IdempotencyKey key)
        = 0;
    // The number of instalments is given at signing, as an argument apart from the contract's
    // terms. The answer is the contract alone; read the instalments with getScheduleByContract.
    virtual QCoro::Task<RealEstateClientContract> signContract(
        qint64 contractId, int installmentCount, IdempotencyKey key)
        = 0;
    virtual QCoro::Task<RealEstateClientContract> cancelContract(qint64 contractId, IdempotencyKey key) = 0;
    // Absent on any failure of the call; an answer that does not read still fails.
    virtual QCoro::Task<std::optional<RealEstateLeasingDetail>> getLeasing(qint64 contractId) = 0;
    // One call serves a first entry and a later change, so the caller need not know whether a
    // leasing exists. That matters because an absent answer from getLeasing may also come from a
    // failed call.
    virtual QCoro::Task<RealEstateLeasingDetail> createOrUpdateLeasing(
        qint64 contractId, RealEstateLeasingDetail leasing, IdempotencyKey key)
        = 0;
    // Both schedule reads give the same item type, for one contract or for a whole project.
    // recordPayment then addresses a single instalment by its id.
    virtual QCoro::Task<QList<RealEstatePaymentSchedule>> getScheduleByContract(qint64 contractId) = 0;
    virtual QCoro::Task<QList<RealEstatePaymentSchedule>> getScheduleByProject(qint64 projectId) = 0;
    // The body always holds its five members, in order; an absent text is sent as null.
    virtual QCoro::Task<RealEstatePaymentSchedule> recordPayment(qint64 installmentId, double amount,
        QDateTime paidDate, std::optional<QString> attachmentReference,
        std::optional<QString> paymentReference, std::optional<QString> paymentBank, IdempotencyKey key)
        = 0;

    // Service expenses and stock allocations.
    virtual QCoro::Task<QList<RealEstateProjectServiceExpense>> getServiceExpensesByProject(qint64 projectId)
        = 0;
    // No project id is passed, so whatever ties the expense to its project must be in `expense`.
    virtual QCoro::Task<RealEstateProjectServiceExpense> createServiceExpense(
        RealEstateProjectServiceExpense expense, IdempotencyKey key)
        = 0;
    // The expense's id comes first here and in getServiceExpensePayments, the reverse of the
    // budget-line calls, and a swap would still compile. `target` is plain text, so a wrong code
    // is not caught at compile time either.
    virtual QCoro::Task<RealEstateProjectServiceExpense> changeServiceExpenseStatus(
        qint64 expenseId, qint64 projectId, QString target, IdempotencyKey key)
        = 0;
    virtual QCoro::Task<QList<ServiceExpensePaymentHistoryEntry>> getServiceExpensePayments(
        qint64 expenseId, qint64 projectId)
        = 0;
    virtual QCoro::Task<QList<RealEstateStockAllocation>> getStockAllocationsByProject(qint64 projectId) = 0;
    virtual QCoro::Task<RealEstateStockAllocation> createStockAllocation(
        RealEstateStockAllocation allocation, IdempotencyKey key)
        = 0;

    // Prospects.
    virtual QCoro::Task<QList<RealEstateProspect>> getProspects(
        bool includeArchived = false, std::optional<qint64> projectId = std::nullopt)
        = 0;
    virtual QCoro::Task<RealEstateProspect> getProspectById(qint64 prospectId) = 0;
    virtual QCoro::Task<RealEstateProspect> createProspect(RealEstateProspect prospect, IdempotencyKey key)
        = 0;
    virtual QCoro::Task<RealEstateProspect> updateProspect(
        qint64 prospectId, RealEstateProspect prospect, IdempotencyKey key)
        = 0;
    virtual QCoro::Task<> deleteProspect(qint64 prospectId, IdempotencyKey key) = 0;
    // The status has its own call beside updateProspect; the past changes are read with
    // getProspectStatusHistory.
    virtual QCoro::Task<RealEstateProspect> changeProspectStatus(
        qint64 prospectId, QString target, IdempotencyKey key)
        = 0;
    // Unlike a deleted prospect, an archived one can still be listed, by passing true for
    // `includeArchived` to getProspects, which leaves it out by default.
    virtual QCoro::Task<RealEstateProspect> archiveProspect(qint64 prospectId, IdempotencyKey key) = 0;
    virtual QCoro::Task<QList<RealEstateProspectStatusHistoryEntry>> getProspectStatusHistory(
        qint64 prospectId)
        = 0;
    // Absent when the server has none recorded (an ApiError of status 404); any other failure passes.
    virtual QCoro::Task<std::optional<RealEstateProspectRequirement>> getProspectRequirement(
        qint64 prospectId)
        = 0;
    // There is no separate create: the same call is used when getProspectRequirement came back
    // absent and when it gave a requirement to edit.
    virtual QCoro::Task<RealEstateProspectRequirement> saveProspectRequirement(
        qint64 prospectId, RealEstateProspectRequirement requirement, IdempotencyKey key)
        = 0;
    // Only the prospect's id is sent, so criteria still being edited in a form play no part; save
    // them first with saveProspectRequirement.
    virtual QCoro::Task<QList<RealEstateUnitMatch>> getMatchingUnits(qint64 prospectId) = 0;
    virtual QCoro::Task<QList<RealEstateProspectActivity>> getProspectActivities(qint64 prospectId) = 0;
    virtual QCoro::Task<RealEstateProspectActivity> createProspectActivity(
        qint64 prospectId, RealEstateProspectActivity activity, IdempotencyKey key)
        = 0;
    // An activity is addressed under its prospect, with the prospect's id first, here and in the
    // two calls below.
    virtual QCoro::Task<RealEstateProspectActivity> updateProspectActivity(
        qint64 prospectId, qint64 activityId, RealEstateProspectActivity activity, IdempotencyKey key)
        = 0;
    // Completing and cancelling send no activity, so unsaved edits do not go with them; the answer
    // is the activity after the change.
    virtual QCoro::Task<RealEstateProspectActivity> completeProspectActivity(
        qint64 prospectId, qint64 activityId, IdempotencyKey key)
        = 0;
    virtual QCoro::Task<RealEstateProspectActivity> cancelProspectActivity(
        qint64 prospectId, qint64 activityId, IdempotencyKey key)
        = 0;
};

} // namespace zantiro
