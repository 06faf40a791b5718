#include "features/manufacturing/presentation/public/manufacturing_feature.h"

#include "core/navigation/feature_context.h"
#include "features/manufacturing/presentation/product_bom_page.h"

namespace zantiro {

void registerManufacturingFeature(FeatureContext& context)
{
    ProviderContainer& container = context.container();
    context.addShellPage(QStringLiteral("productBoms"),
        [&container](const ShellPageCallbacks&) { return std::make_unique<ProductBomPage>(container); });
}

} // namespace zantiro
