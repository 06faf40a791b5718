#pragma once

#include <QString>

#include <optional>

namespace zantiro {

// Lenient reading of a typed amount: blanks anywhere (no-break spaces included) are ignored and
// "," reads as the decimal point, so "1 234,5" gives 1234.5. Nothing for a null, empty or blank text,
// for anything that is not a plain decimal number ("1.234,56", "1,2,3") and for a number no finite
// double can hold.
std::optional<double> parseAmountOrNull(const QString& text);

// parseAmountOrNull, with 0 when it gives nothing.
double parseAmount(const QString& text);

} // namespace zantiro
