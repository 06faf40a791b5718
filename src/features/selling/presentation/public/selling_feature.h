#pragma once

namespace zantiro {

class FeatureContext;

// The sales page of the shell and the sale editor's route ("sellingDetail": "saleId",
// "isCorrectionMode", "correctionSaleId", "quotationId", "manufacturingOrderId",
// "manufacturingOrderNumber").
void registerSellingFeature(FeatureContext& context);

} // namespace zantiro
