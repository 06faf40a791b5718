/*
 * Wires the real-estate services together: both datasources go over the client that
 * dioClientProvider gives, and the repository goes over the remote datasource and the clock. The
 * export datasource stays outside the repository, so it is reached through its own provider.
 */
#include "features/real_estate/public/providers.h"

#include "core/network/dio_client_provider.h"
#include "core/platform/platform_providers.h"
#include "features/real_estate/data/real_estate_export_datasource.h"
#include "features/real_estate/data/real_estate_remote_datasource.h"
#include "features/real_estate/data/real_estate_repository_impl.h"

namespace zantiro {

const Provider<std::shared_ptr<RealEstateRemoteDatasource>> realEstateRemoteDatasourceProvider(
    [](Ref& ref) { return std::make_shared<RealEstateRemoteDatasource>(*ref.read(dioClientProvider)); });

const Provider<std::shared_ptr<RealEstateExportDatasource>> realEstateExportDatasourceProvider(
    [](Ref& ref) { return std::make_shared<RealEstateExportDatasource>(*ref.read(dioClientProvider)); });

// The return type is spelled out because make_shared gives a pointer to the implementation, while
// the provider holds the interface.
const Provider<std::shared_ptr<RealEstateRepository>> realEstateRepositoryProvider(
    [](Ref& ref) -> std::shared_ptr<RealEstateRepository> {
        return std::make_shared<RealEstateRepositoryImpl>(
            ref.read(realEstateRemoteDatasourceProvider), *ref.read(clockProvider));
    });

} // namespace zantiro
