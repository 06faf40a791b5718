#pragma once

namespace zantiro {

class FeatureContext;

// The products screen of the shell.
void registerArticlesFeature(FeatureContext& context);

} // namespace zantiro
