/*
 * Checks receipt arithmetic down to the bit: rounding to thousandths, the amounts of one line, and
 * the breakdown that brings them together. Expected values are written out in tables, and for r3
 * also worked out by a slow decimal rounding that random doubles are compared with. Each table
 * comes from the _data slot named after its test, which Qt Test runs first. Results of r3, lineHt
 * and lineTva are compared through sameDouble, so being one unit off in the last place is a
 * failure.
 */
#include "common/money/receipt_math.h"

#include <QByteArray>
#include <QString>
#include <QTest>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

using zantiro::LineBreakdown;
using zantiro::ReceiptMath;
using zantiro::ReceiptMathLine;

// Lets a whole ReceiptMathLine be a table column; it stands outside any namespace and before the
// first addColumn or QFETCH of that type.
Q_DECLARE_METATYPE(zantiro::ReceiptMathLine)

namespace {

// Compares the bits, so 0.0 and -0.0 differ, as they do not under ==. NaN is handled apart: two
// NaNs match whatever their payload, though == would call them unequal.
bool sameDouble(double a, double b)
{
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b)
        || (std::isnan(a) && std::isnan(b));
}

// 17 significant digits tell any two doubles apart, so a failure one unit off in the last place
// still shows two different numbers.
QByteArray show(double x) { return QByteArray::number(x, 'g', 17); }

// Slow and obviously right: the exact decimal expansion of |x| (a double has at most 1074 digits after the
// point), rounded up at the third decimal when the fourth digit is 5 or more, then read back.
double r3Reference(double x)
{
    // Written as a negated less-than so that NaN, for which the comparison is false, returns here
    // too, along with the infinities and magnitudes from 1e21 up.
    if (!(std::fabs(x) < 1e21))
        return x;
    // Below 1e21 there are at most 21 digits before the point; with the point and 1100 decimals
    // that makes 1122 characters, which fit in 1200.
    std::string text(1200, '\0');
    auto res
        = std::to_chars(text.data(), text.data() + text.size(), std::fabs(x), std::chars_format::fixed, 1100);
    text.resize(std::size_t(res.ptr - text.data()));
    const std::size_t point = text.find('.');
    // The digits are exact, so the fourth decimal alone decides: a tie has 5 there and goes up,
    // and nothing was rounded before it.
    const bool up = text[point + 4] >= '5';
    text.resize(point + 4);
    // Adds one to the last kept digit and carries leftwards over nines, stepping over the point.
    // 9.9996 is cut to 9.999, turns into 0.000 and gets a 1 in front: 10.000. When up is false the
    // loop does not run.
    for (std::size_t i = text.size(); up && i-- > 0;) {
        if (text[i] == '.')
            continue;
        if (text[i] != '9') {
            ++text[i];
            break;
        }
        text[i] = '0';
        if (i == 0)
            text.insert(text.begin(), '1');
    }
    // from_chars gives the double nearest to the decimal text, and copysign puts back the sign, so
    // -0.0004 ends as -0.0.
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return std::copysign(value, x);
}

} // namespace

class TestReceiptMath : public QObject {
    Q_OBJECT

private slots:
    void r3_data();
    void r3();
    void r3KeepsTheSignOfZero();
    void r3MatchesExactReference();
    void lineHt_data();
    void lineHt();
    void lineTvaRoundsTheBaseFirst();
    void breakdown_data();
    void breakdown();
    void breakdownReadsAnyLineWithTheFields();
};

void TestReceiptMath::r3_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("expected");

    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();

    // Exact binary ties go away from zero, not to even.
    QTest::newRow("0.0625 exact tie") << 0.0625 << 0.063;
    QTest::newRow("-0.0625 exact tie") << -0.0625 << -0.063;
    QTest::newRow("1.0625 exact tie") << 1.0625 << 1.063;
    QTest::newRow("0.0005 stored above") << 0.0005 << 0.001;
    QTest::newRow("2.0005 stored above") << 2.0005 << 2.001;
    QTest::newRow("1.0005 stored below") << 1.0005 << 1.0;
    QTest::newRow("-1.0005 stored below") << -1.0005 << -1.0;
    QTest::newRow("2.675 already three") << 2.675 << 2.675;
    QTest::newRow("1.2345 stored below") << 1.2345 << 1.234;
    QTest::newRow("0.1 + 0.2") << 0.1 + 0.2 << 0.3;
    QTest::newRow("carry into units") << 9.9996 << 10.0;
    QTest::newRow("integer") << 42.0 << 42.0;
    // Just either side of an exact tie.
    QTest::newRow("below tie") << std::nextafter(0.0625, 0.0) << 0.062;
    QTest::newRow("above tie") << std::nextafter(0.0625, 1.0) << 0.063;
    QTest::newRow("negative below tie") << std::nextafter(-0.0625, 0.0) << -0.062;
    QTest::newRow("negative above tie") << std::nextafter(-0.0625, -1.0) << -0.063;
    QTest::newRow("tie at 2^40 + 0.0625") << 0x1p40 + 0.0625 << 1099511627776.063;
    // Past 2^53 thousandths, the result no longer comes from an exact integer division.
    QTest::newRow("1e13 + 0.0625") << 1e13 + 0.0625 << 10000000000000.063;
    // Doubles from 2^51 to 2^52 are 0.5 apart, and from 2^52 on they are whole, so nothing is left
    // beyond the third decimal to round.
    QTest::newRow("2^52 - 0.5") << 0x1p52 - 0.5 << 0x1p52 - 0.5;
    QTest::newRow("2^52 + 1") << 0x1p52 + 1 << 0x1p52 + 1;
    QTest::newRow("just under 1e21") << std::nextafter(1e21, 0.0) << std::nextafter(1e21, 0.0);
    QTest::newRow("1e21 unchanged") << 1e21 << 1e21;
    QTest::newRow("-1e300 unchanged") << -1e300 << -1e300;
    QTest::newRow("smallest subnormal") << std::numeric_limits<double>::denorm_min() << 0.0;
    QTest::newRow("largest double") << std::numeric_limits<double>::max()
                                    << std::numeric_limits<double>::max();
    QTest::newRow("inf") << inf << inf;
    QTest::newRow("-inf") << -inf << -inf;
    QTest::newRow("NaN") << nan << nan;
}

