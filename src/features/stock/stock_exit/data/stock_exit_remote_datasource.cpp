/*
 * Sends the stock-exit requests and turns the answers into models. Apart from the paged list, each
 * method starts its request and passes the pending answer to read(), which waits and parses. The
 * four writes put the caller's idempotency key into the request options before the request is
 * made.
 */
#include "features/stock/stock_exit/data/stock_exit_remote_datasource.h"

#include "core/network/api_constants.h"
#include "core/network/dio_client.h"

namespace zantiro {

namespace {

// The tail must bring its own slash: id 12 with "/post" ends in "/12/post", and without a tail in
// "/12".
QString exitUrl(qint64 id, QStringView tail = {})
{
    return ApiConstants::stockExitOrdersUrl() + QLatin1Char('/') + QString::number(id) + tail;
}

} // namespace

StockExitRemoteDatasource::StockExitRemoteDatasource(DioClient& client)
    : m_client(client)
{
}

// Page 0 with size 20 asks for "/search?page=0&size=20".
QCoro::Task<PaginatedResponse<StockExitModel>> StockExitRemoteDatasource::fetchStockExits(int page, int size)
{
    const QString path
        = ApiConstants::stockExitOrdersUrl() + QStringLiteral("/search?page=%1&size=%2").arg(page).arg(size);
    QCoro::Task<QJsonObject> pending = m_client.postJson<QJsonObject>(path, RequestData(QJsonObject()));
    const QJsonObject answer = co_await pending;
    co_return PaginatedResponse<StockExitModel>::fromJson(answer, &StockExitModel::fromJson);
}

// Takes the pending answer by value, so it lives in this coroutine until it is finished and the
// callers can return at once. A failed request and a refused field both reach whoever awaits the
// result.
QCoro::Task<StockExitModel> StockExitRemoteDatasource::read(QCoro::Task<QJsonObject> answer)
{
    const QJsonObject json = co_await answer;
    co_return StockExitModel::fromJson(json);
}

QCoro::Task<StockExitModel> StockExitRemoteDatasource::findById(qint64 id)
{
    return read(m_client.getJson<QJsonObject>(exitUrl(id)));
}

QCoro::Task<StockExitModel> StockExitRemoteDatasource::add(StockExitModel model, IdempotencyKey key)
{
    HttpOptions options;
    // Must come before the options are moved into the call, otherwise the request would go out
    // without the key.
    key.applyTo(options);
    return read(m_client.postJson<QJsonObject>(
        ApiConstants::stockExitOrdersUrl(), RequestData(model.toJson()), {}, std::move(options)));
}

QCoro::Task<StockExitModel> StockExitRemoteDatasource::update(
    qint64 id, StockExitModel model, IdempotencyKey key)
{
    HttpOptions options;
    key.applyTo(options);
    return read(
        m_client.putJson<QJsonObject>(exitUrl(id), RequestData(model.toJson()), {}, std::move(options)));
}

// Sends no model: the server works on the exit it has stored, so local edits must be saved with
// update first.
QCoro::Task<StockExitModel> StockExitRemoteDatasource::validate(qint64 id, IdempotencyKey key)
{
    HttpOptions options;
    key.applyTo(options);
    return read(m_client.postJson<QJsonObject>(exitUrl(id, u"/post"), {}, {}, std::move(options)));
}

QCoro::Task<StockExitModel> StockExitRemoteDatasource::cancel(qint64 id, IdempotencyKey key)
{
    HttpOptions options;
    key.applyTo(options);
    // The flag travels as text in the query string, not in a body.
    return read(m_client.postJson<QJsonObject>(exitUrl(id, u"/cancel"), {},
        QueryParameters { { QStringLiteral("force"), QStringLiteral("false") } }, std::move(options)));
}

} // namespace zantiro
