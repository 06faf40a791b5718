#include "features/selling/data/sale_json.h"

#include "core/util/json_read.h"

#include <cmath>

namespace zantiro::salejson {

double numAsDouble(const QJsonValue& value, double fallback)
{
    if (value.isDouble())
        return value.toDouble();
    const std::optional<QString> text = json::lenientText(value);
    if (!text)
        return fallback;
    bool ok = false;
    const double number = text->trimmed().toDouble(&ok);
    return ok && std::isfinite(number) ? number : fallback;
}

} // namespace zantiro::salejson
