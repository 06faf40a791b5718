#pragma once

namespace zantiro {

class FeatureContext;

// The boot view, under the splash route.
void registerAuthFeature(FeatureContext& context);

} // namespace zantiro
