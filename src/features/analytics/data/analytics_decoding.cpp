/*
 * Brings an answer body to the JSON shape a caller expects, and builds the query of a paged
 * request. Both decoders go through parsedText first, so a body that arrives as a JSON string
 * reads like one already parsed. A wrong shape at the top gives an empty result, while broken text
 * or a bad row throws.
 */
#include "features/analytics/data/analytics_decoding.h"

#include "core/util/json_read.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

namespace zantiro::analytics {

namespace {

QJsonValue parsedText(const QJsonValue& body)
{
    if (!body.isString())
        return body;
    QJsonParseError error {};
    const QJsonDocument document = QJsonDocument::fromJson(body.toString().toUtf8(), &error);
    // Empty text is a parse error too, so an empty string body throws instead of reading as no
    // data.
    if (error.error != QJsonParseError::NoError)
        throw JsonTypeError(QStringLiteral("the answer is text that is not JSON"));
    if (document.isObject())
        return document.object();
    if (document.isArray())
        return document.array();
    return {};
}

} // namespace

QJsonObject decodeMap(const QJsonValue& body)
{
    const QJsonValue value = parsedText(body);
    return value.isObject() ? value.toObject() : QJsonObject();
}

QList<QJsonObject> decodeList(const QJsonValue& body)
{
    const QJsonValue value = parsedText(body);
    if (!value.isArray())
        return {};
    QList<QJsonObject> rows;
    const QJsonArray list = value.toArray();
    rows.reserve(list.size());
    // One bad element fails the whole answer: the rows already read are dropped with the
    // exception.
    for (const QJsonValue& element : list) {
        if (!element.isObject())
            throw JsonTypeError(QStringLiteral("an element of the answer is not an object"));
        rows.append(element.toObject());
    }
    return rows;
}

AnalyticsQuery pagedQuery(const AnalyticsFilter& filter, int size, const std::optional<QString>& sort)
{
    AnalyticsQuery query = filter.toQueryParameters();
    query.append({ QStringLiteral("page"), 0 });
    query.append({ QStringLiteral("size"), size });
    if (sort)
        query.append({ QStringLiteral("sort"), *sort });
    return query;
}

} // namespace zantiro::analytics
