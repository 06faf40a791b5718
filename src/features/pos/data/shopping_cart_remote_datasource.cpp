/*
 * Sends the shopping-cart requests as JSON and turns each answer into a ticket model or an error.
 * The public calls only build the URL, body and headers; send adds the common headers, time limits
 * and size cap, awaits the client and hands the answer to _parseTicket. A transport failure goes
 * through _apiErrorFromDio and leaves as a ShoppingCartError with the HTTP status. The client is
 * held by reference, so it must outlive this object and its running requests.
 */
#include "features/pos/data/shopping_cart_remote_datasource.h"

#include "core/network/dio_client.h"
#include "core/util/json_read.h"
#include "features/pos/data/pos_endpoints.h"
#include "features/pos/data/shopping_cart_error.h"
#include "features/pos/domain/validate_cart_request.h"

#include <QJsonObject>

#include <exception>

namespace zantiro {

ShoppingCartRemoteDatasource::ShoppingCartRemoteDatasource(DioClient& client, Timeouts timeouts)
    : m_client(client)
    , m_timeouts(timeouts)
{
}

// Tries three sources in order: the error's own cause, a problem body in the answer, then a plain
// message. An answer with status 500 whose body holds no JSON object ends in the plain message
// with status 500.
ApiError ShoppingCartRemoteDatasource::_apiErrorFromDio(const TransportError& error, const QString& url)
{
    // A refusal of ours before sending (a key already bound to another request) says its own.
    if (const std::optional<ApiError>& cause = error.cause())
        return ApiError(cause->type(), cause->title(), cause->status(), cause->detail(), cause->code(),
            cause->path().value_or(url));
    const std::optional<Response>& answer = error.response();
    const int status = answer ? answer->statusCode : 0;
    if (answer) {
        if (const std::optional<QJsonObject> map = DioClient::_coerceToMap(answer->data)) {
            try {
                return ApiError::fromJson(*map, url);
            } catch (const std::exception&) {
                // A member of the wrong type: the plain message below.
            }
        }
    }
    // The detail falls back in steps: the error's message, the answer's status text, then a fixed
    // text with the number, so that _sanitize is not handed an empty one.
    QString detail = error.message();
    if (detail.isEmpty() && answer)
        detail = answer->statusMessage;
    if (detail.isEmpty())
        detail = QStringLiteral("Erreur réseau (status=%1)").arg(status);
    return ApiError(std::nullopt, QStringLiteral("Erreur réseau"), status, DioClient::_sanitize(detail),
        kindName(error.kind()), url);
}

// Takes a JSON object directly and looks for one inside text, bytes or a JSON string, which covers
// an object that was encoded twice. A JSON array, number or null goes straight to the error, with
// the caller's message as its detail.
PosTicketModel ShoppingCartRemoteDatasource::_parseTicket(
    const ResponseBody& data, const QString& message, const QString& url, int status)
{
    if (data.isJson() && data.json().isObject())
        return PosTicketModel::fromJson(data.json().toObject());
    const bool textOrBytes = data.isText() || data.isBytes() || (data.isJson() && data.json().isString());
    if (textOrBytes) {
        if (const std::optional<QJsonObject> map = DioClient::_coerceToMap(data))
            return PosTicketModel::fromJson(*map);
    }
    throw ApiError(std::nullopt, QStringLiteral("Réponse invalide"), status, message,
        QStringLiteral("INVALID_RESPONSE"), url);
}

// The parameters are taken by value because this is a coroutine: they live in its frame and stay
// valid across the await, when the caller's locals are already gone.
QCoro::Task<PosTicketModel> ShoppingCartRemoteDatasource::send(QByteArray method, QString url,
    RequestData body, QString unreadable, HttpHeaders extraHeaders, std::chrono::milliseconds receive,
    std::shared_ptr<CancelToken> cancel)
{
    HttpOptions options;
    options.headers.set("Content-Type", "application/json; charset=utf-8");
    options.headers.set("Accept", "application/json, application/problem+json");
    options.headers.merge(extraHeaders);
    options.sendTimeout = m_timeouts.send;
    // Zero, the default argument, means the caller has no limit of its own, so the common receive
    // time applies.
    options.receiveTimeout = receive.count() > 0 ? receive : m_timeouts.receive;
    options.maxResponseBytes = DioClient::kMaxJsonAnswerBytes;
    options.cancelToken = std::move(cancel);

    // Past the try block one of these two is set: the response, or the failure made from a
    // TransportError. Another exception type leaves the coroutine unconverted.
    std::optional<Response> response;
    std::optional<ShoppingCartError> failure;
    try {
        response = co_await m_client.dio().request(
            std::move(method), url, {}, std::move(body), std::move(options));
    } catch (const TransportError& error) {
        failure = ShoppingCartError(
            _apiErrorFromDio(error, url), error.response() ? error.response()->statusCode : 0);
    }
    // This must come before the return below, which dereferences the response without a check.
    if (failure)
        throw std::move(*failure);
    co_return _parseTicket(response->data, unreadable, url, response->statusCode);
}

QCoro::Task<PosTicketModel> ShoppingCartRemoteDatasource::createShoppingForCashRegister(qint64 cashRegisterId,
    qint64 cashRegisterSessionId, qint64 cashierUserId, std::optional<qint64> clientId, IdempotencyKey key)
{
    // Without a client the member is left out of the body rather than sent as null.
    QJsonObject body;
    if (clientId)
        body.insert(QStringLiteral("clientId"), *clientId);
    body.insert(QStringLiteral("cashierUserId"), cashierUserId);
    body.insert(QStringLiteral("cashRegisterSessionId"), cashRegisterSessionId);
    const QString url
        = PosEndpoints::shoppingCartUrl() + QStringLiteral("/cash-register/%1/create").arg(cashRegisterId);
    HttpHeaders headers;
    if (!key.isEmpty())
        headers.set(kIdempotencyKeyHeader.toByteArray(), key.value.toUtf8());
    return send(QByteArrayLiteral("POST"), url, RequestData(body),
        QStringLiteral("Format inattendu pour la création de panier"), std::move(headers));
}

// Both ids travel in the path, so the PATCH carries no body.
QCoro::Task<PosTicketModel> ShoppingCartRemoteDatasource::changeClient(qint64 shoppingCartId, qint64 clientId)
{
    const QString url
        = PosEndpoints::shoppingCartUrl() + QStringLiteral("/%1/client/%2").arg(shoppingCartId).arg(clientId);
    return send(QByteArrayLiteral("PATCH"), url, {},
        QStringLiteral("Format inattendu pour la modification du client"));
}

QCoro::Task<PosTicketModel> ShoppingCartRemoteDatasource::validateShoppingCartWithPayments(
    ValidateCartRequest request, std::shared_ptr<CancelToken> cancel)
{
    const QString url = PosEndpoints::shoppingCartUrl()
        + QStringLiteral("/validate/shopping/%1").arg(request.shoppingCartId);
    HttpHeaders headers;
    if (!request.idempotencyKey.isEmpty())
        headers.set("Idempotency-Key", request.idempotencyKey.toUtf8());
    // The one call that passes its own receive time and a cancel token; the others run with the
    // defaults of send.
    return send(QByteArrayLiteral("POST"), url, RequestData(request.toSaleDtoJson()),
        QStringLiteral("Format inattendu"), std::move(headers), m_timeouts.validationReceive,
        std::move(cancel));
}

} // namespace zantiro
