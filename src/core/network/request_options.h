#pragma once

#include "core/network/http_headers.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <variant>

QT_BEGIN_NAMESPACE
class QDebug;
QT_END_NAMESPACE

namespace zantiro {

class CancelToken;
struct PerfActionContext;
// The tracked user action a request belongs to (see the performance log).
using PerfAction = std::shared_ptr<PerfActionContext>;

// How the answer body is decoded: by its content type (JSON or text), as text, or as raw bytes.
// stream: an accepted answer's body is handed over as it arrives (Response::stream); the body of
// a refused answer is read whole and decoded as for json.
enum class ResponseType { json, plain, bytes, stream };

// Names to values, in the order given. A null value leaves the name out; a list repeats the name.
using QueryParameters = QList<std::pair<QString, QVariant>>;

using StatusValidator = std::function<bool(int status)>;

// The credential and till headers: sent only to the origin of the base URL.
inline constexpr QByteArrayView kCredentialHeaders[]
    = { "Authorization", "X-TenantID", "X-Device-Uuid", "X-Store-Id" };
bool isCredentialHeader(QByteArrayView name);

// A request body: nothing, JSON (sent compact, UTF-8), text (UTF-8) or raw bytes.
class RequestData {
public:
    RequestData() = default;
    RequestData(const QJsonObject& json)
        : m_value(QJsonValue(json))
    {
    }
    RequestData(const QJsonArray& json)
        : m_value(QJsonValue(json))
    {
    }
    RequestData(const QJsonValue& json)
        : m_value(json)
    {
    }
    RequestData(const QString& text)
        : m_value(text)
    {
    }
    RequestData(const QByteArray& bytes)
        : m_value(bytes)
    {
    }

    bool isEmpty() const { return std::holds_alternative<std::monostate>(m_value); }
    bool isJson() const { return std::holds_alternative<QJsonValue>(m_value); }
    QByteArray toBytes() const;

private:
    std::variant<std::monostate, QJsonValue, QString, QByteArray> m_value;
};

// What one call may set over the client's base options; whatever is left unset keeps the base value.
struct HttpOptions {
    HttpHeaders headers = {}; // merged over the base headers, names compared without regard to case
    std::optional<ResponseType> responseType = {};
    StatusValidator validateStatus = {}; // which statuses the transport accepts
    std::optional<std::chrono::milliseconds> connectTimeout = {}; // 0: none
    // From the connection to the end of the request body; none by default.
    std::optional<std::chrono::milliseconds> sendTimeout = {};
    std::optional<std::chrono::milliseconds> receiveTimeout = {}; // 0: none (event streams)
    // None: kMaxDownloadBytes (file_download.h); 0: no limit. Of a stream, bounds a refusal only.
    std::optional<qint64> maxResponseBytes = {};
    QVariantMap extra = {};
    PerfAction perfAction = {};
    std::shared_ptr<CancelToken> cancelToken = {};
};

// Fixed when the client is created.
struct BaseOptions {
    QString baseUrl;
    std::chrono::milliseconds connectTimeout { 10'000 };
    std::chrono::milliseconds receiveTimeout { 10'000 };
    HttpHeaders headers {
        { "Content-Type", "application/json; charset=utf-8" },
        { "Accept", "application/json, application/problem+json" },
    };
    StatusValidator validateStatus = {}; // none: 200 to 299
    ResponseType responseType = ResponseType::json;
};

// One request as the interceptors and the transport see it.
struct RequestOptions {
    QByteArray method = QByteArrayLiteral("GET");
    QString path; // as the caller gave it: a full URL or a path beginning with "/"
    QString baseUrl;
    QueryParameters queryParameters;
    HttpHeaders headers;
    RequestData data;
    ResponseType responseType = ResponseType::json;
    StatusValidator validateStatus;
    std::chrono::milliseconds connectTimeout { 10'000 };
    std::chrono::milliseconds sendTimeout { 0 }; // 0: none
    std::chrono::milliseconds receiveTimeout { 10'000 };
    // An answer longer than this fails without being read whole; 0: no limit.
    qint64 maxResponseBytes = 0;
    QVariantMap extra;
    PerfAction perfAction;
    std::shared_ptr<CancelToken> cancelToken;

    // The path is a full URL ("http:" or "https:").
    bool isAbsolute() const;
    // The base URL and the path joined as text (QUrl::resolved would drop the base path), then the
    // encoded query.
    QString urlText() const;
    QUrl uri() const;
    // The path of uri(), without its query.
    QString uriPath() const;
    // Same scheme, host and port as the base URL: where credentials may go.
    bool targetsBaseOrigin() const;
    bool acceptsStatus(int status) const;
};

// "a=1&b=x%2By": every character but the unreserved ones percent-encoded ('+' included).
QString encodeQuery(const QueryParameters& query);
bool sameOrigin(const QUrl& a, const QUrl& b);
// The path fit for logs: user info and the values of secret-looking query names masked.
QString redactedPath(const QString& path);

// Method and redacted URL only: headers and bodies may hold the token or a password.
QDebug operator<<(QDebug debug, const RequestOptions& options);

} // namespace zantiro
