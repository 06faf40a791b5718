/*
 * Declares the DebtRepository implementation that answers from a remote datasource. The datasource
 * is only forward declared, which keeps the JSON models out of the files that include this one.
 */
#pragma once

#include "features/debts/public/debt_repository.h"

#include <memory>

namespace zantiro {

class DebtRemoteDatasource;

class DebtRepositoryImpl : public DebtRepository {
public:
    explicit DebtRepositoryImpl(std::shared_ptr<DebtRemoteDatasource> datasource);

    QCoro::Task<PaginatedResponse<Debt>> getDebts(
        std::optional<qint64> customerId, int page, int size, QList<DebtStatus> statuses) override;
    QCoro::Task<QList<ClientDebtSummary>> getClientDebtSummary(QList<DebtStatus> statuses) override;
    QCoro::Task<Debt> payDebt(qint64 debtId, DebtPaymentRequest request) override;
    QCoro::Task<ClientDebtPaymentResult> payClientDebts(ClientDebtPaymentRequest request) override;
    QCoro::Task<QList<DebtPaymentHistory>> getDebtPaymentsHistory(qint64 debtId) override;

private:
    // Shared, not exclusively owned: running operations hold their own copies, so it can outlive
    // this object.
    std::shared_ptr<DebtRemoteDatasource> m_datasource;
};

} // namespace zantiro
