/*
 * Publishes loading, then data or failure, for one fetch per load() call. Each call takes a number
 * from m_loads, and after the await only the call still holding the latest number may publish, so
 * a slow earlier answer cannot overwrite a newer one.
 */
#include "features/debts/controllers/debt_payments_history_controller.h"

#include "features/debts/public/debt_use_case.h"

#include <QPointer>

#include <exception>
#include <utility>

namespace zantiro {

DebtPaymentsHistoryController::DebtPaymentsHistoryController(
    qint64 debtId, std::shared_ptr<DebtUseCase> useCase)
    : StateNotifier<State>(State::loading())
    , m_debtId(debtId)
    , m_useCase(std::move(useCase))
{
}

QCoro::Task<> DebtPaymentsHistoryController::load()
{
    const std::uint64_t load = ++m_loads;
    const std::shared_ptr<DebtUseCase> useCase = m_useCase;
    // The controller may be destroyed during the await, so self has to be tested before m_loads is
    // read or the state is set.
    QPointer<StateNotifierBase> self = this;
    setState(State::loading());
    std::exception_ptr error;
    try {
        QCoro::Task<QList<DebtPaymentHistory>> pending = useCase->getDebtPaymentsHistory(m_debtId);
        QList<DebtPaymentHistory> payments = co_await pending;
        if (self && load == m_loads)
            setState(State::data(std::move(payments)));
        co_return;
    } catch (...) {
        error = std::current_exception();
    }
    if (self && load == m_loads)
        setState(State::failure(error));
}

} // namespace zantiro
