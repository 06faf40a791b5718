#pragma once

#include <QJsonValue>

namespace zantiro::json {

// The reading of records whose numbers may come as text with a decimal point only: a JSON number
// as it is, any other value's text parsed with a point ("12.5"; "12,5" and "abc" give 0), 0 for
// null, absent and anything that is not a finite number.
double pointNumberOrZero(const QJsonValue& value);

} // namespace zantiro::json
