#pragma once

#include <QDate>
#include <QString>

#include <utility>

namespace zantiro::DayText {

// 05/03/2025.
QString slashed(const QDate& date);
// The day's first and last second as the server takes them: local, no zone, milliseconds zero
// ("2025-03-05T00:00:00.000", "2025-03-05T23:59:59.000").
QString startOfDayIso(const QDate& date);
QString endOfDayIso(const QDate& date);
// The first and last day a day picker offers around today: 1 January ten years back to 1 January
// five years ahead.
std::pair<QDate, QDate> pickerBounds(const QDate& today);

} // namespace zantiro::DayText
