/*
 * Adds the stock exits list to the shell under the "stockExits" key, with its title and required
 * permission.
 */
#include "features/stock/presentation/public/stock_feature.h"

#include "core/navigation/feature_context.h"
#include "features/stock/stock_exit/presentation/stock_exit_page.h"

namespace zantiro {

Z_RUNS_ONCE_AT_START void registerStockFeature(FeatureContext& context)
{
    ProviderContainer& container = context.container();
    // The factory keeps a reference to the container, which must outlive it, and builds a new page
    // at each call.
    context.addShellPage(QStringLiteral("stockExits"),
        { .title = QStringLiteral("Sorties de stock"), .permission = QStringLiteral("STOCK_VIEW") },
        [&container](const ShellPageCallbacks&) { return std::make_unique<StockExitPage>(container); });
}

} // namespace zantiro
