#include "features/reference_catalog/presentation/public/reference_catalog_admin_feature.h"

#include "common/widgets/plain_title_page.h"
#include "core/navigation/feature_context.h"
#include "features/reference_catalog/presentation/reference_catalog_admin_page.h"
#include "features/reference_catalog/public/reference_catalog_feature.h"

namespace zantiro {

void registerReferenceCatalogFeature(FeatureContext& context)
{
    ProviderContainer& container = context.container();
    context.addRoute(QString::fromLatin1(kReferenceCatalogAdminRoute),
        [&container](const QVariantMap&) { return std::make_unique<ReferenceCatalogAdminPage>(container); });
    // The review sheet is not built yet: its title and a way back.
    context.addRoute(QString::fromLatin1(kReferenceProductDetailRoute), [](const QVariantMap&) {
        return std::make_unique<PlainTitlePage>(QStringLiteral("Fiche produit du référentiel"), true);
    });
}

} // namespace zantiro
