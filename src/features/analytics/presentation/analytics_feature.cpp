#include "features/analytics/presentation/public/analytics_feature.h"

#include "core/navigation/feature_context.h"
#include "features/analytics/presentation/pages/negative_stock_page.h"
#include "features/analytics/presentation/public/analytics_shell.h"

namespace zantiro {

Z_RUNS_ONCE_AT_START void registerAnalyticsFeature(FeatureContext& context)
{
    ProviderContainer& container = context.container();
    context.addShellPage(QStringLiteral("analytics"),
        [&container](const ShellPageCallbacks&) { return std::make_unique<AnalyticsShell>(container); });
    context.addShellPage(QStringLiteral("negativeStock"),
        [&container](const ShellPageCallbacks&) { return std::make_unique<NegativeStockPage>(container); });
}

} // namespace zantiro
