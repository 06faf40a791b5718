#include "features/debts/presentation/sheets/payment_context.h"

#include "core/platform/platform_providers.h"
#include "core/session/signed_in_user.h"
#include "core/state/provider_container.h"
#include "features/cash/public/cash_controller.h"
#include "features/cash/public/cash_providers.h"

namespace zantiro {

PaymentContext readPaymentContext(ProviderContainer& container)
{
    PaymentContext context;
    const Preferences& preferences = *container.read(preferencesProvider);
    context.cashierUserId = requireSignedInUserId(preferences);
    // The till's session of the same user; the register only counts with an open session.
    const CashState cash
        = container.notifier(cashControllerProvider(signedInCashControllerKey(preferences)))->state();
    if (cash.sessionId) {
        context.cashRegisterSessionId = cash.sessionId;
        context.cashRegisterId = cash.cashRegisterId;
    }
    return context;
}

} // namespace zantiro
