#include "features/pos/presentation/public/pos_feature.h"

#include "core/navigation/feature_context.h"
#include "core/platform/platform_providers.h"
#include "core/state/provider_container.h"
#include "features/pos/data/pos_device_local_datasource.h"

namespace zantiro {

void registerPosFeature(FeatureContext& context)
{
    context.addBootStep(QStringLiteral("pos.deviceKeys"), [](ProviderContainer& container) {
        Preferences& preferences = *container.read(preferencesProvider);
        PosPrefsMigration::migrateKeysIfNeeded(preferences);
        PosDeviceLocalDatasource(preferences).getOrCreateDeviceUuid();
    });
}

} // namespace zantiro
