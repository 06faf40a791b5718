#pragma once

#include <QJsonValue>

namespace zantiro::salejson {

// An amount or rate as documents carry it: a number as it is, anything else read as text with a
// decimal point (a decimal comma does not read); the fallback when absent, null or unreadable. A
// number no figure reaches (json::kMaxFigure, "NaN") refuses with a JsonTypeError.
double numAsDouble(const QJsonValue& value, double fallback);

} // namespace zantiro::salejson
