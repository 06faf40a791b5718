#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace zantiro {

// How the real-estate pages write money: French figures whatever the interface language, three
// decimals, a decimal comma, thousands grouped by a narrow no-break space and "TND" after a
// no-break space. 1234.5 -> "1 234,500 TND".
QString realEstateMoney(double amount);

// A number with a decimal point and that many decimals (12.5), as percentages and areas show.
QString realEstateDecimal(double value, int decimals);

// 05/03/2025; with the time, 05/03/2025 14:07.
QString realEstateDate(const QDateTime& date);
QString realEstateDateTime(const QDateTime& date);

} // namespace zantiro
