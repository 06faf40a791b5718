#pragma once

namespace zantiro {

class FeatureContext;

// The shell's "withholdingTaxTypes" page.
void registerWithholdingPages(FeatureContext& context);

} // namespace zantiro
