// Stock exits without a server: the JSON read and written, the lines as they are counted and sent,
// the form's checks, and the exit ticket's lines and bytes.
#include "core/util/json_read.h"
#include "features/pos/public/ticket_printer.h"
#include "features/stock/stock_exit/data/stock_exit_model.h"
#include "features/stock/stock_exit/domain/stock_exit_form.h"
#include "features/stock/stock_exit/domain/stock_exit_ticket.h"
#include "features/stock/stock_exit/stock_exit_writes.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace zantiro;

namespace {

// Malformed text makes fromJson return a null document, whose object() is empty, so a typo in a
// literal shows up as missing fields and not as a parse error.
QJsonObject parse(const char* text) { return QJsonDocument::fromJson(text).object(); }

// The line total is derived, so line(5, 2, 1.5) carries 3.0. The product object and unitCostHt
// stay unset, as does the id unless one is passed.
StockExitLine line(qint64 productId, double quantity, double ttc, std::optional<qint64> id = {})
{
    StockExitLine l;
    l.id = id;
    l.productId = productId;
    l.quantity = quantity;
    l.numberPiece = 1;
    l.unitCostTtc = ttc;
    l.lineTotalTtc = ttc * quantity;
    return l;
}

Depot depot(qint64 id, const QString& name = {})
{
    Depot d;
    d.id = id;
    d.name = name;
    return d;
}

Article article(qint64 id, const QString& reference, const QString& name)
{
    Article a;
    a.id = id;
    a.reference = reference;
    a.name = name;
    return a;
}

// The worked example of the exit ticket.
StockExit example()
{
    // The amounts are typed by hand and must agree: 10 x 0.25 = 2.5 on the line and 2.5 as the
    // exit's total. The ticket tests expect these figures at fixed positions, so an edit here
    // reaches them too.
    StockExit exit;
    exit.id = 7;
    exit.numberBS = QStringLiteral("BS-2025-0007");
    exit.orderDate = QStringLiteral("2025-03-05T14:30:00");
    exit.warehouseId = 1;
    exit.warehouse = depot(1, QStringLiteral("Dépôt central"));
    exit.reason = QStringLiteral("Casse");
    exit.totalAmount = 2.5;
    StockExitLine l;
    l.productId = 3;
    l.product = article(3, QStringLiteral("VIS440"), QStringLiteral("Vis 4x40"));
    l.quantity = 10;
    l.unitCostTtc = 0.25;
    l.lineTotalTtc = 2.5;
    exit.orderDetails = { l };
    return exit;
}

// An empty override leaves the width to the paper, 42 characters for 80 mm and 32 for 58 mm.
// Passing std::nullopt as the footer clears it, while leaving the argument out gives "Merci".
TicketConfig config(
    bool is80mm, std::optional<int> override, std::optional<QString> footer = QStringLiteral("Merci"))
{
    TicketConfig c = defaultStockExitTicketConfig();
    c.is80mm = is80mm;
    c.charsPerLineOverride = override;
    c.footer = std::move(footer);
    return c;
}

// A fixed clock keeps the expected tickets repeatable. It shows on the ticket when the order date
// cannot be read.
const QDateTime kNow(QDate(2026, 1, 2), QTime(9, 5));

QString dashes(int n) { return QString(n, QLatin1Char('-')); }

} // namespace

// The macro must stand at global scope and before the first addColumn<StockExit>, because QTest
// stores the cells of a data table by their metatype.
Q_DECLARE_METATYPE(zantiro::StockExit)

class TestStockExitRecords : public QObject {
    Q_OBJECT

private slots:
    void readsExit_data();
    void readsExit();
    void refusesWrongShapes_data();
    void refusesWrongShapes();
    void writesOnlyWhatTheServerTakes();
    void formBody_data();
    void formBody();
    void normalisesRepeatedProducts();
    void formChecksInOrder_data();
    void formChecksInOrder();
    void ticketWorkedExample();
    void ticketWidths_data();
    void ticketWidths();
    void ticketLineCases_data();
    void ticketLineCases();
    void ticketReasonsAndFooter();
    void ticketBytesAreAscii();
    void aReadBackTakesOnlyTheExitAsSent_data();
    void aReadBackTakesOnlyTheExitAsSent();
};

