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

QString DebtPaymentIntents::debtTarget(qint64 debtId) { return QStringLiteral("debt:%1").arg(debtId); }

QString DebtPaymentIntents::clientTarget(qint64 customerId)
{
    return QStringLiteral("client:%1").arg(customerId);
}

std::optional<PendingDebtPayment> DebtPaymentIntents::pending(const QString& target) const
{
    const auto it = m_pending.constFind(target);
    if (it == m_pending.cend() || !it->intent.isPending() || it->key != it->intent.key())
        return std::nullopt;
    return *it;
}

void DebtPaymentIntents::settle(const QString& target, const PendingDebtPayment& payment)
{
    if (!payment.intent.isPending()) {
        m_pending.remove(target);
        return;
    }
    // The same intent retried keeps what it first sent; another one (the first was refused, the
    // change went under a new key) replaces it.
    const auto it = m_pending.constFind(target);
    if (it != m_pending.cend() && it->key == payment.intent.key())
        return;
    PendingDebtPayment kept = payment;
    kept.key = payment.intent.key();
    m_pending.insert(target, kept);
}

QCoro::Task<WriteResult<Debt>> writeDebtPayment(
    QPointer<DebtController> controller, qint64 debtId, PendingDebtPayment payment)
{
    const DebtPaymentRequest request = payment.debtRequest.value_or(DebtPaymentRequest {});
    const QDateTime sentAt = payment.sentAt;
    QCoro::Task<WriteResult<Debt>> writing = writeOnce(
        payment.intent,
        [controller, debtId, request](IdempotencyKey key) -> QCoro::Task<Debt> {
            if (!controller)
                throw std::runtime_error("Session terminée");
            DebtPaymentRequest sending = request;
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