void TestReceiptMath::r3()
{
    QFETCH(double, x);
    QFETCH(double, expected);
    const double got = ReceiptMath::r3(x);
    const QByteArray message = "r3(" + show(x) + ") = " + show(got) + ", expected " + show(expected);
    QVERIFY2(sameDouble(got, expected), message.constData());
}

void TestReceiptMath::r3KeepsTheSignOfZero()
{
    // QCOMPARE takes -0.0 and 0.0 as equal, so the sign needs its own check.
    QVERIFY(std::signbit(ReceiptMath::r3(-0.0004)));
    QCOMPARE(ReceiptMath::r3(-0.0004), 0.0);
    QVERIFY(std::signbit(ReceiptMath::r3(-0.0)));
    QVERIFY(std::signbit(ReceiptMath::r3(-std::numeric_limits<double>::denorm_min())));
    QVERIFY(!std::signbit(ReceiptMath::r3(0.0004)));
}

void TestReceiptMath::r3MatchesExactReference()
{
    // The fixed seed makes a failure repeatable.
    std::mt19937_64 rng(20240611);
    // 9e15 lies just under 2^53, so each k converts to double exactly.
    std::uniform_int_distribution<std::int64_t> thousandths(-9'000'000'000'000'000, 9'000'000'000'000'000);
    std::uniform_int_distribution<int> ulps(-2, 2);
    std::uniform_int_distribution<std::uint64_t> bits;
    // The exponent field as stored, with its bias of 1023: 0 gives subnormals and 1095 gives
    // values from 2^72, about 4.7e21.
    std::uniform_int_distribution<int> exponent(0, 1023 + 72); // subnormals up to just past 1e21

    const auto check = [](double x) -> QByteArray {
        const double got = ReceiptMath::r3(x);
        const double want = r3Reference(x);
        if (sameDouble(got, want))
            return QByteArray();
        return "r3(" + show(x) + ") = " + show(got) + ", reference " + show(want);
    };

    for (int i = 0; i < 60000; ++i) {
        // Around ties k + 0.5 thousandths, at every magnitude from 0.001 up.
        const std::int64_t k = thousandths(rng) >> (i % 63);
        double x = (double(k) + 0.5) / 1000.0;
        // Moves up to two neighbouring doubles up or down; step counts towards 0 from either side.
        for (int step = ulps(rng); step != 0; step += step > 0 ? -1 : 1)
            x = std::nextafter(x, step > 0 ? 1e300 : -1e300);
        QByteArray failure = check(x);
        QVERIFY2(failure.isEmpty(), failure.constData());

        // The exact ties are n + odd/16, which k / 16 lands on half the time.
        failure = check(double(thousandths(rng) >> (i % 63)) / 16.0);
        QVERIFY2(failure.isEmpty(), failure.constData());

        // Any bit pattern in range, tiny and large alike.
        const std::uint64_t pattern
            = (bits(rng) & 0x800F'FFFF'FFFF'FFFFu) | (std::uint64_t(exponent(rng)) << 52);
        // The mask kept the random sign and 52 fraction bits and cleared the exponent field, which
        // the drawn exponent then filled.
        failure = check(std::bit_cast<double>(pattern));
        QVERIFY2(failure.isEmpty(), failure.constData());
    }
}

void TestReceiptMath::lineHt_data()
{
    QTest::addColumn<double>("discountRate");
    QTest::addColumn<double>("unitPrice");
    QTest::addColumn<double>("quantity");
    QTest::addColumn<double>("expected");

    QTest::newRow("worked example") << 0.1 << 12.5 << 3.0 << 33.75;
    QTest::newRow("full discount") << 1.0 << 12.5 << 3.0 << 0.0;
    // Decimal ties, half away from zero: 0.0375 and 0.7125 (a double holds 0.71249999...).
    QTest::newRow("order 0.01 x 5 x 0.75") << 0.25 << 0.01 << 5.0 << 0.038;
    QTest::newRow("order 0.15 x 5 x 0.95") << 0.05 << 0.15 << 5.0 << 0.713;
    QTest::newRow("2.250 x 1.5 less 12,5 %") << 0.125 << 2.25 << 1.5 << 2.953; // 3.375 -> 2.953125
    // Rounded once: 1.0005 x 0.9 = 0.90045; rounding the gross first (1.001) gives 0.901.
    QTest::newRow("0.3335 x 3 less 10 %") << 0.1 << 0.3335 << 3.0 << 0.9;
}

void TestReceiptMath::lineHt()
{
    QFETCH(double, discountRate);
    QFETCH(double, unitPrice);
    QFETCH(double, quantity);
    QFETCH(double, expected);
    QVERIFY(sameDouble(ReceiptMath::lineHt(discountRate, unitPrice, quantity), expected));
}

void TestReceiptMath::lineTvaRoundsTheBaseFirst()
{
    // 0.007 + 0.07 is 0.077 in decimals, and half of it the tie 0.0385: away from zero.
    QVERIFY(sameDouble(ReceiptMath::lineTva(0.007, 0.07, 0.5), 0.039));
    QVERIFY(sameDouble(ReceiptMath::lineTva(1.15, 0, 0.19), 0.219));
    QVERIFY(sameDouble(ReceiptMath::lineTva(33.75, 0.338, 0.19), 6.477));
}

// The worked example in order: HT is 3 x 12.5 less 10 %, 33.75; FODEC is 1 % of it, 0.3375,
// rounded to 0.338; VAT is 19 % of 34.088, rounded to 6.477; TTC is their sum, 40.565.
void TestReceiptMath::breakdown_data()
{
    QTest::addColumn<ReceiptMathLine>("line");
    QTest::addColumn<double>("ht");
    QTest::addColumn<double>("fodec");
    QTest::addColumn<double>("tva");
    QTest::addColumn<double>("ttc");

    // Fields: quantity, gross price, unit cost, discount, VAT, FODEC.
    QTest::newRow("worked example") << ReceiptMathLine { 3, 12.5, 9, 0.1, 0.19, 0.01 } << 33.75 << 0.338
                                    << 6.477 << 40.565;
    QTest::newRow("no gross price: unit cost")
        << ReceiptMathLine { 1, 0, 4.2, 0, 0, 0 } << 4.2 << 0.0 << 0.0 << 4.2;
    QTest::newRow("gross price wins") << ReceiptMathLine { 1, 5, 4.2, 0, 0, 0 } << 5.0 << 0.0 << 0.0 << 5.0;
    QTest::newRow("full discount") << ReceiptMathLine { 3, 12.5, 0, 1, 0.19, 0.01 } << 0.0 << 0.0 << 0.0
                                   << 0.0;
    // VAT is taken on 100 + 1, hence 19.19; on HT alone it would be 19.00.
    QTest::newRow("VAT on HT plus FODEC")
        << ReceiptMathLine { 2, 50, 0, 0, 0.19, 0.01 } << 100.0 << 1.0 << 19.19 << 120.19;
}

void TestReceiptMath::breakdown()
{
    QFETCH(ReceiptMathLine, line);
    QFETCH(double, ht);
    QFETCH(double, fodec);
    QFETCH(double, tva);
    QFETCH(double, ttc);
    const LineBreakdown got = ReceiptMath::breakdown(line);
    const QByteArray message
        = show(got.ht) + " " + show(got.fodec) + " " + show(got.tva) + " " + show(got.ttc);
    // The parentheses keep the commas inside the braces from being read as further macro
    // arguments.
    QVERIFY2(got == (LineBreakdown { ht, fodec, tva, ttc }), message.constData());
}

void TestReceiptMath::breakdownReadsAnyLineWithTheFields()
{
    // A type of its own, unrelated to ReceiptMathLine and with two extra fields: breakdown must go
    // by the names of the fields it reads, not by the type.
    struct FullLine {
        QString article;
        double quantity, grossPurchasePriceHt, unitCostHt, discountRate, tvaRate, fodecRate;
        int lineNumber;
    };
    const FullLine line { QStringLiteral("A-12"), 3, 12.5, 9, 0.1, 0.19, 0.01, 1 };
    QVERIFY(ReceiptMath::breakdown(line) == (LineBreakdown { 33.75, 0.338, 6.477, 40.565 }));
}

QTEST_APPLESS_MAIN(TestReceiptMath)
#include "test_receipt_math.moc"
