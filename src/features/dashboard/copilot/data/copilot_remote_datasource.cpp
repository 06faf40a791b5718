/*
 * Fetches a report's URL, reduces the answer to one JSON object in object(), then lets the
 * matching model parse it. A failure at any step is thrown to whoever awaits the task.
 */
#include "features/dashboard/copilot/data/copilot_remote_datasource.h"

#include "core/network/dio_client.h"
#include "core/util/json_read.h"
#include "features/dashboard/copilot/data/copilot_endpoints.h"

#include <QJsonDocument>

namespace zantiro {

// Takes the URL by value, so that the coroutine owns it while suspended.
QCoro::Task<QJsonObject> CopilotRemoteDatasource::object(QString url)
{
    QCoro::Task<QJsonValue> request = m_client.getJson<QJsonValue>(std::move(url));
    QJsonValue body = co_await request;
    if (body.isString()) {
        QJsonParseError error {};
        const QJsonDocument document = QJsonDocument::fromJson(body.toString().toUtf8(), &error);
        if (error.error != QJsonParseError::NoError)
            throw JsonTypeError(QStringLiteral("the report is not JSON"));
        // Valid JSON that is not an object, such as the text "[1]", becomes null here and is
        // refused by the check below.
        body = document.isObject() ? QJsonValue(document.object()) : QJsonValue();
    }
    if (!body.isObject())
        throw JsonTypeError(QStringLiteral("the report is not a JSON object"));
    co_return body.toObject();
}

QCoro::Task<CopilotTenantReportModel> CopilotRemoteDatasource::getCopilot()
{
    QCoro::Task<QJsonObject> reading = object(CopilotEndpoints::copilotUrl());
    const QJsonObject json = co_await reading;
    co_return CopilotTenantReportModel::fromJson(json);
}

QCoro::Task<CopilotReportModel> CopilotRemoteDatasource::getRootCopilot(QString tenantId)
{
    QCoro::Task<QJsonObject> reading = object(CopilotEndpoints::rootCopilotUrl(tenantId));
    const QJsonObject json = co_await reading;
    co_return CopilotReportModel::fromJson(json);
}

} // namespace zantiro
