#pragma once

#include "core/network/http_headers.h"
#include "core/network/http_response.h"
#include "core/network/request_options.h"

#include <QByteArray>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace zantiro {

// "application/json", "text/json" or any type ending in "+json" (parameters ignored).
bool isJsonContentType(QByteArrayView contentType);

// What a JSON answer that does not parse says.
QString notJsonWords();

// Any JSON text, a bare scalar included (Qt 6.4 reads only objects and arrays by itself).
std::optional<QJsonValue> parseJson(const QByteArray& utf8);

// The answer body by the request's response type and the answer's content type: a JSON answer
// becomes JSON, another answer text, unless bytes or plain text were asked for. An empty body is
// none (an empty text for plain text, empty bytes for bytes). A JSON answer that does not parse
// keeps its raw bytes and sets malformed.
ResponseBody decodeBody(
    const QByteArray& raw, const HttpHeaders& headers, ResponseType type, bool* malformed);

} // namespace zantiro
