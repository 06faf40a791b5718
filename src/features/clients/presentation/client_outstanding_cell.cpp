/*
 * Follows one customer's credit status and turns it into the text of a table cell, or a waiting
 * sign before the first value.
 */
#include "features/clients/presentation/client_outstanding_cell.h"

#include "core/state/provider_container.h"
#include "features/clients/presentation/credit_amount.h"
#include "features/clients/public/providers.h"

namespace zantiro {

ClientOutstandingCell::ClientOutstandingCell(ProviderContainer& container, qint64 clientId, QWidget* parent)
    : LoadingTextCell(
        QStringLiteral("client_outstanding_cell"), QStringLiteral("client_outstanding_text"), parent)
{
    m_status = container.listen(
        clientCreditStatusProvider(clientId),
        [this](const AsyncValue<ClientCreditStatus>& state) {
            // Waiting is shown only when there is no value yet: a reload that still carries the
            // previous value keeps the amount on screen. The last branch takes what is left,
            // neither loading nor holding a value, such as an error.
            if (state.isLoading() && !state.hasValue())
                showWaiting();
            else if (const ClientCreditStatus* status = state.value())
                showText(creditAmount(status->outstanding) + QStringLiteral(" DT"));
            else
                showText(QStringLiteral("-"));
        },
        true);
}

ClientOutstandingCell::~ClientOutstandingCell() = default;

} // namespace zantiro
