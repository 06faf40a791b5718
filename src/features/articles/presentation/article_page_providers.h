#pragma once

#include "core/state/providers.h"
#include "features/articles/public/stock_status_filter.h"

namespace zantiro {

// Both live as long as the application runs: coming back to the products keeps the chosen chip.
extern const StateProvider<StockStatusFilter> articleStockStatusProvider;
// The products list's reload key: every increment reloads its first page.
extern const StateProvider<int> articleReloadTriggerProvider;

} // namespace zantiro
