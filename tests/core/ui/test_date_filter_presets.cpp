// The date filter's periods from a fixed "now", in Paris time (a clock change included).

#include "core/ui/date_filter/date_filter_presets.h"

#include <QTest>
#include <QTimeZone>

#include <ctime>

// Checks the date ranges computed for each filter preset, and the limits for custom dates, against
// fixed moments in Paris time. A table supplies one row per case and a single test body runs them
// all, so a new case only needs a new row. The zone is set first, because every date here is built
// in local time. The metatype declaration lets the enum travel through the table as a column.
Q_DECLARE_METATYPE(zantiro::DateFilterPreset)

using namespace zantiro;

namespace {

// Builds a local-time value; leaving out the time gives midnight, which is how the rows write
// whole-day bounds.
QDateTime at(int y, int m, int d, int h = 0, int min = 0) { return QDateTime(QDate(y, m, d), QTime(h, min)); }

} // namespace

class TestDateFilterPresets : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void presets_data();
    void presets();
    void customBounds();
};

void TestDateFilterPresets::initTestCase()
{
    // Must run before any local date is built: tzset makes the C library reread TZ, otherwise
    // results would depend on the machine's zone.
    qputenv("TZ", "Europe/Paris");
    tzset();
    QCOMPARE(QTimeZone::systemTimeZoneId(), QByteArray("Europe/Paris"));
}

void TestDateFilterPresets::presets_data()
{
    // Each row must stream its values in this column order and with these exact types.
    QTest::addColumn<DateFilterPreset>("preset");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QDateTime>("tap");
    QTest::addColumn<QDateTime>("from");
    QTest::addColumn<QDateTime>("to");

    using P = DateFilterPreset;
    const QDateTime wednesday = at(2025, 6, 18, 14, 30);
    const QDateTime monday = at(2025, 6, 16, 8, 5);
    const QDateTime sunday = at(2025, 6, 22, 21, 0);

    QTest::newRow("today") << P::today << wednesday << wednesday << at(2025, 6, 18) << at(2025, 6, 18);
    QTest::newRow("yesterday") << P::yesterday << wednesday << wednesday << at(2025, 6, 17)
                               << at(2025, 6, 17);
    // The sheet stayed open over midnight: "Hier" follows the tap, "Aujourd'hui" the opening.
    QTest::newRow("yesterday after midnight") << P::yesterday << at(2025, 6, 18, 23, 58)
                                              << at(2025, 6, 19, 0, 1) << at(2025, 6, 18) << at(2025, 6, 18);
    QTest::newRow("today after midnight")
        << P::today << at(2025, 6, 18, 23, 58) << at(2025, 6, 19, 0, 1) << at(2025, 6, 18) << at(2025, 6, 18);
    // 30 March 2025 lasts 23 hours in Paris, so 24 hours before 00:30 on the 31st is 23:30 on the
    // 29th; the expected day needs calendar arithmetic.
    QTest::newRow("yesterday after spring clock change")
        << P::yesterday << at(2025, 3, 31, 0, 30) << at(2025, 3, 31, 0, 30) << at(2025, 3, 30)
        << at(2025, 3, 30);

    QTest::newRow("this week, wednesday")
        << P::thisWeek << wednesday << wednesday << at(2025, 6, 16) << wednesday;
    QTest::newRow("this week, monday") << P::thisWeek << monday << monday << at(2025, 6, 16) << monday;
    // Weeks start on Monday, so Sunday the 22nd still belongs to the week of the 16th.
    QTest::newRow("this week, sunday") << P::thisWeek << sunday << sunday << at(2025, 6, 16) << sunday;
    QTest::newRow("this week, autumn clock change")
        << P::thisWeek << at(2025, 10, 26, 23, 30) << at(2025, 10, 26, 23, 30) << at(2025, 10, 20)
        << at(2025, 10, 26, 23, 30);
    // A finished period ends at midnight opening its last day, while a current week, month or year
    // ends at now.
    QTest::newRow("last week, wednesday")
        << P::lastWeek << wednesday << wednesday << at(2025, 6, 9) << at(2025, 6, 15);
    QTest::newRow("last week, monday")
        << P::lastWeek << monday << monday << at(2025, 6, 9) << at(2025, 6, 15);
    QTest::newRow("last week, sunday")
        << P::lastWeek << sunday << sunday << at(2025, 6, 9) << at(2025, 6, 15);
    // 2 January 2025 is a Thursday in the week of 30 December, so the previous week lies wholly in
    // 2024.
    QTest::newRow("last week across the year")
        << P::lastWeek << at(2025, 1, 2, 9) << at(2025, 1, 2, 9) << at(2024, 12, 23) << at(2024, 12, 29);

    QTest::newRow("this month") << P::thisMonth << wednesday << wednesday << at(2025, 6, 1) << wednesday;
    QTest::newRow("last month in january")
        << P::lastMonth << at(2025, 1, 15, 10) << at(2025, 1, 15, 10) << at(2024, 12, 1) << at(2024, 12, 31);
    QTest::newRow("last month in march, leap year")
        << P::lastMonth << at(2024, 3, 31, 10) << at(2024, 3, 31, 10) << at(2024, 2, 1) << at(2024, 2, 29);
    QTest::newRow("last month in march") << P::lastMonth << at(2025, 3, 1, 0, 10) << at(2025, 3, 1, 0, 10)
                                         << at(2025, 2, 1) << at(2025, 2, 28);
    QTest::newRow("this year") << P::thisYear << wednesday << wednesday << at(2025, 1, 1) << wednesday;
    QTest::newRow("last year") << P::lastYear << wednesday << wednesday << at(2024, 1, 1) << at(2024, 12, 31);
}

void TestDateFilterPresets::presets()
{
    QFETCH(DateFilterPreset, preset);
    QFETCH(QDateTime, now);
    QFETCH(QDateTime, tap);
    QFETCH(QDateTime, from);
    QFETCH(QDateTime, to);
    const DateFilterRange range = dateFilterPresetRange(preset, now, tap);
    QCOMPARE(range.from, from);
    QCOMPARE(range.to, to);
}

void TestDateFilterPresets::customBounds()
{
    // The last selectable day is the day after now, here crossing into 2026.
    const DateFilterBounds bounds = dateFilterCustomBounds(at(2025, 12, 31, 23, 59));
    QCOMPARE(bounds.first, QDate(2020, 1, 1));
    QCOMPARE(bounds.last, QDate(2026, 1, 1));
}

QTEST_GUILESS_MAIN(TestDateFilterPresets)
#include "test_date_filter_presets.moc"
