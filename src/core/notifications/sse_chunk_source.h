#pragma once

#include "core/network/http_headers.h"

#include <QCoroTask>
#include <QString>

#include <exception>
#include <memory>
#include <optional>
#include <string>

namespace zantiro {

class CancelToken;
class HttpPipeline;
class ResponseStream;

// The event stream's connection was answered with an HTTP status it cannot read events from.
class SseHttpException : public std::exception {
public:
    SseHttpException(int status, std::optional<QString> authError);

    int status() const { return m_status; }
    // The answer's "x-auth-error" header; none when absent.
    const std::optional<QString>& authError() const { return m_authError; }

    // "SseHttpException(status: 401, authError: null)"
    QString toString() const;
    const char* what() const noexcept override { return m_what.c_str(); }

private:
    int m_status;
    std::optional<QString> m_authError;
    std::string m_what;
};

// The streamed request of the notification stream.
class SseChunkSource {
public:
    virtual ~SseChunkSource() = default;
    // The answer's body as it arrives; fails with SseHttpException for an answer with a refused
    // status, with the transport's own error when there was no answer.
    virtual QCoro::Task<std::shared_ptr<ResponseStream>> connect(QString url, HttpHeaders headers) = 0;
    // Abandons the request under way or closes the stream it gave.
    virtual void cancel() = 0;
};

// A GET on the shared client's raw pipeline, so its base options and interceptors apply; the
// receive time-out is off, a quiet stream is not a dead one.
class DioSseChunkSource final : public SseChunkSource {
public:
    explicit DioSseChunkSource(HttpPipeline& pipeline);
    ~DioSseChunkSource() override;

    QCoro::Task<std::shared_ptr<ResponseStream>> connect(QString url, HttpHeaders headers) override;
    void cancel() override;

private:
    HttpPipeline& m_pipeline;
    std::shared_ptr<CancelToken> m_cancel;
    std::weak_ptr<ResponseStream> m_stream;
};

} // namespace zantiro
