/*
 * Turns each inventory operation into one HTTP call of the DioClient and the JSON answer into a
 * model. A write puts its idempotency key into the request's options before the call goes out;
 * reads carry none. The four status steps differ only in the last part of their path and share
 * statusChange.
 */
#include "features/inventory/data/inventory_remote_datasource.h"

#include "core/network/dio_client.h"
#include "features/inventory/data/inventory_endpoints.h"

#include <QJsonArray>
#include <QJsonObject>

namespace zantiro {

// Only a reference is kept: the client must outlive this object.
InventoryRemoteDatasource::InventoryRemoteDatasource(DioClient& client)
    : m_client(client)
{
}

QCoro::Task<PaginatedResponse<InventoryModel>> InventoryRemoteDatasource::search(
    qint64 warehouseId, int page, std::optional<QStringList> statuses)
{
    QueryParameters query { { QStringLiteral("warehouseId"), warehouseId }, { QStringLiteral("page"), page },
        { QStringLiteral("size"), kPageSize },
        { QStringLiteral("sort"), QStringLiteral("inventoryDate,desc") } };
    // An empty list is treated like none: the parameter is left out, so the search is not narrowed
    // by status.
    if (statuses && !statuses->isEmpty())
        query.append({ QStringLiteral("statuses"), *statuses });
    QCoro::Task<QJsonObject> pending
        = m_client.getJson<QJsonObject>(InventoryEndpoints::inventoryUrl(), std::move(query));
    co_return InventoryModel::pageFromJson(co_await pending);
}

QCoro::Task<InventoryModel> InventoryRemoteDatasource::getById(qint64 id)
{
    QCoro::Task<QJsonObject> pending = m_client.getJson<QJsonObject>(InventoryEndpoints::inventoryUrl(id));
    co_return InventoryModel::fromJson(co_await pending);
}

QCoro::Task<InventoryModel> InventoryRemoteDatasource::create(
    qint64 warehouseId, std::optional<QList<qint64>> productIds, IdempotencyKey key)
{
    QJsonObject body { { QStringLiteral("warehouseId"), warehouseId } };
    // For warehouse 3 with products 5 and 8 the body is {"warehouseId": 3, "productIds": [5, 8]};
    // with an empty list it is {"warehouseId": 3}.
    if (productIds && !productIds->isEmpty()) {
        QJsonArray ids;
        for (const qint64 id : *productIds)
            ids.append(id);
        body.insert(QStringLiteral("productIds"), ids);
    }
    HttpOptions options;
    key.applyTo(options);
    QCoro::Task<QJsonObject> pending = m_client.postJson<QJsonObject>(
        InventoryEndpoints::inventoryUrl(), RequestData(body), {}, std::move(options));
    co_return InventoryModel::fromJson(co_await pending);
}

QCoro::Task<InventoryLineModel> InventoryRemoteDatasource::upsertLine(qint64 inventoryId, qint64 productId,
    std::optional<double> incrementBy, std::optional<double> realQty, IdempotencyKey key)
{
    QJsonObject body { { QStringLiteral("productId"), productId } };
    // Tests whether a quantity was given, not its value, so a real count of 0 is sent as
    // "realQty": 0 and not dropped.
    if (realQty)
        body.insert(QStringLiteral("realQty"), *realQty);
    // Independent of the test above: if both quantities are given, both go into the body.
    if (incrementBy)
        body.insert(QStringLiteral("incrementBy"), *incrementBy);
    HttpOptions options;
    key.applyTo(options);
    QCoro::Task<QJsonObject> pending = m_client.postJson<QJsonObject>(
        InventoryEndpoints::inventoryUrl(inventoryId) + QStringLiteral("/lines"), RequestData(body), {},
        std::move(options));
    // The answer is the one line as it now stands, not the count, hence the line's reader.
    co_return InventoryLineModel::fromJson(co_await pending);
}

QCoro::Task<> InventoryRemoteDatasource::deleteLine(qint64 inventoryId, qint64 productId, IdempotencyKey key)
{
    HttpOptions options;
    key.applyTo(options);
    // There is no answer to read, so the client's own task is returned and no coroutine is needed
    // here. Product 5 of count 42 is at "/api/inventory/42/lines/5".
    return m_client.deleteVoid(InventoryEndpoints::inventoryUrl(inventoryId) + QStringLiteral("/lines/")
            + QString::number(productId),
        std::move(options));
}

QCoro::Task<InventoryModel> InventoryRemoteDatasource::start(qint64 id, IdempotencyKey key)
{
    return statusChange(id, QStringLiteral("start"), std::move(key));
}

// The path says "draft", unlike the method's name.
QCoro::Task<InventoryModel> InventoryRemoteDatasource::backToDraft(qint64 id, IdempotencyKey key)
{
    return statusChange(id, QStringLiteral("draft"), std::move(key));
}

QCoro::Task<InventoryModel> InventoryRemoteDatasource::validate(qint64 id, IdempotencyKey key)
{
    return statusChange(id, QStringLiteral("validate"), std::move(key));
}

QCoro::Task<InventoryModel> InventoryRemoteDatasource::cancel(qint64 id, IdempotencyKey key)
{
    return statusChange(id, QStringLiteral("cancel"), std::move(key));
}

// The step is taken by value because a coroutine's frame must own what it uses. Step "start" of
// count 42 posts to "/api/inventory/42/start" with no data; the answer is read as a full count,
// the same way as in getById.
QCoro::Task<InventoryModel> InventoryRemoteDatasource::statusChange(
    qint64 id, QString step, IdempotencyKey key)
{
    HttpOptions options;
    key.applyTo(options);
    QCoro::Task<QJsonObject> pending
        = m_client.postJson<QJsonObject>(InventoryEndpoints::inventoryUrl(id) + QLatin1Char('/') + step,
            RequestData(), {}, std::move(options));
    co_return InventoryModel::fromJson(co_await pending);
}

} // namespace zantiro
