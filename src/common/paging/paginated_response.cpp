/*
 * Turns a raw page answer into checked parts, independent of the record type.
 * PaginatedResponse::fromJson takes the array from contentOf, passes its elements one by one
 * through recordAt to the caller's reader, and asks countsOf for the totals last, so a bad record
 * is reported before a bad count. ensureMap gives an object for answers that may be text or have
 * no body.
 */
#include "common/paging/paginated_response.h"

#include "core/network/body_decoding.h"
#include "core/util/json_read.h"

#include <limits>

namespace zantiro::paging {

namespace {

// Read as 64 bits first, so 2147483648 is refused instead of wrapping to a negative int.
int intCount(const QJsonObject& json, const QString& key)
{
    const qint64 value = json::reqInt(json, key);
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        throw JsonTypeError(QStringLiteral("\"%1\": %2 is out of range").arg(key).arg(value));
    return int(value);
}

} // namespace

QJsonArray contentOf(const QJsonObject& json)
{
    // A missing key gives an undefined value, which is no array either and throws the same error.
    const QJsonValue content = json.value(QStringLiteral("content"));
    if (!content.isArray())
        throw JsonTypeError(QStringLiteral("\"content\": expected an array"));
    return content.toArray();
}

QJsonObject recordAt(const QJsonArray& content, qsizetype index)
{
    const QJsonValue element = content.at(index);
    if (!element.isObject())
        throw JsonTypeError(QStringLiteral("\"content\"[%1]: expected an object").arg(index));
    return element.toObject();
}

PageCounts countsOf(const QJsonObject& json)
{
    PageCounts counts;
    counts.totalPages = intCount(json, QStringLiteral("totalPages"));
    counts.totalElements = json::reqInt(json, QStringLiteral("totalElements"));
    counts.number = intCount(json, QStringLiteral("number"));
    return counts;
}

QJsonObject ensureMap(const QJsonValue& answer)
{
    if (answer.isObject())
        return answer.toObject();
    if (answer.isString()) {
        const std::optional<QJsonValue> decoded = parseJson(answer.toString().toUtf8());
        if (!decoded)
            throw JsonTypeError(QStringLiteral("the answer is text that is not JSON"));
        if (!decoded->isObject())
            throw JsonTypeError(QStringLiteral("the answer's text is not a JSON object"));
        return decoded->toObject();
    }
    // Holds the keys contentOf and countsOf require, so fromJson reads it as a page without
    // records instead of throwing.
    return QJsonObject {
        { QStringLiteral("content"), QJsonArray {} },
        { QStringLiteral("totalElements"), 0 },
        { QStringLiteral("totalPages"), 0 },
        { QStringLiteral("number"), 0 },
    };
}

} // namespace zantiro::paging
