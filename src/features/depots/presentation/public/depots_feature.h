#pragma once

namespace zantiro {

class FeatureContext;

// The warehouses screen, as the shell's "depots" page.
void registerDepotsFeature(FeatureContext& context);

} // namespace zantiro
