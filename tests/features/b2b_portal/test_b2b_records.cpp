// The portal's readers: strict texts and whole numbers, lenient amounts, the "else" keys, lists
// that skip what is not an object, the page count, statuses and the French display forms.
#include "core/util/json_read.h"
#include "features/b2b_portal/public/b2b_format.h"
#include "features/b2b_portal/public/b2b_records.h"

#include <QJsonDocument>
#include <QLocale>
#include <QTest>

// Checks how the portal turns server JSON into records and records into French text, with no
// server or container involved. The tests are mostly table-driven: a _data method lists JSON or
// values with the expected result, and its partner parses one row, calls the reader and compares.
// Three outcomes are kept apart throughout: a value that is read, one that falls back to a
// default, and one that throws JsonTypeError and so refuses the whole answer. The tests share no
// state and can run in any order.
Q_DECLARE_METATYPE(zantiro::b2b::StockStatus)
Q_DECLARE_METATYPE(zantiro::b2b::StatusColour)
Q_DECLARE_METATYPE(std::optional<double>)

using namespace zantiro;
using namespace zantiro::b2b;

namespace {

// Stops the whole run on text that is not a JSON object, so a typing error in a row cannot pass
// for an empty record and its defaults.
QJsonObject parse(const char* text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray(text), &error);
    if (!document.isObject())
        qFatal("bad fixture: %s", text);
    return document.object();
}

} // namespace

class TestB2BRecords : public QObject {
    Q_OBJECT

private slots:
    void readsDecimals_data();
    void readsDecimals();
    void refusesWhatNoFigureReaches_data();
    void refusesWhatNoFigureReaches();
    void productPrices_data();
    void productPrices();
    void productStock_data();
    void productStock();
    void orderSummaryIdsAndLineCount_data();
    void orderSummaryIdsAndLineCount();
    void pages_data();
    void pages();
    void listsSkipWhatIsNotAnObject();
    void wrongTypesFailTheAnswer_data();
    void wrongTypesFailTheAnswer();
    void defaultsOfAnEmptyObject();
    void statusesParseExactly_data();
    void statusesParseExactly();
    void money_data();
    void money();
    void dates();
};

void TestB2BRecords::readsDecimals_data()
{
    QTest::addColumn<QJsonValue>("value");
    // False means asDouble() gives nothing; the expected column is then ignored and the caller's
    // fallback applies.
    QTest::addColumn<bool>("read");
    QTest::addColumn<double>("expected");
    QTest::newRow("number") << QJsonValue(12.5) << true << 12.5;
    QTest::newRow("text with a point") << QJsonValue(QStringLiteral("12.500")) << true << 12.5;
    // Outer blanks are dropped and the exponent is applied: 1.5 × 100 = 150.
    QTest::newRow("blanks and an exponent") << QJsonValue(QStringLiteral(" 1.5e2 ")) << true << 150.0;
    // A comma makes the whole text unreadable; it is neither taken as a decimal point nor skipped,
    // which would have given 125.
    QTest::newRow("decimal comma") << QJsonValue(QStringLiteral("12,5")) << false << 0.0;
    QTest::newRow("grouped") << QJsonValue(QStringLiteral("1,234.5")) << false << 0.0;
    QTest::newRow("word") << QJsonValue(QStringLiteral("abc")) << false << 0.0;
    QTest::newRow("the largest figure") << QJsonValue(QStringLiteral("1e15")) << true << 1e15;
    // A boolean is not counted as 1 or 0; like null and an array, it reads as nothing.
    QTest::newRow("boolean") << QJsonValue(true) << false << 0.0;
    QTest::newRow("null") << QJsonValue() << false << 0.0;
    QTest::newRow("array") << QJsonValue(QJsonArray { 1 }) << false << 0.0;
}

