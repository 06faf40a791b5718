/*
 * Checks the bytes TicketPrinter builds for receipts and closing tickets, in part against golden
 * hex fixtures. Builders in the anonymous namespace make shops, lines and payments; data slots
 * combine them into rows, and test slots send those through build, buildClosing, ascii or
 * charsPerLine. The sale's date and number are fixed in a helper, so a receipt can be compared
 * byte for byte, and changing a shared helper can invalidate several fixtures at once. The
 * bytesDiffer helper, which describes where two byte arrays part, is tested here too.
 */
#include "features/pos/public/pos_line.h"
#include "features/pos/public/ticket_printer.h"
#include "features/printing/hex_fixture.h"

#include <QTest>

#include <limits>

using namespace zantiro;
using namespace zantiro::test;

Q_DECLARE_METATYPE(zantiro::TicketConfig)
Q_DECLARE_METATYPE(zantiro::PosTicket)
Q_DECLARE_METATYPE(zantiro::TicketBuildOptions)
Q_DECLARE_METATYPE(zantiro::PaymentModels)

class TestTicketPrinter : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls the slot ending in _data first, then runs its partner once per row, so both
    // halves of a pair must be renamed together.
    void receipts_data();
    void receipts();
    void aRefundPrintsNoSurplus_data();
    void aRefundPrintsNoSurplus();
    void closingTicket();
    void closingTicketIsTheSameOnEveryPaper();
    void emptyClosingTicket();
    void aDifferenceIsShownWhereItIs_data();
    void aDifferenceIsShownWhereItIs();
    void folding_data();
    void folding();
    void moneyAndWidths();
    void widthsThePaperCannotPrint_data();
    void widthsThePaperCannotPrint();
    void figuresNoTillHolds();
};

namespace {

// The spaces around the address and the blank tax id are test input: the fixtures hold what the
// printer makes of them, so tidying these strings would lose that coverage.
TicketConfig narrowShop()
{
    TicketConfig config;
    config.shopName = QStringLiteral("Épicerie Centrale");
    config.shopAddress = QStringLiteral("  12 rue de Marseille  ");
    config.shopPhone = QStringLiteral("71 000 111");
    config.taxId = QStringLiteral("   "); // blank: no line
    config.is80mm = false;
    return config;
}

TicketConfig wideShop()
{
    TicketConfig config = narrowShop();
    config.is80mm = true;
    config.taxId = QStringLiteral(" 1234567/A ");
    config.footer = QStringLiteral("À bientôt !");
    return config;
}

// A line without a name takes std::nullopt, which is distinct from an empty name. Fields not set
// here keep their defaults, so a return has to set lineType afterwards.
PosLine line(std::optional<QString> name, double quantity, double unitPrice, qint64 productId = 1)
{
    PosLine l;
    l.name = std::move(name);
    l.quantity = quantity;
    l.unitPrice = unitPrice;
    l.productId = productId;
    return l;
}

// The creation time is a constant because the current time would make the golden bytes differ from
// run to run.
PosTicket ticket(QList<PosLine> lines, std::optional<QString> documentNumber = QStringLiteral("42"))
{
    PosTicket t;
    t.id = 9;
    t.documentNumber = std::move(documentNumber);
    t.createdAt = QDateTime(QDate(2026, 3, 4), QTime(14, 7, 45));
    t.cartItems = std::move(lines);
    return t;
}

// Quantity times price gives 3 + 1.125 + 12.5 = 16.625, below the 20 paid in the rows that use
// this basket.
QList<PosLine> threeArticles()
{
    return { line(QStringLiteral("[A1]  café crème"), 2, 1.5), line(std::nullopt, 0.75, 1.5, 7),
        line(QStringLiteral("Chocolat noir extra fin 70%"), 1, 12.5) };
}

TicketBuildOptions paying(PaymentModels payments, bool isRePrinter = false)
{
    TicketBuildOptions options;
    options.payments = payments;
    options.isRePrinter = isRePrinter;
    return options;
}

} // namespace

