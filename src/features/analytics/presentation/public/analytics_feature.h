#pragma once

namespace zantiro {

class FeatureContext;

// The analytics section's shell page ("analytics").
void registerAnalyticsFeature(FeatureContext& context);

} // namespace zantiro
