#pragma once

namespace zantiro {

class FeatureContext;

// The customers list, as the shell's "client" page.
void registerClientsFeature(FeatureContext& context);

} // namespace zantiro
