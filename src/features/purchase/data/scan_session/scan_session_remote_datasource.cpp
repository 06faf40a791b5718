/*
 * Opens a scan session for a receipt order and polls its status, both below the URL built by
 * sessionsUrl(). The token of the created session is what later status calls put in their path.
 */
#include "features/purchase/data/scan_session/scan_session_remote_datasource.h"

#include "core/network/dio_client.h"
#include "features/purchase/data/purchase_endpoints.h"

namespace zantiro {

ScanSessionRemoteDatasource::ScanSessionRemoteDatasource(DioClient& client)
    : m_client(client)
{
}

// For receipt order 42 this gives the receipt orders URL followed by "/42/scan-sessions".
QString ScanSessionRemoteDatasource::sessionsUrl(qint64 receiptOrderId)
{
    return PurchaseEndpoints::receiptOrdersUrl() + QStringLiteral("/%1/scan-sessions").arg(receiptOrderId);
}

QCoro::Task<ScanSession> ScanSessionRemoteDatasource::create(qint64 receiptOrderId, IdempotencyKey key)
{
    HttpOptions options;
    // Must come before the options are moved into the request, or the POST would leave without its
    // key.
    key.applyTo(options);
    QCoro::Task<QJsonObject> pending
        = m_client.postJson<QJsonObject>(sessionsUrl(receiptOrderId), {}, {}, std::move(options));
    const QJsonObject answer = co_await pending;
    co_return ScanSession::fromJson(answer);
}

QCoro::Task<ScanSessionPollResult> ScanSessionRemoteDatasource::status(qint64 receiptOrderId, QString token)
{
    QCoro::Task<QJsonObject> pending
        = m_client.getJson<QJsonObject>(sessionsUrl(receiptOrderId) + QLatin1Char('/') + token);
    const QJsonObject answer = co_await pending;
    co_return ScanSessionPollResult::fromJson(answer);
}

} // namespace zantiro
