#pragma once

#include <QString>

namespace zantiro {

// The number with exactly `scale` decimals, a point and no grouping, rounded to the nearest on its
// exact binary value with a tie away from zero (0.0625 at 3 decimals gives "0.063", where printf
// would give "0.062"). Infinities and NaN give "inf", "-inf" and "nan".
QString fixedDecimals(double value, int scale = 3);

} // namespace zantiro
