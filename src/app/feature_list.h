#pragma once

namespace zantiro {

class FeatureContext;

// Registers every feature of the app, and the pages of those not built yet, through one context.
void registerFeatures(FeatureContext& context);

} // namespace zantiro
