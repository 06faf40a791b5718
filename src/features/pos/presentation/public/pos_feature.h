#pragma once

namespace zantiro {

class FeatureContext;

// The start-up step that carries the till's legacy keys over and gives this computer its till id,
// and the till's administration pages: the cash registers and the till settings.
void registerPosFeature(FeatureContext& context);

} // namespace zantiro
