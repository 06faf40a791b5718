#pragma once

#include "core/network/http_pipeline.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QJsonObject>

namespace zantiro::b2b {

// The one guard of the repositories: a failure of the portal client becomes its ApiException;
// any other failure goes through unchanged.
QCoro::Task<Response> send(HttpPipeline& client, QByteArray method, QString path, QueryParameters query = {},
    RequestData data = {}, HttpOptions options = {});

// A record's answer: a JSON object, or nothing read as an empty object; anything else
// (an array, a bare text) is a JsonTypeError.
QJsonObject recordBody(const Response& response);
// A list's answer: a JSON array; anything else reads as an empty list.
QJsonArray listBody(const Response& response);

} // namespace zantiro::b2b
