#include "core/util/json_point_number.h"

#include <QString>

#include <cmath>

namespace zantiro::json {

double pointNumberOrZero(const QJsonValue& value)
{
    if (value.isDouble())
        return std::isfinite(value.toDouble()) ? value.toDouble() : 0;
    // Only a text can read as a number here: a boolean, a list or an object never does.
    if (!value.isString())
        return 0;
    bool ok = false;
    // QString reads with the C locale: a decimal point, no grouping, blanks around ignored.
    const double parsed = value.toString().toDouble(&ok);
    return ok && std::isfinite(parsed) ? parsed : 0;
}

} // namespace zantiro::json
