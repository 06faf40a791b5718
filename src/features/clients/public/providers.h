#pragma once

#include "core/state/providers.h"
#include "features/clients/public/client_credit_status.h"

#include <memory>

namespace zantiro {

class ClientController;
class ClientRemoteDatasource;
class ClientRepository;
class CreateClientUseCase;
class DeleteClientUseCase;
class FindWrittenClientUseCase;
class GetClientCreditStatusUseCase;
class GetClientHistoryUseCase;
class GetClientsUseCase;
class UpdateClientUseCase;

// Each is built once, on first read, from the providers it names.
extern const Provider<std::shared_ptr<ClientRepository>> clientRepositoryProvider;
extern const Provider<std::shared_ptr<GetClientsUseCase>> getClientsUseCaseProvider;
extern const Provider<std::shared_ptr<CreateClientUseCase>> createClientUseCaseProvider;
extern const Provider<std::shared_ptr<UpdateClientUseCase>> updateClientUseCaseProvider;
extern const Provider<std::shared_ptr<DeleteClientUseCase>> deleteClientUseCaseProvider;
extern const Provider<std::shared_ptr<FindWrittenClientUseCase>> findWrittenClientUseCaseProvider;
extern const Provider<std::shared_ptr<GetClientHistoryUseCase>> getClientHistoryUseCaseProvider;
extern const Provider<std::shared_ptr<GetClientCreditStatusUseCase>> getClientCreditStatusUseCaseProvider;
// Created on first read, with one load of its first page, and kept while the application runs.
extern const StateNotifierProvider<ClientController> clientControllerProvider;
// A customer's credit position by id: the watchers of one id share one request; the entry goes
// with its last watcher, and the next one asks again.
extern const FutureProviderFamily<ClientCreditStatus, qint64> clientCreditStatusProvider;

} // namespace zantiro
