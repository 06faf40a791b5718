/*
 * Sends the customer requests and turns the answers into models. The methods share one pattern:
 * build the path, start the request as a pending task, await it, then parse what came back.
 * Parsing comes last, so when an add or an update throws on a malformed answer, the server may
 * already have stored the change. The three writes put their key into the options before these are
 * moved into the call; the reads carry no key.
 */
#include "features/clients/data/client_remote_datasource.h"

#include "core/network/dio_client.h"
#include "features/clients/data/client_endpoints.h"
#include "features/clients/public/client_history_params.h"

namespace zantiro {

namespace {

// For id 42 this is the base URL followed by "/api/clients/42".
QString clientPath(qint64 id)
{
    return ClientEndpoints::clientsUrl() + QLatin1Char('/') + QString::number(id);
}

} // namespace

// Both are kept by reference, so the client and the clock must outlive this object and the
// requests still running on it.
ClientRemoteDatasource::ClientRemoteDatasource(DioClient& client, const Clock& clock)
    : m_client(client)
    , m_clock(clock)
{
}

QCoro::Task<ClientModel> ClientRemoteDatasource::addClient(ClientModel model, IdempotencyKey key)
{
    HttpOptions options;
    key.applyTo(options);
    QCoro::Task<QJsonObject> pending = m_client.postJson<QJsonObject>(
        ClientEndpoints::clientsUrl(), RequestData(model.toJson()), {}, std::move(options));
    const QJsonObject answer = co_await pending;
    co_return ClientModel::fromJson(answer);
}

QCoro::Task<PaginatedResponse<ClientModel>> ClientRemoteDatasource::searchClients(
    QJsonObject filter, int page, int size)
{
    // Page 0 with size 20 ends in "/search?page=0&size=20".
    const QString path
        = ClientEndpoints::clientsUrl() + QStringLiteral("/search?page=%1&size=%2").arg(page).arg(size);
    QCoro::Task<QJsonObject> pending = m_client.postJson<QJsonObject>(path, RequestData(filter));
    const QJsonObject answer = co_await pending;
    co_return PaginatedResponse<ClientModel>::fromJson(answer, &ClientModel::fromJson);
}

QCoro::Task<ClientModel> ClientRemoteDatasource::updateClient(
    qint64 id, ClientModel model, IdempotencyKey key)
{
    HttpOptions options;
    key.applyTo(options);
    QCoro::Task<QJsonObject> pending
        = m_client.putJson<QJsonObject>(clientPath(id), RequestData(model.toJson()), {}, std::move(options));
    const QJsonObject answer = co_await pending;
    co_return ClientModel::fromJson(answer);
}

QCoro::Task<> ClientRemoteDatasource::deleteClient(qint64 id, IdempotencyKey key)
{
    HttpOptions options;
    key.applyTo(options);
    QCoro::Task<> pending = m_client.deleteVoid(clientPath(id), std::move(options));
    co_await pending;
}

QCoro::Task<ClientHistoryModel> ClientRemoteDatasource::getClientHistory(
    qint64 clientId, int page, QString paymentFilter)
{
    // The caller chooses the page but not its size, which is the shared constant of
    // ClientHistoryParams.
    const QueryParameters query { { QStringLiteral("page"), page },
        { QStringLiteral("size"), ClientHistoryParams::size },
        { QStringLiteral("paymentFilter"), paymentFilter } };
    QCoro::Task<QJsonObject> pending
        = m_client.getJson<QJsonObject>(clientPath(clientId) + QStringLiteral("/history"), query);
    const QJsonObject answer = co_await pending;
    // m_clock is read after the wait, so this object must still exist when the answer arrives. The
    // repository sees to that by holding a shared pointer across its own wait.
    co_return ClientHistoryModel::fromJson(answer, m_clock);
}

QCoro::Task<ClientCreditStatusModel> ClientRemoteDatasource::getClientCreditStatus(qint64 clientId)
{
    QCoro::Task<QJsonObject> pending
        = m_client.getJson<QJsonObject>(clientPath(clientId) + QStringLiteral("/credit-status"));
    const QJsonObject answer = co_await pending;
    co_return ClientCreditStatusModel::fromJson(answer);
}

} // namespace zantiro
