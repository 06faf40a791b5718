/*
 * Sends the cash session calls and the till context call over HTTP and turns each answer into a
 * model. Session calls go through get() or post(), which add a path to the cash URL, set the
 * headers and pass the answer through objectOf(); the caller then gives that object to the model's
 * fromJson. The context call does the same steps itself on another URL.
 */
#include "features/cash/data/cash_me_remote_datasource.h"

#include "core/network/body_decoding.h"
#include "core/network/dio_client.h"
#include "core/util/json_read.h"
#include "features/cash/data/cash_endpoints.h"

#include <QJsonValue>

namespace zantiro {

namespace {

HttpOptions acceptJson()
{
    HttpOptions options;
    options.headers.set("Accept", "application/json");
    return options;
}

HttpOptions _jsonOpts()
{
    HttpOptions options = acceptJson();
    options.headers.set("Content-Type", "application/json");
    return options;
}

// The answer as an object; a text answer is decoded as JSON first.
QJsonObject objectOf(const QJsonValue& answer)
{
    QJsonValue value = answer;
    if (value.isString())
        value = parseJson(value.toString().toUtf8()).value_or(QJsonValue());
    // Text that does not parse has become null above, so it ends in the same error as an array or
    // a number.
    if (!value.isObject())
        throw JsonTypeError(QStringLiteral("the cash answer is not a JSON object"));
    return value.toObject();
}

} // namespace

CashMeRemoteDatasource::CashMeRemoteDatasource(DioClient& client)
    : m_client(client)
    , m_baseUrl(CashEndpoints::posMeCashUrl())
{
}

// The path is appended as it stands, so it must begin with a slash.
QCoro::Task<QJsonObject> CashMeRemoteDatasource::get(QString path)
{
    QCoro::Task<QJsonValue> pending = m_client.getJson<QJsonValue>(m_baseUrl + path, {}, acceptJson());
    co_return objectOf(co_await pending);
}

QCoro::Task<QJsonObject> CashMeRemoteDatasource::post(
    QString path, QJsonObject body, const IdempotencyKey& key)
{
    HttpOptions options = _jsonOpts();
    // The key is a reference, so it is used before the wait below; the options then carry what it
    // applied into the call.
    key.applyTo(options);
    QCoro::Task<QJsonValue> pending
        = m_client.postJson<QJsonValue>(m_baseUrl + path, RequestData(body), {}, std::move(options));
    co_return objectOf(co_await pending);
}

QCoro::Task<CashStatusResponse> CashMeRemoteDatasource::status()
{
    QCoro::Task<QJsonObject> pending = get(QStringLiteral("/status"));
    co_return CashStatusResponse::fromJson(co_await pending);
}

// The request and key are taken by value, so the coroutine owns them while it waits.
QCoro::Task<CashPreviewResponse> CashMeRemoteDatasource::openSession(
    CashOpenRequest request, IdempotencyKey key)
{
    QCoro::Task<QJsonObject> pending = post(QStringLiteral("/open"), request.toJson(), key);
    co_return CashPreviewResponse::fromJson(co_await pending);
}

QCoro::Task<CashPreviewResponse> CashMeRemoteDatasource::previewSession()
{
    QCoro::Task<QJsonObject> pending = get(QStringLiteral("/preview"));
    co_return CashPreviewResponse::fromJson(co_await pending);
}

QCoro::Task<CashCloseResponse> CashMeRemoteDatasource::closeSession(
    CashCloseRequest request, IdempotencyKey key)
{
    QCoro::Task<QJsonObject> pending = post(QStringLiteral("/close"), request.toJson(), key);
    co_return CashCloseResponse::fromJson(co_await pending);
}

MeContextRemoteDatasource::MeContextRemoteDatasource(DioClient& client)
    : m_client(client)
{
}

QCoro::Task<MeContextModel> MeContextRemoteDatasource::fetchContext()
{
    // The address is built at each call here, while CashMeRemoteDatasource keeps the one read in
    // its constructor.
    QCoro::Task<QJsonValue> pending = m_client.getJson<QJsonValue>(
        CashEndpoints::posMeUrl() + QStringLiteral("/context"), {}, acceptJson());
    co_return MeContextModel::fromJson(objectOf(co_await pending));
}

} // namespace zantiro
