/*
 * Turns a transport failure of the portal into a status, a code and a French message that can be
 * shown. fromDio() first sorts out failures without an answer, then reads the problem body, and
 * fills each field the body leaves out from the HTTP status or a general code. A body of the wrong
 * shape is not always tolerated: a field of the wrong type makes the conversion itself fail.
 */
#include "features/b2b_portal/public/api_exception.h"

#include "core/network/key_bindings.h"
#include "core/network/transport_error.h"
#include "core/util/json_read.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace zantiro::b2b {

namespace {

// A problem body, whatever the answer was decoded as; nothing when it is not a JSON object.
std::optional<QJsonObject> problemBody(const Response& response)
{
    // Already decoded JSON is taken as it is; an array or a plain value there counts as no problem
    // body and is not parsed again.
    if (response.data.isJson()) {
        const QJsonValue json = response.data.json();
        return json.isObject() ? std::optional<QJsonObject>(json.toObject()) : std::nullopt;
    }
    QByteArray raw;
    if (response.data.isText())
        raw = response.data.text().toUtf8();
    else if (response.data.isBytes())
        raw = response.data.bytes();
    // Data that is neither text nor bytes leaves raw empty, which parses to a null document and so
    // gives nothing, as malformed JSON does.
    const QJsonDocument document = QJsonDocument::fromJson(raw);
    return document.isObject() ? std::optional<QJsonObject>(document.object()) : std::nullopt;
}

// Read as their types demand and dropped: a wrong type still fails.
void acceptProblemExtras(const QJsonObject& body)
{
    json::optText(body, QStringLiteral("path"));
    const QJsonValue details = body.value(QStringLiteral("details"));
    // A missing "details" is an undefined value, not an array, and is accepted; so are entries
    // that are not objects, which are skipped.
    if (!details.isArray())
        return;
    for (const QJsonValue& entry : details.toArray()) {
        if (!entry.isObject())
            continue;
        json::optText(entry.toObject(), QStringLiteral("field"));
        json::optText(entry.toObject(), QStringLiteral("message"));
    }
}

} // namespace

// The last initializer calls toString(), which reads status, error and message: these three
// members have to be declared before m_what in the class.
ApiException::ApiException(int status, QString error, QString message)
    : m_status(status)
    , m_error(std::move(error))
    , m_message(std::move(message))
    , m_what(toString().toStdString())
{
}

ApiException ApiException::fromDio(const TransportError& error)
{
    const std::optional<Response>& response = error.response();
    // Both cause checks come before the general case below; without them these failures, which
    // have no answer either, would be told as a network error.
    if (!response && error.cause() && error.cause()->code() == QLatin1String("KEY_STORE_ERROR"))
        return ApiException(0, QStringLiteral("KEY_STORE_ERROR"), keyStoreMessage());
    // Not sent: its key went with another request, whose outcome is to be settled first.
    if (!response && error.cause() && error.cause()->code() == kKeyReusedCode)
        return ApiException(0, QString(kKeyReusedCode), error.cause()->detail().value_or(QString()));
    // An answer with a status of 0 or less counts as none; only the kind of failure then chooses
    // between the two texts.
    if (!response || response->statusCode <= 0) {
        const QString message = isTimeout(error.kind())
            ? QStringLiteral("Le serveur met trop de temps à répondre.")
            : QStringLiteral("Connexion impossible. Vérifiez votre réseau.");
        return ApiException(0, QStringLiteral("NETWORK_ERROR"), message);
    }
    const int httpStatus = response->statusCode;
    const std::optional<QJsonObject> body = problemBody(*response);
    if (!body)
        return ApiException(httpStatus, QStringLiteral("INTERNAL_ERROR"), defaultMessage(httpStatus));
    const std::optional<qint64> status = json::optInt(*body, QStringLiteral("status"));
    std::optional<QString> code = json::optText(*body, QStringLiteral("error"));
    // The key's own refusals come as a problem with a "code": they say the outcome is unknown.
    if (!code) {
        // Only the two idempotency codes are taken over from "code". Another value, or none,
        // leaves code empty and it becomes INTERNAL_ERROR below.
        const QJsonValue keyCode = body->value(QStringLiteral("code"));
        if (keyCode == QJsonValue(QString(kKeyReusedCode))
            || keyCode == QJsonValue(QString(kKeyInProgressCode)))
            code = keyCode.toString();
    }
    const std::optional<QString> message = json::optText(*body, QStringLiteral("message"));
    acceptProblemExtras(*body);
    // The body's status wins over the HTTP one, but the fallback text follows the HTTP status:
    // HTTP 409 with {"error":"LOCKED"} gives 409, LOCKED and the conflict text.
    return ApiException(status ? json::narrowed<int>(*status, QStringLiteral("status")) : httpStatus,
        code.value_or(QStringLiteral("INTERNAL_ERROR")), message.value_or(defaultMessage(httpStatus)));
}

QString ApiException::keyStoreMessage()
{
    return QStringLiteral("Le coffre sécurisé de cet ordinateur est inaccessible : la session du portail ne "
                          "peut pas être lue. Ouvrez une session de bureau avec un trousseau de clés, puis "
                          "réessayez.");
}

QString ApiException::defaultMessage(int status)
{
    switch (status) {
    case 400:
        return QStringLiteral("Requête invalide.");
    case 401:
        return QStringLiteral("Session expirée, reconnectez-vous.");
    case 403:
        return QStringLiteral("Accès refusé.");
    case 404:
        return QStringLiteral("Ressource introuvable.");
    case 409:
        return QStringLiteral("Conflit : opération impossible en l'état.");
    case 422:
        return QStringLiteral("Opération non autorisée pour ce statut.");
    default:
        return QStringLiteral("Une erreur est survenue. Réessayez.");
    }
}

QString ApiException::toString() const
{
    // Error and message go in through one call, so a "%3" inside the error text stays as it is.
    // Status 404, error "GONE" and message "x" give "ApiException(404 GONE: x)".
    return QStringLiteral("ApiException(%1 %2: %3)").arg(m_status).arg(m_error, m_message);
}

} // namespace zantiro::b2b
