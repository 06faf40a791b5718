#pragma once

namespace zantiro {

class FeatureContext;

// The news and reminders opened from the top bar (their own screens are not built yet).
void registerDashboardFeature(FeatureContext& context);

} // namespace zantiro
