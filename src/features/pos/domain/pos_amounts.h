#pragma once

namespace zantiro::pos_amounts {

// An amount below zero (or not a number) as 0.
inline double floored(double value) { return value > 0 ? value : 0; }

} // namespace zantiro::pos_amounts
