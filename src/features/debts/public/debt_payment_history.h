#pragma once

#include "features/debts/public/payment_type.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace zantiro {

// One payment recorded against a debt, as the debt's payment history lists it.
struct DebtPaymentHistory {
    qint64 id = 0;
    qint64 debtId = 0;
    double amount = 0;
    PaymentType paymentType = PaymentType::CASH;
    std::optional<double> givenAmount;
    std::optional<double> renderedAmount;
    QString status; // as the server sent it
    std::optional<QDateTime> createdAt;

    bool operator==(const DebtPaymentHistory&) const = default;
};

} // namespace zantiro
