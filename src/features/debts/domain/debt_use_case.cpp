/*
 * Forwards each debt operation to the repository unchanged, adding no rules of its own.
 */
#include "features/debts/public/debt_use_case.h"

#include <utility>

namespace zantiro {

// The repository must not be null, since every method dereferences it without a check.
DebtUseCase::DebtUseCase(std::shared_ptr<DebtRepository> repository)
    : m_repository(std::move(repository))
{
}

QCoro::Task<PaginatedResponse<Debt>> DebtUseCase::getDebts(
    std::optional<qint64> customerId, int page, int size, QList<DebtStatus> statuses) const
{
    // Returns the repository's task directly instead of awaiting it. This method is not a
    // coroutine, so nothing in the running task depends on this object staying alive.
    return m_repository->getDebts(customerId, page, size, std::move(statuses));
}

QCoro::Task<QList<ClientDebtSummary>> DebtUseCase::getClientDebtSummary(QList<DebtStatus> statuses) const
{
    return m_repository->getClientDebtSummary(std::move(statuses));
}

QCoro::Task<Debt> DebtUseCase::payDebt(qint64 debtId, DebtPaymentRequest request) const
{
    return m_repository->payDebt(debtId, std::move(request));
}

QCoro::Task<ClientDebtPaymentResult> DebtUseCase::payClientDebts(ClientDebtPaymentRequest request) const
{
    return m_repository->payClientDebts(std::move(request));
}

QCoro::Task<QList<DebtPaymentHistory>> DebtUseCase::getDebtPaymentsHistory(qint64 debtId) const
{
    return m_repository->getDebtPaymentsHistory(debtId);
}

} // namespace zantiro
