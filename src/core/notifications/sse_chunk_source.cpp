/*
 * Opens the event stream as a long-lived GET and sorts its failures: an error answer with an HTTP
 * status becomes SseHttpException, while a transport failure without one passes through unchanged.
 * connect() remembers the stream it returns, so cancel() can reach the connection both while the
 * request is under way and after it was answered.
 */
#include "core/notifications/sse_chunk_source.h"

#include "core/network/cancel_token.h"
#include "core/network/http_pipeline.h"
#include "core/network/response_stream.h"
#include "core/network/transport_error.h"

namespace zantiro {

// m_what is built by toString() from the other two members, so it must stay declared after them.
SseHttpException::SseHttpException(int status, std::optional<QString> authError)
    : m_status(status)
    , m_authError(std::move(authError))
    , m_what(toString().toStdString())
{
}

QString SseHttpException::toString() const
{
    return QStringLiteral("SseHttpException(status: ") % QString::number(m_status)
        % QStringLiteral(", authError: ") % m_authError.value_or(QStringLiteral("null")) % QLatin1Char(')');
}

DioSseChunkSource::DioSseChunkSource(HttpPipeline& pipeline)
    : m_pipeline(pipeline)
    , m_cancel(std::make_shared<CancelToken>())
{
}

DioSseChunkSource::~DioSseChunkSource() = default;

QCoro::Task<std::shared_ptr<ResponseStream>> DioSseChunkSource::connect(QString url, HttpHeaders headers)
{
    HttpOptions options;
    options.headers = std::move(headers);
    options.responseType = ResponseType::stream;
    options.receiveTimeout = std::chrono::milliseconds(0);
    options.cancelToken = m_cancel;

    Response response;
    std::optional<SseHttpException> refused;
    try {
        QCoro::Task<Response> request = m_pipeline.get(std::move(url), {}, std::move(options));
        response = co_await request;
    } catch (const TransportError& error) {
        const std::optional<Response>& answer = error.response();
        if (!answer || answer->statusCode <= 0)
            throw;
        const QByteArray authError = answer->headers.value("x-auth-error");
        refused.emplace(answer->statusCode,
            answer->headers.contains("x-auth-error") ? std::optional(QString::fromUtf8(authError))
                                                     : std::nullopt);
    }
    if (refused)
        throw *refused;
    // A successful answer without a body stream is reported as status 200, which the service
    // retries like other failures that are not about authentication.
    if (!response.stream)
        throw SseHttpException(200, std::nullopt);
    // Held weakly: the caller owns the stream, and cancel() passes over one already released.
    m_stream = response.stream;
    // Cancelled while the answer came in: the stream stays shut.
    if (m_cancel->isCancelled())
        response.stream->cancel();
    co_return response.stream;
}

void DioSseChunkSource::cancel()
{
    // The stream first: it closes without a word, where the token would make it report a failure.
    if (const std::shared_ptr<ResponseStream> stream = m_stream.lock())
        stream->cancel();
    m_cancel->cancel();
}

} // namespace zantiro
