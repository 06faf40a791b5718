#pragma once

#include "core/state/async_value.h"
#include "core/state/state_notifier.h"
#include "features/debts/public/debt_payment_request.h"

#include <QCoroTask>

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

private:
    std::shared_ptr<DebtUseCase> m_useCase;
};

} // namespace zantiro
