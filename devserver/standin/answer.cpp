/*
 * Builds HTTP answers as plain values: each factory fills in the status, content type, body and
 * headers, and nothing is sent from here. JSON and problem bodies pass through one compact writer,
 * while raw bodies are kept byte for byte. The content type has its own field, so a header lookup
 * does not find it there.
 */
#include "standin/answer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace zantiro::standin {

namespace {

QByteArray jsonBytes(const QJsonValue& value)
{
    if (value.isObject())
        return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    if (value.isArray())
        return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    // QJsonDocument holds no top-level scalar: write it inside [ ] and drop the brackets.
    const QByteArray wrapped = QJsonDocument(QJsonArray { value }).toJson(QJsonDocument::Compact);
    // For 42 the wrapped text is "[42]", 4 bytes long, and the 2 bytes from index 1 are "42".
    return wrapped.mid(1, wrapped.size() - 2);
}

// Used by problem() when it gets no title; a status outside the list, such as 503, reads "Error".
QString reasonPhrase(int status)
{
    switch (status) {
    case 400:
        return QStringLiteral("Bad Request");
    case 401:
        return QStringLiteral("Unauthorized");
    case 403:
        return QStringLiteral("Forbidden");
    case 404:
        return QStringLiteral("Not Found");
    case 405:
        return QStringLiteral("Method Not Allowed");
    case 409:
        return QStringLiteral("Conflict");
    case 422:
        return QStringLiteral("Unprocessable Entity");
    case 500:
        return QStringLiteral("Internal Server Error");
    default:
        return QStringLiteral("Error");
    }
}

} // namespace

Answer Answer::json(int status, const QJsonValue& body, const HeaderList& headers)
{
    return Answer { status, QByteArrayLiteral("application/json"), jsonBytes(body), headers };
}

Answer Answer::raw(
    int status, const QByteArray& body, const QByteArray& contentType, const HeaderList& headers)
{
    return Answer { status, contentType, body, headers };
}

Answer Answer::empty(int status, const HeaderList& headers) { return Answer { status, {}, {}, headers }; }

Answer Answer::redirect(int status, const QByteArray& location)
{
    return Answer { status, {}, {}, { { QByteArrayLiteral("Location"), location } } };
}

Answer Answer::problem(
    int status, const QString& title, const QString& detail, const QString& code, const QString& path)
{
    QJsonObject body {
        { QStringLiteral("type"), QStringLiteral("about:blank") },
        { QStringLiteral("title"), title.isEmpty() ? reasonPhrase(status) : title },
        { QStringLiteral("status"), status },
        { QStringLiteral("detail"), detail },
    };
    // Empty code and path are left out of the body rather than sent as empty strings.
    if (!code.isEmpty())
        body.insert(QStringLiteral("code"), code);
    if (!path.isEmpty())
        body.insert(QStringLiteral("path"), path);
    return Answer { status, QByteArrayLiteral("application/problem+json"), jsonBytes(body), {} };
}

Answer& Answer::withHeader(const QByteArray& name, const QByteArray& value)
{
    // Appends without replacing: a name added twice stays in the list twice, and header() returns
    // the first.
    headers.append({ name, value });
    return *this;
}

QByteArray Answer::header(QByteArrayView name) const
{
    for (const auto& [key, value] : headers) {
        if (QByteArrayView(key).compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

} // namespace zantiro::standin
