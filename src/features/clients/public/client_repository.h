#pragma once

#include "common/paging/paginated_response.h"
#include "core/network/write_intent.h"
#include "features/clients/public/client.h"
#include "features/clients/public/client_credit_status.h"
#include "features/clients/public/client_history.h"

#include <QCoroTask>
#include <QString>

#include <optional>

namespace zantiro {

// The customers on the server. Failures (ApiError, JsonTypeError) reach the caller unchanged.
class ClientRepository {
public:
    virtual ~ClientRepository() = default;

    // The writes go under the key of the user's intent.
    virtual QCoro::Task<Client> create(Client client, IdempotencyKey key) = 0;
    // Counter customers only when includeWalkIn; a query of blanks counts as none.
    virtual QCoro::Task<PaginatedResponse<Client>> getClients(
        int page, int size, std::optional<QString> query = std::nullopt, bool includeWalkIn = false)
        = 0;
    // A record without id goes to id 0, where the server refuses it.
    virtual QCoro::Task<Client> update(Client client, IdempotencyKey key) = 0;
    virtual QCoro::Task<> remove(qint64 id, IdempotencyKey key) = 0;
    // The size is taken and not sent: every page of the history holds 10 sales documents.
    virtual QCoro::Task<ClientHistory> getClientHistory(
        qint64 clientId, int page, QString paymentFilter, int size)
        = 0;
    virtual QCoro::Task<ClientCreditStatus> getCreditStatus(qint64 clientId) = 0;
};

} // namespace zantiro
