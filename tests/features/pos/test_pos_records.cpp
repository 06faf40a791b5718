/*
 * Pins how a till line and a ticket are totalled, read from JSON and written back, and how the
 * chosen store is remembered, without a server or a window. JSON text goes through fromJson into a
 * model, then through toEntity into the record the till works with. A value of the wrong type or
 * out of range has to throw JsonTypeError on the way in, so that no later sum meets it. Totals are
 * checked on records built in memory, where the line type decides the sign and the amount is
 * rounded once to three decimals.
 */
#include "core/platform/preferences.h"
#include "core/util/json_read.h"
#include "features/pos/public/pos_line.h"
#include "features/pos/public/pos_line_model.h"
#include "features/pos/public/pos_prefs.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <cmath>

using namespace zantiro;

namespace {

// Text that Qt cannot parse gives a null document and so an empty object, not an error.
// figuresBeyondATill relies on this to recognise a number Qt itself refuses.
QJsonObject parse(const QByteArray& text) { return QJsonDocument::fromJson(text).object(); }

// Without totalPrice the total is worked out from quantity, price and discount; with it, that
// amount is used as it stands.
PosLine line(double quantity, double price, PosLineType type, std::optional<double> discount = std::nullopt,
    std::optional<double> totalPrice = std::nullopt)
{
    PosLine l;
    l.quantity = quantity;
    l.unitPrice = price;
    l.productId = 1;
    l.discount = discount;
    l.totalPrice = totalPrice;
    l.lineType = type;
    return l;
}

} // namespace

// Lets a PosLine be a column of the lineTotal table. The macro specialises a Qt template, so it
// stands outside the namespaces.
Q_DECLARE_METATYPE(zantiro::PosLine)

class TestPosRecords : public QObject {
    Q_OBJECT

private slots:
    void lineTotal_data();
    void lineTotal();
    void ticketTotalAddsSignedLines();
    void lineWritesEveryKey();
    void readsCartItems_data();
    void readsCartItems();
    void figuresBeyondATill_data();
    void figuresBeyondATill();
    void readsTickets();
    void ticketCreationTime_data();
    void ticketCreationTime();
    void savingWithoutStoreRemovesIt();
};

void TestPosRecords::lineTotal_data()
{
    QTest::addColumn<PosLine>("line");
    QTest::addColumn<double>("total");
    const auto sale = PosLineType::sale;
    const auto back = PosLineType::returnLine;
    QTest::newRow("3 x 1.25") << line(3, 1.25, sale) << 3.75;
    QTest::newRow("3 x 1.25 returned") << line(3, 1.25, back) << -3.75;
    // 12.5 is a percentage: 10 x 0.875 = 8.75.
    QTest::newRow("discount 12.5") << line(1, 10, sale, 12.5) << 8.75;
    // 4 x 3 less 20 % would be 9.6; the fixed 5.5 replaces the whole calculation, discount
    // included.
    QTest::newRow("fixed amount wins") << line(4, 3, sale, 20, 5.5) << 5.5;
    QTest::newRow("fixed amount returned") << line(4, 3, back, std::nullopt, 5.5) << -5.5;
    // The sign of the stored amount is ignored: the line type alone decides it, so a sale of -5.5
    // counts as 5.5.
    QTest::newRow("negative fixed amount on a sale") << line(1, 1, sale, std::nullopt, -5.5) << 5.5;
    // 10 x (1 - 1.5) = -5, whose magnitude is 5. A discount clamped at 100 would give 0.
    QTest::newRow("discount above 100 not clamped") << line(1, 10, sale, 150) << 5.0;
    QTest::newRow("negative quantity keeps the sale positive") << line(-2, 1.5, sale) << 3.0;
    // 0.9999 becomes 1.000 at three decimals.
    QTest::newRow("rounded to 3 decimals") << line(3, 0.3333, sale) << 1.0;
    // Decimal ties, half away from zero, where a double product sits just below them.
    QTest::newRow("quantity 1,5 of 3.333") << line(1.5, 3.333, sale) << 5.0; // 4.9995
    // Half away from zero mirrors the sale: -4.9995 becomes -5.000, where rounding half up would
    // give -4.999.
    QTest::newRow("quantity 1,5 of 3.333 returned") << line(1.5, 3.333, back) << -5.0;
    QTest::newRow("quantity 0,333 of 3.333") << line(0.333, 3.333, sale) << 1.11; // 1.109889
    QTest::newRow("12,5 % off 3.333") << line(1, 3.333, sale, 12.5) << 2.916; // 2.916375
    QTest::newRow("10 % off 2.975") << line(1, 2.975, sale, 10) << 2.678; // 2.6775
    QTest::newRow("quantity 1,5 of 1.115") << line(1.5, 1.115, sale) << 1.673; // 1.6725
    QTest::newRow("quantity 0,5 of 1.005 returned") << line(0.5, 1.005, back) << -0.503; // -0.5025
    QTest::newRow("12,5 % off 1.060") << line(1, 1.06, sale, 12.5) << 0.928; // 0.9275
    QTest::newRow("10 % off 1.005") << line(1, 1.005, sale, 10) << 0.905; // 0.9045
    // Rounded once: 1.0005 x 0.9 = 0.90045; rounding the 1.0005 first gives 0.901.
    QTest::newRow("10 % off 3 of 0.3335") << line(3, 0.3335, sale, 10) << 0.9;
    QTest::newRow("largest price") << line(1, 999999999999.999, sale) << 999999999999.999;
}

