/*
 * Connects the real-estate pages to RealEstateRepository: fetchAll or fetchFor names the request
 * that fills a list, and the writes hand their repository task to thenReload. The base runs the
 * fetch from loadPage and publishes the result, so only forget sets the state itself here. A
 * holder bound to a project needs setProject first, since until then its fetch yields an empty
 * list without a request. Records, ids and keys go to the repository as given.
 */
#include "features/real_estate/controllers/real_estate_list_controllers.h"

#include <utility>

namespace zantiro {

// Projects.

QCoro::Task<QList<RealEstateProject>> RealEstateProjectController::fetchAll()
{
    return repository()->getProjects();
}

// The repository call is made first and its task handed over; thenReload awaits it, then runs
// loadPage, so the state passes through loading before the caller gets the record. If the write
// throws, the list held stays as it was.
QCoro::Task<RealEstateProject> RealEstateProjectController::create(
    RealEstateProject project, IdempotencyKey key)
{
    return thenReload(repository()->createProject(std::move(project), std::move(key)));
}

QCoro::Task<RealEstateProject> RealEstateProjectController::update(
    qint64 projectId, RealEstateProject project, IdempotencyKey key)
{
    return thenReload(repository()->updateProject(projectId, std::move(project), std::move(key)));
}

QCoro::Task<> RealEstateProjectController::deleteItem(qint64 projectId, IdempotencyKey key)
{
    return thenReload(repository()->deleteProject(projectId, std::move(key)));
}

// This read and the ones below hand back the repository's own task. They take no load ticket, so a
// running loadPage is not superseded, and a failure reaches the caller instead of the error state.
QCoro::Task<RealEstateProject> RealEstateProjectController::findById(qint64 projectId)
{
    return repository()->getProjectById(projectId);
}

QCoro::Task<RealEstateProjectOverview> RealEstateProjectController::getOverview(qint64 projectId)
{
    return repository()->getProjectOverview(projectId);
}

QCoro::Task<RealEstateProjectAlerts> RealEstateProjectController::getAlerts(qint64 projectId)
{
    return repository()->getProjectAlerts(projectId);
}

QCoro::Task<QList<RealEstateFinancialEvolutionPoint>> RealEstateProjectController::getFinancialEvolution(
    qint64 projectId)
{
    return repository()->getFinancialEvolution(projectId);
}

QCoro::Task<QList<RealEstateSalesEvolutionPoint>> RealEstateProjectController::getSalesEvolution(
    qint64 projectId)
{
    return repository()->getSalesEvolution(projectId);
}

// The limit is forwarded as it is, zero and negative values included.
QCoro::Task<QList<RealEstateActivity>> RealEstateProjectController::getRecentActivity(
    qint64 projectId, int limit)
{
    return repository()->getRecentActivity(projectId, limit);
}

// Prospects.

QCoro::Task<QList<RealEstateProspect>> RealEstateProspectController::fetchAll()
{
    return repository()->getProspects(m_includeArchived);
}

QCoro::Task<> RealEstateProspectController::setIncludeArchived(bool includeArchived)
{
    if (includeArchived == m_includeArchived)
        co_return;
    // Set before loadPage, because fetchAll reads the flag to build its request. It stays changed
    // even if that load fails, so asking for the same value again returns early and loadPage is
    // the way to retry.
    m_includeArchived = includeArchived;
    QCoro::Task<> reload = loadPage();
    co_await reload;
}

QCoro::Task<RealEstateProspect> RealEstateProspectController::create(
    RealEstateProspect prospect, IdempotencyKey key)
{
    return thenReload(repository()->createProspect(std::move(prospect), std::move(key)));
}

QCoro::Task<RealEstateProspect> RealEstateProspectController::update(
    qint64 prospectId, RealEstateProspect prospect, IdempotencyKey key)
{
    return thenReload(repository()->updateProspect(prospectId, std::move(prospect), std::move(key)));
}

QCoro::Task<> RealEstateProspectController::deleteItem(qint64 prospectId, IdempotencyKey key)
{
    return thenReload(repository()->deleteProspect(prospectId, std::move(key)));
}

QCoro::Task<RealEstateProspect> RealEstateProspectController::changeStatus(
    qint64 prospectId, QString target, IdempotencyKey key)
{
    return thenReload(repository()->changeProspectStatus(prospectId, std::move(target), std::move(key)));
}

// The reload asks with m_includeArchived as it stands, so that flag decides whether archived
// prospects are requested, not this call.
QCoro::Task<RealEstateProspect> RealEstateProspectController::archive(qint64 prospectId, IdempotencyKey key)
{
    return thenReload(repository()->archiveProspect(prospectId, std::move(key)));
}

// Budget lines.

namespace {

using LineStep
    = QCoro::Task<RealEstateProjectBudgetLine> (RealEstateRepository::*)(qint64, qint64, IdempotencyKey);

} // namespace

QCoro::Task<QList<RealEstateProjectBudgetLine>> RealEstateBudgetLineController::fetchFor(qint64 projectId)
{
    return repository()->getBudgetLines(projectId);
}

// Needs no held project. The reload still lists the held one: a line written for project 7 while 3
// is held is followed by a fetch of 3.
QCoro::Task<RealEstateProjectBudgetLine> RealEstateBudgetLineController::create(
    RealEstateProjectBudgetLine line, IdempotencyKey key)
{
    return thenReload(repository()->createBudgetLine(std::move(line), std::move(key)));
}

QCoro::Task<RealEstateProjectBudgetLine> RealEstateBudgetLineController::update(
    qint64 lineId, RealEstateProjectBudgetLine line, IdempotencyKey key)
{
    return thenReload(repository()->updateBudgetLine(lineId, std::move(line), std::move(key)));
}

QCoro::Task<> RealEstateBudgetLineController::deleteItem(qint64 lineId, IdempotencyKey key)
{
    if (const std::optional<qint64> project = projectId()) {
        QCoro::Task<> deleted = thenReload(repository()->deleteBudgetLine(*project, lineId, std::move(key)));
        co_await deleted;
        co_return;
    }
    // Without a project the fetch yields an empty list, so the state goes to loading and then to a
    // page of 0 elements, and the caller sees a normal end.
    QCoro::Task<> reload = loadPage();
    co_await reload;
}

namespace {

// The request is built only once the project is known: without one, nothing is sent.
QCoro::Task<RealEstateProjectBudgetLine> lineStep(std::shared_ptr<RealEstateRepository> repository,
    std::optional<qint64> projectId, LineStep step, qint64 lineId, IdempotencyKey key)
{
    // Thrown inside a coroutine, the error is stored in the returned task and surfaces when
    // thenReload awaits it, ahead of the reload, so the list held is left alone.
    if (!projectId)
        throw RealEstateNoProjectError();
    // shared_ptr has no ->* operator, hence the dereference before the member pointer is applied.
    // The project id is a by-value parameter: if setProject goes from 3 to 7 meanwhile, this
    // request stays under 3 while the reload after it lists 7.
    QCoro::Task<RealEstateProjectBudgetLine> pending
        = ((*repository).*step)(*projectId, lineId, std::move(key));
    RealEstateProjectBudgetLine line = co_await pending;
    co_return line;
}

} // namespace

// The four lifecycle actions differ only in the member pointer passed. A new one fits if its
// repository method takes project id, line id and key, and returns the budget line.
QCoro::Task<RealEstateProjectBudgetLine> RealEstateBudgetLineController::archive(
    qint64 lineId, IdempotencyKey key)
{
    return thenReload(lineStep(
        repository(), projectId(), &RealEstateRepository::archiveBudgetLine, lineId, std::move(key)));
}

QCoro::Task<RealEstateProjectBudgetLine> RealEstateBudgetLineController::lock(
    qint64 lineId, IdempotencyKey key)
{
    return thenReload(
        lineStep(repository(), projectId(), &RealEstateRepository::lockBudgetLine, lineId, std::move(key)));
}

QCoro::Task<RealEstateProjectBudgetLine> RealEstateBudgetLineController::activate(
    qint64 lineId, IdempotencyKey key)
{
    return thenReload(lineStep(
        repository(), projectId(), &RealEstateRepository::activateBudgetLine, lineId, std::move(key)));
}

QCoro::Task<RealEstateProjectBudgetLine> RealEstateBudgetLineController::unlock(
    qint64 lineId, IdempotencyKey key)
{
    return thenReload(
        lineStep(repository(), projectId(), &RealEstateRepository::unlockBudgetLine, lineId, std::move(key)));
}

// Phases.

QCoro::Task<QList<RealEstateProjectPhase>> RealEstateProjectPhaseController::fetchFor(qint64 projectId)
{
    return repository()->getProjectPhases(projectId);
}

QCoro::Task<RealEstateProjectPhase> RealEstateProjectPhaseController::create(
    RealEstateProjectPhase phase, IdempotencyKey key)
{
    return thenReload(repository()->createProjectPhase(std::move(phase), std::move(key)));
}

QCoro::Task<RealEstateProjectPhase> RealEstateProjectPhaseController::update(
    qint64 phaseId, RealEstateProjectPhase phase, IdempotencyKey key)
{
    return thenReload(repository()->updateProjectPhase(phaseId, std::move(phase), std::move(key)));
}

QCoro::Task<> RealEstateProjectPhaseController::deleteItem(qint64 phaseId, IdempotencyKey key)
{
    if (const std::optional<qint64> project = projectId()) {
        // The project id comes first and the phase id second; both are qint64, so the compiler
        // would not notice them swapped.
        QCoro::Task<> deleted
            = thenReload(repository()->deleteProjectPhase(*project, phaseId, std::move(key)));
        co_await deleted;
        co_return;
    }
    QCoro::Task<> reload = loadPage();
    co_await reload;
}

// Units.

QCoro::Task<QList<RealEstateUnit>> RealEstateUnitController::fetchFor(qint64 projectId)
{
    return repository()->getUnitsByProject(projectId);
}

QCoro::Task<RealEstateUnit> RealEstateUnitController::create(RealEstateUnit unit, IdempotencyKey key)
{
    return thenReload(repository()->createUnit(std::move(unit), std::move(key)));
}

QCoro::Task<RealEstateUnit> RealEstateUnitController::update(
    qint64 unitId, RealEstateUnit unit, IdempotencyKey key)
{
    return thenReload(repository()->updateUnit(unitId, std::move(unit), std::move(key)));
}

// The unit id is all the repository call takes, so unlike phases and budget lines this delete goes
// out even when no project is held.
QCoro::Task<> RealEstateUnitController::deleteItem(qint64 unitId, IdempotencyKey key)
{
    return thenReload(repository()->deleteUnit(unitId, std::move(key)));
}

// Edits the held page alone: no request is sent and no load ticket taken, so a load still running
// can publish its own list over the result.
void RealEstateUnitController::forget(qint64 unitId)
{
    if (!state().hasValue())
        return;
    Page held = *state().value();
    // removeIf returns how many entries it dropped; 0 means the unit was not listed, and returning
    // here spares watchers an update with the same content.
    if (held.content.removeIf([unitId](const RealEstateUnit& unit) { return unit.id == unitId; }) == 0)
        return;
    // The total must follow the content, as it does in realEstateWholePage: 12 units less one
    // gives 11. totalPages stays 1 even when the list becomes empty, as for an empty list loaded
    // whole.
    held.totalElements = held.content.size();
    setState(State::data(std::move(held)));
}

QCoro::Task<RealEstateUnit> RealEstateUnitController::deliver(
    qint64 unitId, QDateTime deliveryDate, IdempotencyKey key)
{
    return thenReload(repository()->deliverUnit(unitId, std::move(deliveryDate), std::move(key)));
}

// Reservations.

QCoro::Task<QList<RealEstateReservation>> RealEstateReservationController::fetchFor(qint64 projectId)
{
    return repository()->getReservationsByProject(projectId);
}

QCoro::Task<RealEstateReservation> RealEstateReservationController::create(
    RealEstateReservation reservation, IdempotencyKey key)
{
    return thenReload(repository()->createReservation(std::move(reservation), std::move(key)));
}

// Only the reservations are reloaded; the unit and contract holders keep what they list until they
// are loaded themselves.
QCoro::Task<RealEstateReservation> RealEstateReservationController::confirm(
    qint64 reservationId, IdempotencyKey key)
{
    return thenReload(repository()->confirmReservation(reservationId, std::move(key)));
}

QCoro::Task<RealEstateReservation> RealEstateReservationController::cancel(
    qint64 reservationId, IdempotencyKey key)
{
    return thenReload(repository()->cancelReservation(reservationId, std::move(key)));
}

// Contracts.

QCoro::Task<QList<RealEstateClientContract>> RealEstateContractController::fetchFor(qint64 projectId)
{
    return repository()->getContractsByProject(projectId);
}

QCoro::Task<RealEstateClientContract> RealEstateContractController::createDraft(
    RealEstateClientContract contract, IdempotencyKey key)
{
    return thenReload(repository()->createContractDraft(std::move(contract), std::move(key)));
}

QCoro::Task<RealEstateClientContract> RealEstateContractController::updateDraft(
    qint64 contractId, RealEstateClientContract contract, IdempotencyKey key)
{
    return thenReload(repository()->updateContractDraft(contractId, std::move(contract), std::move(key)));
}

// The instalment count is forwarded without a range check. The reload covers the contracts only: a
// payment schedule already held elsewhere changes when its own holder loads again.
QCoro::Task<RealEstateClientContract> RealEstateContractController::sign(
    qint64 contractId, int installmentCount, IdempotencyKey key)
{
    return thenReload(repository()->signContract(contractId, installmentCount, std::move(key)));
}

QCoro::Task<RealEstateClientContract> RealEstateContractController::cancel(
    qint64 contractId, IdempotencyKey key)
{
    return thenReload(repository()->cancelContract(contractId, std::move(key)));
}

// Service expenses.

QCoro::Task<QList<RealEstateProjectServiceExpense>> RealEstateServiceExpenseController::fetchFor(
    qint64 projectId)
{
    return repository()->getServiceExpensesByProject(projectId);
}

QCoro::Task<RealEstateProjectServiceExpense> RealEstateServiceExpenseController::create(
    RealEstateProjectServiceExpense expense, IdempotencyKey key)
{
    return thenReload(repository()->createServiceExpense(std::move(expense), std::move(key)));
}

// The two projects may differ: with 7 given and 3 held, the write goes under 7 and the reload
// fetches 3.
QCoro::Task<RealEstateProjectServiceExpense> RealEstateServiceExpenseController::changeStatus(
    qint64 expenseId, qint64 projectId, QString target, IdempotencyKey key)
{
    return thenReload(
        repository()->changeServiceExpenseStatus(expenseId, projectId, std::move(target), std::move(key)));
}

// Stock allocations.

QCoro::Task<QList<RealEstateStockAllocation>> RealEstateStockAllocationController::fetchFor(qint64 projectId)
{
    return repository()->getStockAllocationsByProject(projectId);
}

// The caller receives the server's record, not the argument, which was moved into the request.
QCoro::Task<RealEstateStockAllocation> RealEstateStockAllocationController::create(
    RealEstateStockAllocation allocation, IdempotencyKey key)
{
    return thenReload(repository()->createStockAllocation(std::move(allocation), std::move(key)));
}

} // namespace zantiro
