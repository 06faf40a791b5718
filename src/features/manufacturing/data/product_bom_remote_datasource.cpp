/*
 * Maps each bill of materials operation to an HTTP request and parses the answer into models. The
 * writes apply their idempotency key to the options before these are moved into the request. The
 * only state is a reference to the client, which must outlive this object and its running calls.
 */
#include "features/manufacturing/data/product_bom_remote_datasource.h"

#include "core/network/dio_client.h"
#include "core/util/json_read.h"
#include "features/manufacturing/data/manufacturing_endpoints.h"

#include <QJsonArray>

namespace zantiro {

ProductBomRemoteDatasource::ProductBomRemoteDatasource(DioClient& client)
    : m_client(client)
{
}

// The list comes as one bare JSON array, with no page or filter to ask for.
QCoro::Task<QList<ProductBomModel>> ProductBomRemoteDatasource::findAll()
{
    QCoro::Task<QJsonArray> pending = m_client.getJson<QJsonArray>(ManufacturingEndpoints::bomsUrl());
    const QJsonArray all = co_await pending;
    co_return json::objectList(all, &ProductBomModel::fromJson);
}

QCoro::Task<ProductBomModel> ProductBomRemoteDatasource::findById(qint64 id)
{
    QCoro::Task<QJsonObject> pending = m_client.getJson<QJsonObject>(ManufacturingEndpoints::bomUrl(id));
    co_return ProductBomModel::fromJson(co_await pending);
}

// toJson() leaves the bill's id out, so the id of the new bill has to be taken from the returned
// model.
QCoro::Task<ProductBomModel> ProductBomRemoteDatasource::create(ProductBomModel model, IdempotencyKey key)
{
    HttpOptions options;
    key.applyTo(options);
    QCoro::Task<QJsonObject> pending = m_client.postJson<QJsonObject>(
        ManufacturingEndpoints::bomsUrl(), RequestData(model.toJson()), {}, std::move(options));
    co_return ProductBomModel::fromJson(co_await pending);
}

// The id argument alone names the bill to change; an id inside the model has no effect on the
// request.
QCoro::Task<ProductBomModel> ProductBomRemoteDatasource::update(
    qint64 id, ProductBomModel model, IdempotencyKey key)
{
    HttpOptions options;
    key.applyTo(options);
    QCoro::Task<QJsonObject> pending = m_client.putJson<QJsonObject>(
        ManufacturingEndpoints::bomUrl(id), RequestData(model.toJson()), {}, std::move(options));
    co_return ProductBomModel::fromJson(co_await pending);
}

// There is no answer to parse, so the client's task is returned as it is.
QCoro::Task<> ProductBomRemoteDatasource::remove(qint64 id, IdempotencyKey key)
{
    HttpOptions options;
    key.applyTo(options);
    return m_client.deleteVoid(ManufacturingEndpoints::bomUrl(id), std::move(options));
}

QCoro::Task<ProductBomModel> ProductBomRemoteDatasource::activate(qint64 id, IdempotencyKey key)
{
    HttpOptions options;
    key.applyTo(options);
    // Sends no bill data: the path with its "/activate" tail says it all. The answer is read as
    // the bill.
    QCoro::Task<QJsonObject> pending
        = m_client.putJson<QJsonObject>(ManufacturingEndpoints::bomUrl(id) + QStringLiteral("/activate"),
            RequestData(), {}, std::move(options));
    co_return ProductBomModel::fromJson(co_await pending);
}

} // namespace zantiro
