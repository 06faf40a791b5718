#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace zantiro {

// Money as the units pages write it, built by hand since QLocale's French groups with U+202F:
// groups of three and the currency each held by a no-break space (U+00A0), a decimal comma and
// exactly `decimals` decimals. (125000, 3) -> "125 000,000 TND"; (2500, 0) -> "2 500 TND".
QString realEstateUnitMoney(double amount, int decimals = 3);

// A quantity in French figures: thousands grouped by a narrow no-break space, a decimal comma, at
// most three decimals and no trailing zeros. 1234.5 -> "1 234,5"; 3 -> "3".
QString realEstateQuantity(double value);

// A number with a decimal point and that many decimals (12.5), as percentages and areas show.
QString realEstateDecimal(double value, int decimals);

// The "s" of a French plural: from two on. 1 -> ""; 2 -> "s".
QString plural(qint64 count);

} // namespace zantiro
