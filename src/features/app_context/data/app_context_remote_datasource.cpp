/*
 * Fetches the context as one JSON object and converts it, letting exceptions reach the awaiting
 * caller.
 */
#include "features/app_context/data/app_context_remote_datasource.h"

#include "core/network/dio_client.h"
#include "features/app_context/data/app_context_endpoints.h"

#include <QJsonObject>

namespace zantiro {

QCoro::Task<AppContextModel> AppContextRemoteDatasource::getContext()
{
    HttpOptions options;
    // Narrower than the usual 2xx range: a 204, which has no body to read, counts as a failure.
    options.validateStatus = [](int status) { return status == 200; };
    QCoro::Task<QJsonObject> request
        = m_client.getJson<QJsonObject>(AppContextEndpoints::meContextUrl(), {}, options);
    const QJsonObject answer = co_await request;
    co_return AppContextModel::fromJson(answer);
}

} // namespace zantiro
