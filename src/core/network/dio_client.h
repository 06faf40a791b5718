#pragma once

#include "core/network/api_error.h"
#include "core/network/http_pipeline.h"
#include "core/network/http_response.h"
#include "core/network/request_options.h"
#include "core/network/transport_error.h"

#include <QByteArray>
#include <QCoroTask>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace zantiro {

class PerformanceMonitorService;
class Preferences;
class Interceptor;
class ReauthInterceptor;
class SecureStore;

// The one HTTP client of the application. Its six operations raise ApiError for every failure,
// except an answer body of another shape than asked for, which raises JsonTypeError. dio() is the
// raw pipeline (same interceptors, transport failures).
//
// The result type T of the JSON operations is QJsonValue (anything, null for an empty body),
// QJsonObject, QJsonArray or QString (a text answer, or plain text asked in the options).
class DioClient {
public:
    // The longest answer its JSON operations read (getBytes: kMaxDownloadBytes, file_download.h):
    // a longer one fails with an ApiError without being held whole.
    static constexpr qint64 kMaxJsonAnswerBytes = 8 * 1024 * 1024;

    struct Dependencies {
        Preferences& preferences;
        SecureStore& secureStore;
        PerformanceMonitorService& performance;
        std::shared_ptr<Transport> transport = nullptr; // none: the real network
        QString baseUrl = {}; // empty: ApiConstants::baseUrl(), read once now
        std::chrono::milliseconds connectTimeout { 10'000 };
        std::chrono::milliseconds receiveTimeout { 10'000 };
        qint64 maxJsonAnswerBytes = kMaxJsonAnswerBytes;
        std::function<QString()> uuidGenerator = {}; // request ids of the performance log
        std::function<qint64()> nowMs = {}; // its clock, in ms since 1970
        // The features' own, in order, after the credentials and before the re-authentication.
        std::vector<std::shared_ptr<Interceptor>> interceptors = {};
    };

    explicit DioClient(Dependencies dependencies);
    ~DioClient();
    DioClient(const DioClient&) = delete;
    DioClient& operator=(const DioClient&) = delete;

    HttpPipeline& dio() { return m_dio; }
    // Also called by the notification stream on its own authentication failures.
    ReauthInterceptor& reauthInterceptor() { return *m_reauth; }

    // Exactly 200.
    template <class T = QJsonValue>
    QCoro::Task<T> getJson(QString path, QueryParameters queryParameters = {}, HttpOptions options = {});
    // 200 or 201.
    template <class T = QJsonValue>
    QCoro::Task<T> postJson(
        QString path, RequestData data = {}, QueryParameters queryParameters = {}, HttpOptions options = {});
    template <class T = QJsonValue>
    QCoro::Task<T> putJson(
        QString path, RequestData data = {}, QueryParameters queryParameters = {}, HttpOptions options = {});
    template <class T = QJsonValue>
    QCoro::Task<T> patchJson(
        QString path, RequestData data = {}, QueryParameters queryParameters = {}, HttpOptions options = {});
    // 200 or 204.
    QCoro::Task<> deleteVoid(QString path, HttpOptions options = {});
    // 200 with at least one byte; "Accept" set to accept; at most kMaxDownloadBytes unless the
    // options bound it. A file to save goes through downloadToFile instead, never held whole.
    QCoro::Task<QByteArray> getBytes(QString path, QString accept = QStringLiteral("application/pdf"),
        QueryParameters queryParameters = {}, HttpOptions options = {});

    // The ApiError of an outcome: a refused answer, a transport failure, or both.
    static ApiError _toApiError(const Response* response, const TransportError* error);
    // An error body as a JSON object, whatever its encoding; none when it is not one.
    static std::optional<QJsonObject> _coerceToMap(const ResponseBody& body);
    static QString _sanitize(const QString& text);

private:
    using Accepts = bool (*)(const Response&);

    // One task from the call to its result (T the answer's body as asked, or void).
    template <class T>
    QCoro::Task<T> send(QByteArray method, QString path, QueryParameters query, RequestData data,
        HttpOptions options, Accepts accepts);

    // A JSON operation's options, with the answer limit unless the caller chose one.
    HttpOptions limited(HttpOptions options) const;

    HttpPipeline m_dio;
    std::shared_ptr<ReauthInterceptor> m_reauth;
    qint64 m_maxJsonAnswerBytes;
};

} // namespace zantiro
