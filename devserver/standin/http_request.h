#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

namespace zantiro::standin {

using HeaderList = QList<QPair<QByteArray, QByteArray>>;

// Whom a bearer token issued by the stand-in belongs to.
struct Session {
    QString token;
    QString tenant;
    QString username;
};

// One request as received. The request log keeps these, so tests can assert on what the client sent.
struct HttpRequest {
    quint64 sequence = 0; // order of arrival, from 1
    QByteArray method; // "GET", "POST", ...
    QString rawPath; // as sent (percent-encoded), base path included
    QString path; // decoded, after the base path ("/api/me/context")
    bool underBasePath = false; // false: path is the whole decoded path and the answer was 404
    QString rawQuery; // as sent (percent-encoded), without "?"
    QList<QPair<QString, QString>> queryItems; // decoded, in order
    HeaderList headers; // all of them, as received
    QByteArray body;
    int status = 0; // status answered; 0 while nothing was written

    // Filled for the handler of the matched route.
    QHash<QString, QString> pathParams;
    std::optional<Session> session;

    // First value of a header, names compared without regard to case; empty when absent.
    QByteArray header(QByteArrayView name) const;
    bool hasHeader(QByteArrayView name) const;
    QList<QByteArray> headerValues(QByteArrayView name) const;

    QString queryValue(const QString& key) const;
    bool hasQueryItem(const QString& key) const;

    // The body parsed as JSON; an empty object when it is not a JSON object.
    QJsonObject jsonObject() const;
    QJsonDocument json() const;
};

} // namespace zantiro::standin
