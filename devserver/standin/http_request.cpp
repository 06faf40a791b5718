/*
 * Looks up headers and query items by walking their lists in order, with header names compared
 * without regard to case and query keys exactly.
 */
#include "standin/http_request.h"

namespace zantiro::standin {

namespace {

bool sameName(const QByteArray& a, QByteArrayView b)
{
    return QByteArrayView(a).compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

QByteArray HttpRequest::header(QByteArrayView name) const
{
    for (const auto& [key, value] : headers) {
        if (sameName(key, name))
            return value;
    }
    return {};
}

bool HttpRequest::hasHeader(QByteArrayView name) const
{
    for (const auto& entry : headers) {
        if (sameName(entry.first, name))
            return true;
    }
    return false;
}

QList<QByteArray> HttpRequest::headerValues(QByteArrayView name) const
{
    QList<QByteArray> values;
    for (const auto& [key, value] : headers) {
        if (sameName(key, name))
            values.append(value);
    }
    return values;
}

// Empty both for an absent key and for one sent without a value; hasQueryItem tells the two apart.
QString HttpRequest::queryValue(const QString& key) const
{
    for (const auto& [name, value] : queryItems) {
        if (name == key)
            return value;
    }
    return {};
}

bool HttpRequest::hasQueryItem(const QString& key) const
{
    for (const auto& item : queryItems) {
        if (item.first == key)
            return true;
    }
    return false;
}

QJsonDocument HttpRequest::json() const { return QJsonDocument::fromJson(body); }

// A body that fails to parse gives a null document, whose object is empty, so the result looks the
// same as for "{}"; json() keeps the difference.
QJsonObject HttpRequest::jsonObject() const { return json().object(); }

} // namespace zantiro::standin
