/*
 * Reads one figure through json::pointNumber, putting the fallback where that gives none.
 */
#include "features/selling/data/sale_json.h"

#include "core/util/json_read.h"

namespace zantiro::salejson {

double numAsDouble(const QJsonValue& value, double fallback)
{
    return json::pointNumber(value).value_or(fallback);
}

} // namespace zantiro::salejson
