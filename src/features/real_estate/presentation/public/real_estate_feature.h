#pragma once

namespace zantiro {

class FeatureContext;

// The projects and contracts pages in the shell ("realEstateProjects", "realEstateContracts") and the
// sheets of a project and of a contract by route.
void registerRealEstateFeature(FeatureContext& context);

} // namespace zantiro
