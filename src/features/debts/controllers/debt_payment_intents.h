#pragma once

#include "core/network/write_intent.h"

#include <QDateTime>
#include <QHash>
#include <QString>

namespace zantiro {

// The payments whose outcome is unknown, by what they pay (one debt, or a customer's debts as a
// whole). A sheet opened again for the same target takes the same intent: its retry carries the
// same key and gives back what the first attempt did, instead of paying twice.
class DebtPaymentIntents {
public:
    static QString debtTarget(qint64 debtId);
    static QString clientTarget(qint64 customerId);

    // The pending intent of the target, else a new one (kept only once its outcome is unknown).
    WriteIntent intentFor(const QString& target) const;
    bool isPending(const QString& target) const;
    // When the target's pending attempt was first sent; now for a new one.
    QDateTime since(const QString& target) const;
    // After an attempt: kept while its outcome is unknown, forgotten once the server has said.
    void settle(const QString& target, const WriteIntent& intent, const QDateTime& sentAt);

private:
    struct Pending {
        WriteIntent intent;
        QDateTime sentAt;
    };
    QHash<QString, Pending> m_pending;
};

} // namespace zantiro
