/*
 * Builds the two catalogue datasources, each over the client that dioClientProvider holds. The
 * client is read inside the factory, when the datasource is made, and passed by dereferencing, so
 * the provider must hold one by then.
 */
#include "features/reference_catalog/providers.h"

#include "core/network/dio_client_provider.h"
#include "features/reference_catalog/data/reference_catalog_admin_remote_datasource.h"
#include "features/reference_catalog/data/reference_catalog_remote_datasource.h"

namespace zantiro {

const Provider<std::shared_ptr<ReferenceCatalogRemoteDatasource>> referenceCatalogDatasourceProvider(
    [](Ref& ref) {
        return std::make_shared<ReferenceCatalogRemoteDatasource>(*ref.read(dioClientProvider));
    });

const Provider<std::shared_ptr<ReferenceCatalogAdminRemoteDatasource>>
    referenceCatalogAdminDatasourceProvider([](Ref& ref) {
        return std::make_shared<ReferenceCatalogAdminRemoteDatasource>(*ref.read(dioClientProvider));
    });

} // namespace zantiro
