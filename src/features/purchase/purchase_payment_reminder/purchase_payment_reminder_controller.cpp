#include "features/purchase/purchase_payment_reminder/purchase_payment_reminder_controller.h"

#include "core/async/fire_and_forget.h"
#include "features/purchase/purchase_payment_reminder/domain/purchase_payment_reminder_use_case.h"

#include <QPointer>

#include <exception>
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
    std::shared_ptr<PurchasePaymentReminderUseCase> useCase)
    : StateNotifier(ReminderState {})
    , m_useCase(std::move(useCase))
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

QCoro::Task<> PurchasePaymentReminderController::cancel(qint64 id)
{
    return reloadAfter(m_useCase->cancel(id));
}

QCoro::Task<> PurchasePaymentReminderController::reschedule(qint64 id, QDateTime newDueDate)
{
    return reloadAfter(m_useCase->reschedule(id, std::move(newDueDate)));
}

QCoro::Task<> PurchasePaymentReminderController::markRejected(qint64 id, std::optional<QString> reason)
{
    return reloadAfter(m_useCase->markRejected(id, std::move(reason)));
}

QCoro::Task<> PurchasePaymentReminderController::markCleared(qint64 id, QDateTime actualPaymentDate)
{
    return reloadAfter(m_useCase->markCleared(id, std::move(actualPaymentDate)));
}

QCoro::Task<> PurchasePaymentReminderController::reloadAfter(QCoro::Task<PurchasePaymentReminderLine> action)
{
    QPointer<StateNotifierBase> self = this;
    co_await action; // the reload brings the line's new state; the answered line is not used
    if (!self)
        co_return;
    QCoro::Task<> reload = load();
    co_await reload;
}

} // namespace zantiro
