/*
 * Sends purchase-order requests through the shared client and parses the answered order or page.
 * Unlike the supplier writes, the order writes never fall back to the model that was sent: what
 * comes back is built from the server's answer. The client and the clock are held by reference, so
 * both must outlive this object and its running requests.
 */
#include "features/purchase/data/order/order_remote_datasource.h"

#include "core/network/api_constants.h"
#include "core/network/dio_client.h"
#include "core/network/write_intent.h"
#include "core/platform/clock.h"

namespace zantiro {

namespace {

// The action brings its own slash: id 12 with "/confirm" ends in "/12/confirm", and without an
// action in "/12".
QString orderPath(qint64 id, const QString& action = {})
{
    return ApiConstants::ordersUrl() + QLatin1Char('/') + QString::number(id) + action;
}

} // namespace

OrderRemoteDatasource::OrderRemoteDatasource(DioClient& client, const Clock& clock)
    : m_client(client)
    , m_clock(clock)
{
}

QCoro::Task<PaginatedResponse<OrderModel>> OrderRemoteDatasource::searchOrders(
    std::optional<OrderFilterRequest> filter, int page, int size)
{
    // Sort and paging go in the query string; only the filter goes in the body.
    const QueryParameters parameters { { QStringLiteral("page"), page }, { QStringLiteral("size"), size },
        { QStringLiteral("sort"), QStringLiteral("orderDate,desc") } };
    const QJsonObject body = filter ? filter->toJson() : QJsonObject();
    QCoro::Task<QJsonObject> pending = m_client.postJson<QJsonObject>(
        ApiConstants::ordersUrl() + QStringLiteral("/search"), RequestData(body), parameters);
    const QJsonObject answer = co_await pending;
    co_return PaginatedResponse<OrderModel>::fromJson(answer, &OrderModel::fromJson);
}

QCoro::Task<OrderModel> OrderRemoteDatasource::findById(qint64 id)
{
    QCoro::Task<QJsonObject> pending = m_client.getJson<QJsonObject>(orderPath(id));
    const QJsonObject answer = co_await pending;
    co_return OrderModel::fromJson(answer);
}

QCoro::Task<OrderModel> OrderRemoteDatasource::add(OrderModel model, IdempotencyKey key)
{
    // The clock is read once, before the request starts, so an undated order gets the moment of
    // the call and not that of the answer.
    const QJsonObject body = model.toJson(m_clock.now());
    HttpOptions options;
    key.applyTo(options);
    QCoro::Task<QJsonObject> pending = m_client.postJson<QJsonObject>(
        ApiConstants::ordersUrl(), RequestData(body), {}, std::move(options));
    const QJsonObject answer = co_await pending;
    co_return OrderModel::fromJson(answer);
}

QCoro::Task<OrderModel> OrderRemoteDatasource::update(qint64 id, OrderModel model, IdempotencyKey key)
{
    // The record is chosen by the `id` argument alone, since toJson writes no id and model.id is
    // not looked at. A blank date is filled with the current moment here too, as in add.
    const QJsonObject body = model.toJson(m_clock.now());
    HttpOptions options;
    key.applyTo(options);
    QCoro::Task<QJsonObject> pending
        = m_client.putJson<QJsonObject>(orderPath(id), RequestData(body), {}, std::move(options));
    const QJsonObject answer = co_await pending;
    co_return OrderModel::fromJson(answer);
}

QCoro::Task<OrderModel> OrderRemoteDatasource::confirm(qint64 id, IdempotencyKey key)
{
    HttpOptions options;
    key.applyTo(options);
    QCoro::Task<QJsonObject> pending = m_client.postJson<QJsonObject>(
        orderPath(id, QStringLiteral("/confirm")), RequestData(), {}, std::move(options));
    const QJsonObject answer = co_await pending;
    co_return OrderModel::fromJson(answer);
}

} // namespace zantiro