void TestTicketPrinter::receipts_data()
{
    QTest::addColumn<TicketConfig>("config");
    QTest::addColumn<PosTicket>("ticket");
    QTest::addColumn<TicketBuildOptions>("options");
    QTest::addColumn<QString>("fixture");

    TicketBuildOptions paid20;
    paid20.paidAmount = 20;
    QTest::newRow("narrow, tag and accents")
        << narrowShop() << ticket(threeArticles()) << paid20 << "receipt_narrow.hex";
    // The ticket carries one client and the options another, so the fixture also settles which of
    // the two is printed.
    TicketBuildOptions paid20Client = paid20;
    paid20Client.clientName = QStringLiteral("  Mme Ben Salah  ");
    PosTicket withOwnClient = ticket(threeArticles());
    withOwnClient.clientName = QStringLiteral("Autre client");
    QTest::newRow("wide, client given") << wideShop() << withOwnClient << paid20Client << "receipt_wide.hex";
    QTest::newRow("no lines") << narrowShop() << ticket({}) << TicketBuildOptions {}
                              << "receipt_no_lines.hex";

    const PosTicket basket = ticket({ line(QStringLiteral("Panier garni"), 1, 17.25) });
    QTest::newRow("cash 20 on 17.25")
        << narrowShop() << basket << paying({ .totalToPay = 17.25, .cashGiven = 20 }) << "receipt_cash.hex";
    QTest::newRow("card 30 on 25") << narrowShop() << ticket({ line(QStringLiteral("Panier garni"), 1, 25) })
                                   << paying({ .totalToPay = 25, .cardAmount = 30 })
                                   << "receipt_card_surplus.hex";
    const PosTicket meal = ticket({ line(QStringLiteral("Panier garni"), 1, 9) });
    QTest::newRow("meal ticket 10, first print")
        << narrowShop() << meal << paying({ .totalToPay = 9, .mealTicketGross = 10 })
        << "receipt_meal_ticket.hex";
    // The first print gets the gross 10 and the reprint the net 9, a tenth less, yet both rows
    // share one fixture. The reprint flag must keep the reduction from being taken twice, which
    // would turn 9 into 8.1.
    QTest::newRow("meal ticket net 9, reprint")
        << narrowShop() << meal << paying({ .totalToPay = 9, .mealTicketGross = 9 }, true)
        << "receipt_meal_ticket.hex";
    QTest::newRow("on account") << narrowShop() << basket
                                << paying({ .totalToPay = 17.25, .cashGiven = 10, .onAccountAmount = 7.25 })
                                << "receipt_on_account.hex";

    // The paper stays at its default of 42 columns, so this row shows an override of 48 winning
    // over it.
    TicketConfig override48;
    override48.shopName = QStringLiteral("Épicerie Centrale");
    override48.charsPerLineOverride = 48;
    QTest::newRow("override 48 on wide")
        << override48
        << ticket({ line(QStringLiteral("[X9] Assortiment de macarons fins"), 1, 8) }, std::nullopt)
        << paying({ .totalToPay = 8, .cashGiven = 8 }) << "receipt_override_48.hex";
}

void TestTicketPrinter::receipts()
{
    // Inside this body the fetched ticket hides the helper function of the same name.
    QFETCH(TicketConfig, config);
    QFETCH(PosTicket, ticket);
    QFETCH(TicketBuildOptions, options);
    QFETCH(QString, fixture);
    COMPARE_BYTES(TicketPrinter(config).build(ticket, options), readHexFixture(fixture));
}

// Taken minus due gives 0 + 1.125 = 1.125 in the first row and 2 + 1.125 = 3.125 in the second, so
// a plain subtraction would report a surplus in both.
void TestTicketPrinter::aRefundPrintsNoSurplus_data()
{
    QTest::addColumn<PaymentModels>("payments");
    QTest::newRow("nothing taken") << PaymentModels { .totalToPay = -1.125 };
    QTest::newRow("card on a refund") << PaymentModels { .totalToPay = -1.125, .cardAmount = 2 };
}

// A return hands money back: the warning of a non-cash overpayment has no place on its receipt.
void TestTicketPrinter::aRefundPrintsNoSurplus()
{
    QFETCH(PaymentModels, payments);
    // Quantity and price stay positive on a returned line; lineType marks it as a return, and the
    // receipt must still show -1,125.
    PosLine returned = line(QStringLiteral("Panier garni"), 1, 1.125);
    returned.lineType = PosLineType::returnLine;
    const QByteArray bytes = TicketPrinter(narrowShop()).build(ticket({ returned }), paying(payments));
    QVERIFY(!bytes.contains("SURPLUS"));
    QVERIFY(bytes.contains("-1,125"));
}

