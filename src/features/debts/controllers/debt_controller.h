#pragma once

#include "common/paging/generic_controller.h"
#include "features/debts/public/debt.h"
#include "features/debts/public/debt_payment_history.h"
#include "features/debts/public/debt_payment_request.h"

#include <QCoroTask>
#include <QDateTime>

#include <cstdint>
#include <memory>

namespace zantiro {

class DebtUseCase;
class ProviderContainer;

// The flat list of debts under the two filters of the debts list, and payments on one debt.
class DebtController final : public GenericController<Debt> {
public:
    static constexpr int kPageSize = 20;

    DebtController(ProviderContainer& container, std::shared_ptr<DebtUseCase> useCase);

    // Reads the customer and status filters now, at each call: changing them reloads nothing.
    QCoro::Task<Page> fetchPage(int page, int size) override;
    // Always the first page of 20 under the current filters; the previous page is not kept. Never
    // fails; when loads overlap, the last one asked for wins.
    QCoro::Task<> loadPage() override;
    // Pays, then reloads, then gives the debt the payment returned. A refused payment reaches the
    // caller and reloads nothing; a failed reload only ends in the error state.
    QCoro::Task<Debt> payDebt(qint64 debtId, DebtPaymentRequest request);
    // After a lost answer: whether the debt's history holds this payment, recorded since `sentAt`
    // (its first attempt). Reloads the list when it does.
    QCoro::Task<bool> holdsPayment(qint64 debtId, DebtPaymentRequest request, QDateTime sentAt);
    // What the debt owes as the server holds it, read among its customer's debts; none when
    // unread or not found.
    QCoro::Task<std::optional<double>> remainingOf(Debt debt);

private:
    ProviderContainer& m_container;
    std::shared_ptr<DebtUseCase> m_useCase;
    std::uint64_t m_loads = 0;
};

// A payment of the history is the one asked: the same amount, mode, cash handed over and change,
// recorded no earlier than the attempt.
bool recordedAs(const DebtPaymentHistory& paid, const DebtPaymentRequest& request, const QDateTime& sentAt);
// A payment of the history recorded no earlier than an attempt sent at `sentAt`, give or take the
// clocks' difference.
bool recordedSince(const DebtPaymentHistory& paid, const QDateTime& sentAt);

} // namespace zantiro
