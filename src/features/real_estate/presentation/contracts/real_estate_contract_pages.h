#pragma once

namespace zantiro {

class FeatureContext;

// The contracts page in the shell ("realEstateContracts") and a contract's sheet by route.
void registerRealEstateContractPages(FeatureContext& context);

} // namespace zantiro