void TestTicketPrinter::closingTicket()
{
    const QStringList lines { "", "  Clôture caisse  ", "\r", "Total: 120,500\r", "Château", "   " };
    COMPARE_BYTES(TicketPrinter(narrowShop()).buildClosing(lines), readHexFixture("closing.hex"));
}

// The two shops differ in paper, tax id and footer, so equal bytes mean that none of these reaches
// a closing ticket.
void TestTicketPrinter::closingTicketIsTheSameOnEveryPaper()
{
    const QStringList lines { "Z de caisse", "Especes: 10,000" };
    QCOMPARE(TicketPrinter(narrowShop()).buildClosing(lines), TicketPrinter(wideShop()).buildClosing(lines));
}

void TestTicketPrinter::emptyClosingTicket()
{
    COMPARE_BYTES(TicketPrinter(narrowShop()).buildClosing({}),
        parseHexFixture("1B 40  1B 64 02  0A 0A 0A 0A 0A 1D 56 31"));
}

void TestTicketPrinter::aDifferenceIsShownWhereItIs_data()
{
    QTest::addColumn<QByteArray>("actual");
    QTest::addColumn<QString>("shown");
    const QByteArray receipt = readHexFixture("receipt_narrow.hex");
    QByteArray otherCut = receipt;
    otherCut[otherCut.size() - 1] = 'A';
    // Offsets count from zero: in a receipt of 300 bytes the replaced one is byte 299. Replacing a
    // byte keeps the length, hence the same %2 for both sizes.
    const QString last = QString::number(receipt.size() - 1);
    QTest::newRow("another cut, at the end")
        << otherCut
        << QStringLiteral("the bytes part at byte %1 (actual %2 bytes, expected %2)")
               .arg(last)
               .arg(receipt.size());
    QTest::newRow("a byte more") << receipt + '\n' << QStringLiteral("[LF]");
    QTest::newRow("the cut missing") << receipt.chopped(1) << QStringLiteral("[end]");
}

// A golden receipt that differs says where, decoded, wherever it is in the receipt.
void TestTicketPrinter::aDifferenceIsShownWhereItIs()
{
    QFETCH(QByteArray, actual);
    QFETCH(QString, shown);
    const QByteArray receipt = readHexFixture("receipt_narrow.hex");
    QVERIFY(receipt.endsWith("\x1D\x56\x31")); // the receipt ends with its cut
    const QString said = bytesDiffer(actual, receipt);
    QVERIFY2(said.contains(shown), qPrintable(said));
    // The three rows differ in the last byte of the cut or right after it, so the decoded
    // surroundings must include the cut command.
    QVERIFY2(said.contains(QStringLiteral("GS 'V'")), qPrintable(said));
    QCOMPARE(bytesDiffer(receipt, receipt), QString());
}

void TestTicketPrinter::folding_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("folded");
    QTest::newRow("accents, case kept") << "Épicerie Crème ÀÙÔÎÏÇ èêàùôîïç"
                                        << "Epicerie Creme AUOIIC eeauoiic";
    QTest::newRow("euro and no-break space") << "10\u00A0€"
                                             << "10 EUR";
    // The French thousands separator keeps its column on paper.
    QTest::newRow("narrow no-break space") << "1\u202F234,500"
                                           << "1 234,500";
    // Characters outside the list vanish without a substitute while the spaces around them stay,
    // which is where the four trailing spaces come from.
    QTest::newRow("outside the list") << "Château ñ ü – ☕"
                                      << "Chteau    ";
    QTest::newRow("controls") << "a\tb\nc"
                              << "abc";
    QTest::newRow("only Arabic") << "حليب"
                                 << "";
}

void TestTicketPrinter::folding()
{
    QFETCH(QString, text);
    QFETCH(QString, folded);
    QCOMPARE(TicketPrinter::ascii(text), folded);
}

