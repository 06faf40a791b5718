// The stand-in counts its documents' figures in decimals, each step rounded half away from zero to the
// millime, as the editors and the till do: the list and the editor agree on every line.

#include "common/money/decimal_money.h"
#include "standin/books/quotation_book.h"
#include "standin/books/receipt_order_book.h"
#include "standin/books/sales_book.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

using namespace zantiro::standin;

namespace {

// Every book call here passes this one tenant; the books themselves are created inside each test,
// so no document carries over from one row to the next.
const QString kTenant = QStringLiteral("figures");

// A missing or empty array gives an empty object rather than a crash: its figures then read as 0,
// and as no row expects 0 the comparison fails.
QJsonObject firstLine(const QJsonObject& document, const char* lines)
{
    return document.value(QLatin1StringView(lines)).toArray().first().toObject();
}

} // namespace

// Two tests: lines() runs one priced line through three kinds of document and expects the same
// figures from each, returnLine() covers a negative quantity with FODEC. QCOMPARE on doubles
// allows only a tiny relative difference, so a figure one millime off fails.
class TestStandinDocumentFigures : public QObject {
    Q_OBJECT

private slots:
    void lines_data()
    {
        // Rows stream their values in this column order, and QFETCH finds them by these names and
        // types: a column added or moved must be changed in every row and in lines().
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("discountRate"); // a fraction
        QTest::addColumn<double>("tvaRate");
        QTest::addColumn<double>("tva");
        QTest::addColumn<double>("ttc");
        QTest::newRow("2.250 at 19 %") << 2.25 << 1.0 << 0.0 << 0.19 << 0.428 << 2.678;
        // 3.350 x 0.19 = 0.6365, an exact half: away from zero gives 0.637, where rounding half to
        // even would give 0.636. The 2.250 row (0.4275) gives 0.428 under both rules.
        QTest::newRow("3.350 at 19 %") << 3.35 << 1.0 << 0.0 << 0.19 << 0.637 << 3.987;
        QTest::newRow("1.150 at 19 %") << 1.15 << 1.0 << 0.0 << 0.19 << 0.219 << 1.369;
        QTest::newRow("0.150 at 19 %") << 0.15 << 1.0 << 0.0 << 0.19 << 0.029 << 0.179;
        QTest::newRow("0.950 at 19 %") << 0.95 << 1.0 << 0.0 << 0.19 << 0.181 << 1.131;
        QTest::newRow("0.950 at 13 %") << 0.95 << 1.0 << 0.0 << 0.13 << 0.124 << 1.074;
        QTest::newRow("0.450 at 13 %") << 0.45 << 1.0 << 0.0 << 0.13 << 0.059 << 0.509;
        QTest::newRow("2.050 at 7 %") << 2.05 << 1.0 << 0.0 << 0.07 << 0.144 << 2.194;
        QTest::newRow("10.250 at 19 %") << 10.25 << 1.0 << 0.0 << 0.19 << 1.948 << 12.198;
        // 3.333 less 12.5 % is 2.916375, so 2.916; VAT 0.55404 gives 0.554, and 2.916 + 0.554 =
        // 3.470.
        QTest::newRow("12,5 % off 3.333") << 3.333 << 1.0 << 0.125 << 0.19 << 0.554 << 3.470;
        QTest::newRow("quantity 1,5") << 2.25 << 1.5 << 0.0 << 0.19 << 0.641 << 4.016;
        // 3.333 x 0.333 = 1.109889, so a base of 1.110; VAT 0.2109 gives 0.211, and the total is
        // 1.321.
        QTest::newRow("quantity 0,333") << 3.333 << 0.333 << 0.0 << 0.19 << 0.211 << 1.321;
    }

