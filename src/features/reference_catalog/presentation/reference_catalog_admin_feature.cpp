/*
 * Registers the catalogue list and the product detail page as routes, both open to those with
 * access to the "companySettings" page.
 */
#include "features/reference_catalog/presentation/public/reference_catalog_admin_feature.h"

#include "core/navigation/feature_context.h"
#include "features/reference_catalog/presentation/reference_catalog_admin_page.h"
#include "features/reference_catalog/presentation/reference_product_detail_page.h"
#include "features/reference_catalog/public/reference_catalog_feature.h"

namespace zantiro {

Z_RUNS_ONCE_AT_START void registerReferenceCatalogFeature(FeatureContext& context)
{
    // The page builders below capture this container by reference, so it has to outlive the
    // routes.
    ProviderContainer& container = context.container();
    context.addRoute(
        QString::fromLatin1(kReferenceCatalogAdminRoute),
        [&container](const QVariantMap&) { return std::make_unique<ReferenceCatalogAdminPage>(container); },
        RouteAccess::pages({ QStringLiteral("companySettings") }));
    context.addRoute(
        QString::fromLatin1(kReferenceProductDetailRoute),
        [&container](const QVariantMap& args) {
            // The id travels in the route's arguments under "id"; if it is missing or not a
            // number, toLongLong gives 0.
            return std::make_unique<ReferenceProductDetailPage>(
                container, args.value(QStringLiteral("id")).toLongLong());
        },
        RouteAccess::pages({ QStringLiteral("companySettings") }));
}

} // namespace zantiro
