/*
 * Checks the texts and figures that the cart's views show for a line, a count, a total or a
 * button, without building a widget. The data slots pair made-up lines with expected strings; the
 * test slots run the cart_texts functions on them and compare. One call to lineTexts yields the
 * name, price, quantity, total and remaining quantity, which the smaller functions then join into
 * phrases. Two flags steer the result: whether discounts are shown, and whether the cart is in
 * return mode.
 */
#include "cart_lines.h"

#include "features/pos/presentation/cart/cart_line_texts.h"

#include <QTest>

using namespace zantiro;
using namespace zantiro::test;
namespace T = zantiro::cart_texts;

// Lets a PosLine be stored in a test data column and fetched back by type.
Q_DECLARE_METATYPE(PosLine)

class TestCartLineTexts : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs the private slots as tests in this order. A slot ending in _data is not a test
    // of its own: it fills the table for the slot it is named after, which then runs once per row.
    void lineTexts_data();
    void lineTexts();
    void returnQuantities_data();
    void returnQuantities();
    void counts();
    void totals_data();
    void totals();
    void labels();
};

void TestCartLineTexts::lineTexts_data()
{
    QTest::addColumn<PosLine>("line");
    QTest::addColumn<bool>("showsDiscounts");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("unitPrice");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("compactDetail");

    // 10 % off 120 is 108, and two rings go from 240 to 216. The next two rows use the same line,
    // so only the showsDiscounts flag explains the different texts.
    const PosLine ring = withDiscount(saleLine(7, 2, 120, QStringLiteral("Bague")), 10);
    QTest::newRow("jewelry discount: before and after") << ring << true << "Bague"
                                                        << "120.000→108.000"
                                                        << "240.000→216.000"
                                                        << "2.000 × 120.000→108.000 · Remise 10.00 %";
    QTest::newRow("retail: the price paid only") << ring << false << "Bague"
                                                 << "108.000"
                                                 << "216.000"
                                                 << "2.000 × 108.000";
    QTest::newRow("jewelry without discount: no arrow, no Remise")
        << saleLine(8, 1, 50, QStringLiteral("Chaîne")) << true << "Chaîne"
        << "50.000"
        << "50.000"
        << "1.000 × 50.000";
    QTest::newRow("no name: the product id") << saleLine(42, 2, 12.5) << false << "Article 42"
                                             << "12.500"
                                             << "25.000"
                                             << "2.000 × 12.500";
    // The optional holds a value here, so testing only whether a name is present would not lead to
    // the fallback "Article 43".
    QTest::newRow("blank name: the product id too") << saleLine(43, 1, 1, QString()) << false << "Article 43"
                                                    << "1.000"
                                                    << "1.000"
                                                    << "1.000 × 1.000";
    // A name left open by a right-to-left override would reverse what the row writes after it.
    QTest::newRow("name with an override left open: shown without it")
        << saleLine(44, 1, 2, QStringLiteral("Coca Cola") + QChar(0x202E)) << false << "Coca Cola"
        << "2.000"
        << "2.000"
        << "1.000 × 2.000";
    // The quantity of a return line is positive; its type makes the total negative. Both sides of
    // the arrow carry the sign, while the unit price and the compact detail stay unsigned.
    QTest::newRow("jewelry return: gross total negated")
        << withDiscount(returnLine(9, 1, 100), 10) << true << "Retour 9"
        << "100.000→90.000"
        << "-100.000→-90.000"
        << "1.000 × 100.000→90.000 · Remise 10.00 %";
    // Only the unit price is clamped. 80 less 150 % would be -40, so the price stops at 0.000,
    // while the total column expects the unclamped size, 40.000.
    QTest::newRow("discount above 100 is held at 100 in the unit price")
        << withDiscount(saleLine(5, 1, 80, QStringLiteral("X")), 150) << false << "X"
        << "0.000"
        << "40.000"
        << "1.000 × 0.000";
    // The total again follows the raw percent: 80 plus 5 % is 84. The unit price stays at 80, and
    // there is neither arrow nor Remise although discounts are shown.
    QTest::newRow("negative discount counts as none in the unit price")
        << withDiscount(saleLine(6, 1, 80, QStringLiteral("Y")), -5) << true << "Y"
        << "80.000"
        << "84.000"
        << "1.000 × 80.000";
}

