/*
 * Declares the customer repository that works over the remote datasource, so that its callers deal
 * in domain entities and the JSON models stay behind it.
 */
#pragma once

#include "features/clients/data/client_remote_datasource.h"
#include "features/clients/public/client_repository.h"

#include <memory>

namespace zantiro {

// Keeps no state besides the datasource, so one instance can be replaced by another on the same
// datasource.
class ClientRepositoryImpl : public ClientRepository {
public:
    explicit ClientRepositoryImpl(std::shared_ptr<ClientRemoteDatasource> datasource);

    QCoro::Task<Client> create(Client client, IdempotencyKey key) override;
    QCoro::Task<PaginatedResponse<Client>> getClients(
        int page, int size, std::optional<QString> query, bool includeWalkIn) override;
    QCoro::Task<Client> update(Client client, IdempotencyKey key) override;
    QCoro::Task<> remove(qint64 id, IdempotencyKey key) override;
    QCoro::Task<ClientHistory> getClientHistory(
        qint64 clientId, int page, QString paymentFilter, int size) override;
    QCoro::Task<ClientCreditStatus> getCreditStatus(qint64 clientId) override;

    // The search body: "walkIn": false unless counter customers are wanted, "query" only for a text
    // that is not blank.
    static QJsonObject searchFilter(const std::optional<QString>& query, bool includeWalkIn);

private:
    // Shared, because each running operation takes a copy, and the last of these may be what keeps
    // the datasource alive.
    std::shared_ptr<ClientRemoteDatasource> m_datasource;
};

} // namespace zantiro
