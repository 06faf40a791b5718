/*
 * Holds the filters and results of the anomaly review and reloads them when a filter changes. A
 * load publishes a loading state, starts the search and the summary with the filters found in the
 * state, then publishes both results or one shared error. The setters store their filter first and
 * then call load, which reads it back from the state.
 */
#include "features/purchase/purchase_control/purchase_control_controller.h"

#include "core/async/fire_and_forget.h"
#include "core/platform/clock.h"
#include "features/purchase/purchase_control/domain/get_purchase_anomalies_use_case.h"

#include <QPointer>

#include <exception>
#include <utility>

namespace zantiro {

using ControlState = PurchaseControlState;
using ControlSummary = PurchaseAnomalySummary;

ControlState ControlState::initial(const Clock& clock)
{
    // The day is read once, so both ends of the period agree even around midnight.
    const QDate today = clock.now().date();
    ControlState state;
    state.fromDate = QDateTime(QDate(today.year(), today.month(), 1), QTime(0, 0));
    state.toDate = QDateTime(today, QTime(23, 59, 59));
    return state;
}

PurchaseControlController::PurchaseControlController(
    std::shared_ptr<GetPurchaseAnomaliesUseCase> useCase, const Clock& clock)
    : StateNotifier(ControlState::initial(clock))
    , m_useCase(std::move(useCase))
{
    fireAndForget(load());
}

PurchaseControlController::~PurchaseControlController() = default;

QCoro::Task<> PurchaseControlController::load(std::optional<int> pageIndex)
{
    const int index = pageIndex.value_or(state().pageIndex);
    // Taken before any wait, so that a load started later makes this one stale.
    const LatestAnswer::Ticket ticket = m_loads.take();
    // The holder may be destroyed during a wait: the QPointer then turns null, while the local
    // shared_ptr keeps the use case alive.
    QPointer<StateNotifierBase> self = this;
    const std::shared_ptr<GetPurchaseAnomaliesUseCase> useCase = m_useCase;
    ControlState next = state();
    next.page = AsyncValue<ControlState::Page>::loading();
    next.summary = AsyncValue<ControlSummary>::loading();
    next.pageIndex = index;
    setState(next);

    // This reference is for use before the first co_await; afterwards the state may have changed
    // or be gone.
    const ControlState& asked = state();
    QCoro::Task<ControlState::Page> pageAsked
        = useCase->search(asked.anomalyType, asked.fromDate, index, asked.toDate);
    QCoro::Task<ControlSummary> summaryAsked
        = useCase->summary(asked.anomalyType, asked.fromDate, asked.toDate);
    std::optional<ControlState::Page> page;
    std::optional<ControlSummary> summary;
    std::exception_ptr error;
    std::optional<ControlState::Answer> failed;
    try {
        page = co_await pageAsked;
    } catch (const std::exception&) {
        error = std::current_exception();
        failed = ControlState::Answer::search;
    }
    // The summary is awaited even when the search has failed, but its own error is then dropped in
    // favour of the first.
    try {
        summary = co_await summaryAsked;
    } catch (const std::exception&) {
        if (!error) {
            error = std::current_exception();
            failed = ControlState::Answer::summary;
        }
    }
    // self is tested first, since state() below would otherwise be called on a destroyed holder.
    if (!self || !ticket.isLatest())
        co_return;
    ControlState done = state();
    done.failedAnswer = failed;
    if (error) {
        done.page = AsyncValue<ControlState::Page>::failure(error);
        done.summary = AsyncValue<ControlSummary>::failure(error);
    } else {
        // Without an error both awaits have finished, so both optionals hold a value.
        done.page = AsyncValue<ControlState::Page>::data(std::move(*page));
        done.summary = AsyncValue<ControlSummary>::data(*summary);
    }
    setState(std::move(done));
}

QCoro::Task<> PurchaseControlController::setDateRange(QDateTime from, QDateTime to)
{
    ControlState next = state();
    next.fromDate = std::move(from);
    next.toDate = std::move(to);
    setState(std::move(next));
    // Back to the first page, as the old page index may not exist under the new filter.
    return load(0);
}

QCoro::Task<> PurchaseControlController::setAnomalyType(std::optional<QString> type)
{
    ControlState next = state();
    next.anomalyType = std::move(type);
    setState(std::move(next));
    return load(0);
}

} // namespace zantiro