// What no figure reaches refuses the answer rather than reading as nothing or as "inf".
void TestB2BRecords::refusesWhatNoFigureReaches_data()
{
    QTest::addColumn<QJsonValue>("value");
    // Beyond the range of a double, which ends near 1.8e308, so the text has no finite value.
    QTest::newRow("infinite text") << QJsonValue(QStringLiteral("1e400"));
    // A finite double, yet refused as well: the reader's own limit lies well below what the type
    // can hold.
    QTest::newRow("1e308") << QJsonValue(1e308);
    // Throws, whereas an ordinary word such as "abc" merely reads as nothing.
    QTest::newRow("NaN") << QJsonValue(QStringLiteral("NaN"));
}

void TestB2BRecords::refusesWhatNoFigureReaches()
{
    QFETCH(QJsonValue, value);
    QVERIFY_THROWS_EXCEPTION(JsonTypeError, asDouble(value));
}

void TestB2BRecords::readsDecimals()
{
    QFETCH(QJsonValue, value);
    QFETCH(bool, read);
    QFETCH(double, expected);
    QCOMPARE(asDouble(value).has_value(), read);
    // 7 is not the expected value of any row, so a fallback cannot be mistaken for a figure that
    // was read.
    QCOMPARE(asDoubleOr(value, 7), read ? expected : 7.0);
}

// Each price looks at its own key first, then at unitPrice, and ends at 0. The two are settled
// separately.
void TestB2BRecords::productPrices_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<double>("priceHt");
    QTest::addColumn<double>("priceTtc");
    QTest::newRow("unitPrice fills both") << QByteArray(R"({"unitPrice": 12.5})") << 12.5 << 12.5;
    QTest::newRow("own keys win") << QByteArray(R"({"priceHt": 10, "priceTtc": 11.9, "unitPrice": 99})")
                                  << 10.0 << 11.9;
    // A key holding null counts as absent, so both prices come from unitPrice.
    QTest::newRow("null falls to unitPrice")
        << QByteArray(R"({"priceHt": null, "unitPrice": 3})") << 3.0 << 3.0;
    // priceTtc stays 0 because it does not borrow from priceHt; unitPrice is the only shared
    // source.
    QTest::newRow("text with a point") << QByteArray(R"({"priceHt": "12.500"})") << 12.5 << 0.0;
    // The unreadable text does not fail the answer; with no unitPrice to fall back on, the price
    // is 0.
    QTest::newRow("decimal comma is no price") << QByteArray(R"({"priceHt": "12,5"})") << 0.0 << 0.0;
}

void TestB2BRecords::productPrices()
{
    QFETCH(QByteArray, json);
    QFETCH(double, priceHt);
    QFETCH(double, priceTtc);
    const Product product = Product::fromJson(parse(json.constData()));
    QCOMPARE(product.priceHt, priceHt);
    QCOMPARE(product.priceTtc, priceTtc);
}

// stockStatus decides when it is present; otherwise availableQuantity does, with above 0 as
// available and the rest as out of stock; with neither key the status is unknown.
void TestB2BRecords::productStock_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<StockStatus>("expected");
    QTest::newRow("status") << QByteArray(R"({"stockStatus": "LOW_STOCK"})") << StockStatus::lowStock;
    QTest::newRow("status wins over quantity")
        << QByteArray(R"({"stockStatus": "OUT_OF_STOCK", "availableQuantity": 4})")
        << StockStatus::outOfStock;
    // Codes are matched with their case, so this one is unknown rather than available.
    QTest::newRow("lower case status")
        << QByteArray(R"({"stockStatus": "available"})") << StockStatus::unknown;
    QTest::newRow("quantity 3") << QByteArray(R"({"availableQuantity": 3})") << StockStatus::available;
    QTest::newRow("quantity 0") << QByteArray(R"({"availableQuantity": 0})") << StockStatus::outOfStock;
    // Quantities go through the lenient reader, so "0" as text counts like the number 0.
    QTest::newRow("quantity text 0") << QByteArray(R"({"availableQuantity": "0"})")
                                     << StockStatus::outOfStock;
    QTest::newRow("negative") << QByteArray(R"({"availableQuantity": -2})") << StockStatus::outOfStock;
    // An unreadable quantity counts as 0 and gives out of stock, while a missing key gives
    // unknown.
    QTest::newRow("unreadable quantity")
        << QByteArray(R"({"availableQuantity": "beaucoup"})") << StockStatus::outOfStock;
    QTest::newRow("neither") << QByteArray(R"({})") << StockStatus::unknown;
}

