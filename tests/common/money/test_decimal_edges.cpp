// The money kit at its edges: a double read as the decimal it prints, whichever side of it its
// binary value lies; the same figures on every compiler the app targets (its wide products are
// plain C++, not a compiler's own 128-bit type), held at the bounds, never wrapped.

#include "common/money/decimal_money.h"
#include "common/money/wide_int.h"

#include <QRandomGenerator>
#include <QTest>

#include <limits>

using zantiro::Decimal;
using zantiro::Money;
using zantiro::WideInt;

namespace {

// Read as millimes, kMax prints as 9223372036854775.807. kMin lies one further from zero, so its
// opposite does not fit in an int64, while -kMax does.
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

#ifdef __SIZEOF_INT128__
// __extension__ keeps a pedantic build from warning about a type that is not standard C++.
__extension__ typedef __int128 Native;
__extension__ typedef unsigned __int128 NativeBits;

// Takes the unsigned form so that the shift brings in zeros and the cast keeps just the lower 64
// bits. Equal means that all 128 bits agree.
bool same(WideInt wide, NativeBits native)
{
    return wide.highBits() == std::uint64_t(native >> 64) && wide.lowBits() == std::uint64_t(native);
}

// Values at the edges of the halves and of int64, and the products of every two of them.
struct Operand {
    // Both members must come from the same expression, one in each type, or the comparison fails
    // with WideInt in order.
    WideInt wide;
    Native native;
};
// Gives 620 operands: the 20 edges, their 400 products and 200 from the random loop. The test
// combines every two of them, so one more edge (662 operands) adds far more than one check.
QList<Operand> operands()
{
    const std::int64_t edges[] { 0, 1, -1, 2, 7, 10, -10, 999, 1000, 1'000'000'007, 0xFFFF'FFFF,
        std::int64_t(1) << 32, (std::int64_t(1) << 32) + 1, -(std::int64_t(1) << 32),
        1'000'000'000'000'000'000, -1'000'000'000'000'000'000, std::int64_t(1) << 62, kMax, -kMax, kMin };
    QList<Operand> list;
    for (const std::int64_t a : edges)
        list.append({ WideInt(a), Native(a) });
    // The largest product is kMin times kMin, 2^126, so the signed native multiplication cannot
    // overflow and stays a valid reference.
    for (const std::int64_t a : edges)
        for (const std::int64_t b : edges)
            list.append({ WideInt(a) * WideInt(b), Native(a) * Native(b) });
    // A fixed seed gives the same operands on every run, so a failing pair can be met again.
    QRandomGenerator random(158);
    for (int i = 0; i < 100; ++i) {
        // The shift is 0 to 63 places and keeps the sign: 0 leaves the full 64 bits, 63 leaves 0
        // or -1. Without it nearly every value would be close to the int64 bounds and small
        // operands would hardly occur.
        const auto a = std::int64_t(random.generate64()) >> random.bounded(64);
        const auto b = std::int64_t(random.generate64()) >> random.bounded(64);
        list.append({ WideInt(a), Native(a) });
        list.append({ WideInt(a) * WideInt(b), Native(a) * Native(b) });
    }
    return list;
}
#endif

} // namespace

