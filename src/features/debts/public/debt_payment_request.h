#pragma once

#include "features/debts/public/payment_type.h"

#include <QList>
#include <QString>

#include <optional>

namespace zantiro {

// A fresh random UUID: the key of one payment submission.
QString newIdempotencyKey();

// An amount as the payments send it: rounded, exactly three decimals, a point ("12.500").
QString debtAmountText(double amount);

// One payment on one debt. Each request built is a new submission with a key of its own; a retry
// sends the same request again (copies keep the key), so the server records it once.
struct DebtPaymentRequest {
    QString amount; // debtAmountText of what is applied to the debt
    PaymentType paymentType = PaymentType::CASH;
    std::optional<qint64> cashRegisterId; // only while a cash session is open
    std::optional<qint64> cashRegisterSessionId;
    qint64 cashierUserId = 0; // the signed-in user; nothing is sent without one
    std::optional<double> givenAmount; // cash handed over, when more than the amount
    std::optional<double> renderedAmount; // the change; present exactly with givenAmount
    std::optional<QString> bank;
    std::optional<QString> numberInstrument; // cheque number or transfer reference
    std::optional<QString> dueDate; // ISO-8601 text
    QString idempotencyKey = newIdempotencyKey();

    // The same payment whatever its key: a resubmission of it keeps the first key.
    bool samePaymentAs(const DebtPaymentRequest& other) const;
    bool operator==(const DebtPaymentRequest&) const = default;
};

// An amount paid for one customer, spread by the server over its debts, oldest first.
struct ClientDebtPaymentRequest {
    qint64 customerId = 0;
    QString amount;
    PaymentType paymentType = PaymentType::CASH;
    std::optional<qint64> cashRegisterId;
    std::optional<qint64> cashRegisterSessionId;
    qint64 cashierUserId = 0;
    std::optional<double> givenAmount;
    std::optional<double> renderedAmount;
    QString idempotencyKey = newIdempotencyKey();

    bool samePaymentAs(const ClientDebtPaymentRequest& other) const;
    bool operator==(const ClientDebtPaymentRequest&) const = default;
};

// One share of a client payment.
struct ClientDebtPaymentAllocation {
    qint64 debtId = 0;
    QString saleCode; // empty when unknown
    double appliedAmount = 0;

    bool operator==(const ClientDebtPaymentAllocation&) const = default;
};

// The server's account of a client payment.
struct ClientDebtPaymentResult {
    double requestedAmount = 0;
    double appliedTotal = 0;
    double leftover = 0; // what no debt could take
    QList<ClientDebtPaymentAllocation> allocations; // in the server's order

    bool operator==(const ClientDebtPaymentResult&) const = default;
};

} // namespace zantiro
