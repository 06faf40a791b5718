#pragma once

namespace zantiro {

class FeatureContext;

// The product screens of the shell: "articles" and "familles".
void registerArticlesFeature(FeatureContext& context);

} // namespace zantiro
