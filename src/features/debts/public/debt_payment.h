#pragma once

#include "features/debts/public/payment_type.h"

#include <QDateTime>
#include <QString>

namespace zantiro {

// One recorded payment on a debt, as the client file lists it.
struct DebtPayment {
    qint64 id = 0;
    qint64 debtId = 0;
    double amount = 0;
    PaymentType paymentType = PaymentType::CASH;
    QString status; // as the server sent it; empty when absent
    QDateTime createdAt;

    bool operator==(const DebtPayment&) const = default;
};

} // namespace zantiro
