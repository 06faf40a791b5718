#pragma once

namespace zantiro {

class FeatureContext;

// The home page of the shell ("dashboard") and the news opened from the top bar.
void registerDashboardFeature(FeatureContext& context);

} // namespace zantiro
