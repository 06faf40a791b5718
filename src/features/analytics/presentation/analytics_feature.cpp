/*
 * Registers two shell pages, each as a key, its options and a factory that builds the page's
 * widget when called.
 */
#include "features/analytics/presentation/public/analytics_feature.h"

#include "core/navigation/feature_context.h"
#include "features/analytics/presentation/pages/negative_stock_page.h"
#include "features/analytics/presentation/public/analytics_shell.h"

namespace zantiro {

Z_RUNS_ONCE_AT_START void registerAnalyticsFeature(FeatureContext& context)
{
    // The factories capture this reference and not the context, so the container has to outlive
    // every later call to them.
    ProviderContainer& container = context.container();
    context.addShellPage(QStringLiteral("analytics"), { .title = QStringLiteral("Analyses") },
        [&container](const ShellPageCallbacks&) { return std::make_unique<AnalyticsShell>(container); });
    context.addShellPage(QStringLiteral("negativeStock"),
        { .title = QStringLiteral("Stock négatif"),
            .permission = QStringLiteral("STOCK_VIEW"),
            .alwaysOpens = true },
        [&container](const ShellPageCallbacks&) { return std::make_unique<NegativeStockPage>(container); });
}

} // namespace zantiro
