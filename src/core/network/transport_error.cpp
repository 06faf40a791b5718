#include "core/network/transport_error.h"

namespace zantiro {

QString kindName(TransportErrorKind kind)
{
    switch (kind) {
    case TransportErrorKind::connectionTimeout:
        return QStringLiteral("connectionTimeout");
    case TransportErrorKind::sendTimeout:
        return QStringLiteral("sendTimeout");
    case TransportErrorKind::receiveTimeout:
        return QStringLiteral("receiveTimeout");
    case TransportErrorKind::badResponse:
        return QStringLiteral("badResponse");
    case TransportErrorKind::cancel:
        return QStringLiteral("cancel");
    case TransportErrorKind::connectionError:
        return QStringLiteral("connectionError");
    case TransportErrorKind::unknown:
        break;
    }
    return QStringLiteral("unknown");
}

bool isTimeout(TransportErrorKind kind)
{
    return kind == TransportErrorKind::connectionTimeout || kind == TransportErrorKind::sendTimeout
        || kind == TransportErrorKind::receiveTimeout;
}

TransportError::TransportError(TransportErrorKind kind, QString message, RequestOptions requestOptions,
    std::optional<Response> response, std::optional<ApiError> cause)
    : m_kind(kind)
    , m_message(std::move(message))
    , m_requestOptions(std::move(requestOptions))
    , m_response(std::move(response))
    , m_cause(std::move(cause))
{
    m_what = toString().toStdString();
}

QString TransportError::toString() const
{
    QString text = QStringLiteral("TransportError [") % kindName(m_kind) % QStringLiteral("]: ")
        % QString::fromLatin1(m_requestOptions.method) % QLatin1Char(' ')
        % redactedPath(m_requestOptions.urlText());
    if (m_response)
        text += QStringLiteral(" status=") + QString::number(m_response->statusCode);
    if (!m_message.isEmpty())
        text += QStringLiteral(" - ") + m_message;
    return text;
}

} // namespace zantiro
