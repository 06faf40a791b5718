#include "features/purchase/purchase_payment_reminder/purchase_payment_reminder_controller.h"

#include "common/paging/page_walk.h"
#include "core/async/fire_and_forget.h"
#include "core/network/write_once.h"
#include "features/purchase/purchase_payment_reminder/domain/purchase_payment_reminder_use_case.h"

#include <QPointer>

#include <exception>
#include <functional>
#include <stdexcept>
#include <utility>

namespace zantiro {

using ReminderState = PurchasePaymentReminderState;
using ReminderSummary = PurchasePaymentReminderSummary;

ReminderState ReminderState::copyWith(const Changes& changes) const
{
    ReminderState next = *this;
    if (changes.page)
        next.page = *changes.page;
    if (changes.summary)
        next.summary = *changes.summary;
    if (changes.pageIndex)
        next.pageIndex = *changes.pageIndex;
    if (changes.paymentType)
        next.paymentType = changes.paymentType;
    if (changes.status)
        next.status = changes.status;
    if (changes.overdueOnly)
        next.overdueOnly = *changes.overdueOnly;
    if (changes.dueToday)
        next.dueToday = *changes.dueToday;
    if (changes.finalized)
        next.finalized = *changes.finalized;
    if (changes.clearPaymentType)
        next.paymentType.reset();
    if (changes.clearStatus)
        next.status.reset();
    return next;
}

PurchasePaymentReminderFilters ReminderState::filters() const
{
    return PurchasePaymentReminderFilters {
        .paymentType = paymentType,
        .status = status,
        .dueToday = dueToday ? std::optional(true) : std::nullopt,
        .overdueOnly = overdueOnly ? std::optional(true) : std::nullopt,
        .finalized = finalized,
    };
}

PurchasePaymentReminderController::PurchasePaymentReminderController(
    std::shared_ptr<PurchasePaymentReminderUseCase> useCase, UnconfirmedWrites writes)
    : StateNotifier(ReminderState {})
    , m_useCase(std::move(useCase))
    , m_writes(std::move(writes))
{
    fireAndForget(load());
}

PurchasePaymentReminderController::~PurchasePaymentReminderController() = default;

QCoro::Task<> PurchasePaymentReminderController::load(std::optional<int> pageIndex)
{
    const int index = pageIndex.value_or(state().pageIndex);
    const LatestAnswer::Ticket ticket = m_loads.take();
    QPointer<StateNotifierBase> self = this;
    const std::shared_ptr<PurchasePaymentReminderUseCase> useCase = m_useCase;
    setState(state().copyWith({ .page = AsyncValue<ReminderState::Page>::loading(),
        .summary = AsyncValue<ReminderSummary>::loading(),
        .pageIndex = index }));

    // Both asked at once; the second is awaited even when the first failed.
    QCoro::Task<ReminderState::Page> pageAsked
        = useCase->search(index, ReminderState::kPageSize, state().filters());
    QCoro::Task<ReminderSummary> summaryAsked = useCase->summary();
    std::optional<ReminderState::Page> page;
    std::optional<ReminderSummary> summary;
    std::exception_ptr error;
    try {
        page = co_await pageAsked;
    } catch (...) {
        error = std::current_exception();
    }
    try {
        summary = co_await summaryAsked;
    } catch (...) {
        if (!error)
            error = std::current_exception();
    }
    if (!self || !ticket.isLatest())
        co_return;
    if (error)
        setState(state().copyWith({ .page = AsyncValue<ReminderState::Page>::failure(error),
            .summary = AsyncValue<ReminderSummary>::failure(error) }));
    else
        setState(state().copyWith({ .page = AsyncValue<ReminderState::Page>::data(std::move(*page)),
            .summary = AsyncValue<ReminderSummary>::data(*summary) }));
}

QCoro::Task<> PurchasePaymentReminderController::setPaymentType(std::optional<QString> type)
{
    setState(state().copyWith({ .paymentType = type, .clearPaymentType = !type }));
    return load(0);
}

QCoro::Task<> PurchasePaymentReminderController::setStatus(std::optional<QString> status)
{
    setState(state().copyWith({ .status = status, .clearStatus = !status }));
    return load(0);
}

QCoro::Task<> PurchasePaymentReminderController::setQuickFilter(QuickFilter filter)
{
    setState(state().copyWith({ .overdueOnly = filter.overdueOnly, .dueToday = filter.dueToday }));
    return load(0);
}

QCoro::Task<> PurchasePaymentReminderController::setFinalized(bool finalized)
{
    setState(state().copyWith({ .finalized = finalized }));
    return load(0);
}

QCoro::Task<> PurchasePaymentReminderController::resetFilters()
{
    setState(ReminderState {});
    return load(0);
}

// One action on a line: what it sends, and the line as it leaves it.
struct PurchasePaymentReminderController::Action {
    qint64 id = 0;
    std::function<QCoro::Task<PurchasePaymentReminderLine>(IdempotencyKey)> send;
    QString status; // the line's own status once done
    std::optional<QDate> dueDay {}; // a moved line's new due day
    std::optional<QDate> paidOn {}; // a cleared line's payment day
    std::optional<QString> reason {}; // a rejected line's reason, trimmed; none when not given
    bool rejects = false;
};

namespace {

constexpr int kReadBackPageSize = 100;

using Action = PurchasePaymentReminderController::Action;

// The line as the action leaves it: its status, its new due day, and the day or the reason it
// records when the server's line tells them.
bool leftBy(const PurchasePaymentReminderLine& line, const Action& action)
{
    if (line.status.value_or(QString()) != action.status)
        return false;
    if (action.dueDay && (!line.dueDate || line.dueDate->date() != *action.dueDay))
        return false;
    if (action.paidOn && line.actualPaymentDate && *line.actualPaymentDate != *action.paidOn)
        return false;
    if (action.rejects && line.rejectionReason
        && line.rejectionReason->trimmed() != action.reason.value_or(QString()))
        return false;
    return true;
}

// The line as the action leaves it, read from every page of the lines in that status; none when it
// is not so.
QCoro::Task<std::optional<PurchasePaymentReminderLine>> readActed(
    std::shared_ptr<PurchasePaymentReminderUseCase> useCase, Action action)
{
    const PurchasePaymentReminderFilters filters { .status = action.status, .finalized = true };
    QCoro::Task<std::optional<PurchasePaymentReminderLine>> finding
        = findInPages<PurchasePaymentReminderLine>(
            [useCase, filters](int page) { return useCase->search(page, kReadBackPageSize, filters); },
            [id = action.id](const PurchasePaymentReminderLine& line) { return line.id == id; });
    const std::optional<PurchasePaymentReminderLine> line = co_await finding;
    co_return line&& leftBy(*line, action) ? line : std::nullopt;
}

} // namespace

QCoro::Task<> PurchasePaymentReminderController::cancel(qint64 id)
{
    const std::shared_ptr<PurchasePaymentReminderUseCase> useCase = m_useCase;
    return act(Action { .id = id,
        .send = [useCase, id](IdempotencyKey key) { return useCase->cancel(id, std::move(key)); },
        .status = QStringLiteral("CANCELED") });
}

QCoro::Task<> PurchasePaymentReminderController::reschedule(qint64 id, QDateTime newDueDate)
{
    const std::shared_ptr<PurchasePaymentReminderUseCase> useCase = m_useCase;
    return act(Action { .id = id,
        .send = [useCase, id, newDueDate](
                    IdempotencyKey key) { return useCase->reschedule(id, newDueDate, std::move(key)); },
        .status = QStringLiteral("PENDING"),
        .dueDay = newDueDate.date() });
}

QCoro::Task<> PurchasePaymentReminderController::markRejected(qint64 id, std::optional<QString> reason)
{
    const std::shared_ptr<PurchasePaymentReminderUseCase> useCase = m_useCase;
    const QString given = reason.value_or(QString()).trimmed();
    return act(Action { .id = id,
        .send = [useCase, id, reason](
                    IdempotencyKey key) { return useCase->markRejected(id, reason, std::move(key)); },
        .status = QStringLiteral("REJECTED"),
        .reason = given.isEmpty() ? std::nullopt : std::optional(given),
        .rejects = true });
}

QCoro::Task<> PurchasePaymentReminderController::markCleared(qint64 id, QDateTime actualPaymentDate)
{
    const std::shared_ptr<PurchasePaymentReminderUseCase> useCase = m_useCase;
    return act(Action { .id = id,
        .send
        = [useCase, id, actualPaymentDate](
              IdempotencyKey key) { return useCase->markCleared(id, actualPaymentDate, std::move(key)); },
        .status = QStringLiteral("CLEARED"),
        .paidOn = actualPaymentDate.date() });
}

// One intent per line while its outcome is unknown: another action asked on that line meanwhile
// settles the first one before it goes (writeOnce's earlier request). Done, the first left the line
// pending (moved) or finalised it: a pending line takes the new action under a key of its own, a
// finalised one none.
QCoro::Task<> PurchasePaymentReminderController::act(Action action)
{
    QPointer<StateNotifierBase> self = this;
    UnconfirmedWrites writes = m_writes;
    const QString target = QStringLiteral("purchase-payment-reminders/%1/action").arg(action.id);
    const WriteIntent intent = writes.take(target);
    const std::shared_ptr<PurchasePaymentReminderUseCase> useCase = m_useCase;
    // A first attempt refused as finalised is another's doing: the Part keeps the page then.
    QCoro::Task<WriteResult<PurchasePaymentReminderLine>> writing = writeOnce(
        intent, action.send, [useCase, action] { return readActed(useCase, action); },
        ReadAfterDone::whenRetried);
    const WriteResult<PurchasePaymentReminderLine> result = co_await writing;
    if (!intent.isPending())
        writes.forget(target);
    if (!self)
        co_return;
    if (result.earlierIsSaved()) {
        const bool stillPending
            = result.record && result.record->status.value_or(QString()) == QStringLiteral("PENDING");
        if (stillPending) {
            QCoro::Task<> next = act(std::move(action));
            co_await next;
            co_return;
        }
        QCoro::Task<> reload = load();
        co_await reload;
        throw std::runtime_error("L'action demandée plus tôt sur ce règlement est enregistrée et l'a "
                                 "finalisé : la nouvelle n'a pas été envoyée.");
    }
    const bool reread = result.status == WriteStatus::alreadyDone && result.retried;
    if (result.isSaved() || reread) {
        // The reload brings the line's new state; the answered line is not used.
        QCoro::Task<> reload = load();
        co_await reload;
    }
    if (!result.isSaved() && !result.found)
        std::rethrow_exception(unconfirmedFailure(result));
}

} // namespace zantiro
