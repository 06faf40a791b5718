#pragma once

#include "core/state/providers.h"
#include "features/company/public/company_fiscal_settings.h"
#include "features/company/public/profitability_settings.h"

#include <memory>

namespace zantiro {

class CompanyFiscalSettingsRepository;

// The company's cost basis, asked again each time someone watches it after nobody did; a failed
// request is its error.
extern const FutureProvider<ProfitabilitySettings> profitabilitySettingsProvider;

extern const Provider<std::shared_ptr<CompanyFiscalSettingsRepository>>
    companyFiscalSettingsRepositoryProvider;
extern const Provider<std::shared_ptr<GetCompanyFiscalSettingsUseCase>>
    getCompanyFiscalSettingsUseCaseProvider;
extern const Provider<std::shared_ptr<UpdateCompanyFiscalSettingsUseCase>>
    updateCompanyFiscalSettingsUseCaseProvider;
// The company's fiscal settings, loaded when first read and kept while the user is signed in.
extern const StateNotifierProvider<CompanyFiscalSettingsController> companyFiscalSettingsControllerProvider;

} // namespace zantiro
