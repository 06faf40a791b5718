#pragma once

#include "features/debts/public/debt_payment_history.h"
#include "features/debts/public/debt_payment_request.h"

#include <QJsonObject>
#include <QList>

namespace zantiro {

// The body of a payment on one debt: bank, instrument number and due date only when given and not
// empty; the other optional members as null. The key goes in a header, never in the body.
QJsonObject debtPaymentBody(const DebtPaymentRequest& request);
// The body of a client payment: all nine members, absent values as null, "allocationMode" "FIFO".
QJsonObject clientDebtPaymentBody(const ClientDebtPaymentRequest& request);

struct ClientDebtPaymentAllocationModel : ClientDebtPaymentAllocation {
    // "debtId" a required number (JsonTypeError).
    static ClientDebtPaymentAllocationModel fromJson(const QJsonObject& json);
    ClientDebtPaymentAllocation toEntity() const { return *this; }
};

struct ClientDebtPaymentResultModel {
    qint64 customerId = 0;
    double requestedAmount = 0;
    double appliedTotal = 0;
    double leftover = 0;
    QList<ClientDebtPaymentAllocationModel> allocations;

    // "customerId" a required number; "allocations" that is not a list gives none; an element that
    // is not an object fails (JsonTypeError).
    static ClientDebtPaymentResultModel fromJson(const QJsonObject& json);
    // The customer id is dropped.
    ClientDebtPaymentResult toEntity() const;
};

struct DebtPaymentHistoryModel : DebtPaymentHistory {
    // "id" and "debtId" required numbers (JsonTypeError); the rest lenient.
    static DebtPaymentHistoryModel fromJson(const QJsonObject& json);
    DebtPaymentHistory toEntity() const { return *this; }
};

} // namespace zantiro
