#pragma once

namespace zantiro {

class FeatureContext;

// The work shell, under the home route.
void registerHomeFeature(FeatureContext& context);

} // namespace zantiro
