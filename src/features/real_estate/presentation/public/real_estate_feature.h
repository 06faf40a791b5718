#pragma once

namespace zantiro {

class FeatureContext;

// The projects page in the shell ("realEstateProjects") and a project's sheet by route.
void registerRealEstateFeature(FeatureContext& context);

} // namespace zantiro
