/*
 * Registers the warehouses screen with the shell, together with its title and the permission name
 * attached to it.
 */
#include "features/depots/presentation/public/depots_feature.h"

#include "core/navigation/feature_context.h"
#include "features/depots/presentation/depot_page.h"

namespace zantiro {

Z_RUNS_ONCE_AT_START void registerDepotsFeature(FeatureContext& context)
{
    ProviderContainer& container = context.container();
    // The page is built when the shell calls the factory, not here. The factory holds the
    // container by reference, so the container must outlive the registration.
    context.addShellPage(QStringLiteral("depots"),
        { .title = QStringLiteral("Dépôts"), .permission = QStringLiteral("STOCK_VIEW") },
        [&container](const ShellPageCallbacks&) { return std::make_unique<DepotPage>(container); });
}

} // namespace zantiro
