#pragma once

#include "core/state/providers.h"
#include "features/company/public/company_fiscal_settings.h"
#include "features/company/public/profitability_settings.h"

namespace zantiro {

// The company's cost basis, asked again each time someone watches it after nobody did; a failed
// request is its error.
extern const FutureProvider<ProfitabilitySettings> profitabilitySettingsProvider;

// The fiscal settings of company 1, loaded when first read and kept while the application runs.
extern const StateNotifierProvider<CompanyFiscalSettingsController> companyFiscalSettingsControllerProvider;

} // namespace zantiro
