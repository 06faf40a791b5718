/*
 * Sends a portal request and unpacks its answer. send() prepares and awaits the request, and a
 * repository then passes the Response to recordBody() or listBody(), depending on the shape it
 * expects.
 */
#include "features/b2b_portal/data/b2b_request.h"

#include "core/util/json_read.h"
#include "features/b2b_portal/public/api_exception.h"

namespace zantiro::b2b {

QCoro::Task<Response> send(HttpPipeline& client, QByteArray method, QString path, QueryParameters query,
    RequestData data, HttpOptions options)
{
    // Stands outside the try block, so an exception from preparing the request is not converted.
    RequestOptions request
        = client.prepare(std::move(method), std::move(path), std::move(query), std::move(data), options);
    try {
        co_return co_await client.fetch(std::move(request));
    } catch (const TransportError& error) {
        throw ApiException::fromDio(error);
    }
}

QJsonObject recordBody(const Response& response)
{
    if (response.data.isNone())
        return {};
    if (response.data.isJson()) {
        const QJsonValue json = response.data.json();
        if (json.isNull() || json.isUndefined())
            return {};
        // Any other JSON value, such as an array or number, falls through to the throw below.
        if (json.isObject())
            return json.toObject();
    }
    throw JsonTypeError(QStringLiteral("The answer is not a JSON object."));
}

QJsonArray listBody(const Response& response)
{
    const QJsonValue json = response.data.json();
    return json.isArray() ? json.toArray() : QJsonArray();
}

} // namespace zantiro::b2b
