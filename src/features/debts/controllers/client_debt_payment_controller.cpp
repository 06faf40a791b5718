/*
 * Pays one amount over a customer's debts and, when the answer is lost, rebuilds the spread from
 * what the server recorded. payClientDebts takes the state through loading to data or failure,
 * while findRecorded writes it only on a match. Both work from their own copy of the use case and
 * test a guarded pointer after awaiting, so they can finish once the controller is gone.
 */
#include "features/debts/controllers/client_debt_payment_controller.h"

#include "features/debts/controllers/debt_controller.h"
#include "features/debts/public/debt_use_case.h"

#include <QPointer>

#include <exception>
#include <utility>

namespace zantiro {

ClientDebtPaymentController::ClientDebtPaymentController(std::shared_ptr<DebtUseCase> useCase)
    : StateNotifier<State>(State::data(std::nullopt))
    , m_useCase(std::move(useCase))
{
}

QCoro::Task<ClientDebtPaymentResult> ClientDebtPaymentController::payClientDebts(
    ClientDebtPaymentRequest request)
{
    const std::shared_ptr<DebtUseCase> useCase = m_useCase;
    QPointer<StateNotifierBase> self = this;
    setState(State::loading());
    try {
        QCoro::Task<ClientDebtPaymentResult> pending = useCase->payClientDebts(std::move(request));
        const ClientDebtPaymentResult result = co_await pending;
        if (self)
            setState(State::data(result));
        co_return result;
    } catch (const std::exception&) {
        if (self)
            setState(State::failure(std::current_exception()));
        throw;
    }
}

QCoro::Task<std::optional<ClientDebtPaymentResult>> ClientDebtPaymentController::findRecorded(
    ClientDebtPaymentRequest request, QDateTime sentAt)
{
    // Enough for a customer's debts; a spread over more is not found, and stays unknown.
    constexpr int kDebtsRead = 200;
    const std::shared_ptr<DebtUseCase> useCase = m_useCase;
    QPointer<StateNotifierBase> self = this;
    QCoro::Task<PaginatedResponse<Debt>> listing = useCase->getDebts(request.customerId, 0, kDebtsRead, {});
    const PaginatedResponse<Debt> debts = co_await listing;
    ClientDebtPaymentResult found;
    double applied = 0;
    for (const Debt& debt : debts.content) {
        if (debt.paidAmount <= 0)
            continue; // nothing paid on it: no share of this payment
        // Histories are read one after the other, one call per debt that has something paid. A
        // failed read goes to the caller and leaves the state as it was.
        QCoro::Task<QList<DebtPaymentHistory>> reading = useCase->getDebtPaymentsHistory(debt.id);
        const QList<DebtPaymentHistory> history = co_await reading;
        for (const DebtPaymentHistory& paid : history) {
            if (paid.paymentType != request.paymentType || !recordedSince(paid, sentAt))
                continue;
            found.allocations.append({ debt.id, debt.saleCode, paid.amount });
            applied += paid.amount;
        }
    }
    // The sum is turned into text because the request holds its amount as text. Recorded shares of
    // 2 and 3 answer a request for 5; with one more payment of 1 in the same mode since then, the
    // sum is 6 and nothing is reported.
    if (found.allocations.isEmpty() || debtAmountText(applied) != request.amount)
        co_return std::nullopt;
    found.requestedAmount = request.amount.toDouble();
    found.appliedTotal = request.amount.toDouble();
    if (self)
        setState(State::data(found));
    co_return found;
}

} // namespace zantiro
