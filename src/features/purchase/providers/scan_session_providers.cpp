/*
 * Supplies the scan-session datasource, built over the shared HTTP client that is looked up only
 * when the provider is read.
 */
#include "features/purchase/providers/scan_session_providers.h"

#include "core/network/dio_client_provider.h"
#include "features/purchase/data/scan_session/scan_session_remote_datasource.h"

namespace zantiro {

const Provider<std::shared_ptr<ScanSessionRemoteDatasource>> scanSessionRemoteDatasourceProvider(
    [](Ref& ref) { return std::make_shared<ScanSessionRemoteDatasource>(*ref.read(dioClientProvider)); });

} // namespace zantiro
