#pragma once

#include "core/state/async_value.h"
#include "core/state/state_notifier.h"
#include "features/debts/public/debt.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <cstdint>
#include <memory>

namespace zantiro {

class DebtUseCase;

// The customers who still owe (OPEN and PARTIAL debts), largest remaining total first.
class DebtSummaryController final : public StateNotifier<AsyncValue<QList<ClientDebtSummary>>> {
public:
    using State = AsyncValue<QList<ClientDebtSummary>>;

    explicit DebtSummaryController(std::shared_ptr<DebtUseCase> useCase);

    // Keeps the customers whose name (any letter case) or id contains the trimmed query. Never
    // fails: a failure ends in the error state; when loads overlap, the last one asked for wins.
    QCoro::Task<> load(QString query = {});

private:
    std::shared_ptr<DebtUseCase> m_useCase;
    std::uint64_t m_loads = 0;
};

} // namespace zantiro
