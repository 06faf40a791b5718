#pragma once

namespace zantiro {

class FeatureContext;

// The help page of the shell ("helpNotes").
void registerHelpFeature(FeatureContext& context);

} // namespace zantiro
