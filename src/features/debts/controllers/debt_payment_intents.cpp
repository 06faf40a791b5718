#include "features/debts/controllers/debt_payment_intents.h"

namespace zantiro {

QString DebtPaymentIntents::debtTarget(qint64 debtId) { return QStringLiteral("debt:%1").arg(debtId); }

QString DebtPaymentIntents::clientTarget(qint64 customerId)
{
    return QStringLiteral("client:%1").arg(customerId);
}

WriteIntent DebtPaymentIntents::intentFor(const QString& target) const
{
    const auto it = m_pending.constFind(target);
    return it != m_pending.cend() && it->intent.isPending() ? it->intent : WriteIntent();
}

bool DebtPaymentIntents::isPending(const QString& target) const
{
    const auto it = m_pending.constFind(target);
    return it != m_pending.cend() && it->intent.isPending();
}

QDateTime DebtPaymentIntents::since(const QString& target) const
{
    const auto it = m_pending.constFind(target);
    return it != m_pending.cend() ? it->sentAt : QDateTime::currentDateTime();
}

void DebtPaymentIntents::settle(const QString& target, const WriteIntent& intent, const QDateTime& sentAt)
{
    if (intent.isPending())
        m_pending.insert(
            target, Pending { intent, m_pending.contains(target) ? m_pending.value(target).sentAt : sentAt });
    else
        m_pending.remove(target);
}

} // namespace zantiro
