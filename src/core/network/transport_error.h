#pragma once

#include "core/network/api_error.h"
#include "core/network/http_response.h"
#include "core/network/request_options.h"

#include <QString>

#include <exception>
#include <optional>
#include <string>

namespace zantiro {

// Why a request failed at the transport. Their names become ApiError codes.
enum class TransportErrorKind {
    connectionTimeout,
    sendTimeout,
    receiveTimeout,
    badResponse,
    cancel,
    connectionError,
    unknown
};

QString kindName(TransportErrorKind kind);
bool isTimeout(TransportErrorKind kind);
// What a user reads for an error whose code is a transport failure's kind name (the transport's
// own texts are English and not for screens); none for any other code, or for a failure whose
// text is already ours in French (an answer refused before it was read).
std::optional<QString> transportFailureUserText(
    const std::optional<QString>& code, std::optional<int> status);

// A failed request on the raw pipeline: no answer, an answer whose status the request does not
// accept (with that answer), or a refusal by an interceptor (possibly carrying an ApiError as cause).
class TransportError : public std::exception {
public:
    TransportError(TransportErrorKind kind, QString message, RequestOptions requestOptions,
        std::optional<Response> response = std::nullopt, std::optional<ApiError> cause = std::nullopt);

    TransportErrorKind kind() const { return m_kind; }
    // The transport's English description of the failure.
    const QString& message() const { return m_message; }
    const RequestOptions& requestOptions() const { return m_requestOptions; }
    const std::optional<Response>& response() const { return m_response; }
    std::optional<Response>& response() { return m_response; }
    const std::optional<ApiError>& cause() const { return m_cause; }

    // Kind, method, redacted URL and message: never headers or bodies.
    QString toString() const;
    const char* what() const noexcept override { return m_what.c_str(); }

private:
    TransportErrorKind m_kind;
    QString m_message;
    RequestOptions m_requestOptions;
    std::optional<Response> m_response;
    std::optional<ApiError> m_cause;
    std::string m_what;
};

} // namespace zantiro
