/*
 * Keeps payments of unknown outcome under a target string and runs single-debt payments so that
 * they can be retried. pendingPayment gives back what waits for a target, writeDebtPayment makes
 * the attempt through the debt controller, and settlePayment then keeps or drops the record
 * according to the intent. The key ties these steps together, telling a retry from a new payment.
 */
#include "features/debts/controllers/debt_payment_intents.h"

#include "features/debts/controllers/debt_controller.h"

#include <stdexcept>

namespace zantiro {

QString PendingDebtPayment::amount() const
{
    if (debtRequest)
        return debtRequest->amount;
    return clientRequest ? clientRequest->amount : QString();
}

QString debtPaymentTarget(qint64 debtId) { return QStringLiteral("debts/debt/%1/payment").arg(debtId); }

QString clientPaymentTarget(qint64 customerId)
{
    return QStringLiteral("debts/client/%1/payment").arg(customerId);
}

std::optional<PendingDebtPayment> pendingPayment(const UnconfirmedWrites& writes, const QString& target)
{
    const std::optional<PendingDebtPayment> kept = writes.first<PendingDebtPayment>(target);
    // A record whose key is no longer its intent's describes an earlier payment, so it is not
    // offered again.
    if (!kept || !kept->intent.isPending() || kept->key != kept->intent.key())
        return std::nullopt;
    return kept;
}

void settlePayment(UnconfirmedWrites writes, const QString& target, const PendingDebtPayment& payment)
{
    if (!payment.intent.isPending()) {
        writes.forget(target);
        return;
    }
    // The same intent retried keeps what it first sent; another one (the first was refused, the
    // change went under a new key) replaces it.
    const std::optional<PendingDebtPayment> kept = writes.first<PendingDebtPayment>(target);
    // Keeping the first record keeps its sentAt. If a first try at 10:00 was recorded and a retry
    // at 10:10 replaced the time, that entry would be 600 seconds too early, beyond the 300
    // allowed, and would not be found.
    if (kept && kept->key == payment.intent.key())
        return;
    PendingDebtPayment held = payment;
    held.key = payment.intent.key();
    writes.replace(target, held);
}

QCoro::Task<WriteResult<Debt>> writeDebtPayment(
    QPointer<DebtController> controller, qint64 debtId, PendingDebtPayment payment)
{
    const DebtPaymentRequest request = payment.debtRequest.value_or(DebtPaymentRequest {});
    const QDateTime sentAt = payment.sentAt;
    QCoro::Task<WriteResult<Debt>> writing = writeOnce(
        payment.intent,
        [controller, debtId, request](IdempotencyKey key) -> QCoro::Task<Debt> {
            // Thrown before anything is sent: the guarded pointer is empty once the controller has
            // been destroyed.
            if (!controller)
                throw std::runtime_error("Session terminée");
            DebtPaymentRequest sending = request;
            // The key comes from the write under way and replaces the one in the copied request.
            sending.idempotencyKey = key.value;
            QCoro::Task<Debt> paying = controller->payDebt(debtId, std::move(sending));
            co_return co_await paying;
        },
        [controller, debtId, request, sentAt]() -> QCoro::Task<bool> {
            if (!controller)
                co_return false;
            QCoro::Task<bool> reading = controller->holdsPayment(debtId, request, sentAt);
            co_return co_await reading;
        });
    co_return co_await writing;
}

} // namespace zantiro
