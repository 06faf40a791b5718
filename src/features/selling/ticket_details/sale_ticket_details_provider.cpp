/*
 * Loads one sale's ticket by id: asks the server through a data source built for this run, waits
 * for the JSON and parses it, so a failed request or a refused field both end as the provider's
 * error.
 */
#include "features/selling/ticket_details/sale_ticket_details_provider.h"

#include "core/network/dio_client_provider.h"
#include "core/platform/platform_providers.h"
#include "features/selling/data/vente_remote_datasource.h"

namespace zantiro {

const FutureProviderFamily<SaleTicketDetails, qint64> saleTicketDetailsProvider(
    userScoped, [](Ref& ref, qint64 saleId) -> QCoro::Task<SaleTicketDetails> {
        // A local of the coroutine, so it lives until the answer has arrived.
        VenteRemoteDatasource datasource(*ref.read(dioClientProvider), *ref.read(clockProvider));
        const QJsonObject answer = co_await datasource.findTicketDetailsById(saleId);
        co_return SaleTicketDetailsModel::fromJson(answer);
    });

} // namespace zantiro
