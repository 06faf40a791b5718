#pragma once

namespace zantiro {

class FeatureContext;

// The printing pages of the shell: the printer settings ("print") and the label sheets
// ("labelsA4"), the latter also as the route "labelsA4" opened above another page.
void registerPrintingFeature(FeatureContext& context);

} // namespace zantiro
