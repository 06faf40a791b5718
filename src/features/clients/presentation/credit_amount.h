#pragma once

#include <QString>

namespace zantiro {

// A dinar amount of the credit views: three decimals, a point, no grouping.
inline QString creditAmount(double value) { return QString::number(value, 'f', 3); }

} // namespace zantiro
