#pragma once

#include "common/writes/unconfirmed_writes.h"
#include "core/network/write_once.h"
#include "features/debts/public/debt.h"
#include "features/debts/public/debt_payment_request.h"
#include "features/debts/public/payment_type.h"

#include <QCoroTask>
#include <QDateTime>
#include <QPointer>
#include <QString>

#include <optional>

namespace zantiro {

class DebtController;

// A payment whose outcome is unknown, as it was sent and as the sheet showed it: a sheet opened
// again for its target shows that payment (its amount, its mode), and "Valider" sends it again as
// it was, under its key, instead of a fresh form's figures.
struct PendingDebtPayment {
    WriteIntent intent;
    IdempotencyKey key; // the key it went under (the intent's own changes once it is settled)
    QDateTime sentAt; // its first attempt
    QString typed; // the amount field as it read
    PaymentType paymentType = PaymentType::CASH;
    // What was sent: one debt's payment, or a customer's.
    std::optional<DebtPaymentRequest> debtRequest;
    std::optional<ClientDebtPaymentRequest> clientRequest;
    // What the payment puts on the debts, as sent ("5.000").
    QString amount() const;
};

// A payment whose outcome is unknown waits in the user's unconfirmed writes under what it pays (one
// debt, or a customer's debts as a whole). A sheet opened again for the same target takes its
// intent (UnconfirmedWrites::take): its retry carries the same key and gives back what the first
// attempt did, instead of paying twice.
QString debtPaymentTarget(qint64 debtId);
QString clientPaymentTarget(qint64 customerId);

// The target's payment whose outcome is unknown, if any.
std::optional<PendingDebtPayment> pendingPayment(const UnconfirmedWrites& writes, const QString& target);
// After an attempt under the target's intent: kept while its outcome is unknown (the first
// attempt's time stays), forgotten once the server has said.
void settlePayment(UnconfirmedWrites writes, const QString& target, const PendingDebtPayment& payment);

// One payment on a debt under its intent (its debtRequest): a lost answer is read back in the
// debt's history. Every sheet that pays one debt writes through it, so that an intent left
// unknown by one is settled by another.
QCoro::Task<WriteResult<Debt>> writeDebtPayment(
    QPointer<DebtController> controller, qint64 debtId, PendingDebtPayment payment);

} // namespace zantiro
