#pragma once

#include "common/paging/paginated_response.h"
#include "features/clients/data/client_credit_status_model.h"
#include "features/clients/public/client_model.h"

#include <QCoroTask>
#include <QJsonObject>

namespace zantiro {

class DioClient;

// The customer routes. Each throws the client's ApiError, or the JsonTypeError of a malformed
// record.
class ClientRemoteDatasource {
public:
    explicit ClientRemoteDatasource(DioClient& client);

    QCoro::Task<ClientModel> addClient(ClientModel model);
    // The filter is sent as the body; page and size are written into the path.
    QCoro::Task<PaginatedResponse<ClientModel>> searchClients(QJsonObject filter, int page, int size);
    QCoro::Task<ClientModel> updateClient(qint64 id, ClientModel model);
    // 200 or 204.
    QCoro::Task<> deleteClient(qint64 id);
    QCoro::Task<ClientCreditStatusModel> getClientCreditStatus(qint64 clientId);

private:
    DioClient& m_client;
};

} // namespace zantiro
