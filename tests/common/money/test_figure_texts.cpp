// The kit's writers of what every page shows: money in French figures, a day, a day and time.
#include "common/dates/day_text.h"
#include "common/money/money3.h"

#include <QTest>

using namespace zantiro;

// Both tests are tables: Qt Test runs the _data slot first, then the test body once per row.
// QFETCH finds a column by name and type, so a column changed in one place must be changed in the
// other.
class TestFigureTexts : public QObject {
    Q_OBJECT

private slots:
    void money_data();
    void money();
    void days_data();
    void days();
};

void TestFigureTexts::money_data()
{
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("figure");
    QTest::addColumn<QString>("withCurrency");
    // U+202F, the narrow no-break space, parts the thousands and U+00A0 stands before TND, so an
    // ordinary space in either place fails the comparison.
    QTest::newRow("thousands") << 1234.5 << QStringLiteral(u"1\u202F234,500")
                               << QStringLiteral(u"1\u202F234,500\u00A0TND");
    QTest::newRow("millions") << 25'000'000.0 << QStringLiteral(u"25\u202F000\u202F000,000")
                              << QStringLiteral(u"25\u202F000\u202F000,000\u00A0TND");
    QTest::newRow("below one") << 0.001 << QStringLiteral("0,001") << QStringLiteral(u"0,001\u00A0TND");
    // Rounded once on the decimal value, as the kit's arithmetic: 2.6775 is no 2.677.
    QTest::newRow("a tie") << 2.6775 << QStringLiteral("2,678") << QStringLiteral(u"2,678\u00A0TND");
    QTest::newRow("negative") << -1250.0 << QStringLiteral(u"-1\u202F250,000")
                              << QStringLiteral(u"-1\u202F250,000\u00A0TND");
    // Less than half a thousandth rounds to zero, and the minus sign must go with it: -0.0001
    // shows 0,000 and not -0,000.
    QTest::newRow("a debt of nothing is no debt")
        << -0.0001 << QStringLiteral("0,000") << QStringLiteral(u"0,000\u00A0TND");
}

void TestFigureTexts::money()
{
    QFETCH(double, amount);
    QFETCH(QString, figure);
    QFETCH(QString, withCurrency);
    QCOMPARE(money3(amount), figure);
    QCOMPARE(moneyTnd(amount), withCurrency);
}

void TestFigureTexts::days_data()
{
    QTest::addColumn<QDateTime>("moment");
    QTest::addColumn<QString>("day");
    QTest::addColumn<QString>("dayAndTime");
    // The 30 seconds are dropped, not rounded: 09:07:30 stays 09:07. Day, month and hour keep
    // their leading zero.
    QTest::newRow("morning") << QDateTime(QDate(2025, 3, 5), QTime(9, 7, 30)) << QStringLiteral("05/03/2025")
                             << QStringLiteral("05/03/2025 09:07");
    QTest::newRow("afternoon") << QDateTime(QDate(2026, 12, 19), QTime(15, 0)) << QStringLiteral("19/12/2026")
                               << QStringLiteral("19/12/2026 15:00");
    // Its own day and hour, whatever its zone.
    QTest::newRow("in UTC") << QDateTime(QDate(2026, 12, 31), QTime(23, 30), Qt::UTC)
                            << QStringLiteral("31/12/2026") << QStringLiteral("31/12/2026 23:30");
    // No moment gives empty text. QCOMPARE takes a null and an empty QString as equal, so either
    // passes.
    QTest::newRow("none") << QDateTime() << QString() << QString();
}

void TestFigureTexts::days()
{
    QFETCH(QDateTime, moment);
    QFETCH(QString, day);
    QFETCH(QString, dayAndTime);
    QCOMPARE(DayText::slashed(moment), day);
    // A bare date must give the same text as the moment it comes from; in the last row that is a
    // null date.
    QCOMPARE(DayText::slashed(moment.date()), day);
    QCOMPARE(DayText::slashedWithTime(moment), dayAndTime);
}

QTEST_MAIN(TestFigureTexts)
#include "test_figure_texts.moc"
