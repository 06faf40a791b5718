#pragma once

namespace zantiro {

class FeatureContext;

// The bills of materials page of the shell ("productBoms"), the manufacturing orders' one
// ("manufacturingOrders"), and the orders' pages by route (manufacturing_routes.h).
void registerManufacturingFeature(FeatureContext& context);

} // namespace zantiro
