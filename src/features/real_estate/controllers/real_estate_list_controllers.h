#pragma once

#include "features/real_estate/controllers/real_estate_list_controller.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>

namespace zantiro {

// The lists the real-estate pages show, one holder each for the application's run. Every write
// goes to the repository and, once it succeeded, reloads the whole list before it returns.

// Every project. Its reads give the server's answer and never touch the state.
class RealEstateProjectController final : public RealEstateListController<RealEstateProject> {
public:
    using RealEstateListController::RealEstateListController;

    QCoro::Task<RealEstateProject> create(RealEstateProject project, IdempotencyKey key);
    QCoro::Task<RealEstateProject> update(qint64 projectId, RealEstateProject project, IdempotencyKey key);
    QCoro::Task<> deleteItem(qint64 projectId, IdempotencyKey key);

    QCoro::Task<RealEstateProject> findById(qint64 projectId);
    QCoro::Task<RealEstateProjectOverview> getOverview(qint64 projectId);
    QCoro::Task<RealEstateProjectAlerts> getAlerts(qint64 projectId);
    QCoro::Task<QList<RealEstateFinancialEvolutionPoint>> getFinancialEvolution(qint64 projectId);
    QCoro::Task<QList<RealEstateSalesEvolutionPoint>> getSalesEvolution(qint64 projectId);
    QCoro::Task<QList<RealEstateActivity>> getRecentActivity(qint64 projectId, int limit);

protected:
    QCoro::Task<QList<RealEstateProject>> fetchAll() override;
};

// The prospects of every project; the archived ones only when asked for.
class RealEstateProspectController final : public RealEstateListController<RealEstateProspect> {
public:
    using RealEstateListController::RealEstateListController;

    bool includeArchived() const { return m_includeArchived; }
    // Reloads, and waits for it, only when the flag changes.
    QCoro::Task<> setIncludeArchived(bool includeArchived);

    QCoro::Task<RealEstateProspect> create(RealEstateProspect prospect, IdempotencyKey key);
    QCoro::Task<RealEstateProspect> update(
        qint64 prospectId, RealEstateProspect prospect, IdempotencyKey key);
    QCoro::Task<> deleteItem(qint64 prospectId, IdempotencyKey key);
    QCoro::Task<RealEstateProspect> changeStatus(qint64 prospectId, QString target, IdempotencyKey key);
    QCoro::Task<RealEstateProspect> archive(qint64 prospectId, IdempotencyKey key);

protected:
    QCoro::Task<QList<RealEstateProspect>> fetchAll() override;

private:
    bool m_includeArchived = false;
};

// A project's budget lines. The lifecycle actions are written under the held project: without one
// they fail before any request and reload nothing.
class RealEstateBudgetLineController final
    : public RealEstateProjectListController<RealEstateProjectBudgetLine> {
public:
    using RealEstateProjectListController::RealEstateProjectListController;

    // The line names its own project.
    QCoro::Task<RealEstateProjectBudgetLine> create(RealEstateProjectBudgetLine line, IdempotencyKey key);
    QCoro::Task<RealEstateProjectBudgetLine> update(
        qint64 lineId, RealEstateProjectBudgetLine line, IdempotencyKey key);
    // Sent only when a project is held; the list is reloaded either way.
    QCoro::Task<> deleteItem(qint64 lineId, IdempotencyKey key);
    QCoro::Task<RealEstateProjectBudgetLine> archive(qint64 lineId, IdempotencyKey key);
    QCoro::Task<RealEstateProjectBudgetLine> lock(qint64 lineId, IdempotencyKey key);
    QCoro::Task<RealEstateProjectBudgetLine> activate(qint64 lineId, IdempotencyKey key);
    QCoro::Task<RealEstateProjectBudgetLine> unlock(qint64 lineId, IdempotencyKey key);

protected:
    QCoro::Task<QList<RealEstateProjectBudgetLine>> fetchFor(qint64 projectId) override;
};

// A project's site phases.
class RealEstateProjectPhaseController final
    : public RealEstateProjectListController<RealEstateProjectPhase> {
public:
    using RealEstateProjectListController::RealEstateProjectListController;

    // The phase names its own project.
    QCoro::Task<RealEstateProjectPhase> create(RealEstateProjectPhase phase, IdempotencyKey key);
    QCoro::Task<RealEstateProjectPhase> update(
        qint64 phaseId, RealEstateProjectPhase phase, IdempotencyKey key);
    // Sent only when a project is held; the list is reloaded either way.
    QCoro::Task<> deleteItem(qint64 phaseId, IdempotencyKey key);

protected:
    QCoro::Task<QList<RealEstateProjectPhase>> fetchFor(qint64 projectId) override;
};

// A project's units.
class RealEstateUnitController final : public RealEstateProjectListController<RealEstateUnit> {
public:
    using RealEstateProjectListController::RealEstateProjectListController;

