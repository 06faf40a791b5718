#pragma once

namespace zantiro {

class FeatureContext;

// The product screens: the families list as the shell's "familles" page.
void registerArticlesFeature(FeatureContext& context);

} // namespace zantiro