void TestCartLineTexts::lineTexts()
{
    QFETCH(PosLine, line);
    QFETCH(bool, showsDiscounts);
    // Three quantity decimals, outside return mode. That last flag is why no remaining quantity is
    // expected below, even for the return line.
    const PosCartLineTexts texts = T::lineTexts(line, 3, showsDiscounts, false);
    QTEST(texts.name, "name");
    QTEST(texts.unitPriceText, "unitPrice");
    QTEST(texts.shownTotalText(), "total");
    QTEST(T::compactDetail(texts, false, line.soldQuantity.has_value()), "compactDetail");
    QVERIFY(!texts.remainingQuantity);
}

void TestCartLineTexts::returnQuantities_data()
{
    // The remaining column holds the raw number, which may be negative, while the text columns
    // hold what is shown, which stops at zero.
    QTest::addColumn<PosLine>("line");
    QTest::addColumn<int>("qtyDecimals");
    QTest::addColumn<QString>("returnedOfSold");
    QTest::addColumn<double>("remaining");
    QTest::addColumn<QString>("remainingLine");
    QTest::addColumn<QString>("soldAndRemaining");
    QTest::addColumn<QString>("compactDetail");

    // What remains is sold less returned before less returned now: 5 - 1 - 3 = 1.
    QTest::newRow("sold 5, returned 1 before, 3 now")
        << returnLine(1, 3, 10, 5, 1) << 3 << "RET : 3.000 / 5.000" << 1.0 << "Reste : 1.000"
        << "Vendu 5.000 · reste 1.000"
        << "3.000 × 10.000 · reste 1.000";
    // 5 - 1 - 6 = -2. The number keeps its sign so a view can tell that too much is being
    // returned; the texts read 0.000.
    QTest::newRow("6 now: more than is left")
        << returnLine(1, 6, 10, 5, 1) << 3 << "RET : 6.000 / 5.000" << -2.0 << "Reste : 0.000"
        << "Vendu 5.000 · reste 0.000"
        << "6.000 × 10.000 · reste 0.000";
    QTest::newRow("sold 4, 1 now") << returnLine(2, 1, 2.5, 4) << 3 << "RET : 1.000 / 4.000" << 3.0
                                   << "Reste : 3.000"
                                   << "Vendu 4.000 · reste 3.000"
                                   << "1.000 × 2.500 · reste 3.000";
    QTest::newRow("sold 4, 5 now") << returnLine(2, 5, 2.5, 4) << 3 << "RET : 5.000 / 4.000" << -1.0
                                   << "Reste : 0.000"
                                   << "Vendu 4.000 · reste 0.000"
                                   << "5.000 × 2.500 · reste 0.000";
    // With no quantity decimals the returned part reads "2", but the sold part keeps three. The
    // texts are what catch a negative zero, because -0.0 and 0.0 compare equal as numbers.
    QTest::newRow("all of it back: zero, not -0")
        << returnLine(3, 2, 1, 2) << 0 << "RET : 2 / 2.000" << 0.0 << "Reste : 0.000"
        << "Vendu 2.000 · reste 0.000"
        << "2 × 1.000 · reste 0.000";
    // In binary floating point 0.3 - 0.1 - 0.2 gives a tiny negative number. QCOMPARE compares
    // doubles by relative difference, which leaves no tolerance against 0.0, so the result has to
    // be rounded to exactly zero.
    QTest::newRow("tenths that do not add up exactly")
        << returnLine(4, 0.2, 1, 0.3, 0.1) << 3 << "RET : 0.200 / 0.300" << 0.0 << "Reste : 0.000"
        << "Vendu 0.300 · reste 0.000"
        << "0.200 × 1.000 · reste 0.000";
}

void TestCartLineTexts::returnQuantities()
{
    QFETCH(PosLine, line);
    QFETCH(int, qtyDecimals);
    QFETCH(double, remaining);
    const PosCartLineTexts texts = T::lineTexts(line, qtyDecimals, false, true);
    // The sold quantity is read without a check, so a row added to this table must give one.
    QTEST(T::returnedOfSold(texts.quantityText, *line.soldQuantity), "returnedOfSold");
    // Stops the test before the optional is read on the following lines.
    QVERIFY(texts.remainingQuantity);
    QCOMPARE(*texts.remainingQuantity, remaining);
    QTEST(T::remainingLine(*texts.remainingQuantity), "remainingLine");
    QTEST(T::soldAndRemaining(*line.soldQuantity, texts.remainingQuantity), "soldAndRemaining");
    QTEST(T::compactDetail(texts, true, true), "compactDetail");

    // Outside return mode the same line has nothing left to return.
    const PosCartLineTexts outside = T::lineTexts(line, qtyDecimals, false, false);
    QVERIFY(!outside.remainingQuantity);
    // The sold quantity is still known here, so it is the mode, not the line, that removes the
    // "reste" part.
    QVERIFY(!T::compactDetail(outside, false, true).contains(QStringLiteral("reste")));
}

