/*
 * Sends changes of cart lines, and the emptying of a cart, to the server. addItem and updateItem
 * share one path: build the URL, put the key into the request options, send the line as JSON and
 * turn the answer into a PosLineModel. The two deletes send neither key nor line and give no
 * result.
 */
#include "features/pos/data/cart_item_remote_datasource.h"

#include "core/network/dio_client.h"
#include "features/pos/data/pos_endpoints.h"

#include <QJsonObject>

#include <stdexcept>

namespace zantiro {

CartItemRemoteDatasource::CartItemRemoteDatasource(DioClient& client)
    : m_client(client)
{
}

QCoro::Task<PosLineModel> CartItemRemoteDatasource::addItem(
    PosLine line, qint64 shoppingCartId, IdempotencyKey key)
{
    const QString url = PosEndpoints::cartItemUrl() + QStringLiteral("/shopping-cart/%1").arg(shoppingCartId);
    HttpOptions options;
    // Must come before the options are moved into the request, or the request would go out without
    // the key.
    key.applyTo(options);
    QCoro::Task<QJsonObject> pending
        = m_client.postJson<QJsonObject>(url, RequestData(line.toJson()), {}, std::move(options));
    const QJsonObject stored = co_await pending;
    co_return PosLineModel::fromJson(stored);
}

QCoro::Task<PosLineModel> CartItemRemoteDatasource::updateItem(
    PosLine line, qint64 shoppingCartId, IdempotencyKey key)
{
    // The id goes into the URL, and reading an empty optional is undefined, so this check has to
    // come first. In a coroutine the exception reaches the caller when the task is awaited.
    if (!line.id)
        throw std::invalid_argument("updateItem exige un id");
    const QString url = PosEndpoints::cartItemUrl()
        + QStringLiteral("/%1/shopping-cart/%2").arg(*line.id).arg(shoppingCartId);
    HttpOptions options;
    key.applyTo(options);
    QCoro::Task<QJsonObject> pending
        = m_client.patchJson<QJsonObject>(url, RequestData(line.toJson()), {}, std::move(options));
    const QJsonObject stored = co_await pending;
    co_return PosLineModel::fromJson(stored);
}

QCoro::Task<> CartItemRemoteDatasource::deleteItem(qint64 id)
{
    co_await m_client.deleteVoid(PosEndpoints::cartItemUrl() + QStringLiteral("/%1").arg(id));
}

QCoro::Task<> CartItemRemoteDatasource::emptyShoppingCart(qint64 shoppingCartId)
{
    co_await m_client.deleteVoid(
        PosEndpoints::cartItemUrl() + QStringLiteral("/shopping-carts/%1/items").arg(shoppingCartId));
}

} // namespace zantiro
