#pragma once

namespace zantiro {

class FeatureContext;

// The catalogue's administration page and the review route it opens.
void registerReferenceCatalogFeature(FeatureContext& context);

} // namespace zantiro
