#pragma once

#include <QString>

namespace zantiro {

// The number with exactly `scale` decimals, a point and no grouping, rounded to the nearest on its
// exact binary value with a tie away from zero (0.0625 at 3 decimals gives "0.063", where printf
// would give "0.062"). Infinities and NaN give "inf", "-inf" and "nan".
QString fixedDecimals(double value, int scale = 3);

// The shortest decimal text that reads back as the same number, with a point, at least one decimal
// and no exponent: 1 gives "1.0", 0.07 * 100 gives "7.000000000000001". For a settings form filled
// with a stored value as it is.
QString shortestDecimal(double value);

} // namespace zantiro
