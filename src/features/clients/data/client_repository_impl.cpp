/*
 * Stands between domain customers and the models of the remote datasource. Each operation converts
 * its input where it needs to, waits for the datasource and converts the answer back. Nothing is
 * caught here, so an exception from the datasource reaches the caller, and nothing is cached, so
 * each call is a new request.
 */
#include "features/clients/data/client_repository_impl.h"

#include <utility>

namespace zantiro {

ClientRepositoryImpl::ClientRepositoryImpl(std::shared_ptr<ClientRemoteDatasource> datasource)
    : m_datasource(std::move(datasource))
{
}

// The query "  dup " without counter customers gives {"walkIn": false, "query": "dup"}. A blank or
// missing query with them gives an empty object: the key is then left out, not sent as true.
QJsonObject ClientRepositoryImpl::searchFilter(const std::optional<QString>& query, bool includeWalkIn)
{
    QJsonObject filter;
    if (!includeWalkIn)
        filter.insert(QStringLiteral("walkIn"), false);
    const QString text = query.value_or(QString()).trimmed();
    if (!text.isEmpty())
        filter.insert(QStringLiteral("query"), text);
    return filter;
}

// Each operation keeps its own share of the datasource: it outlives a rebuilt repository.
QCoro::Task<Client> ClientRepositoryImpl::create(Client client, IdempotencyKey key)
{
    // From here on the body touches no member, which is what lets it finish after the repository
    // is gone. Code added after the co_await must keep to locals as well.
    const std::shared_ptr<ClientRemoteDatasource> datasource = m_datasource;
    QCoro::Task<ClientModel> pending = datasource->addClient(ClientModel::fromEntity(client), std::move(key));
    const ClientModel answer = co_await pending;
    co_return answer.toEntity();
}

QCoro::Task<PaginatedResponse<Client>> ClientRepositoryImpl::getClients(
    int page, int size, std::optional<QString> query, bool includeWalkIn)
{
    const std::shared_ptr<ClientRemoteDatasource> datasource = m_datasource;
    QCoro::Task<PaginatedResponse<ClientModel>> pending
        = datasource->searchClients(searchFilter(query, includeWalkIn), page, size);
    const PaginatedResponse<ClientModel> models = co_await pending;
    co_return models.map([](const ClientModel& model) { return model.toEntity(); });
}

QCoro::Task<Client> ClientRepositoryImpl::update(Client client, IdempotencyKey key)
{
    const std::shared_ptr<ClientRemoteDatasource> datasource = m_datasource;
    // The id goes out in the path and, when set, in the body too. The client is copied by
    // fromEntity and not moved, so the order in which the arguments are evaluated does not matter.
    QCoro::Task<ClientModel> pending
        = datasource->updateClient(client.id.value_or(0), ClientModel::fromEntity(client), std::move(key));
    const ClientModel answer = co_await pending;
    co_return answer.toEntity();
}

QCoro::Task<> ClientRepositoryImpl::remove(qint64 id, IdempotencyKey key)
{
    const std::shared_ptr<ClientRemoteDatasource> datasource = m_datasource;
    QCoro::Task<> pending = datasource->deleteClient(id, std::move(key));
    co_await pending;
}

// The size is left unnamed because it has no effect: the datasource asks for its own fixed page
// size whatever is passed.
QCoro::Task<ClientHistory> ClientRepositoryImpl::getClientHistory(
    qint64 clientId, int page, QString paymentFilter, int /*size*/)
{
    const std::shared_ptr<ClientRemoteDatasource> datasource = m_datasource;
    QCoro::Task<ClientHistoryModel> pending
        = datasource->getClientHistory(clientId, page, std::move(paymentFilter));
    const ClientHistoryModel answer = co_await pending;
    co_return answer.toEntity();
}

QCoro::Task<ClientCreditStatus> ClientRepositoryImpl::getCreditStatus(qint64 clientId)
{
    const std::shared_ptr<ClientRemoteDatasource> datasource = m_datasource;
    QCoro::Task<ClientCreditStatusModel> pending = datasource->getClientCreditStatus(clientId);
    const ClientCreditStatusModel answer = co_await pending;
    // The entity has no place for the answer's clientId, so it is dropped here without being
    // compared with the id asked for.
    co_return answer.toEntity();
}

} // namespace zantiro
