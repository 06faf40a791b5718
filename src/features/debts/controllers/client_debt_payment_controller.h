#pragma once

#include "core/state/async_value.h"
#include "core/state/state_notifier.h"
#include "features/debts/public/debt_payment_request.h"

#include <QCoroTask>
#include <QDateTime>

#include <memory>
#include <optional>

namespace zantiro {

class DebtUseCase;

// Posts one amount for a customer and keeps the last result (or failure): no result at first.
class ClientDebtPaymentController final
    : public StateNotifier<AsyncValue<std::optional<ClientDebtPaymentResult>>> {
public:
    using State = AsyncValue<std::optional<ClientDebtPaymentResult>>;

    explicit ClientDebtPaymentController(std::shared_ptr<DebtUseCase> useCase);

    // The failure is kept as the state and passed on to the caller.
    QCoro::Task<ClientDebtPaymentResult> payClientDebts(ClientDebtPaymentRequest request);
    // After a lost answer: how the server spread this payment, read from the customer's debts and
    // the payments recorded on them in its mode since `sentAt` (its first attempt); none unless
    // they add up to what the payment applies. Kept as the state when found.
    QCoro::Task<std::optional<ClientDebtPaymentResult>> findRecorded(
        ClientDebtPaymentRequest request, QDateTime sentAt);

private:
    std::shared_ptr<DebtUseCase> m_useCase;
};

} // namespace zantiro
