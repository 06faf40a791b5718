/*
 * Sends the anomaly search and the summary request and reads their answers into entities. Both
 * build their body with the same function, so equal arguments give the list and its totals the
 * same filter; only the search adds paging, and it does so in the URL. Parsing happens inside the
 * coroutine, so a malformed answer fails the same task as a failed request.
 */
#include "features/purchase/purchase_control/data/purchase_control_remote_datasource.h"

#include "core/network/api_constants.h"
#include "core/network/dio_client.h"
#include "features/purchase/data/purchase_http.h"
#include "features/purchase/purchase_control/data/purchase_control_models.h"

namespace zantiro {

namespace {

using purchase_http::jsonBody;

// Writes the date and clock time as the moment holds them, without converting or adding an offset:
// 5 March 2024 at 14:30 becomes 2024-03-05T14:30:00.000.
QString localText(const QDateTime& moment)
{
    return moment.date().toString(Qt::ISODate) + QLatin1Char('T')
        + moment.time().toString(QStringLiteral("HH:mm:ss.zzz"));
}

} // namespace

// The client is kept by reference and not owned, so it must outlive this object.
PurchaseControlRemoteDatasource::PurchaseControlRemoteDatasource(DioClient& client)
    : m_client(client)
{
}

QJsonObject PurchaseControlRemoteDatasource::buildBody(
    const std::optional<QString>& anomalyType, const QDateTime& fromDate, const QDateTime& toDate)
{
    QJsonObject body { { QStringLiteral("fromDate"), localText(fromDate) },
        { QStringLiteral("toDate"), localText(toDate) } };
    // Trimming serves only the blank test; a type made of spaces counts as no filter.
    if (anomalyType && !anomalyType->trimmed().isEmpty())
        body.insert(QStringLiteral("anomalyType"), *anomalyType);
    return body;
}

QCoro::Task<PaginatedResponse<PurchaseAnomaly>> PurchaseControlRemoteDatasource::searchAnomalies(
    std::optional<QString> anomalyType, QDateTime fromDate, int page, QDateTime toDate)
{
    // The page number is passed on as given, so page 2 yields "?page=2&size=20".
    const QString url = ApiConstants::purchaseControlSearchUrl()
        + QStringLiteral("?page=%1&size=%2").arg(page).arg(kPageSize);
    QCoro::Task<QJsonObject> pending = m_client.postJson<QJsonObject>(
        url, RequestData(buildBody(anomalyType, fromDate, toDate)), {}, jsonBody());
    const QJsonObject answer = co_await pending;
    co_return purchaseAnomalyPageFromJson(answer);
}

QCoro::Task<PurchaseAnomalySummary> PurchaseControlRemoteDatasource::getSummary(
    std::optional<QString> anomalyType, QDateTime fromDate, QDateTime toDate)
{
    QCoro::Task<QJsonObject> pending
        = m_client.postJson<QJsonObject>(ApiConstants::purchaseControlSummaryUrl(),
            RequestData(buildBody(anomalyType, fromDate, toDate)), {}, jsonBody());
    const QJsonObject answer = co_await pending;
    co_return PurchaseAnomalySummaryModel::fromJson(answer);
}

} // namespace zantiro
