#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <utility>

namespace zantiro::DayText {

// 05/03/2025, as every page writes a day; a date and time by its own day, without a change of
// zone. Empty for a null or invalid date.
QString slashed(const QDate& date);
QString slashed(const QDateTime& date);
// 05/03/2025 14:07.
QString slashedWithTime(const QDateTime& date);
// The day's first and last second as the server takes them: local, no zone, milliseconds zero
// ("2025-03-05T00:00:00.000", "2025-03-05T23:59:59.000").
QString startOfDayIso(const QDate& date);
QString endOfDayIso(const QDate& date);
// The first and last day a day picker offers around today: 1 January ten years back to 1 January
// five years ahead.
std::pair<QDate, QDate> pickerBounds(const QDate& today);

} // namespace zantiro::DayText
