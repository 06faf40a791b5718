#pragma once

namespace zantiro {

class FeatureContext;

// The sales documents' pages opened by route: the ticket details of a sale ("saleTicketDetails",
// argument "saleId").
void registerSellingFeature(FeatureContext& context);

} // namespace zantiro
