/*
 * Adds the "client" page to the shell; its builder makes a new ClientPage at each call and holds
 * the container by reference, so the container must outlive it.
 */
#include "features/clients/presentation/public/clients_feature.h"

#include "core/navigation/feature_context.h"
#include "features/clients/presentation/client_page.h"

namespace zantiro {

Z_RUNS_ONCE_AT_START void registerClientsFeature(FeatureContext& context)
{
    ProviderContainer& container = context.container();
    context.addShellPage(QStringLiteral("client"), { .title = QStringLiteral("Clients") },
        [&container](const ShellPageCallbacks&) { return std::make_unique<ClientPage>(container); });
}

} // namespace zantiro
