// Fixed-decimal writing: ties away from zero on the exact binary value, no grouping, no "-0".
#include "common/money/fixed_decimals.h"

#include <QTest>

#include <limits>

using zantiro::fixedDecimals;

// Covers two writers: fixedDecimals, which rounds to a given count of decimals, and
// shortestDecimal, which writes as few digits as still tell the double apart. The plain literals
// reach the QString columns because Qt Test turns a const char* into a QString.
class TestFixedDecimals : public QObject {
    Q_OBJECT

private slots:
    void writes_data();
    void writesTheShortest_data();
    void writesTheShortest();
    void writes();
};

void TestFixedDecimals::writes_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("scale");
    QTest::addColumn<QString>("text");
    // 0.0625 is 1/16, held exactly in binary, so this is a true tie; rounding half to even would
    // give 0.062.
    QTest::newRow("exact tie rounds away from zero") << 0.0625 << 3 << "0.063";
    QTest::newRow("negative tie") << -0.0625 << 3 << "-0.063";
    QTest::newRow("binary value below the tie") << 1.0005 << 3 << "1.000"; // 1.000499999...
    QTest::newRow("binary value above the tie") << 2.0005 << 3 << "2.001";
    QTest::newRow("carry through nines") << 9.9996 << 3 << "10.000";
    QTest::newRow("no grouping") << 1234567.5 << 3 << "1234567.500";
    QTest::newRow("two decimals") << 12.345 << 2 << "12.35"; // 12.3450000000000006...
    QTest::newRow("one decimal") << 25.0 << 1 << "25.0";
    // A scale of 0 leaves out the point as well; 6.5 is another exact tie, which half to even
    // would turn into 6.
    QTest::newRow("no decimals") << 6.5 << 0 << "7";
    QTest::newRow("tiny negative is zero") << -0.0001 << 3 << "0.000";
    QTest::newRow("TTC over the tax factor") << 11.9 / 1.19 << 3 << "10.000";
    // Infinity has no decimals to write, so the scale leaves no mark on the text.
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << 3 << "inf";
}

void TestFixedDecimals::writes()
{
    QFETCH(double, value);
    QFETCH(int, scale);
    QFETCH(QString, text);
    QCOMPARE(fixedDecimals(value, scale), text);
}

void TestFixedDecimals::writesTheShortest_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole") << 1.0 << "1.0";
    QTest::newRow("zero") << 0.0 << "0.0";
    QTest::newRow("negative zero") << -0.0 << "0.0";
    QTest::newRow("a fraction") << 0.6 << "0.6";
    QTest::newRow("a rate as a percentage") << 0.015 * 100 << "1.5";
    // The product is the double just above 7, and the text keeps that last digit: 7.0 would read
    // back as another number.
    QTest::newRow("binary remainder kept") << 0.07 * 100 << "7.000000000000001";
    QTest::newRow("large, no exponent") << 1e20 << "100000000000000000000.0";
    QTest::newRow("negative") << -2.5 << "-2.5";
}

void TestFixedDecimals::writesTheShortest()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(zantiro::shortestDecimal(value), text);
}

QTEST_APPLESS_MAIN(TestFixedDecimals)
#include "test_fixed_decimals.moc"
