#pragma once

#include "features/clients/public/client_history_params.h"
#include "features/clients/public/client_repository.h"

#include <memory>
#include <utility>

namespace zantiro {

// The one-operation use cases over the customer repository.
class ClientUseCase {
public:
    explicit ClientUseCase(std::shared_ptr<ClientRepository> repository)
        : m_repository(std::move(repository))
    {
    }

protected:
    std::shared_ptr<ClientRepository> m_repository;
};

class GetClientsUseCase : public ClientUseCase {
public:
    using ClientUseCase::ClientUseCase;
    QCoro::Task<PaginatedResponse<Client>> call(
        int page, int size, std::optional<QString> query = std::nullopt, bool includeWalkIn = false) const
    {
        return m_repository->getClients(page, size, std::move(query), includeWalkIn);
    }
};

class CreateClientUseCase : public ClientUseCase {
public:
    using ClientUseCase::ClientUseCase;
    // The customer as the server answered it.
    QCoro::Task<Client> call(Client client, IdempotencyKey key) const
    {
        return m_repository->create(std::move(client), std::move(key));
    }
};

class UpdateClientUseCase : public ClientUseCase {
public:
    using ClientUseCase::ClientUseCase;
    QCoro::Task<Client> call(Client client, IdempotencyKey key) const
    {
        return m_repository->update(std::move(client), std::move(key));
    }
};

// After a write whose answer was lost: the customer as the server holds it when it holds what was
// written (the edited one by its id; a new one the newest among those of its phone, e-mail or
// name), else none.
class FindWrittenClientUseCase : public ClientUseCase {
public:
    using ClientUseCase::ClientUseCase;
    QCoro::Task<std::optional<Client>> call(Client written) const;
};

class DeleteClientUseCase : public ClientUseCase {
public:
    using ClientUseCase::ClientUseCase;
    QCoro::Task<> call(qint64 id, IdempotencyKey key) const
    {
        return m_repository->remove(id, std::move(key));
    }
};

class GetClientHistoryUseCase : public ClientUseCase {
public:
    using ClientUseCase::ClientUseCase;
    QCoro::Task<ClientHistory> call(qint64 clientId, int page, QString paymentFilter) const
    {
        return m_repository->getClientHistory(
            clientId, page, std::move(paymentFilter), ClientHistoryParams::size);
    }
};

class GetClientCreditStatusUseCase : public ClientUseCase {
public:
    using ClientUseCase::ClientUseCase;
    QCoro::Task<ClientCreditStatus> call(qint64 clientId) const
    {
        return m_repository->getCreditStatus(clientId);
    }
};

} // namespace zantiro
