#pragma once

namespace zantiro {

class FeatureContext;

// The company's fiscal settings, as the shell's "companyFiscalSettings" page.
void registerCompanyFeature(FeatureContext& context);

} // namespace zantiro
