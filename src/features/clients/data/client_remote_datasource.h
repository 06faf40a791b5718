#pragma once

#include "common/paging/paginated_response.h"
#include "core/network/write_intent.h"
#include "features/clients/data/client_credit_status_model.h"
#include "features/clients/data/client_history_model.h"
#include "features/clients/public/client_model.h"

#include <QCoroTask>
#include <QJsonObject>

namespace zantiro {

class Clock;
class DioClient;

// The customer routes. Each throws the client's ApiError, or the JsonTypeError of a malformed
// record. The clock dates the history's payments that come without a date.
class ClientRemoteDatasource {
public:
    ClientRemoteDatasource(DioClient& client, const Clock& clock);

    // The writes go under the key of the user's intent, sent as "Idempotency-Key".
    QCoro::Task<ClientModel> addClient(ClientModel model, IdempotencyKey key);
    // The filter is sent as the body; page and size are written into the path.
    QCoro::Task<PaginatedResponse<ClientModel>> searchClients(QJsonObject filter, int page, int size);
    QCoro::Task<ClientModel> updateClient(qint64 id, ClientModel model, IdempotencyKey key);
    // 200 or 204.
    QCoro::Task<> deleteClient(qint64 id, IdempotencyKey key);
    // One page of 10 sales documents, with every debt and payment of the customer; 200 only.
    QCoro::Task<ClientHistoryModel> getClientHistory(qint64 clientId, int page, QString paymentFilter);
    QCoro::Task<ClientCreditStatusModel> getClientCreditStatus(qint64 clientId);

private:
    DioClient& m_client;
    const Clock& m_clock;
};

} // namespace zantiro
