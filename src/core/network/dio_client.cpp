/*
 * Sends requests through one interceptor pipeline and turns each outcome into a typed body or an
 * exception. The public operations choose an HTTP method, a size bound and a status predicate,
 * then go through send(), which awaits the pipeline, maps a TransportError or a refused answer to
 * an ApiError with _toApiError, and hands an accepted answer to the bodyAs specialisation for T. A
 * JsonTypeError from that last step therefore means the status had been accepted. The constructor
 * fixes the interceptor order; the services passed by reference must outlive the client, whose
 * destructor closes the pipeline.
 */
#include "core/network/dio_client.h"

#include "core/network/api_constants.h"
#include "core/network/body_decoding.h"
#include "core/network/file_download.h"
#include "core/network/network_transport.h"
#include "core/network/performance_interceptor.h"
#include "core/network/reauth_interceptor.h"
#include "core/network/token_interceptor.h"
#include "core/util/json_read.h"

#include <exception>
#include <type_traits>

namespace zantiro {

namespace {

// Gives wrongShape the kind of body received, so that its message never contains the content
// itself.
QString shapeOf(const ResponseBody& body)
{
    if (body.isNone())
        return QStringLiteral("an empty body");
    if (body.isText())
        return QStringLiteral("text");
    if (body.isBytes())
        return QStringLiteral("bytes");
    const QJsonValue v = body.json();
    switch (v.type()) {
    case QJsonValue::Object:
        return QStringLiteral("an object");
    case QJsonValue::Array:
        return QStringLiteral("an array");
    case QJsonValue::String:
        return QStringLiteral("a string");
    case QJsonValue::Double:
        return QStringLiteral("a number");
    case QJsonValue::Bool:
        return QStringLiteral("a boolean");
    default:
        return QStringLiteral("null");
    }
}

// Being noreturn, it can end a bodyAs specialisation that has no value to return. An answer [1,2]
// asked as QJsonObject reads "expected a JSON object in the answer, got an array" after the method
// and redacted path.
[[noreturn]] void wrongShape(const Response& response, const char* expected)
{
    const RequestOptions& o = response.requestOptions;
    throw JsonTypeError(QString::fromLatin1(o.method) % QLatin1Char(' ') % redactedPath(o.path)
        % QStringLiteral(": expected ") % QLatin1StringView(expected) % QStringLiteral(" in the answer, got ")
        % shapeOf(response.data));
}

template <class T> T bodyAs(const Response& response);

// The most tolerant conversion: text becomes a JSON string and an empty body becomes null, so a
// caller that must tell "empty" from a literal null cannot do it here.
template <> QJsonValue bodyAs<QJsonValue>(const Response& response)
{
    const ResponseBody& body = response.data;
    if (body.isJson())
        return body.json();
    if (body.isText())
        return QJsonValue(body.text());
    if (body.isNone())
        return QJsonValue(QJsonValue::Null);
    wrongShape(response, "JSON");
}

// isJson() is tested before json() is read. An empty body is refused too, not taken for an empty
// object.
template <> QJsonObject bodyAs<QJsonObject>(const Response& response)
{
    if (!response.data.isJson() || !response.data.json().isObject())
        wrongShape(response, "a JSON object");
    return response.data.json().toObject();
}

template <> QJsonArray bodyAs<QJsonArray>(const Response& response)
{
    if (!response.data.isJson() || !response.data.json().isArray())
        wrongShape(response, "a JSON array");
    return response.data.json().toArray();
}

// A text body and a JSON body holding one string give the same result; numbers, objects and empty
// bodies are not converted.
template <> QString bodyAs<QString>(const Response& response)
{
    if (response.data.isText())
        return response.data.text();
    if (response.data.isJson() && response.data.json().isString())
        return response.data.json().toString();
    wrongShape(response, "text");
}

// An answer asked as bytes; an empty body is an empty array.
template <> QByteArray bodyAs<QByteArray>(const Response& response)
{
    if (response.data.isBytes() || response.data.isNone())
        return response.data.bytes();
    wrongShape(response, "bytes");
}

// send() takes the address of one of these. A false result becomes an ApiError even for a 2xx
// status: 204 fails a GET, 202 fails a POST.
bool acceptsOk(const Response& r) { return r.statusCode == 200; }
bool acceptsOkOrCreated(const Response& r) { return r.statusCode == 200 || r.statusCode == 201; }
bool acceptsOkOrNoContent(const Response& r) { return r.statusCode == 200 || r.statusCode == 204; }
// Refuses an empty 200 before bodyAs<QByteArray> could return it as an empty array.
bool acceptsBytes(const Response& r) { return r.statusCode == 200 && !r.data.bytes().isEmpty(); }

// Cleans the direct string members only; keys and nested objects or arrays stay as they are. The
// loop replaces values and never inserts, so its iterator stays usable.
QJsonObject _sanitizeMap(const QJsonObject& map)
{
    QJsonObject out = map;
    for (auto it = out.begin(); it != out.end(); ++it) {
        if (it->isString()) {
            const QString text = it->toString();
            if (text.contains(QChar::ReplacementCharacter))
                *it = DioClient::_sanitize(text);
        }
    }
    return out;
}

// Text that does not parse and JSON that is not an object, such as [1], both give none.
std::optional<QJsonObject> _tryJsonMapFromString(const QByteArray& utf8)
{
    const std::optional<QJsonValue> json = parseJson(utf8);
    if (!json || !json->isObject())
        return std::nullopt;
    return _sanitizeMap(json->toObject());
}

// Strict UTF-8, else Latin-1 (each byte the character of the same code).
QByteArray _decodeBytesNoReplacement(const QByteArray& bytes)
{
    // A lone byte E9 is not valid UTF-8, so it is read as "é" and returned as the two bytes C3 A9.
    // Text that is already UTF-8 keeps its bytes.
    if (QByteArrayView(bytes).isValidUtf8())
        return bytes;
    return QString::fromLatin1(bytes).toUtf8();
}

} // namespace

DioClient::DioClient(Dependencies d)
    : m_dio(
        [&d] {
            BaseOptions base;
            base.baseUrl = d.baseUrl.isEmpty() ? ApiConstants::baseUrl() : d.baseUrl;
            base.connectTimeout = d.connectTimeout;
            base.receiveTimeout = d.receiveTimeout;
            return base;
        }(),
        d.transport ? d.transport : std::make_shared<NetworkTransport>())
    , m_reauth(std::make_shared<ReauthInterceptor>(d.preferences, d.secureStore))
    , m_maxJsonAnswerBytes(d.maxJsonAnswerBytes)
{
    // The order is credentials, the features' own, re-authentication, then performance. The
    // pipeline shares m_reauth with this object, so reauthInterceptor() returns the very instance
    // that takes part in the requests.
    m_dio.addInterceptor(std::make_shared<TokenInterceptor>(AuthTenantHeaders(d.preferences, d.secureStore)));
    for (std::shared_ptr<Interceptor>& interceptor : d.interceptors)
        m_dio.addInterceptor(std::move(interceptor));
    m_dio.addInterceptor(m_reauth);
    m_dio.addInterceptor(std::make_shared<PerformanceInterceptor>(d.performance, d.uuidGenerator, d.nowMs));
}

DioClient::~DioClient()
{
    // Requests still in flight end now, while the services the interceptors hold are alive.
    m_dio.close();
}

QString DioClient::_sanitize(const QString& text)
{
    QString out = text;
    out.replace(QChar::ReplacementCharacter, QLatin1Char('?'));
    return out;
}

// Accepts each form an error body can take. An operation that asked for bytes may still receive a
// JSON error, which then arrives as raw bytes and has to be decoded before it is parsed.
std::optional<QJsonObject> DioClient::_coerceToMap(const ResponseBody& body)
{
    if (body.isNone())
        return std::nullopt;
    if (body.isBytes())
        return _tryJsonMapFromString(_decodeBytesNoReplacement(body.bytes()));
    // Cleaning before the parse also reaches nested strings and keys, which _sanitizeMap leaves
    // alone.
    if (body.isText())
        return _tryJsonMapFromString(_sanitize(body.text()).toUtf8());
    const QJsonValue json = body.json();
    if (json.isObject())
        return _sanitizeMap(json.toObject());
    // A JSON text may itself hold a serialised object; other scalars and arrays never give one.
    if (json.isString())
        return _tryJsonMapFromString(_sanitize(json.toString()).toUtf8());
    return std::nullopt;
}

// Works from the most precise source to the least: an ApiError already carried by the failure,
// then the body read as an error object, then a plain message with the status. Either pointer may
// be null.
ApiError DioClient::_toApiError(const Response* response, const TransportError* error)
{
    // A failure that already wraps an ApiError passes it on whole, keeping its own status and
    // code.
    if (error && error->cause())
        return *error->cause();
    const Response* failed = error && error->response() ? &*error->response() : nullptr;
    // The given response wins over the one inside the error, and 0 stands for no status. A null
    // response with an error holding a 503 answer gives 503; a timeout without an answer gives 0.
    const int status = response && response->statusCode > 0 ? response->statusCode
        : failed                                            ? failed->statusCode
                                                            : 0;

    const ResponseBody& body = response && !response->data.isNone() ? response->data
        : failed                                                    ? failed->data
                                                                    : ResponseBody();
    if (const std::optional<QJsonObject> map = _coerceToMap(body)) {
        try {
            ApiError parsed = ApiError::fromJson(*map);
            // A status written in the body wins over the HTTP one. When the body has none, a 422
            // answer supplies 422, but a status of 0 is not copied in, so it stays absent.
            if (!parsed.status())
                return status > 0 ? parsed.copyWith(status) : parsed;
            return parsed;
        } catch (const std::exception&) {
            // A member of the wrong type: the plain message below.
        }
    }

    // Empty texts count as absent.
    QString message;
    // The last branch builds a text from the status, so the message is never empty.
    if (error && !error->message().isEmpty())
        message = error->message();
    else if (response && !response->statusMessage.isEmpty())
        message = response->statusMessage;
    else if (failed && !failed->statusMessage.isEmpty())
        message = failed->statusMessage;
    else
        message = QStringLiteral("Erreur réseau (status=%1)").arg(status);
    // The code is the transport kind's name or HTTP_ERROR. causeOf in failure_words.cpp compares
    // against these kind names to choose its words.
    return ApiError(std::nullopt, std::nullopt, status, _sanitize(message),
        error ? kindName(error->kind()) : QStringLiteral("HTTP_ERROR"), std::nullopt);
}

// Fills in an absent bound only; a caller's value stands even when it is larger than the default.
HttpOptions DioClient::limited(HttpOptions options) const
{
    if (!options.maxResponseBytes)
        options.maxResponseBytes = m_maxJsonAnswerBytes;
    return options;
}

// The parameters are values, so they live in the coroutine's frame while the request is awaited;
// references could dangle once the caller has moved on.
template <class T>
QCoro::Task<T> DioClient::send(QByteArray method, QString path, QueryParameters query, RequestData data,
    HttpOptions options, Accepts accepts)
{
    std::optional<Response> response;
    std::optional<ApiError> failure;
    try {
        response = co_await m_dio.request(
            std::move(method), std::move(path), std::move(query), std::move(data), std::move(options));
    } catch (const TransportError& e) {
        // Recorded here and thrown after the handler, so the ApiError leaves once the
        // TransportError is no longer being handled.
        failure = _toApiError(nullptr, &e);
    }
    if (failure)
        throw std::move(*failure);
    // The response is set from here on, since a missing one means that failure was thrown just
    // above.
    if (!accepts(*response))
        throw _toApiError(&*response, nullptr);
    // With T void the body is ignored, whatever it holds.
    if constexpr (!std::is_void_v<T>)
        co_return bodyAs<T>(*response);
}

// Not a coroutine itself: the arguments move into send(), whose task goes straight to the caller.
// The other operations do the same.
template <class T>
QCoro::Task<T> DioClient::getJson(QString path, QueryParameters queryParameters, HttpOptions options)
{
    return send<T>(QByteArrayLiteral("GET"), std::move(path), std::move(queryParameters), {},
        limited(std::move(options)), &acceptsOk);
}

template <class T>
QCoro::Task<T> DioClient::postJson(
    QString path, RequestData data, QueryParameters queryParameters, HttpOptions options)
{
    return send<T>(QByteArrayLiteral("POST"), std::move(path), std::move(queryParameters), std::move(data),
        limited(std::move(options)), &acceptsOkOrCreated);
}

template <class T>
QCoro::Task<T> DioClient::putJson(
    QString path, RequestData data, QueryParameters queryParameters, HttpOptions options)
{
    return send<T>(QByteArrayLiteral("PUT"), std::move(path), std::move(queryParameters), std::move(data),
        limited(std::move(options)), &acceptsOkOrCreated);
}

template <class T>
QCoro::Task<T> DioClient::patchJson(
    QString path, RequestData data, QueryParameters queryParameters, HttpOptions options)
{
    return send<T>(QByteArrayLiteral("PATCH"), std::move(path), std::move(queryParameters), std::move(data),
        limited(std::move(options)), &acceptsOkOrCreated);
}

// The answer limit applies here too, although the body is dropped.
QCoro::Task<> DioClient::deleteVoid(QString path, HttpOptions options)
{
    return send<void>(QByteArrayLiteral("DELETE"), std::move(path), {}, {}, limited(std::move(options)),
        &acceptsOkOrNoContent);
}

QCoro::Task<QByteArray> DioClient::getBytes(
    QString path, QString accept, QueryParameters queryParameters, HttpOptions options)
{
    options.headers.set(QByteArrayLiteral("Accept"), accept.toUtf8());
    options.responseType = ResponseType::bytes;
    // Held whole: never more than a download may be, unless the caller bounds it lower.
    if (!options.maxResponseBytes)
        options.maxResponseBytes = kMaxDownloadBytes;
    // limited() is not called, as it would fill in the JSON bound instead of the download one.
    return send<QByteArray>(QByteArrayLiteral("GET"), std::move(path), std::move(queryParameters), {},
        std::move(options), &acceptsBytes);
}

// The templates are defined in this source file, so other files can link only to the types
// instantiated here. A new T needs a line below and a bodyAs specialisation.
#define Z_INSTANTIATE_JSON_OPS(T)                                                                            \
    template QCoro::Task<T> DioClient::getJson<T>(QString, QueryParameters, HttpOptions);                    \
    template QCoro::Task<T> DioClient::postJson<T>(QString, RequestData, QueryParameters, HttpOptions);      \
    template QCoro::Task<T> DioClient::putJson<T>(QString, RequestData, QueryParameters, HttpOptions);       \
    template QCoro::Task<T> DioClient::patchJson<T>(QString, RequestData, QueryParameters, HttpOptions);

Z_INSTANTIATE_JSON_OPS(QJsonValue)
Z_INSTANTIATE_JSON_OPS(QJsonObject)
Z_INSTANTIATE_JSON_OPS(QJsonArray)
Z_INSTANTIATE_JSON_OPS(QString)
Z_INSTANTIATE_JSON_OPS(QByteArray)

#undef Z_INSTANTIATE_JSON_OPS

} // namespace zantiro
