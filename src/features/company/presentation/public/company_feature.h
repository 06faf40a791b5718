#pragma once

namespace zantiro {

class FeatureContext;

// The company's settings, fiscal settings and users, as the shell's "companySettings",
// "companyFiscalSettings" and "users" pages.
void registerCompanyFeature(FeatureContext& context);

} // namespace zantiro
