#include "common/paging/paginated_response.h"

#include "core/util/json_read.h"

#include <limits>

namespace zantiro::paging {

namespace {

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

} // namespace zantiro::paging