void TestPosRecords::lineTotal()
{
    QFETCH(PosLine, line);
    QFETCH(double, total);
    // QCOMPARE lets doubles differ by about one part in 10^12, so a last-bit difference passes
    // while 0.901 in place of 0.9 fails.
    QCOMPARE(line.total(), total);
}

void TestPosRecords::ticketTotalAddsSignedLines()
{
    PosTicket ticket;
    // A ticket without lines sums to zero. Against 0.0 the comparison has no tolerance left, so
    // the sum must be exactly zero.
    QCOMPARE(ticket.total(), 0.0);
    // 20 sold and 4.5 returned: the lines bring their own sign, and the ticket just adds them to
    // 15.5.
    ticket.cartItems = { line(2, 10, PosLineType::sale), line(1, 4.5, PosLineType::returnLine) };
    QCOMPARE(ticket.total(), 15.5);
}

void TestPosRecords::lineWritesEveryKey()
{
    PosLine l = line(2, 3.5, PosLineType::returnLine);
    l.name = QStringLiteral("[A1] Bague");
    const QJsonObject json = l.toJson();
    const QStringList keys { "id", "quantity", "unitPrice", "productId", "name", "numberPiece", "discount",
        "totalPrice", "soldQuantity", "alreadyReturnedQuantity", "lineType" };
    for (const QString& key : keys)
        QVERIFY2(json.contains(key), qPrintable(key));
    // The loop proves that no key is missing; the equal size proves that there is no extra one.
    QCOMPARE(json.size(), keys.size());
    // An optional without a value is written as null, not left out.
    QVERIFY(json.value("id").isNull());
    QVERIFY(json.value("discount").isNull());
    // The JSON form of the type is "RETURN", whereas textForm gives a different string,
    // "PosLineType.sale" for a sale. The two must not be swapped.
    QCOMPARE(json.value("lineType").toString(), "RETURN");
    QCOMPARE(json.value("name").toString(), "[A1] Bague");
    QCOMPARE(textForm(PosLineType::sale), "PosLineType.sale");
}

// In rows that must not read, type and name are fillers: the test returns before looking at them.
void TestPosRecords::readsCartItems_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("reads");
    QTest::addColumn<int>("type"); // 0 sale, 1 return
    QTest::addColumn<QString>("name"); // "<none>" when absent

    QTest::newRow("no lineType") << QByteArray(R"({"productId":5,"quantity":1,"unitPrice":2})") << true << 0
                                 << "<none>";
    QTest::newRow("RETURN") << QByteArray(R"({"productId":5,"quantity":1,"unitPrice":2,"lineType":"RETURN"})")
                            << true << 1 << "<none>";
    // The match is exact: only the upper-case word makes a return, and another text falls back to
    // a sale without an error.
    QTest::newRow("lower-case return is a sale")
        << QByteArray(R"({"productId":5,"quantity":1,"unitPrice":2,"lineType":"return"})") << true << 0
        << "<none>";
    // The reference is trimmed before it goes into the brackets, so " A1 " gives "[A1]". The
    // product's code appears in none of the expected names.
    QTest::newRow("reference and name") << QByteArray(
        R"({"productId":5,"quantity":1,"unitPrice":2,"product":{"code":"C1","reference":" A1 ","name":"Bague"}})")
                                        << true << 0 << "[A1] Bague";
    // A reference made of blanks counts as absent, so the name stands without brackets.
    QTest::newRow("name only") << QByteArray(
        R"({"productId":5,"quantity":1,"unitPrice":2,"product":{"code":"C1","reference":" ","name":"Bague"}})")
                               << true << 0 << "Bague";
    QTest::newRow("reference only") << QByteArray(
        R"({"productId":5,"quantity":1,"unitPrice":2,"product":{"code":"C1","reference":"A1","name":""}})")
                                    << true << 0 << "A1";
    QTest::newRow("both blank") << QByteArray(
        R"({"productId":5,"quantity":1,"unitPrice":2,"product":{"code":"C1","reference":"","name":" "}})")
                                << true << 0 << "<none>";
    // Wrong types are refused, not converted: the text "1" is no quantity, and a required figure
    // that is missing or null is no zero.
    QTest::newRow("quantity sent as text")
        << QByteArray(R"({"productId":5,"quantity":"1","unitPrice":2})") << false << 0 << "";
    QTest::newRow("no productId") << QByteArray(R"({"quantity":1,"unitPrice":2})") << false << 0 << "";
    QTest::newRow("null unitPrice") << QByteArray(R"({"productId":5,"quantity":1,"unitPrice":null})") << false
                                    << 0 << "";
    QTest::newRow("lineType a number")
        << QByteArray(R"({"productId":5,"quantity":1,"unitPrice":2,"lineType":1})") << false << 0 << "";
    QTest::newRow("product a text") << QByteArray(
        R"({"productId":5,"quantity":1,"unitPrice":2,"product":"x"})")
                                    << false << 0 << "";
}

