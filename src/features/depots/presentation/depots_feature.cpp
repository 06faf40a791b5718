#include "features/depots/presentation/public/depots_feature.h"

#include "core/navigation/feature_context.h"
#include "features/depots/presentation/depot_page.h"

namespace zantiro {

void registerDepotsFeature(FeatureContext& context)
{
    ProviderContainer& container = context.container();
    context.addShellPage(QStringLiteral("depots"),
        [&container](const ShellPageCallbacks&) { return std::make_unique<DepotPage>(container); });
}

} // namespace zantiro