    // A sale draft's line: VAT on the discounted base.
    void lines()
    {
        QFETCH(double, price);
        QFETCH(double, quantity);
        QFETCH(double, discountRate);
        QFETCH(double, tvaRate);
        QFETCH(double, tva);
        QFETCH(double, ttc);
        SalesBook book;
        const QJsonObject line { { QStringLiteral("quantity"), quantity },
            { QStringLiteral("unitPriceHt"), price }, { QStringLiteral("discountRate"), discountRate },
            { QStringLiteral("tvaRate"), tvaRate }, { QStringLiteral("fodecRate"), 0 } };
        // The line is sent twice so that the draft's total has something to add: for the first
        // row, 2.678 + 2.678 = 5.356.
        const QJsonObject draft = book.addDraft(
            kTenant, QJsonObject { { QStringLiteral("saleDetails"), QJsonArray { line, line } } });
        const QJsonObject stored = firstLine(draft, "saleDetails");
        QCOMPARE(stored.value(QLatin1StringView("totalTva")).toDouble(), tva);
        QCOMPARE(stored.value(QLatin1StringView("totalTtc")).toDouble(), ttc);
        // The total adds the lines' decimals exactly.
        QCOMPARE(draft.value(QLatin1StringView("totalAmount")).toDouble(),
            (zantiro::Money::of(ttc) + zantiro::Money::of(ttc)).toDouble());

        // A quotation and a receipt order without FODEC count the same line alike.
        QuotationBook quotations;
        const QJsonObject quotation = quotations.create(
            kTenant, QJsonObject { { QStringLiteral("lines"), QJsonArray { line } } }, QDate(2026, 1, 5));
        QCOMPARE(firstLine(quotation, "lines").value(QLatin1StringView("totalTtc")).toDouble(), ttc);
        // With a single line, the document's VAT must equal that line's.
        QCOMPARE(quotation.value(QLatin1StringView("totalTva")).toDouble(), tva);

        ReceiptOrderBook orders;
        // The price goes under another name here, grossPurchasePriceHt. applyStamp is false so
        // that the net to pay can be compared with the line's total alone.
        const QJsonObject order = orders.create(kTenant,
            QJsonObject { { QStringLiteral("supplierId"), 1 }, { QStringLiteral("warehouseId"), 1 },
                { QStringLiteral("applyStamp"), false },
                { QStringLiteral("orderDetails"),
                    QJsonArray { QJsonObject { { QStringLiteral("productId"), 7 },
                        { QStringLiteral("quantity"), quantity },
                        { QStringLiteral("grossPurchasePriceHt"), price },
                        { QStringLiteral("discountRate"), discountRate },
                        { QStringLiteral("tvaRate"), tvaRate }, { QStringLiteral("fodecRate"), 0 } } } } });
        QCOMPARE(firstLine(order, "orderDetails").value(QLatin1StringView("totalTtc")).toDouble(), ttc);
        QCOMPARE(order.value(QLatin1StringView("totalTva")).toDouble(), tva);
        QCOMPARE(order.value(QLatin1StringView("totalNetToPay")).toDouble(), ttc);
    }

    // A return's negative line rounds away from zero too.
    void returnLine()
    {
        ReceiptOrderBook orders;
        // No discountRate is sent: the expected figures are those of a line without discount.
        const QJsonObject order = orders.create(kTenant,
            QJsonObject { { QStringLiteral("supplierId"), 1 }, { QStringLiteral("warehouseId"), 1 },
                { QStringLiteral("applyStamp"), false },
                { QStringLiteral("orderDetails"),
                    QJsonArray { QJsonObject { { QStringLiteral("productId"), 7 },
                        { QStringLiteral("quantity"), -1 }, { QStringLiteral("grossPurchasePriceHt"), 2.25 },
                        { QStringLiteral("tvaRate"), 0.19 }, { QStringLiteral("fodecRate"), 0.01 } } } } });
        const QJsonObject line = firstLine(order, "orderDetails");
        // VAT is counted on the base with FODEC: -2.273 x 0.19 = -0.43187, so -0.432. On -2.25
        // alone it would be -0.428.
        QCOMPARE(line.value(QLatin1StringView("totalTtc")).toDouble(), -2.705); // -2.25 -0.023 -0.432
        // FODEC is -2.25 x 0.01 = -0.0225, an exact half: rounding halves upwards would give
        // -0.022.
        QCOMPARE(order.value(QLatin1StringView("totalTpf")).toDouble(), -0.023);
    }
};

// Runs on a QCoreApplication, so no display is needed. The moc include below must stay, as the
// Q_OBJECT class is defined in a .cpp.
QTEST_GUILESS_MAIN(TestStandinDocumentFigures)
#include "test_standin_document_figures.moc"
