#pragma once

#include "common/paging/paginated_response.h"
#include "features/debts/public/debt.h"
#include "features/debts/public/debt_payment_history.h"
#include "features/debts/public/debt_payment_request.h"

#include <QCoroTask>
#include <QList>

#include <optional>

namespace zantiro {

// The debt service: debts by customer and status, per-customer totals, payments and their history.
// Every failure (the client's ApiError, a reading error) reaches the caller unchanged.
class DebtRepository {
public:
    virtual ~DebtRepository() = default;

    // An empty status set asks for every status; no customer for every customer.
    virtual QCoro::Task<PaginatedResponse<Debt>> getDebts(
        std::optional<qint64> customerId, int page, int size, QList<DebtStatus> statuses)
        = 0;
    virtual QCoro::Task<QList<ClientDebtSummary>> getClientDebtSummary(QList<DebtStatus> statuses) = 0;
    // The debt after the payment.
    virtual QCoro::Task<Debt> payDebt(qint64 debtId, DebtPaymentRequest request) = 0;
    virtual QCoro::Task<ClientDebtPaymentResult> payClientDebts(ClientDebtPaymentRequest request) = 0;
    virtual QCoro::Task<QList<DebtPaymentHistory>> getDebtPaymentsHistory(qint64 debtId) = 0;
};

} // namespace zantiro
