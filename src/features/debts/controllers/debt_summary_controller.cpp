/*
 * Fetches the per-customer totals of OPEN and PARTIAL debts, then filters and sorts them here
 * before publishing them as state. The query is applied only after the answer arrives, so a new
 * query means a new fetch. Overlapping calls are told apart by the m_loads counter, and a
 * superseded call ends without publishing.
 */
#include "features/debts/controllers/debt_summary_controller.h"

#include "features/debts/public/debt_use_case.h"

#include <QPointer>

#include <algorithm>
#include <exception>
#include <utility>

namespace zantiro {

namespace {

QList<ClientDebtSummary> matching(const QList<ClientDebtSummary>& summaries, const QString& query)
{
    const QString needle = query.trimmed().toLower();
    QList<ClientDebtSummary> kept;
    for (const ClientDebtSummary& summary : summaries) {
        // A blank query keeps every customer. Otherwise the id matches on any run of its digits:
        // "12" keeps customer 312 as well as 12.
        if (needle.isEmpty() || summary.customerName.toLower().contains(needle)
            || QString::number(summary.customerId).contains(needle))
            kept.append(summary);
    }
    // Stable, so customers who owe the same amount stay in the order they were received.
    std::stable_sort(kept.begin(), kept.end(), [](const ClientDebtSummary& a, const ClientDebtSummary& b) {
        return a.totalRemaining > b.totalRemaining;
    });
    return kept;
}

} // namespace

DebtSummaryController::DebtSummaryController(std::shared_ptr<DebtUseCase> useCase)
    : StateNotifier<State>(State::loading())
    , m_useCase(std::move(useCase))
{
}

QCoro::Task<> DebtSummaryController::load(QString query)
{
    const std::uint64_t load = ++m_loads;
    const std::shared_ptr<DebtUseCase> useCase = m_useCase;
    QPointer<StateNotifierBase> self = this;
    setState(State::loading());
    std::exception_ptr error;
    try {
        QCoro::Task<QList<ClientDebtSummary>> pending
            = useCase->getClientDebtSummary({ DebtStatus::OPEN, DebtStatus::PARTIAL });
        const QList<ClientDebtSummary> summaries = co_await pending;
        if (self && load == m_loads)
            setState(State::data(matching(summaries, query)));
        co_return;
    } catch (...) {
        error = std::current_exception();
    }
    if (self && load == m_loads)
        setState(State::failure(error));
}

} // namespace zantiro
