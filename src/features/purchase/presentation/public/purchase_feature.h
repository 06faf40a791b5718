#pragma once

namespace zantiro {

class FeatureContext;

// The purchases: so far the suppliers list, as the shell's "supplier" page.
void registerPurchaseFeature(FeatureContext& context);

} // namespace zantiro