void TestStockExitRecords::readsExit_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<qint64>("warehouseId");
    QTest::addColumn<bool>("hasWarehouse");
    QTest::addColumn<int>("lines");
    QTest::addColumn<double>("total");

    // The two keys disagree, 4 in the object and 9 beside it, so only a reader that prefers the
    // object passes.
    QTest::newRow("both warehouse keys: the object's id") << QByteArray(
        R"({"orderDate":"2025-01-01T00:00:00","warehouse":{"id":4,"name":"D"},"warehouseId":9,"totalAmount":3})")
                                                          << qint64(4) << true << 0 << 3.0;
    // A null total reads as 0. The date "x" passes as well: reading asks only that it be text and
    // does not parse it.
    QTest::newRow("only the id") << QByteArray(R"({"orderDate":"x","warehouseId":9,"totalAmount":null})")
                                 << qint64(9) << false << 0 << 0.0;
    QTest::newRow("neither") << QByteArray(R"({"orderDate":"x","orderDetails":[{"quantity":2}]})")
                             << qint64(0) << false << 1 << 0.0;
}

void TestStockExitRecords::readsExit()
{
    QFETCH(QByteArray, json);
    QFETCH(qint64, warehouseId);
    QFETCH(bool, hasWarehouse);
    QFETCH(int, lines);
    QFETCH(double, total);
    const StockExit exit = StockExitModel::fromJson(QJsonDocument::fromJson(json).object()).toEntity();
    QCOMPARE(exit.warehouseId, warehouseId);
    QCOMPARE(exit.warehouse.has_value(), hasWarehouse);
    QCOMPARE(exit.orderDetails.size(), lines);
    QCOMPARE(exit.totalAmount, total);
    QVERIFY(!exit.calcWithWeight);
}

void TestStockExitRecords::refusesWrongShapes_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("no orderDate") << QByteArray(R"({"id":1})");
    QTest::newRow("orderDate not text") << QByteArray(R"({"orderDate":5})");
    // This row and the two after it carry an acceptable orderDate, so that the wrong field alone
    // can cause the refusal.
    QTest::newRow("quantity as text") << QByteArray(R"({"orderDate":"x","orderDetails":[{"quantity":"2"}]})");
    QTest::newRow("total as text") << QByteArray(R"({"orderDate":"x","totalAmount":"2,5"})");
    // An id of 1.5 is refused rather than cut to 1, which would point at another record.
    QTest::newRow("fractional id") << QByteArray(R"({"orderDate":"x","id":1.5})");
}

void TestStockExitRecords::refusesWrongShapes()
{
    QFETCH(QByteArray, json);
    // The throw has to come from fromJson, as toEntity is not called, and an exception of an
    // unrelated type fails the test.
    QVERIFY_THROWS_EXCEPTION(JsonTypeError, StockExitModel::fromJson(QJsonDocument::fromJson(json).object()));
}

void TestStockExitRecords::writesOnlyWhatTheServerTakes()
{
    const StockExitLine read = StockExitLineModel::fromJson(
        parse(R"({"id":3,"product":{"id":12,"code":"C","name":"N"},"quantity":2,"numberPiece":1,
        "unitCostHt":1.5,"unitCostTtc":2,"lineTotalHt":3,"lineTotalTtc":4})"))
                                   .toEntity();
    QCOMPARE(read.productId, 12); // from the product object
    QCOMPARE(read.lineTotalTtc, 4.0);
    const QJsonObject written = StockExitLineModel::fromEntity(read).toJson();
    // Comparing whole objects also proves what is absent: the product object, unitCostTtc and both
    // line totals are read but must not be written back.
    QCOMPARE(written, parse(R"({"id":3,"productId":12,"quantity":2,"numberPiece":1,"unitCostHt":1.5})"));

    StockExit exit
        = StockExitModel::fromJson(parse(R"({"orderDate":"x","warehouse":{"id":4,"name":"D"}})")).toEntity();
    const QJsonObject body = StockExitModel::fromEntity(exit).toJson();
    QVERIFY(!body.contains(QLatin1StringView("warehouse")));
    QCOMPARE(body.value(QLatin1StringView("warehouseId")).toInteger(), 4);
    // Two keys were read and ten are written, so unset fields are still part of the body. The
    // count has to change along with toJson whenever a key is added or removed.
    QCOMPARE(body.keys().size(), 10);
}

