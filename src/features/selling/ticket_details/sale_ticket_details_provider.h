#pragma once

#include "core/state/providers.h"
#include "features/selling/ticket_details/sale_ticket_details.h"

namespace zantiro {

// One sale's ticket summary by sale id, kept for the application's run: only an invalidation of
// the id asks the server again.
extern const FutureProviderFamily<SaleTicketDetails, qint64> saleTicketDetailsProvider;

} // namespace zantiro
