#include "features/debts/controllers/client_debt_payment_controller.h"

#include "features/debts/public/debt_use_case.h"

#include <QPointer>

#include <exception>
#include <utility>

namespace zantiro {

ClientDebtPaymentController::ClientDebtPaymentController(std::shared_ptr<DebtUseCase> useCase)
    : StateNotifier<State>(State::data(std::nullopt))
    , m_useCase(std::move(useCase))
{
}

QCoro::Task<ClientDebtPaymentResult> ClientDebtPaymentController::payClientDebts(
    ClientDebtPaymentRequest request)
{
    const std::shared_ptr<DebtUseCase> useCase = m_useCase;
    QPointer<StateNotifierBase> self = this;
    setState(State::loading());
    try {
        QCoro::Task<ClientDebtPaymentResult> pending = useCase->payClientDebts(std::move(request));
        const ClientDebtPaymentResult result = co_await pending;
        if (self)
            setState(State::data(result));
        co_return result;
    } catch (const std::exception&) {
        if (self)
            setState(State::failure(std::current_exception()));
        throw;
    }
}

} // namespace zantiro