void TestStockExitRecords::formBody_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QJsonValue>("sentNumber");
    QTest::addColumn<QJsonValue>("sentReason");
    // Blank input is treated differently per field: a number of spaces is sent as an empty string,
    // a reason of spaces as null.
    QTest::newRow("blanks") << QStringLiteral("  ") << QStringLiteral("  ") << QJsonValue(QString())
                            << QJsonValue(QJsonValue::Null);
    QTest::newRow("trimmed") << QStringLiteral(" BS-1 ") << QStringLiteral(" Casse ")
                             << QJsonValue(QStringLiteral("BS-1")) << QJsonValue(QStringLiteral("Casse"));
}

void TestStockExitRecords::formBody()
{
    QFETCH(QString, number);
    QFETCH(QString, reason);
    QFETCH(QJsonValue, sentNumber);
    QFETCH(QJsonValue, sentReason);
    StockExitForm form;
    form.number = number;
    form.reason = reason;
    form.date = QStringLiteral("2024-05-03");
    form.depot = depot(2, QStringLiteral("D"));
    form.lines = { line(5, 2, 1.5) };
    const QJsonObject body = StockExitModel::fromEntity(stockExitFromForm(form)).toJson();
    QCOMPARE(body.value(QLatin1StringView("numberBS")), sentNumber);
    QCOMPARE(body.value(QLatin1StringView("reason")), sentReason);
    // An absent key would give Undefined, which is not equal to Null, so these comparisons prove
    // that the key is written with an explicit null.
    QCOMPARE(body.value(QLatin1StringView("destination")), QJsonValue(QJsonValue::Null));
    QCOMPARE(body.value(QLatin1StringView("id")), QJsonValue(QJsonValue::Null));
    QCOMPARE(body.value(QLatin1StringView("orderDetails"))
                 .toArray()
                 .at(0)
                 .toObject()
                 .value(QLatin1StringView("id")),
        QJsonValue(QJsonValue::Null));
    QCOMPARE(
        body.value(QLatin1StringView("orderDate")).toString(), QStringLiteral("2024-05-03T00:00:00.000"));
    QCOMPARE(body.value(QLatin1StringView("status")).toString(), QStringLiteral("DRAFT"));
    QCOMPARE(body.value(QLatin1StringView("calcWithWeight")).toBool(), false);
    QCOMPARE(body.value(QLatin1StringView("totalAmount")).toDouble(), 3.0);
}

void TestStockExitRecords::normalisesRepeatedProducts()
{
    // This line has productId 0 and a product object with id 9. It must count as product 9 and
    // merge with line(9, 2, 1) instead of staying as a line without a product.
    StockExitLine byObject = line(0, 1, 1);
    byObject.product = article(9, QStringLiteral("R"), QStringLiteral("N"));
    // Six lines go in and four come out, in the order 5, 0, 7, 9. The line without a product keeps
    // its place.
    const QList<StockExitLine> lines { line(5, 1, 2, 1), line(0, 1, 1), line(7, 1, 3), line(5, 4, 2),
        byObject, line(9, 2, 1) };
    const QList<StockExitLine> normal = normalizeLinesReplace(lines);
    QCOMPARE(normal.size(), 4);
    QCOMPARE(normal.at(0).productId, 5);
    QCOMPARE(normal.at(0).quantity, 4.0); // the last values, the first place
    QVERIFY(!normal.at(0).id); // the last occurrence's own id
    QCOMPARE(normal.at(1).productId, 0);
    QCOMPARE(normal.at(3).productId, 9);
    QCOMPARE(normal.at(3).quantity, 2.0);
    // The total counts the lines after merging: 8 + 1 + 3 + 2 = 14. Adding the raw lines would
    // give 17, with the replaced 2 and 1 still in it.
    QCOMPARE(footerTotalTtc(lines), 8.0 + 1 + 3 + 2);
}

