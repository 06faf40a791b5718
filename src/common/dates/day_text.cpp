/*
 * Formats days for display and for the server, and computes the range of a day picker, from the
 * values passed in alone.
 */
#include "common/dates/day_text.h"

namespace zantiro::DayText {

QString slashed(const QDate& date)
{
    if (!date.isValid())
        return {};
    // Day and month are padded to two digits, the year is not: 5 March 2025 gives "05/03/2025".
    return QStringLiteral("%1/%2/%3")
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.year());
}

QString slashed(const QDateTime& date) { return date.isValid() ? slashed(date.date()) : QString(); }

QString slashedWithTime(const QDateTime& date)
{
    if (!date.isValid())
        return {};
    return slashed(date.date()) + QLatin1Char(' ') + date.time().toString(QStringLiteral("HH:mm"));
}

QString startOfDayIso(const QDate& date)
{
    return date.toString(Qt::ISODate) + QStringLiteral("T00:00:00.000");
}

QString endOfDayIso(const QDate& date)
{
    return date.toString(Qt::ISODate) + QStringLiteral("T23:59:59.000");
}

std::pair<QDate, QDate> pickerBounds(const QDate& today)
{
    // Only the year of today counts: 15 June 2025 gives 1 January 2015 to 1 January 2030.
    return { QDate(today.year() - 10, 1, 1), QDate(today.year() + 5, 1, 1) };
}

} // namespace zantiro::DayText