    QCoro::Task<RealEstateUnit> create(RealEstateUnit unit, IdempotencyKey key);
    QCoro::Task<RealEstateUnit> update(qint64 unitId, RealEstateUnit unit, IdempotencyKey key);
    QCoro::Task<> deleteItem(qint64 unitId, IdempotencyKey key);
    // A unit the server no longer holds leaves the list held at once: a deletion settled without
    // the list read again (its retry answered "introuvable") never leaves it offered for booking.
    void forget(qint64 unitId);
    // The day only travels.
    QCoro::Task<RealEstateUnit> deliver(qint64 unitId, QDateTime deliveryDate, IdempotencyKey key);

protected:
    QCoro::Task<QList<RealEstateUnit>> fetchFor(qint64 projectId) override;
};

// A project's reservations.
class RealEstateReservationController final : public RealEstateProjectListController<RealEstateReservation> {
public:
    using RealEstateProjectListController::RealEstateProjectListController;

    QCoro::Task<RealEstateReservation> create(RealEstateReservation reservation, IdempotencyKey key);
    QCoro::Task<RealEstateReservation> confirm(qint64 reservationId, IdempotencyKey key);
    QCoro::Task<RealEstateReservation> cancel(qint64 reservationId, IdempotencyKey key);

protected:
    QCoro::Task<QList<RealEstateReservation>> fetchFor(qint64 projectId) override;
};

// A project's sale contracts.
class RealEstateContractController final : public RealEstateProjectListController<RealEstateClientContract> {
public:
    using RealEstateProjectListController::RealEstateProjectListController;

    QCoro::Task<RealEstateClientContract> createDraft(RealEstateClientContract contract, IdempotencyKey key);
    QCoro::Task<RealEstateClientContract> updateDraft(
        qint64 contractId, RealEstateClientContract contract, IdempotencyKey key);
    QCoro::Task<RealEstateClientContract> sign(qint64 contractId, int installmentCount, IdempotencyKey key);
    QCoro::Task<RealEstateClientContract> cancel(qint64 contractId, IdempotencyKey key);

protected:
    QCoro::Task<QList<RealEstateClientContract>> fetchFor(qint64 projectId) override;
};

// A project's service expenses.
class RealEstateServiceExpenseController final
    : public RealEstateProjectListController<RealEstateProjectServiceExpense> {
public:
    using RealEstateProjectListController::RealEstateProjectListController;

    QCoro::Task<RealEstateProjectServiceExpense> create(
        RealEstateProjectServiceExpense expense, IdempotencyKey key);
    // Under the project given here, not the one held.
    QCoro::Task<RealEstateProjectServiceExpense> changeStatus(
        qint64 expenseId, qint64 projectId, QString target, IdempotencyKey key);

protected:
    QCoro::Task<QList<RealEstateProjectServiceExpense>> fetchFor(qint64 projectId) override;
};

// The site stock given to a project.
class RealEstateStockAllocationController final
    : public RealEstateProjectListController<RealEstateStockAllocation> {
public:
    using RealEstateProjectListController::RealEstateProjectListController;

    QCoro::Task<RealEstateStockAllocation> create(RealEstateStockAllocation allocation, IdempotencyKey key);

protected:
    QCoro::Task<QList<RealEstateStockAllocation>> fetchFor(qint64 projectId) override;
};

} // namespace zantiro
