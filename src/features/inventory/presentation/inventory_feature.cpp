/*
 * Makes the inventory screens reachable: the list as a shell page behind a permission, and the
 * sheet of one count as a route opened with the count's id.
 */
#include "features/inventory/presentation/public/inventory_feature.h"

#include "core/navigation/feature_context.h"
#include "features/inventory/presentation/inventory_detail_page.h"
#include "features/inventory/presentation/inventory_list_page.h"
#include "features/inventory/public/inventory_routes.h"

namespace zantiro {

Z_RUNS_ONCE_AT_START void registerInventoryFeature(FeatureContext& context)
{
    // Both factories capture this reference and run after the function has returned, so the
    // container must outlive the registrations.
    ProviderContainer& container = context.container();
    context.addShellPage(QStringLiteral("inventory"),
        { .title = QStringLiteral("Inventaires"), .permission = QStringLiteral("INVENTORY_MANAGE") },
        [&container](const ShellPageCallbacks&) { return std::make_unique<InventoryListPage>(container); });
    context.addRoute(
        InventoryRoutes::kDetail,
        [&container](const QVariantMap& arguments) {
            // A missing or non-numeric id becomes 0 through toLongLong().
            return std::make_unique<InventoryDetailPage>(
                container, arguments.value(InventoryRoutes::kInventoryId).toLongLong());
        },
        RouteAccess::pages({ QStringLiteral("inventory") }));
}

} // namespace zantiro
