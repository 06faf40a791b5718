/*
 * Reads flags and amounts whose JSON type may vary, giving false or 0 where a value is absent or
 * does not read.
 */
#include "features/clients/data/lenient_json.h"

#include "core/util/json_read.h"

namespace zantiro::clientjson {

bool flag(const QJsonObject& json, const QString& key)
{
    const QJsonValue value = json.value(key);
    if (value.isBool())
        return value.toBool();
    return json::lenientText(value).value_or(QString()).toLower() == QLatin1String("true");
}

double amount(const QJsonValue& value) { return json::pointNumber(value).value_or(0); }

} // namespace zantiro::clientjson