// Qt Test pairs each slot with the slot of the same name plus _data and runs it once per row.
// QFETCH finds a column by its name and type, so both sides must change together.
class TestDecimalEdges : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Most decimals have a binary value just below them (4.35 is 4.34999999999999964...): read as
    // the shortest decimal that reads back as the double, never cut at some place.
    void aDoubleIsTheDecimalItPrints_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("decimal");
        QTest::addColumn<QString>("asMoney"); // Money::of of that decimal
        QTest::newRow("4.35, below") << 4.35 << "4.35"
                                     << "4.350";
        QTest::newRow("1.15, below") << 1.15 << "1.15"
                                     << "1.150";
        QTest::newRow("0.29, below") << 0.29 << "0.29"
                                     << "0.290";
        QTest::newRow("0.7, below") << 0.7 << "0.7"
                                    << "0.700";
        QTest::newRow("2.675, below") << 2.675 << "2.675"
                                      << "2.675";
        // The half is in the fourth decimal: 1.0005 as a decimal goes away from zero to 1.001,
        // where a binary value under the tie would give 1.000.
        QTest::newRow("a tie below: 1.0005") << 1.0005 << "1.0005"
                                             << "1.001";
        QTest::newRow("a tie below: 0.0045") << 0.0045 << "0.0045"
                                             << "0.005";
        // Away from zero, not upwards: rounding a half towards plus infinity would give -2.004.
        QTest::newRow("a negative tie: -2.0045") << -2.0045 << "-2.0045"
                                                 << "-2.005";
        QTest::newRow("0.1, above") << 0.1 << "0.1"
                                    << "0.100";
        QTest::newRow("a rate of 19,5 %") << 0.195 << "0.195"
                                          << "0.195";
        QTest::newRow("an integer") << 3.0 << "3"
                                    << "3.000";
    }
    void aDoubleIsTheDecimalItPrints()
    {
        QFETCH(double, value);
        QFETCH(QString, decimal);
        QFETCH(QString, asMoney);
        // Decimal prints no trailing zeros ("3"), whereas Money prints three places ("3.000");
        // hence the two expected columns.
        QCOMPARE(Decimal::of(value).text(), decimal);
        QCOMPARE(Money::of(Decimal::of(value)).text(), asMoney);
    }

    // The figures are worked out here, while the rows are built; the test slot then compares two
    // strings. A crash in the arithmetic would therefore show up in this function.
    void figuresAtTheBounds_data()
    {
        QTest::addColumn<QString>("figure");
        QTest::addColumn<QString>("expected");
        // The lowest int64 has no opposite: its text is still its own.
        QTest::newRow("lowest millimes") << Money::fromMillimes(kMin).text() << "-9223372036854775.808";
        QTest::newRow("lowest millimes but one")
            << Money::fromMillimes(kMin + 1).text() << "-9223372036854775.807";
        // 10^-20 below the finest place and finer, every int64 rounds to nothing.
        QTest::newRow("dec scale 60") << Decimal::of(kMax, 60).text() << "0";
        QTest::newRow("dec scale 39") << Decimal::of(kMax, 39).text() << "0";
        QTest::newRow("dec scale 38") << Decimal::of(kMax, 38).text() << "0";
        QTest::newRow("max millimes") << (Money::fromMillimes(kMax)).text() << "9223372036854775.807";
        QTest::newRow("max times 1.19")
            << (Money::fromMillimes(kMax) * Decimal::of(1.19)).text() << "9223372036854775.807";
        // Held at -kMax, not at kMin: results that are too large stop at the same distance from
        // zero on both sides.
        QTest::newRow("max times -1.19")
            << (Money::fromMillimes(kMax) * Decimal::of(-1.19)).text() << "-9223372036854775.807";
        QTest::newRow("max times finest")
            << (Money::fromMillimes(kMax) * Decimal::of(kMax, 18)).text() << "9223372036854775.807";
        QTest::newRow("max times tiny") << (Money::fromMillimes(kMax) * Decimal::of(1, 18)).text() << "0.009";
        QTest::newRow("-max times -max 18")
            << (Money::fromMillimes(-kMax) * Decimal::of(-kMax, 18)).text() << "9223372036854775.807";
        QTest::newRow("max over 3e-18")
            << (Money::fromMillimes(kMax).dividedBy(Decimal::of(3, 18))).text() << "9223372036854775.807";
        // kMax is a multiple of 7, so this quotient is exact to the last millime and a single lost
        // digit would show.
        QTest::newRow("max over 7") << (Money::fromMillimes(kMax).dividedBy(Decimal::of(7, 0))).text()
                                    << "1317624576693539.401";
        QTest::newRow("-max over max e-18")
            << (Money::fromMillimes(-kMax).dividedBy(Decimal::of(kMax, 18))).text()
            << "-1000000000000000.000";
        // The true ratio is 9223372036854775807, but 18 places were asked for. The digits stop at
        // kMax with those places kept, so the text is the largest figure 18 decimals can carry.
        QTest::newRow("ratio max to 1 at 18")
            << (Money::fromMillimes(kMax).ratioTo(Money::fromMillimes(1), 18)).text()
            << "9.223372036854775807";
        QTest::newRow("ratio 1 to max at 18")
            << (Money::fromMillimes(1).ratioTo(Money::fromMillimes(kMax), 18)).text() << "0";
        QTest::newRow("ratio 1 to -3 at 18")
            << (Money::fromMillimes(1).ratioTo(Money::fromMillimes(-3), 18)).text()
            << "-0.333333333333333333";
        QTest::newRow("quotient max by 1e-18")
            << (Money::quotient(Decimal::of(kMax, 0), Decimal::of(1, 18))).text() << "9223372036854775.807";
        QTest::newRow("quotient max e-18 by max")
            << (Money::quotient(Decimal::of(kMax, 18), Decimal::of(kMax, 0))).text() << "0.000";
        QTest::newRow("quotient -1 by 3")
            << (Money::quotient(Decimal::of(-1, 0), Decimal::of(3, 0))).text() << "-0.333";
        QTest::newRow("quotient 2 by -3e-18")
            << (Money::quotient(Decimal::of(2, 0), Decimal::of(-3, 18))).text() << "-9223372036854775.807";
        // The exact square starts 85.0705917302346158473. With 18 decimals it would need 20
        // digits, more than an int64 holds, so one place is given up: 17 decimals make
        // 8507059173023461585, which fits. Decimals are dropped before a figure is held at the
        // bound.
        QTest::newRow("dec max 18 squared")
            << (Decimal::of(kMax, 18) * Decimal::of(kMax, 18)).text() << "85.07059173023461585";
        QTest::newRow("dec max squared")
            << (Decimal::of(kMax, 0) * Decimal::of(kMax, 0)).text() << "9223372036854775807";
        QTest::newRow("dec max times -max 9")
            << (Decimal::of(kMax, 0) * Decimal::of(-kMax, 9)).text() << "-9223372036854775807";
        QTest::newRow("dec 1e-18 squared") << (Decimal::of(1, 18) * Decimal::of(1, 18)).text() << "0";
        // The product is 5e-19, exactly half of the finest place, and goes away from zero to
        // 1e-18.
        QTest::newRow("dec 5e-18 times 0.1")
            << (Decimal::of(5, 18) * Decimal::of(1, 1)).text() << "0.000000000000000001";
        QTest::newRow("dec max plus max")
            << (Decimal::of(kMax, 0) + Decimal::of(kMax, 0)).text() << "9223372036854775807";
        QTest::newRow("dec max plus max e-18")
            << (Decimal::of(kMax, 0) + Decimal::of(kMax, 18)).text() << "9223372036854775807";
        QTest::newRow("dec -max minus 1e-18")
            << (Decimal::of(-kMax, 0) - Decimal::of(1, 18)).text() << "-9223372036854775807";
        // Decimal brings kMin to -kMax, unlike Money::fromMillimes in the first row, which keeps
        // it.
        QTest::newRow("dec min digits") << (Decimal::of(kMin, 0)).text() << "-9223372036854775807";
        QTest::newRow("dec min digits scale 3") << (Decimal::of(kMin, 3)).text() << "-9223372036854775.807";
        // At scale 37 kMax is 0.92 of the 18th place and rounds to 1; at scale 36 it is 9.2 and
        // rounds to 9.
        QTest::newRow("dec scale 37") << (Decimal::of(kMax, 37)).text() << "0.000000000000000001";
        QTest::newRow("dec scale 36") << (Decimal::of(kMax, 36)).text() << "0.000000000000000009";
        // A negative scale multiplies by a power of ten: 9 x 10^18 still fits in an int64, 9 x
        // 10^19 does not and is held.
        QTest::newRow("dec scale -18") << (Decimal::of(9, -18)).text() << "9000000000000000000";
        QTest::newRow("dec scale -19") << (Decimal::of(9, -19)).text() << "9223372036854775807";
        QTest::newRow("dec 1e300") << (Decimal::of(1e300)).text() << "9223372036854775807";
        QTest::newRow("dec 1e-300") << (Decimal::of(1e-300)).text() << "0";
        QTest::newRow("dec 9.87654321e-10") << (Decimal::of(9.87654321e-10)).text() << "0.000000000987654321";
        QTest::newRow("dec 1.5e-18") << (Decimal::of(1.5e-18)).text() << "0.000000000000000002";
        QTest::newRow("dec percent 1e-17") << (Decimal::percent(1e-17)).text() << "0";
        QTest::newRow("money 9.3e15") << (Money::of(9.3e15)).text() << "9223372036854775.807";
        QTest::newRow("money -9.3e15") << (Money::of(-9.3e15)).text() << "-9223372036854775.807";
        QTest::newRow("money 0.0005") << (Money::of(0.0005)).text() << "0.001";
        QTest::newRow("money of dec max 18") << (Money::of(Decimal::of(kMax, 18))).text() << "9.223";
        QTest::newRow("money of dec -max")
            << (Money::of(Decimal::of(-kMax, 0))).text() << "-9223372036854775.807";
        QTest::newRow("money max plus 1")
            << (Money::fromMillimes(kMax) + Money::fromMillimes(1)).text() << "9223372036854775.807";
        QTest::newRow("money -max minus 1")
            << (Money::fromMillimes(-kMax) - Money::fromMillimes(1)).text() << "-9223372036854775.807";
    }
    void figuresAtTheBounds()
    {
        QFETCH(QString, figure);
        QFETCH(QString, expected);
        QCOMPARE(figure, expected);
    }

    // Every operation gives the bits the compiler's own 128-bit integer gives, where it has one.
    void theWideIntegerIsTheCompilersOne()
    {
#ifdef __SIZEOF_INT128__
        const QList<Operand> list = operands();
        for (const Operand& a : list) {
            QVERIFY(same(a.wide, NativeBits(a.native)));
            QCOMPARE(std::int64_t(a.wide), std::int64_t(a.native));
            // The reference subtracts from an unsigned zero, which wraps by definition instead of
            // overflowing.
            QVERIFY(same(-a.wide, NativeBits(0) - NativeBits(a.native)));
            for (const Operand& b : list) {
                // Sums and products are taken on the unsigned form, since 2^126 + 2^126 already
                // passes the signed maximum; their low 128 bits are the same either way. The order
                // is compared on the signed form, because there the sign matters.
                bool ok = same(a.wide + b.wide, NativeBits(a.native) + NativeBits(b.native))
                    && same(a.wide - b.wide, NativeBits(a.native) - NativeBits(b.native))
                    && same(a.wide * b.wide, NativeBits(a.native) * NativeBits(b.native))
                    && (a.wide <=> b.wide) == (a.native <=> b.native)
                    && (a.wide == b.wide) == (a.native == b.native);
                // Division needs the signed values: it cuts towards zero and the remainder takes
                // the sign of the dividend, so -7 by 2 gives -3 and -1. A zero divisor is left
                // out, being undefined for the native type.
                if (ok && b.native != 0)
                    ok = same(a.wide / b.wide, NativeBits(a.native / b.native))
                        && same(a.wide % b.wide, NativeBits(a.native % b.native));
                // Prints each operand as its upper and lower half in hexadecimal. QFAIL leaves the
                // slot, so the first pair that differs is the one reported.
                if (!ok)
                    QFAIL(qPrintable(QStringLiteral("%1:%2 and %3:%4")
                                         .arg(a.wide.highBits(), 0, 16)
                                         .arg(a.wide.lowBits(), 0, 16)
                                         .arg(b.wide.highBits(), 0, 16)
                                         .arg(b.wide.lowBits(), 0, 16)));
            }
        }
#else
        // Reported as skipped, so the log does not count the comparison as passed.
        QSKIP("this compiler has no 128-bit integer of its own to compare with");
#endif
    }
};

// Makes a main without an application object. The moc file is included below because the Q_OBJECT
// class is declared in this source file.
QTEST_APPLESS_MAIN(TestDecimalEdges)
#include "test_decimal_edges.moc"
