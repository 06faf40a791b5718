/*
 * Turns each manufacturing order operation into one HTTP request through the client and reads the
 * JSON answer into a model. The writes also take an idempotency key, which is applied to the
 * request options before the request is built. The four status changes go through step() and
 * differ only in the end of their path. The client and the clock are held by reference, so both
 * must outlive this object and its running calls.
 */
#include "features/manufacturing/data/manufacturing_order_remote_datasource.h"

#include "core/network/dio_client.h"
#include "features/manufacturing/data/manufacturing_endpoints.h"

namespace zantiro {

ManufacturingOrderRemoteDatasource::ManufacturingOrderRemoteDatasource(DioClient& client, const Clock& clock)
    : m_client(client)
    , m_clock(clock)
{
}

// A filter that is not given is left out rather than sent as null. With quotationId 7, keyword ""
// and no status the result is {"quotationId":7}; with nothing given it is an empty object.
QJsonObject ManufacturingOrderRemoteDatasource::searchBody(const std::optional<QString>& keyword,
    const std::optional<QString>& status, std::optional<qint64> quotationId)
{
    QJsonObject body;
    if (quotationId)
        body.insert(QStringLiteral("quotationId"), *quotationId);
    if (keyword && !keyword->isEmpty())
        body.insert(QStringLiteral("keyword"), *keyword);
    // Unlike the keyword, a status that is present but empty is still sent.
    if (status)
        body.insert(QStringLiteral("status"), *status);
    return body;
}

// Paging travels in the query string and the filters in the POST body: page 0 and size 20 end the
// path with "/search?page=0&size=20".
QCoro::Task<PaginatedResponse<ManufacturingOrderModel>> ManufacturingOrderRemoteDatasource::search(int page,
    int size, std::optional<QString> keyword, std::optional<QString> status,
    std::optional<qint64> quotationId)
{
    const QString path
        = ManufacturingEndpoints::ordersUrl() + QStringLiteral("/search?page=%1&size=%2").arg(page).arg(size);
    QCoro::Task<QJsonObject> pending
        = m_client.postJson<QJsonObject>(path, RequestData(searchBody(keyword, status, quotationId)));
    const QJsonObject answer = co_await pending;
    co_return PaginatedResponse<ManufacturingOrderModel>::fromJson(
        answer, &ManufacturingOrderModel::fromJson);
}

QCoro::Task<ManufacturingOrderModel> ManufacturingOrderRemoteDatasource::findById(qint64 id)
{
    QCoro::Task<QJsonObject> pending = m_client.getJson<QJsonObject>(ManufacturingEndpoints::orderUrl(id));
    co_return ManufacturingOrderModel::fromJson(co_await pending);
}

// The id argument alone picks the order in the path. The result is parsed from the answer, not
// copied from the model that was sent.
QCoro::Task<ManufacturingOrderModel> ManufacturingOrderRemoteDatasource::update(
    qint64 id, ManufacturingOrderModel model, IdempotencyKey key)
{
    HttpOptions options;
    // Has to come before the options are moved into the request, or the key would not go with it.
    key.applyTo(options);
    QCoro::Task<QJsonObject> pending = m_client.putJson<QJsonObject>(
        ManufacturingEndpoints::orderUrl(id), RequestData(model.toJson()), {}, std::move(options));
    co_return ManufacturingOrderModel::fromJson(co_await pending);
}

QCoro::Task<ManufacturingOrderModel> ManufacturingOrderRemoteDatasource::createFromBom(
    ManufacturingOrderModel model, IdempotencyKey key)
{
    HttpOptions options;
    key.applyTo(options);
    QCoro::Task<QJsonObject> pending
        = m_client.postJson<QJsonObject>(ManufacturingEndpoints::ordersUrl() + QStringLiteral("/from-bom"),
            RequestData(model.toJson()), {}, std::move(options));
    co_return ManufacturingOrderModel::fromJson(co_await pending);
}

// Sends a PUT with no order data, so the path alone says what to do: the order's own path plus a
// tail such as "/start". The answer is read as the order after the change.
QCoro::Task<ManufacturingOrderModel> ManufacturingOrderRemoteDatasource::step(
    qint64 id, QString tail, IdempotencyKey key)
{
    HttpOptions options;
    key.applyTo(options);
    QCoro::Task<QJsonObject> pending = m_client.putJson<QJsonObject>(
        ManufacturingEndpoints::orderUrl(id) + tail, RequestData(), {}, std::move(options));
    co_return ManufacturingOrderModel::fromJson(co_await pending);
}

// Not a coroutine: step() takes its arguments by value and its task is handed straight back, so a
// failure shows when the caller awaits it.
QCoro::Task<ManufacturingOrderModel> ManufacturingOrderRemoteDatasource::release(
    qint64 id, IdempotencyKey key)
{
    return step(id, QStringLiteral("/release"), std::move(key));
}

QCoro::Task<ManufacturingOrderModel> ManufacturingOrderRemoteDatasource::start(qint64 id, IdempotencyKey key)
{
    return step(id, QStringLiteral("/start"), std::move(key));
}

QCoro::Task<ManufacturingOrderModel> ManufacturingOrderRemoteDatasource::complete(
    qint64 id, IdempotencyKey key)
{
    return step(id, QStringLiteral("/complete"), std::move(key));
}

QCoro::Task<ManufacturingOrderModel> ManufacturingOrderRemoteDatasource::cancel(qint64 id, IdempotencyKey key)
{
    return step(id, QStringLiteral("/cancel"), std::move(key));
}

// The order goes in the path and the client id is the whole body. The answer is read as a sale,
// not as an order.
QCoro::Task<SaleModel> ManufacturingOrderRemoteDatasource::createDeliveryNote(
    qint64 clientId, qint64 id, IdempotencyKey key)
{
    const QJsonObject body { { QStringLiteral("clientId"), clientId } };
    HttpOptions options;
    key.applyTo(options);
    QCoro::Task<QJsonObject> pending = m_client.postJson<QJsonObject>(
        ManufacturingEndpoints::orderUrl(id) + QStringLiteral("/delivery-note"), RequestData(body), {},
        std::move(options));
    const QJsonObject answer = co_await pending;
    // m_clock is read after the wait, so this object must still exist when the answer arrives.
    co_return SaleModel::fromJson(answer, m_clock);
}

} // namespace zantiro
