#pragma once

namespace zantiro {

class FeatureContext;

// The supplier portal's page of the shell ("b2bSpace"), and its tokens ending with the user's session.
void registerB2BPortalFeature(FeatureContext& context);

} // namespace zantiro