void TestB2BRecords::productStock()
{
    QFETCH(QByteArray, json);
    QFETCH(StockStatus, expected);
    QCOMPARE(Product::fromJson(parse(json.constData())).stockStatus, expected);
}

// id stands in for both the order id and the number when their own keys are missing. The count
// comes from linesCount, or else from the length of lines.
void TestB2BRecords::orderSummaryIdsAndLineCount_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("orderId");
    QTest::addColumn<QString>("orderNumber");
    QTest::addColumn<qint64>("linesCount");
    QTest::newRow("id only") << QByteArray(R"({"id": "o-7"})") << "o-7"
                             << "o-7" << qint64(0);
    QTest::newRow("own keys") << QByteArray(R"({"orderId": "o-7", "orderNumber": "CMD-7", "id": "x"})")
                              << "o-7"
                              << "CMD-7" << qint64(0);
    QTest::newRow("three lines") << QByteArray(R"({"lines": [{}, {}, {}]})") << ""
                                 << "" << qint64(3);
    // The given count is not checked against the list: 5 is kept although one line is present.
    QTest::newRow("count wins") << QByteArray(R"({"linesCount": 5, "lines": [{}]})") << ""
                                << "" << qint64(5);
    // The fraction is dropped, not rounded: 2.9 gives 2, where rounding would give 3.
    QTest::newRow("fraction cut") << QByteArray(R"({"linesCount": 2.9})") << ""
                                  << "" << qint64(2);
}

void TestB2BRecords::orderSummaryIdsAndLineCount()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, orderId);
    QFETCH(QString, orderNumber);
    QFETCH(qint64, linesCount);
    const OrderSummary summary = OrderSummary::fromJson(parse(json.constData()));
    QCOMPARE(summary.orderId, orderId);
    QCOMPARE(summary.orderNumber, orderNumber);
    QCOMPARE(summary.linesCount, linesCount);
}

// totalPages is taken as given when it is positive, otherwise worked out from totalElements and
// size, and is never below 1 in these rows.
void TestB2BRecords::pages_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<int>("items");
    QTest::addColumn<qint64>("page");
    QTest::addColumn<qint64>("totalPages");
    // 45 elements at 20 a page make 2.25, rounded up to 3. The two items present play no part in
    // it.
    QTest::newRow("counted from elements and size")
        << QByteArray(R"({"content": [{}, {}], "totalElements": 45, "size": 20})") << 2 << qint64(0)
        << qint64(3);
    QTest::newRow("empty items") << QByteArray(R"({"items": []})") << 0 << qint64(0) << qint64(1);
    // A given 0 is raised to 1, so a list with content still has a page to show.
    QTest::newRow("zero pages given")
        << QByteArray(R"({"content": [{}], "totalPages": 0})") << 1 << qint64(0) << qint64(1);
    // The list may come under content or items, and the page index under number or page; these
    // rows cover both spellings.
    QTest::newRow("given pages and number")
        << QByteArray(R"({"content": [{}], "totalPages": 4, "number": 2})") << 1 << qint64(2) << qint64(4);
    // With a size of 0 there is nothing to divide by, so the count falls back to a single page.
    QTest::newRow("size 0") << QByteArray(R"({"content": [{}], "size": 0, "totalElements": 9})") << 1
                            << qint64(0) << qint64(1);
    QTest::newRow("this page alone") << QByteArray(R"({"items": [{}, {}, {}], "page": 1})") << 3 << qint64(1)
                                     << qint64(1);
}

void TestB2BRecords::pages()
{
    QFETCH(QByteArray, json);
    QFETCH(int, items);
    QFETCH(qint64, page);
    QFETCH(qint64, totalPages);
    const Paged<Product> paged = productPageFromJson(parse(json.constData()));
    QCOMPARE(paged.items.size(), items);
    QCOMPARE(paged.page, page);
    QCOMPARE(paged.totalPages, totalPages);
}