void TestStockExitRecords::formChecksInOrder_data()
{
    QTest::addColumn<bool>("hasDepot");
    QTest::addColumn<QList<qint64>>("products");
    QTest::addColumn<QString>("message");
    // Here the warehouse and the lines are both missing, so the message shows which check runs
    // first.
    QTest::newRow("no warehouse first")
        << false << QList<qint64> {} << QStringLiteral("Le dépôt est obligatoire");
    QTest::newRow("no line") << true << QList<qint64> {}
                             << QStringLiteral("Veuillez ajouter au moins un article");
    QTest::newRow("a line without article")
        << true << QList<qint64> { 4, 0 } << QStringLiteral("Sélectionnez un article pour chaque ligne.");
    QTest::newRow("fine") << true << QList<qint64> { 4 } << QString();
}

void TestStockExitRecords::formChecksInOrder()
{
    QFETCH(bool, hasDepot);
    QFETCH(QList<qint64>, products);
    QFETCH(QString, message);
    StockExitForm form;
    if (hasDepot)
        form.depot = depot(1);
    for (qint64 product : products)
        form.lines.append(line(product, 1, 1));
    QCOMPARE(formCheckFailure(form).value_or(QString()), message);
}

void TestStockExitRecords::ticketWorkedExample()
{
    const QStringList lines = stockExitTicketLines(example(), defaultStockExitTicketConfig(), kNow);
    // Other tests read the rule at index 10, the article's amounts at 12 and the total at 15, so a
    // line added to the layout shifts them. Both amount lines are padded to 42 characters: 14 + 23
    // + 5 and 9 + 28 + 5. Accents are still present here; they go when the bytes are built.
    const QStringList expected { QStringLiteral("BON DE SORTIE"), QString(), QStringLiteral("Zantiro"),
        QString(), QStringLiteral("N° : BS-2025-0007"), QStringLiteral("Date : 05/03/2025 14:30"),
        QStringLiteral("Depot : Dépôt central"), QStringLiteral("Motif : Casse"), QString(),
        QStringLiteral("LIGNES"), dashes(42), QStringLiteral("[VIS440] Vis 4x40"),
        QStringLiteral("10,000 x 0,250") + QString(23, QLatin1Char(' ')) + QStringLiteral("2,500"), QString(),
        dashes(42), QStringLiteral("TOTAL TTC") + QString(28, QLatin1Char(' ')) + QStringLiteral("2,500"),
        QString(), QStringLiteral("Merci") };
    QCOMPARE(lines, expected);
}

void TestStockExitRecords::ticketWidths_data()
{
    QTest::addColumn<bool>("is80mm");
    QTest::addColumn<int>("override"); // 0: none
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("rule");
    QTest::newRow("80 mm") << true << 0 << 42 << 42;
    QTest::newRow("58 mm") << false << 0 << 32 << 32;
    // Rules take the smaller of the width and 42, so 60 still gives 42 dashes while 24 gives 24.
    QTest::newRow("override 60: rules stay 42") << true << 60 << 60 << 42;
    QTest::newRow("override 24") << true << 24 << 24 << 24;
}

void TestStockExitRecords::ticketWidths()
{
    QFETCH(bool, is80mm);
    QFETCH(int, override);
    QFETCH(int, width);
    QFETCH(int, rule);
    const QStringList lines = stockExitTicketLines(
        example(), config(is80mm, override ? std::optional<int>(override) : std::nullopt), kNow);
    QCOMPARE(lines.at(10), dashes(rule));
    QCOMPARE(lines.at(15).size(), width);
    QVERIFY(lines.at(15).startsWith(QStringLiteral("TOTAL TTC")));
    QVERIFY(lines.at(15).endsWith(QStringLiteral("2,500")));
}

