#include "features/purchase/presentation/public/purchase_feature.h"

#include "core/navigation/feature_context.h"
#include "features/purchase/presentation/pages/fournisseur/fournisseur_page.h"

namespace zantiro {

void registerPurchaseFeature(FeatureContext& context)
{
    ProviderContainer& container = context.container();
    context.addShellPage(QStringLiteral("supplier"),
        [&container](const ShellPageCallbacks&) { return std::make_unique<FournisseurPage>(container); });
}

} // namespace zantiro
