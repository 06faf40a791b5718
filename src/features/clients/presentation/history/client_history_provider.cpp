/*
 * Defines the request behind the client history: each key becomes one use case call.
 */
#include "features/clients/presentation/history/client_history_provider.h"

#include "features/clients/public/client_use_cases.h"
#include "features/clients/public/providers.h"

namespace zantiro {

const FutureProviderFamily<ClientHistory, ClientHistoryParams> clientHistoryProvider(
    userScoped, [](Ref& ref, const ClientHistoryParams& key) -> QCoro::Task<ClientHistory> {
        // The coroutine frame holds this shared pointer, so the use case stays alive across the
        // await.
        const std::shared_ptr<GetClientHistoryUseCase> useCase = ref.read(getClientHistoryUseCaseProvider);
        co_return co_await useCase->call(key.clientId, key.page, key.paymentFilter);
    });

} // namespace zantiro
