#pragma once

namespace zantiro {

class FeatureContext;

// The sales page of the shell and the sales documents' pages opened by route: the sale editor
// ("sellingDetail": "saleId", "isCorrectionMode", "correctionSaleId", "quotationId",
// "manufacturingOrderId", "manufacturingOrderNumber") and the ticket details of a sale
// ("saleTicketDetails": "saleId").
void registerSellingFeature(FeatureContext& context);

} // namespace zantiro
