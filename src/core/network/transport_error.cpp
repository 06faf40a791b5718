/*
 * Gives transport failures their text forms: a stable name for each kind, a French sentence for
 * the user, and a one-line description for what(). The names serve as error codes, so the user
 * text is found by comparing a code with kindName's result rather than with a second spelling. A
 * TransportError composes its description once, while it is constructed.
 */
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
    // Reached by the unknown kind and by a value outside the enum; with no default label,
    // compilers can warn when a new kind is left out.
    return QStringLiteral("unknown");
}

bool isTimeout(TransportErrorKind kind)
{
    return kind == TransportErrorKind::connectionTimeout || kind == TransportErrorKind::sendTimeout
        || kind == TransportErrorKind::receiveTimeout;
}

std::optional<QString> transportFailureUserText(const std::optional<QString>& code, std::optional<int> status)
{
    if (!code)
        return std::nullopt;
    // An absent status counts as 0, which the last two cases below take as no answer: badResponse
    // with 502 yields the sentence with "(502)", without a status it yields none.
    const int answered = status.value_or(0);
    const QString retry = QStringLiteral(" Vérifiez la connexion puis réessayez.");
    if (*code == kindName(TransportErrorKind::connectionTimeout))
        return QStringLiteral("Le serveur ne répond pas.") + retry;
    if (*code == kindName(TransportErrorKind::sendTimeout))
        return QStringLiteral("L'envoi au serveur a pris trop de temps.") + retry;
    if (*code == kindName(TransportErrorKind::receiveTimeout))
        return QStringLiteral("Le serveur n'a pas répondu à temps.") + retry;
    if (*code == kindName(TransportErrorKind::connectionError))
        return QStringLiteral("Connexion au serveur impossible ou interrompue.") + retry;
    if (*code == kindName(TransportErrorKind::cancel))
        return QStringLiteral("La requête a été annulée.");
    if (*code == kindName(TransportErrorKind::badResponse) && answered > 0)
        return QStringLiteral("Le serveur a répondu par une erreur (%1). Réessayez plus tard.").arg(answered);
    if (*code == kindName(TransportErrorKind::unknown) && answered > 0)
        return QStringLiteral("Réponse du serveur illisible. Réessayez plus tard.");
    // Also reached by badResponse and unknown without a positive status, so the caller must have
    // other words ready.
    return std::nullopt;
}

TransportError::TransportError(TransportErrorKind kind, QString message, RequestOptions requestOptions,
    std::optional<Response> response, std::optional<ApiError> cause)
    : m_kind(kind)
    , m_message(std::move(message))
    , m_requestOptions(std::move(requestOptions))
    , m_response(std::move(response))
    , m_cause(std::move(cause))
{
    // Built last because toString() reads the members above, and stored because what() returns a
    // pointer into it. A later change through the mutable response() does not alter it.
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
