#include "common/dates/day_text.h"

namespace zantiro::DayText {

QString slashed(const QDate& date)
{
    return QStringLiteral("%1/%2/%3")
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.year());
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
    return { QDate(today.year() - 10, 1, 1), QDate(today.year() + 5, 1, 1) };
}

} // namespace zantiro::DayText
