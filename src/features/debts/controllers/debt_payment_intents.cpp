#include "features/debts/controllers/debt_payment_intents.h"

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

} // namespace zantiro
