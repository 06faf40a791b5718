/*
 * Defines the shared state behind the products list, starting with every stock status and count 0.
 */
#include "features/articles/presentation/article_page_providers.h"

namespace zantiro {

const StateProvider<StockStatusFilter> articleStockStatusProvider(
    userScoped, [](Ref&) { return StockStatusFilter::all; });
const StateProvider<int> articleReloadTriggerProvider([](Ref&) { return 0; });

} // namespace zantiro
