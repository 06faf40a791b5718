/*
 * Drives the paged customer list and the writes on it. The fetch methods hand the base class its
 * pages, all from one use case; a write goes through its own use case and, once it has succeeded,
 * loadPage() brings the list up to date. The controller may be destroyed while a request runs, so
 * the coroutines keep what they need in locals and test a QPointer before they touch the
 * controller again.
 */
#include "features/clients/public/client_controller.h"

#include "core/network/delete_once.h"
#include "features/clients/public/client_use_cases.h"

#include <QPointer>

#include <algorithm>
#include <utility>

namespace zantiro {

ClientController::ClientController(std::shared_ptr<GetClientsUseCase> getClients,
    std::shared_ptr<CreateClientUseCase> create, std::shared_ptr<UpdateClientUseCase> update,
    std::shared_ptr<DeleteClientUseCase> remove, std::shared_ptr<FindWrittenClientUseCase> findWritten)
    : m_getClients(std::move(getClients))
    , m_create(std::move(create))
    , m_update(std::move(update))
    , m_remove(std::move(remove))
    , m_findWritten(std::move(findWritten))
{
    loadPage(); // runs on by itself; the base drops the answer if the holder is gone
}

QCoro::Task<ClientController::Page> ClientController::fetchPage(int page, int size)
{
    return m_getClients->call(page, size);
}

QCoro::Task<ClientController::Page> ClientController::fetchPageWithQuery(
    int page, int size, QString query, bool includeWalkIn)
{
    return m_getClients->call(page, size, std::move(query), includeWalkIn);
}

QCoro::Task<ClientController::Page> ClientController::fetchPageIncludingWalkIn(int page, int size)
{
    // The empty query is passed only so that the walk-in switch after it can be set.
    return m_getClients->call(page, size, std::nullopt, true);
}

QCoro::Task<Client> ClientController::addClient(Client client, IdempotencyKey key)
{
    QPointer<ClientController> self = this;
    const std::shared_ptr<CreateClientUseCase> create = m_create;
    QCoro::Task<Client> adding = create->call(std::move(client), std::move(key));
    // A failed create throws here, so the list is not reloaded. Once it has succeeded, the new
    // customer is returned even if the controller has gone.
    const Client made = co_await adding;
    if (self) {
        QCoro::Task<> reload = self->loadPage();
        co_await reload;
    }
    co_return made;
}

QCoro::Task<> ClientController::updateClient(Client client, IdempotencyKey key)
{
    // Not a coroutine itself: the use case is called at once and reloadAfter takes over its task.
    return reloadAfter(m_update->call(std::move(client), std::move(key)));
}

QCoro::Task<std::optional<qint64>> ClientController::findAsWritten(Client client)
{
    QPointer<ClientController> self = this;
    const std::shared_ptr<FindWrittenClientUseCase> find = m_findWritten;
    QCoro::Task<std::optional<Client>> reading = find->call(std::move(client));
    const std::optional<Client> held = co_await reading;
    if (!held)
        co_return std::nullopt;
    if (self) {
        QCoro::Task<> reload = self->loadPage();
        co_await reload;
    }
    // A record found without an id gives 0, which keeps it apart from nullopt, the answer for
    // nothing found.
    co_return held->id.value_or(0);
}

QCoro::Task<> ClientController::deleteItem(qint64 id, IdempotencyKey key)
{
    return reloadAfter(m_remove->call(id, std::move(key)));
}

namespace {

// A query that is a customer's id lists that customer first.
constexpr int kGoneReadSize = 5;

// No read by id: the customer is gone when the search of its id lists none of it.
QCoro::Task<bool> clientGone(std::shared_ptr<GetClientsUseCase> getClients, qint64 id)
{
    // Counter customers are included; without them a walk-in customer would be missing from the
    // page and be taken for gone.
    QCoro::Task<ClientController::Page> reading
        = getClients->call(0, kGoneReadSize, QString::number(id), true);
    const ClientController::Page listed = co_await reading;
    // Other customers may match the same text, so only an equal id counts. An empty page means
    // gone, and a stored record without an id does not match.
    co_return std::none_of(listed.content.cbegin(), listed.content.cend(),
        [id](const Client& stored) { return stored.id == id; });
}

} // namespace

QCoro::Task<WriteResult<void>> ClientController::deleteOnce(WriteIntent intent, qint64 id)
{
    QPointer<ClientController> self = this;
    const std::shared_ptr<DeleteClientUseCase> remove = m_remove;
    const std::shared_ptr<GetClientsUseCase> getClients = m_getClients;
    // The zantiro:: prefix is needed, since this member hides the free function of the same name.
    // The lambdas capture the use cases and the id, not the controller, so they can still run
    // after it is gone.
    QCoro::Task<WriteResult<void>> deleting = zantiro::deleteOnce(
        std::move(intent), [remove, id](IdempotencyKey key) { return remove->call(id, key); },
        [getClients, id] { return clientGone(getClients, id); }, ReadAfterDone::whenRetried);
    const WriteResult<void> result = co_await deleting;
    if (result.isSaved() && self) {
        QCoro::Task<> reload = self->loadPage();
        co_await reload;
    }
    co_return result;
}

// Takes the task by value, so the frame owns it for the whole wait, and drops its result, which
// lets writes with different result types share it. The template is defined in this source file,
// so only code here can instantiate it.
template <class T> QCoro::Task<> ClientController::reloadAfter(QCoro::Task<T> change)
{
    // Must be taken before the wait: a QPointer made afterwards from a destroyed object would not
    // be null.
    QPointer<ClientController> self = this;
    co_await change;
    if (!self)
        co_return; // the holder went meanwhile: nothing to reload
    QCoro::Task<> reload = loadPage();
    co_await reload;
}

} // namespace zantiro
