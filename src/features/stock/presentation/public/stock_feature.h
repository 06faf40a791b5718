#pragma once

namespace zantiro {

class FeatureContext;

// The stock section's pages: the stock exits list ("stockExits").
void registerStockFeature(FeatureContext& context);

} // namespace zantiro
