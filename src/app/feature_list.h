#pragma once

namespace zantiro {

class FeatureContext;

// The features whose registration does more than add pages, registered as the app starts: the
// sign-in and splash routes, the till's boot step and hook, the shell's access gate and the
// providers the articles and real estate features override.
void registerStartFeatures(FeatureContext& context);
// The others, which only add routes and shell pages: the app registers them on first use
// (FeatureContext::registerOnFirstUse).
void registerLaterFeatures(FeatureContext& context);
// Registers every feature of the app, and the pages of those not built yet, through one context.
void registerFeatures(FeatureContext& context);

} // namespace zantiro
