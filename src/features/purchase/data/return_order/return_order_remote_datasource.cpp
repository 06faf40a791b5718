/*
 * Sends the supplier-return requests through the HTTP client and reads each JSON answer into
 * models. The searches, lookups and the update build their own request, while the other writes go
 * through post(), which adds the idempotency key and the optional body. Arguments are taken by
 * value because these are coroutines: they must live in the frame across the co_await. The client
 * is held by reference, so it must outlive this object.
 */
#include "features/purchase/data/return_order/return_order_remote_datasource.h"

#include "core/network/api_constants.h"
#include "core/network/dio_client.h"
#include "core/network/write_intent.h"
#include "core/util/json_read.h"
#include "features/purchase/data/purchase_endpoints.h"

#include <utility>

namespace zantiro {

namespace {

using PurchaseEndpoints::idPath;

} // namespace

ReturnOrderRemoteDatasource::ReturnOrderRemoteDatasource(DioClient& client)
    : m_client(client)
{
}

QString ReturnOrderRemoteDatasource::base() const
{
    // Built anew for each request, from whatever base URL ApiConstants gives at that moment.
    return ApiConstants::baseUrl() + QStringLiteral("/api/return-orders");
}

QCoro::Task<PaginatedResponse<ReturnOrderModel>> ReturnOrderRemoteDatasource::search(
    int page, QString keyword)
{
    const QueryParameters parameters { { QStringLiteral("page"), page },
        { QStringLiteral("size"), kPageSize } };
    // Paging travels in the query parameters, so asking for page 2 sends page=2 and size=10; only
    // the keyword belongs in the body.
    QJsonObject body;
    if (!keyword.trimmed().isEmpty())
        body.insert(QStringLiteral("keyword"), keyword.trimmed());
    QCoro::Task<QJsonObject> pending
        = m_client.postJson<QJsonObject>(base() + QStringLiteral("/search"), RequestData(body), parameters);
    const QJsonObject answer = co_await pending;
    co_return PaginatedResponse<ReturnOrderModel>::fromJson(answer, &ReturnOrderModel::fromJson);
}

QCoro::Task<ReturnOrderModel> ReturnOrderRemoteDatasource::findById(qint64 id)
{
    QCoro::Task<QJsonObject> pending = m_client.getJson<QJsonObject>(base() + idPath(id));
    const QJsonObject answer = co_await pending;
    co_return ReturnOrderModel::fromJson(answer);
}

// Common path of the writes sent by POST. The suffix is appended to base() as it stands, so it
// brings its own leading slash, or is empty to address the collection itself. A body of
// std::nullopt becomes a default RequestData rather than an empty JSON object.
QCoro::Task<ReturnOrderModel> ReturnOrderRemoteDatasource::post(
    QString suffix, std::optional<QJsonObject> body, IdempotencyKey key)
{
    HttpOptions options;
    // The key has to be in the options before they are moved into the call below.
    key.applyTo(options);
    QCoro::Task<QJsonObject> pending = m_client.postJson<QJsonObject>(
        base() + suffix, body ? RequestData(*body) : RequestData(), {}, std::move(options));
    const QJsonObject answer = co_await pending;
    co_return ReturnOrderModel::fromJson(answer);
}

QCoro::Task<ReturnOrderModel> ReturnOrderRemoteDatasource::add(ReturnOrderModel model, IdempotencyKey key)
{
    return post(QString(), model.toJson(), key);
}

QCoro::Task<ReturnOrderModel> ReturnOrderRemoteDatasource::update(
    qint64 id, ReturnOrderModel model, IdempotencyKey key)
{
    // This write is a PUT, so post() cannot carry it and the key is applied here.
    HttpOptions options;
    key.applyTo(options);
    QCoro::Task<QJsonObject> pending = m_client.putJson<QJsonObject>(
        base() + idPath(id), RequestData(model.toJson()), {}, std::move(options));
    const QJsonObject answer = co_await pending;
    co_return ReturnOrderModel::fromJson(answer);
}

QCoro::Task<ReturnOrderModel> ReturnOrderRemoteDatasource::validate(qint64 id, IdempotencyKey key)
{
    return post(idPath(id, QStringLiteral("/validate")), std::nullopt, key);
}

QCoro::Task<ReturnOrderModel> ReturnOrderRemoteDatasource::cancel(
    qint64 id, std::optional<QString> reason, IdempotencyKey key)
{
    QJsonObject body;
    // The reason goes out exactly as given, even when blank; createFromReceipt, in contrast, trims
    // its reason first.
    if (reason)
        body.insert(QStringLiteral("reason"), *reason);
    body.insert(QStringLiteral("force"), false);
    return post(idPath(id, QStringLiteral("/cancel")), body, key);
}

QCoro::Task<QList<ReturnableLineModel>> ReturnOrderRemoteDatasource::fetchReturnablesForReceipt(
    qint64 receiptOrderId)
{
    QCoro::Task<QJsonArray> pending = m_client.getJson<QJsonArray>(
        base() + QStringLiteral("/receipt/%1/returnables").arg(receiptOrderId));
    const QJsonArray answer = co_await pending;
    QList<ReturnableLineModel> lines;
    for (qsizetype i = 0; i < answer.size(); ++i) {
        // One element that is no object fails the whole list: if the third is a number, the error
        // reads "returnables[2]: expected an object".
        if (!answer.at(i).isObject())
            throw JsonTypeError(QStringLiteral("returnables[%1]: expected an object").arg(i));
        lines.append(ReturnableLineModel::fromJson(answer.at(i).toObject()));
    }
    co_return lines;
}

QCoro::Task<ReturnOrderModel> ReturnOrderRemoteDatasource::createFromReceipt(
    QJsonArray lines, qint64 receiptOrderId, std::optional<QString> returnReason, IdempotencyKey key)
{
    // The lines go as the caller built them, an empty array included.
    QJsonObject body { { QStringLiteral("receiptOrderId"), receiptOrderId },
        { QStringLiteral("supplierId"), 0 }, { QStringLiteral("warehouseId"), 0 },
        { QStringLiteral("lines"), lines } };
    if (returnReason && !returnReason->trimmed().isEmpty())
        body.insert(QStringLiteral("returnReason"), returnReason->trimmed());
    return post(QStringLiteral("/from-receipt"), body, key);
}

} // namespace zantiro
