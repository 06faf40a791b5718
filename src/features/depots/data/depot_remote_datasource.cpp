/*
 * Fetches one page of warehouses: it posts an empty JSON object to the search path, awaits the
 * answer and reads it into DepotModel records. Errors from the client or the reading pass to the
 * caller.
 */
#include "features/depots/data/depot_remote_datasource.h"

#include "core/network/dio_client.h"
#include "features/depots/data/depot_endpoints.h"

#include <QJsonObject>

namespace zantiro {

// The client is held by reference and must outlive this object.
DepotRemoteDatasource::DepotRemoteDatasource(DioClient& client)
    : m_client(client)
{
}

QCoro::Task<PaginatedResponse<DepotModel>> DepotRemoteDatasource::getAllDepots(int page, int size)
{
    // Paging travels in the query and not in the body: page 0 of 20 ends in
    // "/search?page=0&size=20".
    const QString path
        = DepotEndpoints::warehouseUrl() + QStringLiteral("/search?page=%1&size=%2").arg(page).arg(size);
    QCoro::Task<QJsonObject> pending = m_client.postJson<QJsonObject>(path, RequestData(QJsonObject {}));
    const QJsonObject answer = co_await pending;
    co_return PaginatedResponse<DepotModel>::fromJson(answer, &DepotModel::fromJson);
}

} // namespace zantiro