void TestStockExitRecords::ticketLineCases_data()
{
    QTest::addColumn<double>("quantity");
    QTest::addColumn<double>("unitTtc");
    QTest::addColumn<double>("total");
    QTest::addColumn<bool>("is80mm");
    QTest::addColumn<QString>("printed");
    // A unit price of 0 is replaced by 10 / 4 = 2.5. The padding is 42 - 13 - 6 = 23 spaces.
    QTest::newRow("unit 0, quantity 4: total / quantity")
        << 4.0 << 0.0 << 10.0 << true
        << QStringLiteral("4,000 x 2,500") + QString(23, QLatin1Char(' ')) + "10,000";
    // With a quantity of 0 there is nothing to divide by, and the price prints as 0,000.
    QTest::newRow("unit 0, quantity 0")
        << 0.0 << 0.0 << 10.0 << true
        << QStringLiteral("0,000 x 0,000") + QString(23, QLatin1Char(' ')) + "10,000";
    // The left part has 28 characters and the total has 17 digits before the comma, so they cannot
    // share 32 columns. The total is dropped and the left part is printed by itself.
    QTest::newRow("too long for 32: left part alone, clipped")
        << 123456789.5 << 98765432.25 << 12193263111263526.0 << false
        << QStringLiteral("123456789,500 x 98765432,250").left(32);
}

void TestStockExitRecords::ticketLineCases()
{
    QFETCH(double, quantity);
    QFETCH(double, unitTtc);
    QFETCH(double, total);
    QFETCH(bool, is80mm);
    QFETCH(QString, printed);
    StockExit exit = example();
    exit.orderDetails[0].quantity = quantity;
    exit.orderDetails[0].unitCostTtc = unitTtc;
    exit.orderDetails[0].lineTotalTtc = total;
    const QStringList lines = stockExitTicketLines(exit, config(is80mm, std::nullopt), kNow);
    QCOMPARE(lines.at(12), printed);
}

void TestStockExitRecords::ticketReasonsAndFooter()
{
    // The fields are emptied or spoiled together so that one ticket shows the fallbacks: the id
    // for the number, kNow for the date, the warehouse id for its name. The blank reason drops its
    // line and the destination takes index 7, so the later positions hold.
    StockExit exit = example();
    exit.reason = QStringLiteral("   ");
    exit.destination = QStringLiteral(" Atelier ");
    exit.numberBS.reset();
    exit.orderDate = QStringLiteral("pas une date");
    exit.warehouse.reset();
    exit.orderDetails[0].product = article(3, QStringLiteral("REF"), QString());
    StockExitLine bare = line(12, 1, 1);
    exit.orderDetails.append(bare);
    QStringList lines = stockExitTicketLines(exit, config(true, std::nullopt, std::nullopt), kNow);
    QCOMPARE(lines.at(4), QStringLiteral("N° : 7"));
    QCOMPARE(lines.at(5), QStringLiteral("Date : 02/01/2026 09:05"));
    QCOMPARE(lines.at(6), QStringLiteral("Depot : 1"));
    QCOMPARE(lines.at(7), QStringLiteral("Dest. : Atelier")); // no "Motif" line
    QCOMPARE(lines.at(11), QStringLiteral("[REF] "));
    // An article takes its name, its amounts and an empty line, so the second one starts at 11 + 3
    // = 14. Without a product object only its id can be printed.
    QCOMPARE(lines.at(14), QStringLiteral("Article 12"));
    QCOMPARE(lines.last(), QStringLiteral("Merci")); // no footer configured

    exit.reason = QString(50, QLatin1Char('x'));
    lines = stockExitTicketLines(exit, defaultStockExitTicketConfig(), kNow);
    // The reason is cut to 42 characters with the dots included, 39 + 3. The label is not counted,
    // so the printed line has 50. The reason takes index 7 although the destination is still set.
    QCOMPARE(lines.at(7), QStringLiteral("Motif : ") + QString(39, QLatin1Char('x')) + QStringLiteral("..."));
}

void TestStockExitRecords::ticketBytesAreAscii()
{
    const TicketConfig config = defaultStockExitTicketConfig();
    const QByteArray bytes
        = TicketPrinter(config).buildClosing(stockExitTicketLines(example(), config, kNow));
    // The degree sign is dropped, so "N° :" becomes "N :", while accented letters only lose their
    // accent.
    QVERIFY(bytes.contains("N : BS-2025-0007"));
    QVERIFY(bytes.contains("Depot : Depot central"));
    QVERIFY(!bytes.contains("\xC2\xB0"));
    // The first two bytes are left out of this check. The cast to uchar is needed because char may
    // be signed, and a byte from 0x80 up would then be negative and pass.
    for (char c : bytes.mid(2))
        if (uchar(c) >= 0x80)
            QFAIL("a byte beyond ASCII");
}

