/*
 * Wires the clients feature together as lazily read providers. The repository sits at the bottom,
 * over a remote datasource made from the network client and the clock; the use cases wrap that
 * repository, and the controller and the per-customer credit status read the use cases.
 * Dependencies are looked up inside the factories, so the order of the definitions here does not
 * decide when anything is built.
 */
#include "features/clients/public/providers.h"

#include "core/network/dio_client_provider.h"
#include "core/platform/platform_providers.h"
#include "features/clients/data/client_remote_datasource.h"
#include "features/clients/data/client_repository_impl.h"
#include "features/clients/public/client_controller.h"
#include "features/clients/public/client_use_cases.h"

namespace zantiro {

namespace {

// Its instances are passed directly as provider factories, so UseCase must be constructible from a
// shared ClientRepository pointer alone.
template <class UseCase> std::shared_ptr<UseCase> useCaseOver(Ref& ref)
{
    return std::make_shared<UseCase>(ref.read(clientRepositoryProvider));
}

} // namespace

const Provider<std::shared_ptr<ClientRepository>> clientRepositoryProvider(
    [](Ref& ref) -> std::shared_ptr<ClientRepository> {
        return std::make_shared<ClientRepositoryImpl>(
            std::make_shared<ClientRemoteDatasource>(*ref.read(dioClientProvider), *ref.read(clockProvider)));
    });

const Provider<std::shared_ptr<GetClientsUseCase>> getClientsUseCaseProvider(&useCaseOver<GetClientsUseCase>);
const Provider<std::shared_ptr<CreateClientUseCase>> createClientUseCaseProvider(
    &useCaseOver<CreateClientUseCase>);
const Provider<std::shared_ptr<UpdateClientUseCase>> updateClientUseCaseProvider(
    &useCaseOver<UpdateClientUseCase>);
const Provider<std::shared_ptr<DeleteClientUseCase>> deleteClientUseCaseProvider(
    &useCaseOver<DeleteClientUseCase>);
const Provider<std::shared_ptr<FindWrittenClientUseCase>> findWrittenClientUseCaseProvider(
    &useCaseOver<FindWrittenClientUseCase>);
const Provider<std::shared_ptr<GetClientHistoryUseCase>> getClientHistoryUseCaseProvider(
    &useCaseOver<GetClientHistoryUseCase>);
const Provider<std::shared_ptr<GetClientCreditStatusUseCase>> getClientCreditStatusUseCaseProvider(
    &useCaseOver<GetClientCreditStatusUseCase>);

const StateNotifierProvider<ClientController> clientControllerProvider(userScoped, [](Ref& ref) {
    return std::make_unique<ClientController>(ref.read(getClientsUseCaseProvider),
        ref.read(createClientUseCaseProvider), ref.read(updateClientUseCaseProvider),
        ref.read(deleteClientUseCaseProvider), ref.read(findWrittenClientUseCaseProvider));
});

const FutureProviderFamily<ClientCreditStatus, qint64> clientCreditStatusProvider(
    autoDispose, [](Ref& ref, qint64 clientId) -> QCoro::Task<ClientCreditStatus> {
        // The local pointer lives in the coroutine frame and, through the use case, keeps the
        // repository alive until the answer arrives. The ref is used only before the suspension.
        const std::shared_ptr<GetClientCreditStatusUseCase> useCase
            = ref.read(getClientCreditStatusUseCaseProvider);
        co_return co_await useCase->call(clientId);
    });

} // namespace zantiro
