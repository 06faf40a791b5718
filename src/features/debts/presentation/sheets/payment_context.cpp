/*
 * Gathers who is paying in and at which till, and opens payment sheets with a callback for their
 * outcome. A missing user surfaces as an exception in the plain read and as an on-screen error
 * with an empty result in the variant for sheets.
 */
#include "features/debts/presentation/sheets/payment_context.h"

#include "common/widgets/snackbar_util.h"
#include "core/platform/platform_providers.h"
#include "core/session/signed_in_user.h"
#include "core/state/provider_container.h"
#include "features/cash/public/cash_controller.h"
#include "features/cash/public/cash_providers.h"

#include <QDialog>

namespace zantiro {

PaymentContext readPaymentContext(ProviderContainer& container)
{
    PaymentContext context;
    const Preferences& preferences = *container.read(preferencesProvider);
    // Throws without a signed-in user, before the cash state is looked at.
    context.cashierUserId = requireSignedInUserId(preferences);
    // The till's session of the same user; the register only counts with an open session.
    const CashState cash
        = container.notifier(cashControllerProvider(signedInCashControllerKey(preferences)))->state();
    // Both ids are set together or left empty together, so a register without an open session is
    // never passed on.
    if (cash.sessionId) {
        context.cashRegisterSessionId = cash.sessionId;
        context.cashRegisterId = cash.cashRegisterId;
    }
    return context;
}

std::optional<PaymentContext> paymentContextFor(QWidget* sheet, ProviderContainer& container)
{
    // Just the missing user is turned into a message; any other exception passes through to the
    // caller.
    try {
        return readPaymentContext(container);
    } catch (const NoSignedInUserError&) {
        SnackbarUtil::showError(sheet, NoSignedInUserError::message());
        return std::nullopt;
    }
}

QWidget* openPaymentSheet(QDialog* sheet, std::function<void(bool paid)> done)
{
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    // finished covers acceptance and rejection alike, so done also hears of a cancelled sheet,
    // with false.
    QObject::connect(sheet, &QDialog::finished, sheet,
        [done = std::move(done)](int result) { done(result == QDialog::Accepted); });
    // Returns at once, without waiting for the user. The returned pointer is good only until the
    // sheet closes, since closing deletes it.
    sheet->open();
    return sheet;
}

} // namespace zantiro
