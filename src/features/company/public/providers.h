#pragma once

#include "core/state/providers.h"
#include "features/company/public/profitability_settings.h"

namespace zantiro {

// The company's cost basis, asked again each time someone watches it after nobody did; a failed
// request is its error.
extern const FutureProvider<ProfitabilitySettings> profitabilitySettingsProvider;

} // namespace zantiro
