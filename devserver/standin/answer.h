#pragma once

#include "standin/http_request.h"

#include <QByteArray>
#include <QJsonValue>
#include <QString>

namespace zantiro::standin {

// One complete answer: status line, headers and body, written at once.
struct Answer {
    int status = 200;
    QByteArray contentType;
    QByteArray body;
    HeaderList headers;

    // An object or array; a scalar is written bare ("\"FAM7\"", "42"), as some endpoints do.
    static Answer json(int status, const QJsonValue& body, const HeaderList& headers = {});
    // Exact bytes, for malformed JSON, HTML error pages or Latin-1 bodies.
    static Answer raw(
        int status, const QByteArray& body, const QByteArray& contentType, const HeaderList& headers = {});
    static Answer empty(int status = 204, const HeaderList& headers = {});
    // A redirect (301, 302, 303, 307, 308) to location, an absolute or relative URL of any scheme.
    static Answer redirect(int status, const QByteArray& location);
    // An RFC 7807 body ("application/problem+json") with type, title, status, detail, code and path.
    static Answer problem(int status, const QString& title, const QString& detail, const QString& code = {},
        const QString& path = {});

    Answer& withHeader(const QByteArray& name, const QByteArray& value);
    QByteArray header(QByteArrayView name) const;
};

} // namespace zantiro::standin
