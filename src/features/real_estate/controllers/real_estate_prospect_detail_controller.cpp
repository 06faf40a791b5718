/*
 * Loads a prospect's sheet in two stages and lets its parts be read again separately. loadAll
 * fetches the prospect, publishes a sheet holding it, then starts the four section reads, which
 * all run through refreshSection. Changes to a loaded sheet go through updateData, which starts
 * from the state of that moment, so sections answering in any order do not undo one another. Each
 * part has its own LatestAnswer, and a ticket taken before the read decides whether its answer may
 * still land.
 */
#include "features/real_estate/controllers/real_estate_prospect_detail_controller.h"

#include <QPointer>

#include <exception>
#include <utility>

namespace zantiro {

// Copies the sheet, then moves in the parts that are set. For the requirement the outer optional
// means "replace" and the inner one is the value, so data holding nullopt replaces the section,
// while an empty member keeps it.
RealEstateProspectDetailState RealEstateProspectDetailState::copyWith(Changes changes) const
{
    RealEstateProspectDetailState next = *this;
    if (changes.prospect)
        next.prospect = std::move(*changes.prospect);
    if (changes.requirement)
        next.requirement = std::move(*changes.requirement);
    if (changes.activities)
        next.activities = std::move(*changes.activities);
    if (changes.statusHistory)
        next.statusHistory = std::move(*changes.statusHistory);
    if (changes.reservations)
        next.reservations = std::move(*changes.reservations);
    return next;
}

RealEstateProspectDetailController::RealEstateProspectDetailController(
    std::shared_ptr<RealEstateRepository> repository, qint64 prospectId)
    : StateNotifier(State::loading())
    , m_repository(std::move(repository))
    , m_prospectId(prospectId)
{
}

// Reads, changes and stores without a wait in between, so no other answer can slip in and be lost.
// The change runs at most once, which lets callers move their value into it.
void RealEstateProspectDetailController::updateData(
    const std::function<RealEstateProspectDetailState(const RealEstateProspectDetailState&)>& change)
{
    if (state().isLoading() || state().hasError() || !state().value())
        return;
    setState(State::data(change(*state().value())));
}

QCoro::Task<> RealEstateProspectDetailController::loadAll()
{
    const std::shared_ptr<RealEstateRepository> repository = m_repository;
    const LatestAnswer::Ticket sheet = m_sheetLoads.take();
    m_prospectReads.cancel(); // an older refreshProspect must not land in the new sheet
    QPointer<StateNotifierBase> self = this;
    setState(State::loading());
    std::optional<RealEstateProspect> prospect;
    std::exception_ptr error;
    try {
        QCoro::Task<RealEstateProspect> pending = repository->getProspectById(m_prospectId);
        prospect = co_await pending;
    } catch (...) {
        error = std::current_exception();
    }
    // After a newer loadAll this answer is dropped whether it succeeded or failed, so an old error
    // cannot replace the newer sheet.
    if (!self || !sheet.isLatest())
        co_return;
    if (error) {
        setState(State::failure(error));
        co_return;
    }
    RealEstateProspectDetailState loaded;
    loaded.prospect = std::move(*prospect);
    // Must come before the section reads: updateData ignores changes while the sheet is loading,
    // so their loading states would be lost.
    setState(State::data(std::move(loaded)));
    // A QCoro task starts running when it is created, so all four reads are under way before the
    // first await. Awaiting each call directly would run them one after another.
    QCoro::Task<> requirement = refreshRequirement();
    QCoro::Task<> activities = refreshActivities();
    QCoro::Task<> history = refreshStatusHistory();
    QCoro::Task<> reservations = refreshReservations();
    co_await requirement;
    co_await activities;
    co_await history;
    co_await reservations;
}

QCoro::Task<> RealEstateProspectDetailController::refreshProspect()
{
    const std::shared_ptr<RealEstateRepository> repository = m_repository;
    const LatestAnswer::Ticket read = m_prospectReads.take();
    QPointer<StateNotifierBase> self = this;
    QCoro::Task<RealEstateProspect> pending = repository->getProspectById(m_prospectId);
    // There is no try here, so a failed read leaves through the task before the state is touched.
    RealEstateProspect prospect = co_await pending;
    if (!self || !read.isLatest())
        co_return;
    updateData([&prospect](const RealEstateProspectDetailState& current) {
        return current.copyWith({ .prospect = std::move(prospect) });
    });
}

// The shared course of a section read. The member pointer picks the section, and V is what its
// AsyncValue holds. The reader is taken by value, so it lives in the coroutine frame, while the
// ticket series is a reference used only before the first wait.
template <class V>
QCoro::Task<> RealEstateProspectDetailController::refreshSection(LatestAnswer& reads,
    AsyncValue<V> RealEstateProspectDetailState::*section,
    std::function<QCoro::Task<V>(RealEstateRepository&)> read)
{
    const std::shared_ptr<RealEstateRepository> repository = m_repository;
    const LatestAnswer::Ticket ticket = reads.take();
    QPointer<StateNotifierBase> self = this;
    // Uses the controller, so after the wait it may be called only once self has been tested.
    const auto put = [this, section](AsyncValue<V> value) {
        updateData([section, &value](const RealEstateProspectDetailState& current) {
            RealEstateProspectDetailState next = current;
            next.*section = std::move(value);
            return next;
        });
    };
    put(AsyncValue<V>::loading());
    // For the requirement V is itself an optional: an answer of "none" fills the outer one with an
    // empty inner one.
    std::optional<V> value;
    std::exception_ptr error;
    try {
        // Calling the reader inside the try also turns an exception thrown before any task exists
        // into the section's error.
        QCoro::Task<V> pending = read(*repository);
        value = co_await pending;
    } catch (...) {
        error = std::current_exception();
    }
    if (!self || !ticket.isLatest())
        co_return;
    put(error ? AsyncValue<V>::failure(error) : AsyncValue<V>::data(std::move(*value)));
}

QCoro::Task<> RealEstateProspectDetailController::refreshRequirement()
{
    // The id is copied so that the reader captures a number and not the controller.
    const qint64 id = m_prospectId;
    return refreshSection<std::optional<RealEstateProspectRequirement>>(m_requirementReads,
        &RealEstateProspectDetailState::requirement,
        [id](RealEstateRepository& repository) { return repository.getProspectRequirement(id); });
}

QCoro::Task<> RealEstateProspectDetailController::refreshActivities()
{
    const qint64 id = m_prospectId;
    return refreshSection<QList<RealEstateProspectActivity>>(m_activityReads,
        &RealEstateProspectDetailState::activities,
        [id](RealEstateRepository& repository) { return repository.getProspectActivities(id); });
}

QCoro::Task<> RealEstateProspectDetailController::refreshStatusHistory()
{
    const qint64 id = m_prospectId;
    return refreshSection<QList<RealEstateProspectStatusHistoryEntry>>(m_historyReads,
        &RealEstateProspectDetailState::statusHistory,
        [id](RealEstateRepository& repository) { return repository.getProspectStatusHistory(id); });
}

// The reservations have their own ticket series, so reading them again does not make a running
// read of another section old.
QCoro::Task<> RealEstateProspectDetailController::refreshReservations()
{
    const qint64 id = m_prospectId;
    return refreshSection<QList<RealEstateReservation>>(m_reservationReads,
        &RealEstateProspectDetailState::reservations,
        [id](RealEstateRepository& repository) { return repository.getReservationsByProspect(id); });
}

} // namespace zantiro