void TestB2BRecords::listsSkipWhatIsNotAnObject()
{
    const Session session = Session::fromJson(
        parse(R"({"memberships": [1, "x", {"supplierTenantId": "t1"}, null, {"supplierTenantId": "t2"}]})"));
    // Of the five entries, the number, the text and the null are dropped without leaving gaps, so
    // the second kept membership is t2.
    QCOMPARE(session.memberships.size(), 2);
    QCOMPARE(session.memberships[1].supplierTenantId, QStringLiteral("t2"));
    QCOMPARE(OrderDetail::fromJson(parse(R"({"lines": [{"name": "Lait"}, 3, "y"]})")).lines.size(), 1);
    QCOMPARE(productPageFromJson(parse(R"({"content": [true, {"name": "Lait"}]})")).items.size(), 1);
    // An object where a list belongs reads as an empty list, whereas a list where the account
    // object belongs fails the session, as a row below shows.
    QVERIFY(Dashboard::fromJson(parse(R"({"latestOrders": {"id": "o"}})")).latestOrders.isEmpty());
}

// Texts, flags, ids and counts are strict: a present value of the wrong type throws instead of
// taking the default that a missing key would get.
void TestB2BRecords::wrongTypesFailTheAnswer_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("record");
    QTest::newRow("numeric id") << QByteArray(R"({"id": 42})") << "order";
    QTest::newRow("numeric name") << QByteArray(R"({"name": 7})") << "product";
    // Counts do not get the leniency of prices and quantities: "3" is refused here, though
    // "12.500" is read as a price.
    QTest::newRow("text count") << QByteArray(R"({"linesCount": "3"})") << "order";
    QTest::newRow("text flag") << QByteArray(R"({"hasPromotion": "true"})") << "product";
    QTest::newRow("kept-out key of the wrong type") << QByteArray(R"({"categoryId": "c1"})") << "product";
    QTest::newRow("account as a list") << QByteArray(R"({"account": []})") << "session";
    QTest::newRow("expiry as text") << QByteArray(R"({"expiresIn": "900"})") << "session";
    QTest::newRow("status as a number") << QByteArray(R"({"status": 1})") << "order";
}

void TestB2BRecords::wrongTypesFailTheAnswer()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, record);
    const QJsonObject object = parse(json.constData());
    // The record column picks the reader; a name other than order or product goes to Session.
    if (record == u"order")
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, OrderSummary::fromJson(object));
    else if (record == u"product")
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, Product::fromJson(object));
    else
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, Session::fromJson(object));
}

// A missing key is not an error. Some fields then get a text or number fit for display, while
// optional ones such as packageQty and totals stay empty, so "not given" can still be told from 0.
void TestB2BRecords::defaultsOfAnEmptyObject()
{
    const Product product = Product::fromJson({});
    QCOMPARE(product.name, QStringLiteral("Produit"));
    QCOMPARE(product.unit, QStringLiteral("U"));
    QCOMPARE(product.minOrderQty, 1.0);
    QVERIFY(!product.packageQty);
    const OrderDetail detail = OrderDetail::fromJson({});
    QCOMPARE(detail.supplierName, QStringLiteral("Fournisseur"));
    QCOMPARE(detail.status, OrderStatus::unknown);
    QVERIFY(!detail.totals);
    QCOMPARE(Invoice::fromJson({}).currency, QStringLiteral("TND"));
    QCOMPARE(Membership::fromJson({}).linkStatus, LinkStatus::unknown);
    const Account named = Account::fromJson(parse(R"({"email": "a@b.tn", "displayName": ""})"));
    // An empty displayName counts as missing, so the title falls to the email rather than showing
    // nothing.
    QCOMPARE(named.title(), QStringLiteral("a@b.tn"));
    QVERIFY(!Fmt::tryDate(QStringLiteral("hier")));
    // A date without a time is accepted too; only its date part is compared.
    QCOMPARE(OrderDetail::fromJson(parse(R"({"deliveredAt": "2026-03-04"})")).deliveredAt->date(),
        QDate(2026, 3, 4));
}

