/*
 * Checks how a recorded sale is turned back into a printable ticket: payments summed by mode, the
 * mode label, the paid and change figures, the lines and the header. Each case starts from a small
 * sale built by two helpers, alters the fields it is about, and passes it to the sale_ticket
 * functions. Data slots feed the table-driven tests, while the line and header tests change one
 * sale in steps, so their later checks depend on the earlier assignments. The last pair covers
 * sales whose figures must be refused with an exception instead of giving a ticket.
 */
#include "features/pos/state/sale_ticket.h"

#include <QJsonObject>
#include <QTest>

#include <limits>

using namespace zantiro;

namespace {

using Payments = std::optional<QList<QJsonObject>>;

// The id 7 set here is what ticketHeader expects back as the ticket id. An unset payments value
// and an empty list are different inputs, so the parameter stays optional.
Sale saleOf(double total, Payments payments)
{
    Sale sale;
    sale.id = 7;
    sale.totalAmount = total;
    sale.payments = std::move(payments);
    return sale;
}

// Product id and name are optional so that a test can leave out either one and reach the fallback
// name. The total is that of the whole line; the unit price is left for the code under test to
// derive.
Saleligne lineOf(
    std::optional<qint64> productId, std::optional<QString> name, double quantity, double totalTtc)
{
    Saleligne line;
    line.productId = productId;
    line.productName = std::move(name);
    line.quantity = quantity;
    line.totalTtc = totalTtc;
    return line;
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows of the
// slot with the same name before it. A renamed test therefore needs its data slot renamed too.
class TestSaleTicket : public QObject {
    Q_OBJECT

private slots:
    void paymentsBySum_data();
    void paymentsBySum();
    void modeLabel_data();
    void modeLabel();
    void reprintSettlement_data();
    void reprintSettlement();
    void ticketLines();
    void ticketHeader();
    void figuresNoTillHolds_data();
    void figuresNoTillHolds();
};

// Expected values are positional: the sale total, then cash, card, cheque, gift card, meal ticket
// and on account. A reordering of the fields of PaymentModels would silently change what these
// rows mean.
void TestSaleTicket::paymentsBySum_data()
{
    QTest::addColumn<Payments>("payments");
    QTest::addColumn<std::optional<PaymentModels>>("expected");
    // Payments {} holds no list at all, while the next row holds a list with nothing in it. Both
    // must give no payments, not a set of zeros.
    QTest::newRow("no list") << Payments {} << std::optional<PaymentModels> {};
    QTest::newRow("empty list") << Payments { QList<QJsonObject> {} } << std::optional<PaymentModels> {};
    // What was handed over counts, not what was kept.
    QTest::newRow("cash given 50 for 20")
        << Payments { { { { "paymentType", "CASH" }, { "amount", 20 }, { "givenAmount", 50 } } } }
        << std::optional(PaymentModels { 20, 50, 0, 0, 0, 0, 0 });
    // A given amount of 0 counts as not recorded, so the cash figure falls back to the amount, 20.
    QTest::newRow("cash without given")
        << Payments { { { { "paymentType", "CASH" }, { "amount", 20 }, { "givenAmount", 0 } } } }
        << std::optional(PaymentModels { 20, 20, 0, 0, 0, 0, 0 });
    // Covers three tolerances at once: the key "type" in place of "paymentType", a lower-case
    // short name, and the text "12.5" read as the number 12.5.
    QTest::newRow("card by its short name, lower-cased, under type, amount as text")
        << Payments { { { { "type", "card" }, { "amount", "12.5" } } } }
        << std::optional(PaymentModels { 20, 0, 12.5, 0, 0, 0, 0 });
    // The two card payments make 1.0004 + 2 = 3.0004, rounded to 3. ON_ACCOUNT and CREDIT share
    // one figure, 6 + 1 = 7.
    QTest::newRow("each mode summed and rounded")
        << Payments { { { { "paymentType", "CREDIT_CARD" }, { "amount", 1.0004 } },
               { { "paymentType", "CREDIT_CARD" }, { "amount", 2 } },
               { { "paymentType", "CHECK" }, { "amount", 3 } },
               { { "paymentType", "GIFT_CARD" }, { "amount", 4 } },
               { { "paymentType", "MEAL_TICKET" }, { "amount", 5 } },
               { { "paymentType", "ON_ACCOUNT" }, { "amount", 6 } },
               { { "paymentType", "CREDIT" }, { "amount", 1 } } } }
        << std::optional(PaymentModels { 20, 0, 3, 3, 4, 5, 7 });
    // A list that is not empty gives a value even when none of its entries counts: the total stays
    // 20 and each mode is 0. Only a missing or empty list gives none.
    QTest::newRow("unknown type and unreadable amount ignored")
        << Payments { { { { "paymentType", "BITCOIN" }, { "amount", 9 } },
               { { "paymentType", "CHECK" }, { "amount", "abc" } } } }
        << std::optional(PaymentModels { 20, 0, 0, 0, 0, 0, 0 });
}

void TestSaleTicket::paymentsBySum()
{
    QFETCH(Payments, payments);
    QFETCH(std::optional<PaymentModels>, expected);
    // The sale total of 20 passed here is the first figure of each expected value, so the two must
    // be changed together.
    QCOMPARE(sale_ticket::paymentsFromSale(saleOf(20, payments)), expected);
}

void TestSaleTicket::modeLabel_data()
{
    QTest::addColumn<Payments>("payments");
    QTest::addColumn<QString>("label");
    QTest::newRow("none") << Payments {} << "Non precise";
    QTest::newRow("unknown only") << Payments { { { { "paymentType", "BITCOIN" }, { "amount", 20 } } } }
                                  << "Non precise";
    // 0.0004 comes to 0 at the thousandth, so the cash payment is treated as absent and the label
    // is the same as with no payments.
    QTest::newRow("below a thousandth")
        << Payments { { { { "paymentType", "CASH" }, { "amount", 0.0004 } } } } << "Non precise";
    QTest::newRow("card and on account") << Payments { { { { "paymentType", "CARD" }, { "amount", 10 } },
        { { "paymentType", "ON_ACCOUNT" }, { "amount", 10 } } } }
                                         << "Carte + Credit";
    // The payments are listed in the reverse of the expected order, which shows that the label
    // follows a fixed order of modes and not the order of the list.
    QTest::newRow("every mode, in order")
        << Payments { { { { "paymentType", "ON_ACCOUNT" }, { "amount", 1 } },
               { { "paymentType", "MEAL_TICKET" }, { "amount", 1 } },
               { { "paymentType", "GIFT_CARD" }, { "amount", 1 } },
               { { "paymentType", "CHECK" }, { "amount", 1 } },
               { { "paymentType", "CREDIT_CARD" }, { "amount", 1 } },
               { { "paymentType", "CASH" }, { "amount", 1 } } } }
        << "Especes + Carte + Cheque + Carte cadeau + Carte resto + Credit";
}

void TestSaleTicket::modeLabel()
{
    QFETCH(Payments, payments);
    QFETCH(QString, label);
    QCOMPARE(sale_ticket::paymentModeLabelFromSale(saleOf(20, payments)), label);
}

void TestSaleTicket::reprintSettlement_data()
{
    QTest::addColumn<std::optional<double>>("paidAmount");
    QTest::addColumn<std::optional<double>>("renderedAmount");
    QTest::addColumn<bool>("withPayments");
    QTest::addColumn<double>("paid");
    QTest::addColumn<double>("change");
    // The cash handed over goes to the payments; the change is not made of it.
    QTest::newRow("paid 20 of 20, given 50")
        << std::optional(20.0) << std::optional<double> {} << true << 20.0 << 0.0;
    // A recorded change wins over a computed one: paid minus total would give 20 - 20 = 0, yet 30
    // is expected.
    QTest::newRow("rendered as recorded")
        << std::optional(20.0) << std::optional(30.0) << true << 20.0 << 30.0;
    // With no change recorded, it is the excess of the paid amount over the total: 25 - 20 = 5.
    QTest::newRow("paid above the total")
        << std::optional(25.0) << std::optional<double> {} << true << 25.0 << 5.0;
    QTest::newRow("no paid amount: the total")
        << std::optional<double> {} << std::optional<double> {} << false << 20.0 << 0.0;
}

void TestSaleTicket::reprintSettlement()
{
    QFETCH(std::optional<double>, paidAmount);
    QFETCH(std::optional<double>, renderedAmount);
    QFETCH(bool, withPayments);
    // The payment has 50 handed over for 20, so a change wrongly derived from the cash given would
    // show up as 30 in the first row.
    Sale sale = saleOf(20,
        withPayments ? Payments { { { { "paymentType", "CASH" }, { "amount", 20 }, { "givenAmount", 50 } } } }
                     : Payments {});
    sale.paidAmount = paidAmount;
    sale.renderedAmount = renderedAmount;
    const std::optional<PaymentModels> payments = sale_ticket::paymentsFromSale(sale);
    // Makes sure the row really exercises the case it names, with or without payments, before the
    // settlement is judged.
    QCOMPARE(payments.has_value(), withPayments);
    const sale_ticket::Settlement settled = sale_ticket::settlementOf(sale, payments);
    // QTEST compares with the named column of the current row, so these two columns need no
    // QFETCH.
    QTEST(settled.paid, "paid");
    QTEST(settled.change, "change");
}

void TestSaleTicket::ticketLines()
{
    Sale sale = saleOf(30, {});
    // One ordinary line with a padded name, one with neither product id nor usable name and a
    // quantity of 0, and one without a name whose total is negative.
    sale.saleDetails = { lineOf(9, QStringLiteral("  Bague  "), 4, 30),
        lineOf(std::nullopt, QStringLiteral(" "), 0, 5), lineOf(12, std::nullopt, 1, -10) };
    sale.saleDetails[0].numberPiece = 2;

    const PosTicket sold = sale_ticket::ticketFromSale(sale);
    QCOMPARE(sold.cartItems.size(), 3);
    const PosLine& ring = sold.cartItems[0];
    QCOMPARE(ring.name, std::optional(QStringLiteral("Bague")));
    // The unit price is derived from the line total: 30 / 4 = 7.5.
    QCOMPARE(ring.unitPrice, 7.5);
    QCOMPARE(ring.quantity, 4.0);
    QCOMPARE(ring.productId, 9);
    QCOMPARE(ring.numberPiece, std::optional<qint64>(2));
    QCOMPARE(ring.totalPrice, std::optional(30.0));
    QCOMPARE(ring.lineType, PosLineType::sale);
    // A line rebuilt from a sale has no cart line id and no return quantities, so these must stay
    // unset and not become 0.
    QVERIFY(!ring.id && !ring.soldQuantity && !ring.alreadyReturnedQuantity);
    // A blank name is replaced by "Article " and the product id. Here there is no id either, so
    // the text ends with the space.
    QCOMPARE(sold.cartItems[1].name, std::optional(QStringLiteral("Article ")));
    // With a quantity of 0 there is nothing to divide the total of 5 by, so the price is 0 and not
    // infinity.
    QCOMPARE(sold.cartItems[1].unitPrice, 0.0);
    QCOMPARE(sold.cartItems[1].productId, 0);
    QCOMPARE(sold.cartItems[2].name, std::optional(QStringLiteral("Article 12")));
    // The ticket shows the amount without its sign: a stored total of -10 comes out as 10.
    QCOMPARE(sold.cartItems[2].totalPrice, std::optional(10.0));

    // Prices come rounded to the thousandth.
    sale.saleDetails = { lineOf(9, QStringLiteral("Vis"), 3, 10) };
    // 10 / 3 = 3.3333..., cut to 3.333 by the rounding.
    QCOMPARE(sale_ticket::ticketFromSale(sale).cartItems[0].unitPrice, 3.333);

    // The kind of line is taken from the type of the sale, so changing the sale alone is enough to
    // turn its line into a return.
    sale.type = SaleType::returnSale;
    QCOMPARE(sale_ticket::ticketFromSale(sale).cartItems[0].lineType, PosLineType::returnLine);
}

void TestSaleTicket::ticketHeader()
{
    Sale sale = saleOf(20, Payments { { { { "paymentType", "CASH" }, { "amount", 20 } } } });
    // No document number is set yet, so the ticket must take the code as its number.
    sale.code = QStringLiteral("VTE-7");
    sale.saleDate.dateTime = QDateTime(QDate(2026, 3, 2), QTime(10, 15));
    PosTicket ticket = sale_ticket::ticketFromSale(sale);
    QCOMPARE(ticket.id, 7);
    QCOMPARE(ticket.documentNumber, std::optional(QStringLiteral("VTE-7")));
    QCOMPARE(ticket.createdAt, sale.saleDate.dateTime);
    QCOMPARE(ticket.clientName, std::optional(QStringLiteral("Client Comptoir")));
    QCOMPARE(ticket.paymentMode, std::optional(QStringLiteral("Especes")));

    sale.id.reset();
    // The code VTE-7 is still set, so the second half also proves that a document number takes
    // precedence over the code.
    sale.documentNumber = QStringLiteral("TK-1");
    Client client;
    client.firstName = QStringLiteral("Amel");
    client.lastName = QStringLiteral("Trabelsi");
    sale.client = client;
    ticket = sale_ticket::ticketFromSale(sale);
    // A sale without an id gives a ticket with id 0.
    QCOMPARE(ticket.id, 0);
    QCOMPARE(ticket.documentNumber, std::optional(QStringLiteral("TK-1")));
    QCOMPARE(ticket.clientName, std::optional(client.fullName()));
}

void TestSaleTicket::figuresNoTillHolds_data()
{
    QTest::addColumn<Sale>("sale");
    QTest::addColumn<bool>("printable");
    // Each row gets its own fresh sale, altered by the callable passed in, so a change made for
    // one row can't leak into another.
    const auto with = [](auto change) {
        Sale sale = saleOf(20, Payments { { { { "paymentType", "CASH" }, { "amount", 20 } } } });
        sale.saleDetails = { lineOf(5, QStringLiteral("Lot"), 2, 20) };
        change(sale);
        return sale;
    };
    // The unaltered sale must print. Without this row, a conversion that refused everything would
    // pass the other rows.
    QTest::newRow("as sold") << with([](Sale&) {}) << true;
    // 1e308 still fits in a double and is finite, so a check for infinity and NaN alone would let
    // this row through.
    QTest::newRow("quantity 1e308") << with([](Sale& s) { s.saleDetails[0].quantity = 1e308; }) << false;
    QTest::newRow("line total -1e308") << with([](Sale& s) { s.saleDetails[0].totalTtc = -1e308; }) << false;
    QTest::newRow("total NaN") << with([](Sale& s) {
        s.totalAmount = std::numeric_limits<double>::quiet_NaN();
    }) << false;
    QTest::newRow("change 1e308") << with([](Sale& s) { s.renderedAmount = 1e308; }) << false;
    QTest::newRow("cash given 1e308")
        << with([](Sale& s) { (*s.payments)[0].insert("givenAmount", 1e308); }) << false;
    // Amounts are also read from text, so the limit has to hold after the text is converted and
    // not just for JSON numbers.
    QTest::newRow("cash given as the text 1e308")
        << with([](Sale& s) { (*s.payments)[0].insert("givenAmount", "1e308"); }) << false;
}

// A sale read back with a figure no till holds prints nothing.
void TestSaleTicket::figuresNoTillHolds()
{
    QFETCH(Sale, sale);
    QFETCH(bool, printable);
    // Printable rows check that the single line survives; the others must throw UnreadableSale
    // itself, not just fail in some way.
    if (printable)
        QCOMPARE(sale_ticket::ticketFromSale(sale).cartItems.size(), 1);
    else
        QVERIFY_THROWS_EXCEPTION(sale_ticket::UnreadableSale, sale_ticket::ticketFromSale(sale));
}

// No application object is created, so code that needs an event loop can't be tested here.
QTEST_APPLESS_MAIN(TestSaleTicket)
#include "test_sale_ticket.moc"
