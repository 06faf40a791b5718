#include "features/clients/data/lenient_json.h"

#include "core/util/json_read.h"

#include <cmath>

namespace zantiro::clientjson {

bool flag(const QJsonObject& json, const QString& key)
{
    const QJsonValue value = json.value(key);
    if (value.isBool())
        return value.toBool();
    return json::lenientText(value).value_or(QString()).toLower() == QLatin1String("true");
}

double amount(const QJsonValue& value)
{
    if (value.isDouble())
        return value.toDouble();
    const std::optional<QString> text = json::lenientText(value);
    if (!text)
        return 0;
    bool ok = false;
    const double read = text->toDouble(&ok); // the C locale: a point only
    return ok && std::isfinite(read) ? read : 0;
}

} // namespace zantiro::clientjson