void TestPosRecords::readsCartItems()
{
    QFETCH(QByteArray, json);
    QFETCH(bool, reads);
    QFETCH(int, type);
    QFETCH(QString, name);
    if (!reads) {
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, PosLineModel::fromJson(parse(json)));
        return;
    }
    const PosLine entity = PosLineModel::fromJson(parse(json)).toEntity();
    QCOMPARE(entity.lineType, type == 1 ? PosLineType::returnLine : PosLineType::sale);
    QCOMPARE(entity.name.value_or(QStringLiteral("<none>")), name);
    QCOMPARE(entity.productId, 5);
}

void TestPosRecords::figuresBeyondATill_data()
{
    QTest::addColumn<QByteArray>("member"); // added to an item of product 5, quantity 1, price 2
    QTest::addColumn<bool>("reads");
    QTest::newRow("unit price 1e308") << QByteArray(R"("unitPrice":1e308)") << false;
    QTest::newRow("unit price -1e308") << QByteArray(R"("unitPrice":-1e308)") << false;
    // 1e400 is beyond the range of a double, unlike 1e308, which parses and has to be refused by
    // the model.
    QTest::newRow("unit price 1e400") << QByteArray(R"("unitPrice":1e400)") << false;
    QTest::newRow("unit price as the text NaN") << QByteArray(R"("unitPrice":"NaN")") << false;
    QTest::newRow("quantity 1e15") << QByteArray(R"("quantity":1e15)") << false;
    QTest::newRow("total price 1e308") << QByteArray(R"("totalPrice":1e308)") << false;
    QTest::newRow("discount -1e308") << QByteArray(R"("discount":-1e308)") << false;
    QTest::newRow("sold quantity 1e308") << QByteArray(R"("soldQuantity":1e308)") << false;
    QTest::newRow("pieces 1e18") << QByteArray(R"("numberPiece":1e18)") << false;
    // Negative zero is accepted but loses its sign, which would otherwise carry into products.
    QTest::newRow("quantity -0 reads as 0") << QByteArray(R"("quantity":-0.0)") << true;
    QTest::newRow("a million grams") << QByteArray(R"("quantity":1e6)") << true;
    QTest::newRow("a billion dinars") << QByteArray(R"("unitPrice":1e9)") << true;
}

// An item, and a cart or sale holding it, with a figure no till holds is unreadable.
void TestPosRecords::figuresBeyondATill()
{
    QFETCH(QByteArray, member);
    QFETCH(bool, reads);
    QJsonObject item = parse(R"({"productId":5,"quantity":1,"unitPrice":2})");
    const QJsonObject extra = parse("{" + member + "}");
    if (extra.isEmpty()) {
        // Qt's own reader refuses the number: no answer to read at all.
        QVERIFY(!reads);
        return;
    }
    // insert replaces a key already there, so a row's unitPrice or quantity takes the place of the
    // default, while totalPrice or numberPiece is added.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        item.insert(it.key(), it.value());
    const QJsonObject ticket { { "id", 1 }, { "cartItems", QJsonArray { item } } };
    if (!reads) {
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, PosLineModel::fromJson(item));
        // One unreadable item makes the whole ticket unreadable. Skipping the item would leave a
        // ticket with a wrong total.
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, PosTicketModel::fromJson(ticket));
        return;
    }
    const PosLine line = PosTicketModel::fromJson(ticket).toEntity().cartItems.first();
    QVERIFY(std::isfinite(line.total()));
    // signbit is needed here: -0.0 == 0 is true, so an ordinary comparison would not notice the
    // sign.
    QVERIFY(!std::signbit(line.quantity));
}

