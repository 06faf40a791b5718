/*
 * Gives the debts controllers one concrete class to call, over whichever DebtRepository it was
 * built with. Results come back as tasks, so a failure reaches the caller when it awaits.
 */
#pragma once

#include "features/debts/public/debt_repository.h"

#include <memory>

namespace zantiro {

// The debt service's five operations, forwarded to the repository unchanged.
class DebtUseCase {
public:
    explicit DebtUseCase(std::shared_ptr<DebtRepository> repository);

    QCoro::Task<PaginatedResponse<Debt>> getDebts(
        std::optional<qint64> customerId, int page, int size, QList<DebtStatus> statuses) const;
    QCoro::Task<QList<ClientDebtSummary>> getClientDebtSummary(QList<DebtStatus> statuses) const;
    // The request is passed by value, so the pending task does not depend on the caller's copy
    // staying alive.
    QCoro::Task<Debt> payDebt(qint64 debtId, DebtPaymentRequest request) const;
    QCoro::Task<ClientDebtPaymentResult> payClientDebts(ClientDebtPaymentRequest request) const;
    QCoro::Task<QList<DebtPaymentHistory>> getDebtPaymentsHistory(qint64 debtId) const;

private:
    // Shared ownership keeps the repository alive for as long as this use case exists.
    std::shared_ptr<DebtRepository> m_repository;
};

} // namespace zantiro
