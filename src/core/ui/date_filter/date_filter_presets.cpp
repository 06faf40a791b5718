/*
 * Turns a preset into its French label or into a pair of local date-times, by calendar arithmetic
 * on the instants it is given. It reads no clock itself: the caller supplies both now and the
 * tap's instant.
 */
#include "core/ui/date_filter/date_filter_presets.h"

#include <QTime>

namespace zantiro {

QString dateFilterPresetLabel(DateFilterPreset preset)
{
    switch (preset) {
    case DateFilterPreset::today:
        return QStringLiteral("Aujourd'hui");
    case DateFilterPreset::yesterday:
        return QStringLiteral("Hier");
    case DateFilterPreset::thisWeek:
        return QStringLiteral("Cette semaine");
    case DateFilterPreset::lastWeek:
        return QStringLiteral("Semaine dernière");
    case DateFilterPreset::thisMonth:
        return QStringLiteral("Mois en cours");
    case DateFilterPreset::lastMonth:
        return QStringLiteral("Mois dernier");
    case DateFilterPreset::thisYear:
        return QStringLiteral("Année en cours");
    case DateFilterPreset::lastYear:
        return QStringLiteral("Année dernière");
    }
    return {};
}

QDateTime startOfDay(const QDate& date) { return QDateTime(date, QTime(0, 0)); }

DateFilterRange dateFilterPresetRange(DateFilterPreset preset, const QDateTime& now, const QDateTime& tapTime)
{
    const QDate today = now.date();
    const int weekday = today.dayOfWeek(); // Monday 1 to Sunday 7
    const QDate firstOfMonth(today.year(), today.month(), 1);
    switch (preset) {
    case DateFilterPreset::today:
        return { startOfDay(today), startOfDay(today) };
    case DateFilterPreset::yesterday: {
        // Counts from the tap: on a sheet left open past midnight this is the day before the tap,
        // while the today preset still gives the day of now.
        const QDateTime day = startOfDay(tapTime.date().addDays(-1));
        return { day, day };
    }
    case DateFilterPreset::thisWeek:
        // On a Wednesday, weekday 3, this adds 1 - 3 = -2 days and lands on Monday; on a Monday it
        // adds 0.
        return { startOfDay(today.addDays(1 - weekday)), now };
    case DateFilterPreset::lastWeek:
        // On a Wednesday, -9 days gives the previous week's Monday and -3 days its Sunday.
        return { startOfDay(today.addDays(-weekday - 6)), startOfDay(today.addDays(-weekday)) };
    case DateFilterPreset::thisMonth:
        return { startOfDay(firstOfMonth), now };
    case DateFilterPreset::lastMonth:
        // The day before the first of this month is the previous month's last day, whatever that
        // month's length.
        return { startOfDay(firstOfMonth.addMonths(-1)), startOfDay(firstOfMonth.addDays(-1)) };
    case DateFilterPreset::thisYear:
        return { startOfDay(QDate(today.year(), 1, 1)), now };
    case DateFilterPreset::lastYear:
        return { startOfDay(QDate(today.year() - 1, 1, 1)), startOfDay(QDate(today.year() - 1, 12, 31)) };
    }
    // Reached only for a value outside the enumeration; both date-times are then invalid.
    return {};
}

DateFilterBounds dateFilterCustomBounds(const QDateTime& now)
{
    const int year = now.date().year();
    return { QDate(year - 5, 1, 1), QDate(year + 1, 1, 1) };
}

} // namespace zantiro
