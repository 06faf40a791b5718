#pragma once

namespace zantiro {

class FeatureContext;

// The finance page on the page key "finance", and the route "finance" ("tabIndex": the tab shown
// first, 6 the suppliers' payment schedule).
void registerFinanceFeature(FeatureContext& context);

} // namespace zantiro
