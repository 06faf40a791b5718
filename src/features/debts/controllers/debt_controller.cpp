#include "features/debts/controllers/debt_controller.h"

#include "core/state/provider_container.h"
#include "features/debts/public/debt_use_case.h"
#include "features/debts/public/providers.h"

#include <QPointer>

#include <exception>
#include <utility>

namespace zantiro {

DebtController::DebtController(ProviderContainer& container, std::shared_ptr<DebtUseCase> useCase)
    : m_container(container)
    , m_useCase(std::move(useCase))
{
}

QCoro::Task<DebtController::Page> DebtController::fetchPage(int page, int size)
{
    const std::optional<qint64> customerId = m_container.read(debtFilterCustomerIdProvider);
    const QList<DebtStatus> statuses = m_container.read(debtFilterStatusesProvider);
    return m_useCase->getDebts(customerId, page, size, statuses);
}

QCoro::Task<> DebtController::loadPage()
{
    const std::uint64_t load = ++m_loads;
    QPointer<StateNotifierBase> self = this;
    setState(State::loading());
    std::exception_ptr error;
    try {
        QCoro::Task<Page> pending = fetchPage(0, kPageSize);
        Page received = co_await pending;
        if (self && load == m_loads)
            setState(State::data(std::move(received)));
        co_return;
    } catch (...) {
        error = std::current_exception();
    }
    if (self && load == m_loads)
        setState(State::failure(error));
}

QCoro::Task<Debt> DebtController::payDebt(qint64 debtId, DebtPaymentRequest request)
{
    const std::shared_ptr<DebtUseCase> useCase = m_useCase;
    QPointer<StateNotifierBase> self = this;
    QCoro::Task<Debt> paying = useCase->payDebt(debtId, std::move(request));
    const Debt debt = co_await paying;
    if (self) {
        QCoro::Task<> reload = loadPage();
        co_await reload;
    }
    co_return debt;
}

} // namespace zantiro
