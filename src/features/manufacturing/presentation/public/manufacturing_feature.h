#pragma once

namespace zantiro {

class FeatureContext;

// The bills of materials page of the shell ("productBoms").
void registerManufacturingFeature(FeatureContext& context);

} // namespace zantiro
