#pragma once

#include <optional>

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

} // namespace zantiro
