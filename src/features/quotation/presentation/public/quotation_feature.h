#pragma once

namespace zantiro {

class FeatureContext;

// The editor's route name; its argument "id" (none: a new quotation).
inline constexpr char kQuotationDetailRoute[] = "quotationDetail";

// The shell page "quotations" (Ventes → Devis) and the quotation editor by route.
void registerQuotationFeature(FeatureContext& context);

} // namespace zantiro