// A code that is not matched exactly becomes unknown and shows as a grey dash, instead of failing
// the answer.
void TestB2BRecords::statusesParseExactly_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("label");
    QTest::addColumn<StatusColour>("colour");
    QTest::newRow("pending") << "PENDING"
                             << "En attente" << StatusColour::orange;
    QTest::newRow("closed") << "CLOSED"
                            << "Clôturée" << StatusColour::green;
    QTest::newRow("cancelled") << "CANCELLED"
                               << "Annulée" << StatusColour::red;
    QTest::newRow("lower case") << "pending"
                                << "—" << StatusColour::grey;
    QTest::newRow("unknown code") << "LOST"
                                  << "—" << StatusColour::grey;
    QTest::newRow("empty") << ""
                           << "—" << StatusColour::grey;
}

void TestB2BRecords::statusesParseExactly()
{
    QFETCH(QString, code);
    QFETCH(QString, label);
    QFETCH(StatusColour, colour);
    const OrderStatus status = parseOrderStatus(code);
    // Qualified because the fetched variables label and colour hide the functions of the same
    // name.
    QCOMPARE(b2b::label(status), label);
    QCOMPARE(b2b::colour(status), colour);
    // A known status gives its own code back; the unknown one has no wire form. So "PENDING"
    // returns "PENDING", but "pending" returns nothing and compares as empty.
    QCOMPARE(wire(status).value_or(QString()), label == u"—" ? QString() : code);
    QCOMPARE(wire(parseInvoiceStatus(QStringLiteral("PARTIALLY_PAID"))), QStringLiteral("PARTIALLY_PAID"));
}

void TestB2BRecords::money_data()
{
    const QLocale french(QLocale::French, QLocale::France);
    // Taken from the locale because the French grouping space is not the same character in all
    // releases of the locale data; a literal one would tie the test to a single release.
    const QString group = french.groupSeparator();
    QTest::addColumn<std::optional<double>>("amount");
    QTest::addColumn<QString>("currency");
    QTest::addColumn<QString>("expected");
    QTest::newRow("grouped") << std::optional<double>(1234.5) << "TND" << (u"1" + group + u"234,500 TND");
    // A missing amount shows as zero, not as the dash that missing dates get.
    QTest::newRow("nothing") << std::optional<double>() << "TND" << QStringLiteral("0,000 TND");
    // Three decimals are kept for the euro as well; the currency changes only the suffix.
    QTest::newRow("euro") << std::optional<double>(2) << "EUR" << QStringLiteral("2,000 EUR");
}

void TestB2BRecords::money()
{
    QFETCH(std::optional<double>, amount);
    QFETCH(QString, currency);
    QFETCH(QString, expected);
    QCOMPARE(Fmt::money(amount, currency), expected);
}

void TestB2BRecords::dates()
{
    QCOMPARE(Fmt::date(std::nullopt), QStringLiteral("—"));
    QCOMPARE(Fmt::dateTime(std::nullopt), QStringLiteral("—"));
    // Built without a zone, so it is local time and the expected hour holds wherever the test
    // runs.
    const QDateTime local(QDate(2026, 1, 5), QTime(9, 7));
    // Day first: 5 January gives 05/01, with both parts padded to two digits.
    QCOMPARE(Fmt::date(local), QStringLiteral("05/01/2026"));
    QCOMPARE(Fmt::dateTime(local), QStringLiteral("05/01/2026 09:07"));
    // Text without an offset keeps its clock time as written, with no shift from UTC.
    QCOMPARE(Fmt::tryDate(QStringLiteral("2026-01-05T09:07:00"))->time(), QTime(9, 7));
}

// The moc file is included below because the Q_OBJECT class is declared in this source and not in
// a header.
QTEST_GUILESS_MAIN(TestB2BRecords)
#include "test_b2b_records.moc"
