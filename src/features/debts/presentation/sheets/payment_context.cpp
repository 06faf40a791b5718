#include "features/debts/presentation/sheets/payment_context.h"

#include "core/platform/platform_providers.h"
#include "core/session/signed_in_user.h"
#include "core/state/provider_container.h"

namespace zantiro {

PaymentContext readPaymentContext(ProviderContainer& container)
{
    PaymentContext context;
    context.cashierUserId = requireSignedInUserId(*container.read(preferencesProvider));
    return context;
}

} // namespace zantiro