void TestCartLineTexts::counts()
{
    // An empty cart has no count in its title. French uses the singular for zero, hence "0
    // article" below.
    QCOMPARE(T::cartTitle(0), QStringLiteral("Panier"));
    QCOMPARE(T::cartTitle(1), QStringLiteral("Panier (1 article)"));
    QCOMPARE(T::cartTitle(2), QStringLiteral("Panier (2 articles)"));
    QCOMPARE(T::articleCount(0), QStringLiteral("0 article"));
    QCOMPARE(T::articleCount(1), QStringLiteral("1 article"));
    QCOMPARE(T::articleCount(12), QStringLiteral("12 articles"));
    // The total arrives as formatted text and is placed in the phrase unchanged, comma included.
    QCOMPARE(T::summaryAccessibleName(0, QStringLiteral("0,000")), QStringLiteral("Panier vide"));
    QCOMPARE(T::summaryAccessibleName(2, QStringLiteral("25,000")),
        QStringLiteral("Ouvrir le panier, 2 articles, total 25,000"));
}

void TestCartLineTexts::totals_data()
{
    QTest::addColumn<QList<PosLine>>("lines");
    QTest::addColumn<double>("total");
    QTest::addColumn<bool>("isReturnMode");
    QTest::addColumn<double>("shown");

    const QList<PosLine> returns { returnLine(1, 1, 20.5, 3), returnLine(2, 1, 15, 1) };
    // 10 sold less 45.5 taken back is -35.5, the same total as the returns above (20.5 + 15). With
    // equal totals, only the mix of lines and the mode can change the sign shown.
    const QList<PosLine> mixed { saleLine(3, 1, 10), returnLine(1, 1, 45.5, 2) };
    QTest::newRow("return mode, returns only: handed back, positive") << returns << -35.5 << true << 35.5;
    QTest::newRow("return mode, mixed: signed") << mixed << -35.5 << true << -35.5;
    QTest::newRow("returns outside return mode: signed") << returns << -35.5 << false << -35.5;
    QTest::newRow("return mode, empty cart") << QList<PosLine> {} << 0.0 << true << 0.0;
    QTest::newRow("sale") << QList<PosLine> { saleLine(3, 2, 10) } << 20.0 << false << 20.0;
}

void TestCartLineTexts::totals()
{
    QFETCH(QList<PosLine>, lines);
    QFETCH(double, total);
    QFETCH(bool, isReturnMode);
    // The total is passed in beside the lines, as the cart would have worked it out. The sign is
    // dropped only when return mode is on and the cart holds nothing but returns.
    QTEST(T::displayTotal(lines, total, isReturnMode), "shown");
}

void TestCartLineTexts::labels()
{
    // The first flag is return mode, the second the compact layout, which has its own shorter
    // wording for returns only.
    QCOMPARE(T::totalLabel(false, false), QStringLiteral("TOTAL"));
    QCOMPARE(T::totalLabel(false, true), QStringLiteral("TOTAL"));
    QCOMPARE(T::totalLabel(true, false), QStringLiteral("À rendre au client"));
    QCOMPARE(T::totalLabel(true, true), QStringLiteral("À RENDRE"));
    QCOMPARE(T::payText(false, false), QStringLiteral("PAYER (F4)"));
    QCOMPARE(T::payText(false, true), QStringLiteral("VALIDER LE RETOUR (F4)"));
    // A running submission wins over return mode: the button tells of the wait, not of the action.
    QCOMPARE(T::payText(true, true), QStringLiteral("Traitement…"));
    QCOMPARE(T::returnBanner(QStringLiteral("T-0012")), QStringLiteral("MODE RETOUR sur ticket T-0012"));
    QCOMPARE(
        T::returnBanner(std::nullopt), QStringLiteral("MODE RETOUR - ajustez les quantités à retourner"));
    // A ticket code that is present but blank gives the same banner as no code, so the text does
    // not end in "sur ticket" with nothing after it.
    QCOMPARE(T::returnBanner(QString()), QStringLiteral("MODE RETOUR - ajustez les quantités à retourner"));
    QCOMPARE(T::discountText(12.5), QStringLiteral("Remise 12.50 %"));
}

// These functions need no application object, so none is created. The moc file is included below
// because the Q_OBJECT class is defined in this source file rather than in a header.
QTEST_APPLESS_MAIN(TestCartLineTexts)
#include "test_cart_line_texts.moc"
