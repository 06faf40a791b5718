/*
 * Checks the JSON type before converting, because Qt's own toArray, toObject and toString quietly
 * give an empty value on a mismatch. A wrong type thus becomes an error that names the key.
 */
#include "features/company/users/data/users_json.h"

#include "core/util/json_read.h"

namespace zantiro::users_json {

QJsonArray optArray(const QJsonObject& json, const QString& key)
{
    if (json::isAbsent(json, key))
        return {};
    const QJsonValue value = json.value(key);
    if (!value.isArray())
        throw JsonTypeError(QStringLiteral("\"%1\": expected an array").arg(key));
    return value.toArray();
}

QJsonObject objectAt(const QJsonArray& array, qsizetype index, const QString& key)
{
    const QJsonValue value = array.at(index);
    // An index past the end gives an undefined value, which fails this test too and throws.
    if (!value.isObject())
        throw JsonTypeError(QStringLiteral("\"%1\"[%2]: expected an object").arg(key).arg(index));
    return value.toObject();
}

QString textAt(const QJsonArray& array, qsizetype index, const QString& key)
{
    const QJsonValue value = array.at(index);
    if (!value.isString())
        throw JsonTypeError(QStringLiteral("\"%1\"[%2]: expected a text").arg(key).arg(index));
    return value.toString();
}

} // namespace zantiro::users_json
