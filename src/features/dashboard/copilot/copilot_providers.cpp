/*
 * Wires the report chain: the repository provider watches the datasource provider, which in turn
 * watches the HTTP client's.
 */
#include "features/dashboard/copilot/copilot_providers.h"

#include "core/network/dio_client_provider.h"
#include "core/state/ref.h"
#include "features/dashboard/copilot/data/copilot_remote_datasource.h"
#include "features/dashboard/copilot/data/copilot_repository_impl.h"

namespace zantiro {

// The datasource stores a plain reference to the client and does not own it, so the client must
// outlive it.
const Provider<std::shared_ptr<CopilotRemoteDatasource>> copilotRemoteDatasourceProvider(
    [](Ref& ref) { return std::make_shared<CopilotRemoteDatasource>(*ref.watch(dioClientProvider)); });

const Provider<std::shared_ptr<CopilotRepository>> copilotRepositoryProvider(
    [](Ref& ref) -> std::shared_ptr<CopilotRepository> {
        return std::make_shared<CopilotRepositoryImpl>(ref.watch(copilotRemoteDatasourceProvider));
    });

} // namespace zantiro
