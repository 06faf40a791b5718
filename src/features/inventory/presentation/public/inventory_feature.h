#pragma once

namespace zantiro {

class FeatureContext;

// The stock-count list on the shell page "inventory" and the count sheet on its route.
void registerInventoryFeature(FeatureContext& context);

} // namespace zantiro
