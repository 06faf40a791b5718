#pragma once

#include "common/paging/generic_controller.h"
#include "core/network/write_once.h"
#include "features/clients/public/client.h"

#include <QString>

#include <memory>

namespace zantiro {

class CreateClientUseCase;
class DeleteClientUseCase;
class FindWrittenClientUseCase;
class GetClientsUseCase;
class UpdateClientUseCase;

// The customers' paged holder, which every client picker reads. The three fetches hand their page
// to the caller and leave the holder's state alone; a change reloads the holder's page once it
// succeeded (a failure reaches the caller and skips the reload).
class ClientController final : public GenericController<Client> {
public:
    // Starts the first load at once.
    ClientController(std::shared_ptr<GetClientsUseCase> getClients,
        std::shared_ptr<CreateClientUseCase> create, std::shared_ptr<UpdateClientUseCase> update,
        std::shared_ptr<DeleteClientUseCase> remove, std::shared_ptr<FindWrittenClientUseCase> findWritten);

    // Counter customers left out.
    QCoro::Task<Page> fetchPage(int page, int size) override;
    QCoro::Task<Page> fetchPageWithQuery(int page, int size, QString query, bool includeWalkIn = false);
    QCoro::Task<Page> fetchPageIncludingWalkIn(int page, int size);

    // Under the key of the user's intent.
    // The customer made, with its id.
    QCoro::Task<Client> addClient(Client client, IdempotencyKey key);
    QCoro::Task<> updateClient(Client client, IdempotencyKey key);
    // After a lost answer: the id of the customer the server holds as written, none when it holds
    // none; reloads when it does.
    QCoro::Task<std::optional<qint64>> findAsWritten(Client client);
    QCoro::Task<> deleteItem(qint64 id, IdempotencyKey key);
    // The delete as one user intent: a lost answer is settled by searching the customer's id
    // (none of it listed = deleted), and the retry answered 404 ends deleted; a refusal (a
    // customer who owes) reads nothing. Reloads the page once it is deleted.
    QCoro::Task<WriteResult<void>> deleteOnce(WriteIntent intent, qint64 id);

private:
    // Awaits the change, then this holder's reload.
    template <class T> QCoro::Task<> reloadAfter(QCoro::Task<T> change);

    std::shared_ptr<GetClientsUseCase> m_getClients;
    std::shared_ptr<CreateClientUseCase> m_create;
    std::shared_ptr<UpdateClientUseCase> m_update;
    std::shared_ptr<DeleteClientUseCase> m_remove;
    std::shared_ptr<FindWrittenClientUseCase> m_findWritten;
};

} // namespace zantiro
