/*
 * Sends the requests for sales documents through the shared network client and turns the answers
 * into models. Calls that answer with one document hand their pending request to readDocument,
 * which waits for it and parses it; the list, the ticket details and the PDF have their own
 * handling. Writes carry an idempotency key in their request options. Nothing is cached here, so
 * each call is a new request.
 */
#include "features/selling/data/vente_remote_datasource.h"

#include "core/network/dio_client.h"
#include "core/network/pdf_answer.h"
#include "features/selling/data/sale_endpoints.h"
#include "features/selling/public/invalid_pdf_answer.h"

#include <utility>

namespace zantiro {

namespace {

// The tail has to bring its own slash: id 7 with "/full" gives the sales address followed by
// "/7/full", and without a tail it ends in "/7".
QString documentUrl(qint64 id, QStringView tail = {})
{
    return SaleEndpoints::saleUrl() + QLatin1Char('/') + QString::number(id) + tail;
}

// Puts the key into fresh request options, so that the same write sent again under the same key
// can be recognised as one write.
HttpOptions keyed(const IdempotencyKey& key)
{
    HttpOptions options;
    key.applyTo(options);
    return options;
}

} // namespace

InvalidPdfAnswer::InvalidPdfAnswer()
    : std::runtime_error("Réponse PDF invalide")
{
}

// The client and the clock are held by reference, so both must outlive this object and the tasks
// it has started.
VenteRemoteDatasource::VenteRemoteDatasource(DioClient& client, const Clock& clock)
    : m_client(client)
    , m_clock(clock)
{
}

// Takes the pending request by value, so it lives in this coroutine until the answer is in. The
// clock is read after the wait, hence the datasource must still exist then.
QCoro::Task<SaleModel> VenteRemoteDatasource::readDocument(QCoro::Task<QJsonObject> answer)
{
    const QJsonObject json = co_await answer;
    co_return SaleModel::fromJson(json, m_clock);
}

QCoro::Task<PaginatedResponse<SaleModel>> VenteRemoteDatasource::fetchVentes(
    int page, int size, VenteFilter filter)
{
    // A filter that is not set is left out of the body rather than sent as null; with no filter
    // the body is an empty object.
    QJsonObject body;
    if (filter.cashRegisterId)
        body.insert(QStringLiteral("cashRegisterId"), *filter.cashRegisterId);
    if (filter.cashRegisterSessionId)
        body.insert(QStringLiteral("cashRegisterSessionId"), *filter.cashRegisterSessionId);
    if (filter.paymentStatus)
        body.insert(QStringLiteral("paymentStatus"), PaymentStatusX::name(*filter.paymentStatus));
    // Paging travels in the query string, for example "/search?page=0&size=20", while the filters
    // travel in the body.
    const QString path
        = SaleEndpoints::saleUrl() + QStringLiteral("/search?page=%1&size=%2").arg(page).arg(size);
    QCoro::Task<QJsonObject> pending = m_client.postJson<QJsonObject>(path, RequestData(body));
    const QJsonObject answer = co_await pending;
    co_return PaginatedResponse<SaleModel>::fromJson(
        answer, [this](const QJsonObject& item) { return SaleModel::fromJson(item, m_clock); });
}

QCoro::Task<SaleModel> VenteRemoteDatasource::findById(qint64 id)
{
    return readDocument(m_client.getJson<QJsonObject>(documentUrl(id)));
}

QCoro::Task<SaleModel> VenteRemoteDatasource::findFullById(qint64 id)
{
    return readDocument(m_client.getJson<QJsonObject>(documentUrl(id, u"/full")));
}

QCoro::Task<QJsonObject> VenteRemoteDatasource::findTicketDetailsById(qint64 id)
{
    return m_client.getJson<QJsonObject>(documentUrl(id, u"/ticket-details"));
}

QCoro::Task<SaleModel> VenteRemoteDatasource::add(SaleModel model, IdempotencyKey key)
{
    return readDocument(m_client.postJson<QJsonObject>(
        SaleEndpoints::saleUrl(), RequestData(model.toJson()), {}, keyed(key)));
}

QCoro::Task<SaleModel> VenteRemoteDatasource::update(qint64 id, SaleModel model, IdempotencyKey key)
{
    return readDocument(
        m_client.putJson<QJsonObject>(documentUrl(id), RequestData(model.toJson()), {}, keyed(key)));
}

QCoro::Task<> VenteRemoteDatasource::validateVente(qint64 id, IdempotencyKey key)
{
    // The answer is taken as any JSON value, since it need not be an object. It is still awaited,
    // so a failed request reaches the caller as an exception.
    QCoro::Task<QJsonValue> pending
        = m_client.postJson<QJsonValue>(documentUrl(id, u"/validate"), {}, {}, keyed(key));
    co_await pending;
}

QCoro::Task<> VenteRemoteDatasource::cancelVente(qint64 id, IdempotencyKey key)
{
    QCoro::Task<QJsonValue> pending
        = m_client.patchJson<QJsonValue>(documentUrl(id, u"/cancel"), {}, {}, keyed(key));
    co_await pending;
}

QCoro::Task<SaleModel> VenteRemoteDatasource::issueInvoice(qint64 id, IdempotencyKey key)
{
    return readDocument(
        m_client.postJson<QJsonObject>(documentUrl(id, u"/issue-invoice"), {}, {}, keyed(key)));
}

QCoro::Task<SaleModel> VenteRemoteDatasource::correctValidatedSale(
    qint64 id, SaleModel model, IdempotencyKey key)
{
    return readDocument(m_client.postJson<QJsonObject>(
        documentUrl(id, u"/correction"), RequestData(model.toJson()), {}, keyed(key)));
}

QCoro::Task<QByteArray> VenteRemoteDatasource::fetchInvoicePdfBytes(qint64 id)
{
    QCoro::Task<QByteArray> pending = fetchPdfBytes(m_client, documentUrl(id, u"/invoice.pdf"));
    // The bytes are checked before they are handed on; the exception surfaces where the caller
    // awaits the task.
    const QByteArray bytes = co_await pending;
    // A JSON or HTML answer is not a document the viewer could open.
    if (!isPdf(bytes))
        throw InvalidPdfAnswer();
    co_return bytes;
}

} // namespace zantiro
