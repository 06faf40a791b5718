#include "features/app_version/public/providers.h"

#include "core/app/installed_version.h"
#include "core/network/dio_client_provider.h"

namespace zantiro {

const Provider<std::shared_ptr<AppVersionRemoteDatasource>> appVersionRemoteDatasourceProvider([](Ref& ref) {
    return std::make_shared<AppVersionRemoteDatasource>(*ref.watch(dioClientProvider), installedAppVersion());
});

const FutureProvider<AppVersionStatus> appVersionProvider(
    autoDispose, [](Ref& ref) -> QCoro::Task<AppVersionStatus> {
        // The datasource is kept by this run, so a rebuild of its provider meanwhile cannot free it.
        const std::shared_ptr<AppVersionRemoteDatasource> datasource
            = ref.watch(appVersionRemoteDatasourceProvider);
        QCoro::Task<AppVersionStatus> pending = datasource->check();
        AppVersionStatus status = co_await pending;
        co_return status;
    });

} // namespace zantiro
