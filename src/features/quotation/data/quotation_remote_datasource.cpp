/*
 * Sends the quotation requests through the client and parses the answers into models. Requests
 * answered by one quotation hand their pending JSON to read, which awaits and parses it; the four
 * status changes reach it through step. Search, manufacturing and delivery note answer in other
 * shapes, so they await and parse for themselves. Writes put their key into the HTTP options
 * before the request is made.
 */
#include "features/quotation/data/quotation_remote_datasource.h"

#include "core/network/api_constants.h"
#include "core/network/dio_client.h"
#include "core/util/json_read.h"
#include "features/selling/public/sale_model.h"

#include <QJsonArray>

namespace zantiro {

namespace {

// With id 7 and the tail "/send" the path ends in "/7/send"; without a tail it names the quotation
// itself.
QString quotationUrl(qint64 id, QStringView tail = {})
{
    return ApiConstants::quotationsUrl() + QLatin1Char('/') + QString::number(id) + tail;
}

} // namespace

// Client and clock are kept as references, so both must outlive this object.
QuotationRemoteDatasource::QuotationRemoteDatasource(DioClient& client, const Clock& clock)
    : m_client(client)
    , m_clock(clock)
{
}

// An empty keyword is left out, but an empty status that is given is still sent. With neither, the
// body is an empty object.
QJsonObject QuotationRemoteDatasource::searchBody(
    const std::optional<QString>& keyword, const std::optional<QString>& status)
{
    QJsonObject body;
    if (keyword && !keyword->isEmpty())
        body.insert(QStringLiteral("keyword"), *keyword);
    if (status)
        body.insert(QStringLiteral("status"), *status);
    return body;
}

QCoro::Task<PaginatedResponse<QuotationModel>> QuotationRemoteDatasource::search(
    std::optional<QString> keyword, int page, int size, std::optional<QString> status)
{
    // Paging travels in the query string, while the filters travel in the posted body.
    const QString path
        = ApiConstants::quotationsUrl() + QStringLiteral("/search?page=%1&size=%2").arg(page).arg(size);
    QCoro::Task<QJsonObject> pending
        = m_client.postJson<QJsonObject>(path, RequestData(searchBody(keyword, status)));
    const QJsonObject answer = co_await pending;
    co_return PaginatedResponse<QuotationModel>::fromJson(answer, &QuotationModel::fromJson);
}

// Takes the task by value, so the coroutine owns the pending request while it waits. Parsing
// happens in here too, so a malformed answer fails the task the caller awaits, just as a failed
// request does.
QCoro::Task<QuotationModel> QuotationRemoteDatasource::read(QCoro::Task<QJsonObject> answer)
{
    const QJsonObject json = co_await answer;
    co_return QuotationModel::fromJson(json);
}

// An ordinary function, not a coroutine: the URL is built from the tail before it returns, so the
// string view need not outlive the call.
QCoro::Task<QuotationModel> QuotationRemoteDatasource::step(qint64 id, QStringView tail, IdempotencyKey key)
{
    HttpOptions options;
    key.applyTo(options);
    // The first empty argument stands where update passes its body: a status change is told by the
    // URL alone.
    return read(m_client.putJson<QJsonObject>(quotationUrl(id, tail), {}, {}, std::move(options)));
}

QCoro::Task<QuotationModel> QuotationRemoteDatasource::findById(qint64 id)
{
    return read(m_client.getJson<QJsonObject>(quotationUrl(id)));
}

QCoro::Task<QuotationModel> QuotationRemoteDatasource::create(QuotationModel model, IdempotencyKey key)
{
    HttpOptions options;
    key.applyTo(options);
    return read(m_client.postJson<QJsonObject>(
        ApiConstants::quotationsUrl(), RequestData(model.toJson()), {}, std::move(options)));
}

// The URL takes the id argument, while the body carries the model's own id if it has one; the two
// aren't compared here.
QCoro::Task<QuotationModel> QuotationRemoteDatasource::update(
    qint64 id, QuotationModel model, IdempotencyKey key)
{
    HttpOptions options;
    key.applyTo(options);
    return read(
        m_client.putJson<QJsonObject>(quotationUrl(id), RequestData(model.toJson()), {}, std::move(options)));
}

// There is no answer to parse, so the client's task is returned directly.
QCoro::Task<> QuotationRemoteDatasource::remove(qint64 id, IdempotencyKey key)
{
    HttpOptions options;
    key.applyTo(options);
    return m_client.deleteVoid(quotationUrl(id), std::move(options));
}

QCoro::Task<QuotationModel> QuotationRemoteDatasource::send(qint64 id, IdempotencyKey key)
{
    return step(id, u"/send", std::move(key));
}

QCoro::Task<QuotationModel> QuotationRemoteDatasource::accept(qint64 id, IdempotencyKey key)
{
    return step(id, u"/accept", std::move(key));
}

QCoro::Task<QuotationModel> QuotationRemoteDatasource::reject(qint64 id, IdempotencyKey key)
{
    return step(id, u"/reject", std::move(key));
}

QCoro::Task<QuotationModel> QuotationRemoteDatasource::cancel(qint64 id, IdempotencyKey key)
{
    return step(id, u"/cancel", std::move(key));
}

// The answer is an array of manufacturing orders, not a quotation, so read can't be used.
QCoro::Task<QList<ManufacturingOrderModel>> QuotationRemoteDatasource::prepareManufacturing(
    qint64 id, IdempotencyKey key)
{
    HttpOptions options;
    key.applyTo(options);
    QCoro::Task<QJsonArray> pending = m_client.putJson<QJsonArray>(
        quotationUrl(id, u"/prepare-manufacturing"), {}, {}, std::move(options));
    const QJsonArray answer = co_await pending;
    co_return json::objectList(answer, &ManufacturingOrderModel::fromJson);
}

QCoro::Task<SaleModel> QuotationRemoteDatasource::issueDeliveryNote(
    qint64 quotationId, qint64 clientId, IdempotencyKey key)
{
    const QJsonObject body { { QStringLiteral("clientId"), clientId } };
    HttpOptions options;
    key.applyTo(options);
    QCoro::Task<QJsonObject> pending = m_client.postJson<QJsonObject>(
        quotationUrl(quotationId, u"/delivery-note"), RequestData(body), {}, std::move(options));
    const QJsonObject answer = co_await pending;
    // The sale's reader also needs the clock, the one use of m_clock in these methods.
    co_return SaleModel::fromJson(answer, m_clock);
}

} // namespace zantiro
