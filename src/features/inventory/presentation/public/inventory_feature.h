#pragma once

namespace zantiro {

class FeatureContext;

// The count sheet of a stock-count session, on its route.
void registerInventoryFeature(FeatureContext& context);

} // namespace zantiro
