/*
 * Turns the raw bytes of an answer into the body its request asked for. decodeBody() goes by the
 * response type first and the content type next; text and JSON share the same charset test, and
 * parseJson() adds bare scalars to what Qt reads.
 */
#include "core/network/body_decoding.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace zantiro {

namespace {

QByteArrayView mimeOf(QByteArrayView contentType)
{
    const qsizetype semicolon = contentType.indexOf(';');
    return (semicolon < 0 ? contentType : contentType.first(semicolon)).trimmed();
}

// True for US-ASCII too, whose bytes mean the same in Latin-1. Any other charset, or none, is read
// as UTF-8.
bool isLatin1Charset(QByteArrayView contentType)
{
    const QByteArray lower = contentType.toByteArray().toLower();
    const qsizetype at = lower.indexOf("charset=");
    if (at < 0)
        return false;
    // Skips the 8 characters of "charset=", then drops later parameters and a pair of quotes:
    // charset="latin1"; x=y leaves latin1.
    QByteArray charset = lower.mid(at + 8);
    const qsizetype end = charset.indexOf(';');
    if (end >= 0)
        charset.truncate(end);
    charset = charset.trimmed();
    if (charset.startsWith('"') && charset.endsWith('"') && charset.size() >= 2)
        charset = charset.mid(1, charset.size() - 2);
    return charset == "iso-8859-1" || charset == "latin1" || charset == "latin-1" || charset == "us-ascii";
}

QString decodeText(const QByteArray& raw, QByteArrayView contentType)
{
    return isLatin1Charset(contentType) ? QString::fromLatin1(raw) : QString::fromUtf8(raw);
}

} // namespace

bool isJsonContentType(QByteArrayView contentType)
{
    const QByteArray mime = mimeOf(contentType).toByteArray().toLower();
    return mime == "application/json" || mime == "text/json" || mime.endsWith("+json");
}

QString notJsonWords() { return QStringLiteral("La réponse du serveur n'est pas un JSON valide."); }

std::optional<QJsonValue> parseJson(const QByteArray& utf8)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(utf8, &error);
    if (error.error == QJsonParseError::NoError)
        return doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(doc.array());
    // An object or array that failed above is broken, and wrapping would not mend it.
    const QByteArray trimmed = utf8.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith('{') || trimmed.startsWith('['))
        return std::nullopt;
    // Wrapped as a one-element array, a scalar parses: 42 becomes [42], and its first element is
    // the answer. The size test refuses "1,2", which would wrap into a valid array of two.
    const QJsonDocument wrapped = QJsonDocument::fromJson('[' + trimmed + ']', &error);
    if (error.error != QJsonParseError::NoError || wrapped.array().size() != 1)
        return std::nullopt;
    return wrapped.array().first();
}

ResponseBody decodeBody(const QByteArray& raw, const HttpHeaders& headers, ResponseType type, bool* malformed)
{
    *malformed = false;
    if (type == ResponseType::bytes)
        return ResponseBody(raw);
    const QByteArray contentType = headers.value("Content-Type");
    if (type == ResponseType::plain)
        return ResponseBody(decodeText(raw, contentType));
    // Only a body of zero bytes is none; one of blanks alone, declared as JSON, ends as malformed.
    if (raw.isEmpty())
        return {};
    if (!isJsonContentType(contentType))
        return ResponseBody(decodeText(raw, contentType));
    // The JSON parser takes UTF-8 only, so a Latin-1 body is converted first.
    std::optional<QJsonValue> json
        = parseJson(isLatin1Charset(contentType) ? QString::fromLatin1(raw).toUtf8() : raw);
    if (!json) {
        *malformed = true;
        return ResponseBody(raw);
    }
    return ResponseBody(*json);
}

} // namespace zantiro