namespace {

// A draft as the editor sends it, two lines.
StockExit sentDraft()
{
    // The figures agree with each other: 2 x 1.19 = 2.38 and 1 x 2.38 make 4.76. The exit and its
    // lines have no ids, as the server has not given them yet.
    StockExit exit;
    exit.numberBS = QString();
    exit.orderDate = QStringLiteral("2026-01-02T00:00:00.000");
    exit.status = QStringLiteral("DRAFT");
    exit.reason = QStringLiteral("Casse");
    exit.warehouseId = 1;
    exit.warehouse = depot(1);
    StockExitLine a = line(5, 2, 1.19);
    a.unitCostHt = 1;
    StockExitLine b = line(7, 1, 2.38);
    b.unitCostHt = 2;
    exit.orderDetails = { a, b };
    exit.totalAmount = 4.76;
    return exit;
}

} // namespace

void TestStockExitRecords::aReadBackTakesOnlyTheExitAsSent_data()
{
    QTest::addColumn<StockExit>("stored");
    QTest::addColumn<bool>("held");

    // What the server gives back: its id, number, line ids and its own total, the lines in
    // another order.
    StockExit made = sentDraft();
    // The total is 0.0001 away from the 4.76 sent and the lines are swapped, yet this row must be
    // accepted, so neither may be compared strictly.
    made.id = 40;
    made.numberBS = QStringLiteral("BS-2026-0013");
    made.totalAmount = 4.7601;
    // After the swap, index 0 is product 7 and index 1 is product 5, which the rows below that
    // edit a line by index rely on.
    made.orderDetails = { sentDraft().orderDetails.at(1), sentDraft().orderDetails.at(0) };
    made.orderDetails[0].id = 91;
    made.orderDetails[1].id = 92;
    QTest::newRow("as made by the server") << made << true;

    // The helper changes a copy, so each row differs from the accepted exit in one point and the
    // changes do not add up.
    const auto twin = [&made](const char* name, const std::function<void(StockExit&)>& change) {
        StockExit other = made;
        change(other);
        QTest::newRow(name) << other << false;
    };
    twin("another destination", [](StockExit& e) { e.destination = QStringLiteral("Atelier"); });
    twin("another reason", [](StockExit& e) { e.reason.reset(); });
    twin("another date", [](StockExit& e) { e.orderDate = QStringLiteral("2026-01-03T00:00:00.000"); });
    // The warehouse object still has id 1, so the refusal must come from warehouseId.
    twin("another warehouse", [](StockExit& e) { e.warehouseId = 2; });
    twin("validated", [](StockExit& e) { e.status = QStringLiteral("VALIDATED"); });
    twin("a line's pieces", [](StockExit& e) { e.orderDetails[0].numberPiece = 2; });
    // A cost of 2.001 against 2 is already a difference, although the exit's total is allowed to
    // be 0.0001 off.
    twin("a line's cost", [](StockExit& e) { e.orderDetails[0].unitCostHt = 2.001; });
    twin("a line's quantity", [](StockExit& e) { e.orderDetails[1].quantity = 3; });
    twin("a line more", [](StockExit& e) { e.orderDetails.append(line(9, 1, 1)); });
    twin("a line less", [](StockExit& e) { e.orderDetails.removeLast(); });
}

// A lost answer is settled only by an exit holding what the save wrote: a twin that differs in
// any of it is not the user's.
void TestStockExitRecords::aReadBackTakesOnlyTheExitAsSent()
{
    QFETCH(StockExit, stored);
    QFETCH(bool, held);
    QCOMPARE(exitHoldsWhatWasSent(stored, sentDraft()), held);
}

// No window system is needed, so the guiless main is enough. The .moc include must follow the
// class, as Q_OBJECT is used in a .cpp file.
QTEST_GUILESS_MAIN(TestStockExitRecords)
#include "test_stock_exit_records.moc"
