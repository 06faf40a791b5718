#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <array>

namespace zantiro {

// The one-tap periods of the date filter sheet, in the order it shows them.
enum class DateFilterPreset {
    today,
    yesterday,
    thisWeek,
    lastWeek,
    thisMonth,
    lastMonth,
    thisYear,
    lastYear
};

inline constexpr std::array<DateFilterPreset, 8> kDateFilterPresets { DateFilterPreset::today,
    DateFilterPreset::yesterday, DateFilterPreset::thisWeek, DateFilterPreset::lastWeek,
    DateFilterPreset::thisMonth, DateFilterPreset::lastMonth, DateFilterPreset::thisYear,
    DateFilterPreset::lastYear };

// Local date-times, from and to.
struct DateFilterRange {
    QDateTime from;
    QDateTime to;
    bool operator==(const DateFilterRange&) const = default;
};

// The days the custom range may be picked from.
struct DateFilterBounds {
    QDate first;
    QDate last;
};

QString dateFilterPresetLabel(DateFilterPreset preset);
// 00:00 local time of the day.
QDateTime startOfDay(const QDate& date);
// now: the instant the sheet captured when built; tapTime: the instant of the tap, which only
// "Hier" reads. The current week, month and year end at now itself; the others at 00:00 of their
// last day. Days are counted on the calendar, so a week with a clock change still starts on Monday.
DateFilterRange dateFilterPresetRange(
    DateFilterPreset preset, const QDateTime& now, const QDateTime& tapTime);
// 1 January five years before now's year up to 1 January of the next year.
DateFilterBounds dateFilterCustomBounds(const QDateTime& now);

} // namespace zantiro