void TestPosRecords::readsTickets()
{
    const PosTicketModel model = PosTicketModel::fromJson(parse(R"({"id":9,"documentNumber":"T-1",
        "createdAt":"2026-03-02T14:05:00Z","clientName":"Ali",
        "cartItems":[{"id":1,"productId":5,"quantity":2,"unitPrice":3,"numberPiece":2,"discount":10},
                     {"id":2,"productId":6,"quantity":1,"unitPrice":4,"lineType":"RETURN"}]})"));
    const PosTicket ticket = model.toEntity();
    QCOMPARE(ticket.id, 9);
    QCOMPARE(ticket.documentNumber, "T-1");
    QCOMPARE(ticket.clientName, "Ali");
    QVERIFY(!ticket.paymentMode);
    // The shop's wall-clock time, whatever the zone written.
    QCOMPARE(ticket.createdAt.time(), QTime(14, 5));
    QCOMPARE(ticket.cartItems.size(), 2);
    QCOMPARE(ticket.cartItems[0].id, 1);
    QCOMPARE(ticket.cartItems[0].numberPiece, 2);
    // 2 x 3 less 10 % is 5.4, and the returned line takes off 4, which leaves 1.4.
    QCOMPARE(ticket.total(), 5.4 - 4);
    // Writing and reading back must lose nothing, including the creation time, the optional fields
    // and the return line.
    QCOMPARE(PosTicketModel::fromJson(model.toJson()).toEntity(), ticket);

    // The id is the one member a ticket cannot do without. Missing cartItems mean no lines, but an
    // object where the array belongs is an error.
    QVERIFY(PosTicketModel::fromJson(parse(R"({"id":1})")).cartItems.isEmpty());
    QVERIFY_THROWS_EXCEPTION(JsonTypeError, PosTicketModel::fromJson(parse(R"({"cartItems":[]})")));
    QVERIFY_THROWS_EXCEPTION(JsonTypeError, PosTicketModel::fromJson(parse(R"({"id":1,"cartItems":{}})")));
}

void TestPosRecords::ticketCreationTime_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("reads");
    QTest::addColumn<bool>("isNow");
    // Absent and null are treated alike and give the current time; an unreadable value is refused,
    // not replaced by now. In refused rows isNow is not used.
    QTest::newRow("absent") << QByteArray(R"({"id":1})") << true << true;
    QTest::newRow("null") << QByteArray(R"({"id":1,"createdAt":null})") << true << true;
    QTest::newRow("date-time") << QByteArray(R"({"id":1,"createdAt":"2025-01-01 08:30:00"})") << true
                               << false;
    QTest::newRow("unreadable") << QByteArray(R"({"id":1,"createdAt":"hier"})") << false << false;
    QTest::newRow("a number") << QByteArray(R"({"id":1,"createdAt":5})") << false << false;
}

void TestPosRecords::ticketCreationTime()
{
    QFETCH(QByteArray, json);
    QFETCH(bool, reads);
    QFETCH(bool, isNow);
    if (!reads) {
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, PosTicketModel::fromJson(parse(json)));
        return;
    }
    // Taken before reading, so that a time filled in by the reader must lie between this moment
    // and the one taken in the comparison below.
    const QDateTime before = QDateTime::currentDateTime();
    const QDateTime read = PosTicketModel::fromJson(parse(json)).createdAt;
    QVERIFY(read.isValid());
    // The 2025 date lies before the bracket, so the expected answer there is false: a time that
    // was given must not be replaced by now.
    QCOMPARE(read >= before && read <= QDateTime::currentDateTime(), isNow);
}

void TestPosRecords::savingWithoutStoreRemovesIt()
{
    InMemoryPreferences preferences;
    // Stores company 1 with store 4, so that there is a store to lose.
    PosPrefs::save(preferences, 1, 4);
    QCOMPARE(PosPrefs::getStoreId(preferences), 4);
    PosPrefs::saveCompanyStore(preferences, 3, std::nullopt);
    QCOMPARE(PosPrefs::getCompanyId(preferences), 3);
    // Looks at the raw key as well: the store must be removed, not overwritten by some empty
    // value. Otherwise company 3 would be left with the store chosen under company 1.
    QVERIFY(!preferences.contains(QStringLiteral("pos.store_id")));
    QVERIFY(!PosPrefs::getStoreId(preferences));
}

// No widget is used, so a core application is enough and the test needs no display.
QTEST_GUILESS_MAIN(TestPosRecords)
#include "test_pos_records.moc"
