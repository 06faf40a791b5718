/*
 * Checks decimal money arithmetic and the line totals built on it, by comparing printed figures to
 * the millime. Doubles from a table enter through Money::of, Decimal::of or Decimal::percent, pass
 * through a product, a quotient or a line function, and come out as text. Many rows sit on a half
 * millime, where binary arithmetic and decimal arithmetic can part. The line tests also fix when a
 * figure is rounded and what VAT is counted on, which differs between sale, receipt and quotation
 * lines. The slots share no state, so they can run in any order.
 */
#include "common/money/decimal_money.h"
#include "common/money/parse_amount.h"
#include "common/money/receipt_math.h"
#include "common/money/sale_line_math.h"

#include <QTest>

#include <limits>

using zantiro::Decimal;
using zantiro::Money;

namespace {

// Rounds to the millime on the way in, so it suits amounts but not finer unit prices: 0.3333 would
// become 0.333. Those go through Decimal::of instead.
Money money(double amount) { return Money::of(amount); }

} // namespace

class TestDecimalMoney : public QObject {
    Q_OBJECT

private slots:
    // Amounts and rates as typed or received, read back as the decimal they print as.
    void readsTheDecimalADoublePrints_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("text");
        QTest::newRow("2.250") << 2.25 << "2.250";
        // The double sum is 0.30000000000000004; its far decimals vanish when it is rounded to
        // three places.
        QTest::newRow("0.1 + 0.2 is 0.3") << 0.1 + 0.2 << "0.300";
        QTest::newRow("1.0005 typed: a tie, away from zero") << 1.0005 << "1.001";
        QTest::newRow("-1.0005 on a return") << -1.0005 << "-1.001";
        // Just under the tie, so it goes down; with the 1.0005 row it marks both sides of the
        // rounding step.
        QTest::newRow("1.00049") << 1.00049 << "1.000";
        // Fifteen significant digits, which a double still carries faithfully, so the text can be
        // turned into a double and back without change.
        QTest::newRow("largest the reader takes") << zantiro::kAmountMaximum << "999999999999.999";
        QTest::newRow("negative largest") << -zantiro::kAmountMaximum << "-999999999999.999";
        QTest::newRow("zero") << 0.0 << "0.000";
        // A negative zero must not print as "-0.000".
        QTest::newRow("minus zero") << -0.0 << "0.000";
    }
    void readsTheDecimalADoublePrints()
    {
        QFETCH(double, amount);
        QFETCH(QString, text);
        QCOMPARE(money(amount).text(), text);
        // Shown, sent and compared as that decimal: the double of the figure prints as it.
        QCOMPARE(QString::number(money(amount).toDouble(), 'f', 3), text);
    }

    // Each product is one decimal product rounded half away from zero to the millime.
    void productsRoundTheDecimalTie_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("factor");
        QTest::addColumn<QString>("product");
        // 2.25 x 1.19 is 2.6775, a tie that goes up to 2.678. The next rows are ties as well:
        // 3.9865, 0.5085, 2.1935, 12.1975, 0.2185, 0.0285, 0.1805 and 0.1235.
        QTest::newRow("2.250 at 19 %") << 2.25 << 1.19 << "2.678";
        QTest::newRow("3.350 at 19 %") << 3.35 << 1.19 << "3.987";
        QTest::newRow("0.450 at 13 %") << 0.45 << 1.13 << "0.509";
        QTest::newRow("2.050 at 7 %") << 2.05 << 1.07 << "2.194";
        QTest::newRow("10.250 at 19 %") << 10.25 << 1.19 << "12.198";
        QTest::newRow("1.150 at 19 %: VAT") << 1.15 << 0.19 << "0.219";
        QTest::newRow("0.150 at 19 %: VAT") << 0.15 << 0.19 << "0.029";
        QTest::newRow("0.950 at 19 %: VAT") << 0.95 << 0.19 << "0.181";
        QTest::newRow("0.950 at 13 %: VAT") << 0.95 << 0.13 << "0.124";
        QTest::newRow("near tie below") << 2.249 << 1.19 << "2.676"; // 2.67631
        QTest::newRow("near tie above") << 2.251 << 1.19 << "2.679"; // 2.67869
        QTest::newRow("3.333 less 12,5 %") << 3.333 << 0.875 << "2.916"; // 2.916375
        QTest::newRow("quantity 1,5") << 3.333 << 1.5 << "5.000"; // 4.9995
        QTest::newRow("quantity 0,333") << 3.333 << 0.333 << "1.110"; // 1.109889
        QTest::newRow("quantity 1,5 of 1.115") << 1.115 << 1.5 << "1.673"; // a double gives 1.672
        QTest::newRow("10 % off 1.005") << 1.005 << 0.9 << "0.905"; // a double gives 0.904
        // A return mirrors the sale: -2.6775 goes to -2.678, so a line and its return cancel out.
        QTest::newRow("return: -2.250 at 19 %") << -2.25 << 1.19 << "-2.678";
        QTest::newRow("return: -1.150 VAT") << -1.15 << 0.19 << "-0.219";
        QTest::newRow("return quantity -1,5") << 3.333 << -1.5 << "-5.000";
        QTest::newRow("largest at 19 %")
            << zantiro::kAmountMaximum << 1.19 << "1189999999999.999"; // ...99881
        // 999999999.999999 rounds up through all its nines, so the carry has to run into the whole
        // part.
        QTest::newRow("largest times largest quantity")
            << zantiro::kAmountMaximum << 0.001 << "1000000000.000";
    }
    void productsRoundTheDecimalTie()
    {
        QFETCH(double, amount);
        QFETCH(double, factor);
        QFETCH(QString, product);
        // The amount is rounded to millimes first, whereas the factor keeps all its decimals; the
        // product is then rounded once.
        QCOMPARE((money(amount) * Decimal::of(factor)).text(), product);
    }

    void ratesKeepTheirDecimals_data()
    {
        QTest::addColumn<double>("percent");
        QTest::addColumn<QString>("fraction");
        QTest::addColumn<QString>("vatOn2250");
        // 2.25 x 0.19 is 0.4275, a tie again. The fraction is expected without trailing zeros, the
        // VAT with three places.
        QTest::newRow("19 %") << 19.0 << "0.19"
                              << "0.428";
        QTest::newRow("19,5 %") << 19.5 << "0.195"
                                << "0.439"; // 0.43875
        QTest::newRow("12,5 %") << 12.5 << "0.125"
                                << "0.281"; // 0.28125
        QTest::newRow("7 %") << 7.0 << "0.07"
                             << "0.158"; // 0.1575
        // Five decimals must survive in the rate although the VAT, 0.0000225, rounds to nothing.
        QTest::newRow("0,001 %") << 0.001 << "0.00001"
                                 << "0.000";
        QTest::newRow("0 %") << 0.0 << "0"
                             << "0.000";
    }
    void ratesKeepTheirDecimals()
    {
        QFETCH(double, percent);
        QFETCH(QString, fraction);
        QFETCH(QString, vatOn2250);
        QCOMPARE(Decimal::percent(percent).text(), fraction);
        // The fraction turned into a double and read back must equal itself, so a rate loses
        // nothing on the way through a double. The 0 % row compares with a plain 0.0.
        QCOMPARE(Decimal::percent(percent),
            Decimal::of(percent / 100 == 0 ? 0.0 : Decimal::percent(percent).toDouble()));
        QCOMPARE((money(2.25) * Decimal::percent(percent)).text(), vatOn2250);
    }

    void dividesAndComparesExactly()
    {
        QCOMPARE(money(30).dividedBy(Decimal::of(4.0)).text(), QStringLiteral("7.500"));
        // A unit price keeps its four decimals in a product: 0.3333 x 3 is 0.9999, so 1.000.
        QCOMPARE(Money::of(Decimal::of(0.3333) * Decimal::of(3.0)).text(), QStringLiteral("1.000"));
        // The same product through doubles. Rounding the price to 0.333 first would give 0.999.
        QCOMPARE(zantiro::moneyTimes(0.3333, 3), 1.0);
        QCOMPARE(Money::quotient(Decimal::of(30.0), Decimal::of(4.0)).text(), QStringLiteral("7.500"));
        // Taking the VAT back out of 2.678 gives 2.25042, which rounds to the 2.250 it came from.
        QCOMPARE(Money::quotient(Decimal::of(2.678), Decimal::of(1.19)).text(), QStringLiteral("2.250"));
        QCOMPARE(Money::quotient(Decimal::of(-0.001), Decimal::of(2.0)).text(), QStringLiteral("-0.001"));
        // A zero divisor gives zero here, in dividedBy and in ratioTo below; callers get a figure,
        // not an error.
        QCOMPARE(zantiro::moneyDivided(1, 0), 0.0);
        QCOMPARE(money(10).dividedBy(Decimal::of(3.0)).text(), QStringLiteral("3.333"));
        QCOMPARE(money(2.5).dividedBy(Decimal::of(0.0)).text(), QStringLiteral("0.000"));
        QCOMPARE(money(-0.001).dividedBy(Decimal::of(2.0)).text(), QStringLiteral("-0.001")); // -0.0005
        // The sum is equal as money, though the doubles 0.1 + 0.2 and 0.3 are not.
        QCOMPARE(money(0.1) + money(0.2), money(0.3));
        QVERIFY(money(2.678) > money(2.677));
        // Equality goes by value: what is left of 1.19 less 0.19 equals 1 made with no decimals.
        QCOMPARE(Decimal::of(1.19) - Decimal::of(0.19), Decimal::of(1, 0));
        QCOMPARE(Decimal::percent(12.5).oneMinus().text(), QStringLiteral("0.875"));
        QCOMPARE(money(1).ratioTo(money(3), 4).text(), QStringLiteral("0.3333"));
        QCOMPARE(money(1).ratioTo(money(0)).text(), QStringLiteral("0"));
        // Held at the bounds, never wrapped to the other sign.
        const Money top = Money::of(std::numeric_limits<double>::infinity());
        // The sign is enough to tell: the int64 maximum added to itself would wrap to -2.
        QVERIFY((top + top).sign() > 0);
        QVERIFY((-top - top).sign() < 0);
        QCOMPARE(Decimal::of(5, -2).text(), QStringLiteral("500"));
    }

    // The sale line: VAT and FODEC each on the discounted base, TTC the sum of the rounded parts.
    void saleLineAsTheServerCountsIt_data()
    {
        // Rates are fractions here, 0.19 for 19 %, unlike the percents of the rates test.
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("discountRate");
        QTest::addColumn<double>("tvaRate");
        QTest::addColumn<QString>("ht");
        QTest::addColumn<QString>("tva");
        QTest::addColumn<QString>("ttc");
        QTest::newRow("2.250 at 19 %") << 1.0 << 2.25 << 0.0 << 0.19 << "2.250"
                                       << "0.428"
                                       << "2.678";
        QTest::newRow("3.350 at 19 %") << 1.0 << 3.35 << 0.0 << 0.19 << "3.350"
                                       << "0.637"
                                       << "3.987";
        QTest::newRow("1.150 at 19 %") << 1.0 << 1.15 << 0.0 << 0.19 << "1.150"
                                       << "0.219"
                                       << "1.369";
        QTest::newRow("0.950 at 13 %") << 1.0 << 0.95 << 0.0 << 0.13 << "0.950"
                                       << "0.124"
                                       << "1.074";
        QTest::newRow("0.450 at 13 %") << 1.0 << 0.45 << 0.0 << 0.13 << "0.450"
                                       << "0.059"
                                       << "0.509";
        QTest::newRow("2.050 at 7 %") << 1.0 << 2.05 << 0.0 << 0.07 << "2.050"
                                      << "0.144"
                                      << "2.194";
        // 3.333 x 0.875 is 2.916375, shown as 2.916; VAT is 0.55411125, shown as 0.554. TTC adds
        // the two shown figures: 3.470.
        QTest::newRow("12,5 % off 3.333") << 1.0 << 3.333 << 0.125 << 0.19 << "2.916"
                                          << "0.554"
                                          << "3.470";
        QTest::newRow("quantity 1,5") << 1.5 << 2.25 << 0.0 << 0.19 << "3.375"
                                      << "0.641"
                                      << "4.016";
        QTest::newRow("quantity 0,333") << 0.333 << 3.333 << 0.0 << 0.19 << "1.110"
                                        << "0.211"
                                        << "1.321";
    }
    void saleLineAsTheServerCountsIt()
    {
        QFETCH(double, quantity);
        QFETCH(double, price);
        QFETCH(double, discountRate);
        QFETCH(double, tvaRate);
        QFETCH(QString, ht);
        QFETCH(QString, tva);
        QFETCH(QString, ttc);
        // The order is quantity, price, discount rate, discount amount, VAT rate, FODEC rate. Most
        // of them are Decimals, so two swapped rates would still compile. The empty Money and
        // Decimal leave out the discount amount and FODEC.
        const auto totals = zantiro::saleLineTotals(Decimal::of(quantity), Decimal::of(price),
            Decimal::of(discountRate), Money(), Decimal::of(tvaRate), Decimal());
        QCOMPARE(totals.ht.text(), ht);
        QCOMPARE(totals.tva.text(), tva);
        QCOMPARE(totals.ttc.text(), ttc);
    }

    // The receipt-order line: VAT on HT plus FODEC.
    void purchaseLineWithFodec_data()
    {
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("fodecRate");
        QTest::addColumn<double>("tvaRate");
        QTest::addColumn<QString>("fodec");
        QTest::addColumn<QString>("tva");
        QTest::addColumn<QString>("ttc");
        QTest::newRow("2.250 at 19 %") << 2.25 << 1.0 << 0.0 << 0.19 << "0.000"
                                       << "0.428"
                                       << "2.678";
        QTest::newRow("1.150 at 19 %") << 1.15 << 1.0 << 0.0 << 0.19 << "0.000"
                                       << "0.219"
                                       << "1.369";
        // 37.5 less 10 % is 33.75. FODEC is 0.3375, shown as 0.338; VAT at 19 % of 34.0875 is
        // 6.476625, shown as 6.477; together 40.565.
        QTest::newRow("FODEC 1 % on 12.5 x 3 less 10 %: the documented line")
            << 12.5 << 3.0 << 0.01 << 0.19 << "0.338"
            << "6.477"
            << "40.565";
        QTest::newRow("FODEC tie: 0.450 at 1 %") << 0.45 << 1.0 << 0.01 << 0.0 << "0.005"
                                                 << "0.000"
                                                 << "0.455";
        // A negative quantity carries its sign through to VAT and TTC, whereas saleLineTotals
        // gives zeros for one.
        QTest::newRow("return line") << 2.25 << -1.0 << 0.0 << 0.19 << "0.000"
                                     << "-0.428"
                                     << "-2.678";
    }
    void purchaseLineWithFodec()
    {
        QFETCH(double, price);
        QFETCH(double, quantity);
        QFETCH(double, fodecRate);
        QFETCH(double, tvaRate);
        QFETCH(QString, fodec);
        QFETCH(QString, tva);
        QFETCH(QString, ttc);
        // The table has no discount column: the price 12.5 picks out the documented line. Another
        // row at that price would get 10 % off too.
        const double discount = price == 12.5 ? 0.1 : 0.0;
        // The members are filled by position, with quantity before price, the reverse of the
        // column order above.
        const auto line = zantiro::ReceiptMath::breakdown(
            zantiro::ReceiptMathLine { quantity, price, 0, discount, tvaRate, fodecRate });
        // The fields are passed back through money() and compared as text, so the last bits of a
        // double cannot decide the result.
        QCOMPARE(money(line.fodec).text(), fodec);
        QCOMPARE(money(line.tva).text(), tva);
        QCOMPARE(money(line.ttc).text(), ttc);
    }

    // "PU TTC": price x (1 - discount) x (1 + FODEC) x (1 + VAT), rounded once at the end.
    void unitPriceTtcRoundedOnce_data()
    {
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("discountRate");
        QTest::addColumn<double>("fodecRate");
        QTest::addColumn<double>("tvaRate");
        QTest::addColumn<QString>("ttc");
        QTest::newRow("2.250 at 19 %") << 2.25 << 0.0 << 0.0 << 0.19 << "2.678";
        // 0.84335 x 1.19 = 1.0035865; rounding 0.84335 first gives 1.003
        QTest::newRow("0.835, FODEC 1 %, VAT 19 %") << 0.835 << 0.0 << 0.01 << 0.19 << "1.004";
        // 0.9025 x 1.19 = 1.073975; rounding 0.9025 first gives 1.075
        QTest::newRow("0.950 less 5 % at 19 %") << 0.95 << 0.05 << 0.0 << 0.19 << "1.074";
        // 2.916375 x 1.01 x 1.19 is 3.50519..., rounded just at the end.
        QTest::newRow("3.333 less 12,5 %, FODEC 1 %, 19 %") << 3.333 << 0.125 << 0.01 << 0.19 << "3.505";
        QTest::newRow("10 less 10 %, FODEC 1 %, 19 %") << 10.0 << 0.1 << 0.01 << 0.19 << "10.817";
    }
    void unitPriceTtcRoundedOnce()
    {
        QFETCH(double, price);
        QFETCH(double, discountRate);
        QFETCH(double, fodecRate);
        QFETCH(double, tvaRate);
        QFETCH(QString, ttc);
        // FODEC comes before VAT in this call, the reverse of saleLineTotals and
        // compoundLineTotals. The price is a plain product of both factors, so the tests here
        // would not notice a swap.
        QCOMPARE(zantiro::unitPriceTtc(Decimal::of(price), Decimal::of(discountRate), Decimal::of(fodecRate),
                     Decimal::of(tvaRate))
                     .text(),
            ttc);
    }

    // The sale line: the base is gross less the discount, unrounded, and rounded once; VAT and FODEC
    // each on that unrounded base.
    void saleLineRoundsTheBaseOnce_data()
    {
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("discountRate");
        QTest::addColumn<double>("discountAmount");
        QTest::addColumn<double>("fodecRate");
        QTest::addColumn<double>("tvaRate");
        QTest::addColumn<QStringList>("totals"); // HT, VAT, FODEC, TTC
        // 0.9025: rounding the gross and the 0.0475 discount apart gives 0.950 - 0.048 = 0.902
        QTest::newRow("0.950 less 5 % at 19 %") << 1.0 << 0.95 << 0.05 << 0.0 << 0.0 << 0.19
                                                << QStringList { "0.903", "0.171", "0.000", "1.074" };
        // VAT is 19 % of 18.000, without the FODEC: 3.420. The quotation line below counts it on
        // base plus FODEC.
        QTest::newRow("2 x 10 less 10 %, FODEC 1 %, 19 %")
            << 2.0 << 10.0 << 0.1 << 0.0 << 0.01 << 0.19
            << QStringList { "18.000", "3.420", "0.180", "21.600" };
        // 1.5 x 0.835 = 1.2525 less 5 % = 1.189875; FODEC 0.01189875, VAT 0.22607625
        QTest::newRow("1,5 x 0.835 less 5 %, FODEC 1 %, 19 %")
            << 1.5 << 0.835 << 0.05 << 0.0 << 0.01 << 0.19
            << QStringList { "1.190", "0.226", "0.012", "1.428" };
        // 0.3333 x 3 = 0.9999 less 0.0005 (an amount): 0.9994
        QTest::newRow("discount amount on a fine gross")
            << 3.0 << 0.3333 << 0.0 << 0.0005 << 0.0 << 0.19
            << QStringList { "0.999", "0.190", "0.000", "1.189" };
        // 5 less 6 would be -1; the base stops at zero, and VAT, FODEC and TTC follow it.
        QTest::newRow("discount above the gross")
            << 1.0 << 5.0 << 0.0 << 6.0 << 0.01 << 0.19 << QStringList { "0.000", "0.000", "0.000", "0.000" };
        // A sale line does not take a return: a quantity below zero gives an empty line, not
        // negative totals.
        QTest::newRow("negative quantity")
            << -2.0 << 5.0 << 0.0 << 0.0 << 0.0 << 0.19 << QStringList { "0.000", "0.000", "0.000", "0.000" };
    }
    void saleLineRoundsTheBaseOnce()
    {
        QFETCH(double, quantity);
        QFETCH(double, price);
        QFETCH(double, discountRate);
        QFETCH(double, discountAmount);
        QFETCH(double, fodecRate);
        QFETCH(double, tvaRate);
        QFETCH(QStringList, totals);
        // The discount amount enters as Money and so in whole millimes, 0.0005 becoming 0.001,
        // while quantity, price and rates keep their finer decimals.
        const auto line
            = zantiro::saleLineTotals(Decimal::of(quantity), Decimal::of(price), Decimal::of(discountRate),
                Money::of(discountAmount), Decimal::of(tvaRate), Decimal::of(fodecRate));
        // The list stands in parentheses because the macro would otherwise split its arguments at
        // the commas between the braces. Comparing all four at once shows the whole line when one
        // figure is off.
        QCOMPARE(
            (QStringList { line.ht.text(), line.tva.text(), line.fodec.text(), line.ttc.text() }), totals);
    }

    // A quotation line: TTC is quantity x the unrounded "PU TTC", rounded once, and the four add up.
    void compoundLineAddsUp_data()
    {
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("discountRate");
        QTest::addColumn<double>("fodecRate");
        QTest::addColumn<double>("tvaRate");
        QTest::addColumn<QStringList>("totals"); // HT, VAT, FODEC, TTC
        // VAT is counted on 180 plus 1.8 of FODEC: 181.8 x 0.19 is 34.542. A sale line with the
        // same figures would give 34.200.
        QTest::newRow("2 x 100 less 10 %, FODEC 1 %, 19 %")
            << 2.0 << 100.0 << 0.1 << 0.01 << 0.19 << QStringList { "180.000", "34.542", "1.800", "216.342" };
        QTest::newRow("0.950 less 5 % at 19 %")
            << 1.0 << 0.95 << 0.05 << 0.0 << 0.19 << QStringList { "0.903", "0.171", "0.000", "1.074" };
        // TTC is 1.0035865, rounded to 1.004, and FODEC is 0.00835, rounded to 0.008. VAT alone
        // would be 0.1602365, so 0.160, and the parts would add up to 1.003. It is expected as
        // 0.161, which is what TTC leaves after HT and FODEC.
        QTest::newRow("0.835, FODEC 1 %, 19 %")
            << 1.0 << 0.835 << 0.0 << 0.01 << 0.19 << QStringList { "0.835", "0.161", "0.008", "1.004" };
    }
    void compoundLineAddsUp()
    {
        QFETCH(double, quantity);
        QFETCH(double, price);
        QFETCH(double, discountRate);
        QFETCH(double, fodecRate);
        QFETCH(double, tvaRate);
        QFETCH(QStringList, totals);
        // VAT rate before FODEC rate, although the columns above run the other way. A swap would
        // compile and put the figures in the wrong fields.
        const auto line = zantiro::compoundLineTotals(Decimal::of(quantity), Decimal::of(price),
            Decimal::of(discountRate), Decimal::of(tvaRate), Decimal::of(fodecRate));
        QCOMPARE(
            (QStringList { line.ht.text(), line.tva.text(), line.fodec.text(), line.ttc.text() }), totals);
    }
};

// No slot needs an application object or an event loop, so the plain main is enough.
QTEST_APPLESS_MAIN(TestDecimalMoney)
#include "test_decimal_money.moc"