void TestTicketPrinter::moneyAndWidths()
{
    QCOMPARE(TicketPrinter::moneyShort(12.5), QStringLiteral("12,500"));
    QCOMPARE(TicketPrinter::moneyShort(-3), QStringLiteral("-3,000"));
    // The fraction 0.0625 is exact in binary, so this is a true tie at the third decimal: 063
    // shows it rounding away from zero, where rounding to even would give 062.
    QCOMPARE(TicketPrinter::moneyShort(1234567.0625), QStringLiteral("1234567,063"));
    // A negative amount that rounds to zero loses its sign instead of printing as -0,000.
    QCOMPARE(TicketPrinter::moneyShort(-0.0001), QStringLiteral("0,000"));

    TicketConfig config;
    QCOMPARE(TicketPrinter(config).charsPerLine(), 42);
    config.is80mm = false;
    QCOMPARE(TicketPrinter(config).charsPerLine(), 32);
    config.charsPerLineOverride = 40;
    QCOMPARE(TicketPrinter(config).charsPerLine(), 40);
    // An override below 1 would leave no room for names: the paper's figure stays.
    for (const int ignored : { 0, -5 }) {
        config.charsPerLineOverride = ignored;
        QCOMPARE(TicketPrinter(config).charsPerLine(), 32);
    }
}

// The upper limit depends on the paper: 64 is used on 80 mm but refused on 58 mm, where 48 still
// passes. At the low end 16 is used and 5 refused, although 5 is positive. A refused override
// falls back to the paper's 42 or 32, not to the nearest usable width.
void TestTicketPrinter::widthsThePaperCannotPrint_data()
{
    QTest::addColumn<bool>("is80mm");
    QTest::addColumn<int>("override");
    QTest::addColumn<int>("used");
    QTest::newRow("2147483647 on 80 mm") << true << 2147483647 << 42;
    QTest::newRow("1000 on 80 mm") << true << 1000 << 42;
    QTest::newRow("0 on 80 mm") << true << 0 << 42;
    QTest::newRow("-1 on 58 mm") << false << -1 << 32;
    QTest::newRow("-2147483648 on 58 mm") << false << std::numeric_limits<int>::min() << 32;
    QTest::newRow("64 on 58 mm") << false << 64 << 32;
    QTest::newRow("5 on 80 mm") << true << 5 << 42;
    QTest::newRow("64 on 80 mm") << true << 64 << 64;
    QTest::newRow("48 on 58 mm") << false << 48 << 48;
    QTest::newRow("16 on 58 mm") << false << 16 << 16;
}

// A width no paper prints is ignored, as one below 1 always was: the paper's own, bytes bounded.
void TestTicketPrinter::widthsThePaperCannotPrint()
{
    QFETCH(bool, is80mm);
    QFETCH(int, override);
    QFETCH(int, used);
    TicketConfig config = is80mm ? wideShop() : narrowShop();
    config.charsPerLineOverride = override;
    const TicketPrinter printer(config);
    QCOMPARE(printer.charsPerLine(), used);
    const PosTicket sale = ticket({ line(QStringLiteral("[X9] Assortiment de macarons fins"), 2, 8) });
    TicketBuildOptions options;
    options.payments = PaymentModels { 16, 20, 0, 0, 0, 0, 0 };
    const QByteArray bytes = printer.build(sale, options);
    // A single line padded to 2147483647 columns would take about 2 GB, so this cap fails if a
    // refused width still reaches the layout.
    QVERIFY(bytes.size() < 4096);
}

// The builder does not trust its input to be sane: no number is converted out of range.
void TestTicketPrinter::figuresNoTillHolds()
{
    // The products are 1e308, -2e300 and NaN, while a 64-bit integer ends near 9.2e18. Converting
    // such a double to an integer is undefined in C++ and commonly yields -9223372036854775808,
    // which is why the test looks for that text.
    const PosTicket sale
        = ticket({ line(QStringLiteral("Lot"), 1e308, 1), line(QStringLiteral("Lot"), -1e300, 2),
            line(QStringLiteral("Lot"), std::numeric_limits<double>::quiet_NaN(), 2) });
    const QByteArray bytes = TicketPrinter(narrowShop()).build(sale, {});
    QVERIFY(!bytes.contains("-9223372036854775808"));
    QVERIFY(bytes.size() < 8192);
}

QTEST_GUILESS_MAIN(TestTicketPrinter)
#include "test_ticket_printer.moc"
