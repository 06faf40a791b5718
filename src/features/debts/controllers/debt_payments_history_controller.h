#pragma once

#include "core/state/async_value.h"
#include "core/state/state_notifier.h"
#include "features/debts/public/debt_payment_history.h"

#include <QCoroTask>
#include <QList>

#include <cstdint>
#include <memory>

namespace zantiro {

class DebtUseCase;

// The payments recorded against one debt.
class DebtPaymentsHistoryController final : public StateNotifier<AsyncValue<QList<DebtPaymentHistory>>> {
public:
    using State = AsyncValue<QList<DebtPaymentHistory>>;

    DebtPaymentsHistoryController(qint64 debtId, std::shared_ptr<DebtUseCase> useCase);

    qint64 debtId() const { return m_debtId; }
    // Never fails: a failure ends in the error state; when loads overlap, the last one wins.
    QCoro::Task<> load();

private:
    qint64 m_debtId;
    std::shared_ptr<DebtUseCase> m_useCase;
    std::uint64_t m_loads = 0;
};

} // namespace zantiro
