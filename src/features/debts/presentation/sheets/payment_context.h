#pragma once

#include "common/money/receipt_math.h"
#include "features/debts/public/payment_type.h"

#include <QtGlobal>

#include <functional>
#include <optional>

QT_BEGIN_NAMESPACE
class QDialog;
class QWidget;
QT_END_NAMESPACE

namespace zantiro {

class ProviderContainer;

// Who takes a payment and at which till: read once, when a payment sheet submits.
struct PaymentContext {
    qint64 cashierUserId = 0;
    std::optional<qint64> cashRegisterId; // only while a cash session is open
    std::optional<qint64> cashRegisterSessionId;
};

// The signed-in user, and the cash session open under that user (NoSignedInUserError without a
// signed-in user: nothing may be sent then).
PaymentContext readPaymentContext(ProviderContainer& container);
// The same for a sheet about to submit: nothing, with the reason shown on it, without a user.
std::optional<PaymentContext> paymentContextFor(QWidget* sheet, ProviderContainer& container);

template <class Request> void putContext(Request& request, const PaymentContext& context)
{
    request.cashierUserId = context.cashierUserId;
    request.cashRegisterId = context.cashRegisterId;
    request.cashRegisterSessionId = context.cashRegisterSessionId;
}

// Cash handed over beyond what is applied, with the change; nothing otherwise.
template <class Request> void putCash(Request& request, PaymentType type, double input, double applied)
{
    if (type == PaymentType::CASH && input > applied) {
        request.givenAmount = input;
        request.renderedAmount = ReceiptMath::r3(input - applied);
    }
}

// Shows a payment sheet, deleted once closed; `done(true)` when it closed accepted.
QWidget* openPaymentSheet(QDialog* sheet, std::function<void(bool paid)> done);

} // namespace zantiro
