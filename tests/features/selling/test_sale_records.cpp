// The sales document and its lines: line arithmetic, the enumerations, and the JSON both ways,
// read under a fixed time zone so that a zone in the text cannot shift the wall-clock time.
#include "core/platform/clock.h"
#include "core/util/json_read.h"
#include "features/selling/public/sale.h"
#include "features/selling/public/sale_model.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <ctime>

using namespace zantiro;

namespace {

// The "now" a document gets when its JSON gives no usable date. The date rows expect exactly this
// moment, 2026-01-01T09:00:00.000, so change them together.
const QDateTime kNow(QDate(2026, 1, 1), QTime(9, 0));

// A text that is not a JSON object gives an empty object and no error, so a slip in a literal
// shows up only as missing values in the checks.
QJsonObject parse(const char* text) { return QJsonDocument::fromJson(QByteArray(text)).object(); }

// Reading needs a clock because a missing sale date becomes the current time; a clock standing at
// kNow makes that result repeatable.
SaleModel read(const QJsonObject& json)
{
    const ManualScheduler clock(kNow);
    return SaleModel::fromJson(json, clock);
}

// Stands for "no value" in the text columns, which hold a plain QString. An empty string would not
// do, as it is a value of its own.
const QString kNone = QStringLiteral("<none>");

std::optional<QString> optionalText(const QString& text)
{
    return text == kNone ? std::nullopt : std::optional<QString>(text);
}

} // namespace

// The slots go from a single line (totals, rates, old keys) through the enumerations to the whole
// document, read, written and turned into an entity. A slot with a _data partner runs once for
// each of its rows.
class TestSaleRecords : public QObject {
    Q_OBJECT

private slots:
    void lineTotals_data();
    void lineTotals();
    void lineRatesBothWays_data();
    void lineRatesBothWays();
    void lineLegacyKeys();
    void enumerationTexts_data();
    void enumerationTexts();
    void copyWithKeepsTheRest();

    void saleDate_data();
    void saleDate();
    void detailsKeepOnlyObjects();
    void idFallbacks_data();
    void idFallbacks();
    void statusesAndAmounts();
    void anUnreadableTotalIsSaid_data();
    void anUnreadableTotalIsSaid();
    void malformedFailsNamingTheKey_data();
    void malformedFailsNamingTheKey();
    void writesEveryKey();
    void writesTheWarehouseId();
    void entitiesCarryReturnsAsSummaries();
    void entityJsonUsesTheWarehouseRecord();
};

// Rates are given here as percentages, the form a line holds in memory, not as the fractions used
// in JSON.
void TestSaleRecords::lineTotals_data()
{
    QTest::addColumn<double>("quantity");
    QTest::addColumn<double>("price");
    QTest::addColumn<double>("discountRate");
    QTest::addColumn<double>("discountAmount");
    QTest::addColumn<double>("tva");
    QTest::addColumn<double>("fodec");
    QTest::addColumn<QList<double>>("totals"); // ht, tva, fodec, ttc

    // 2 x 10 = 20, less 10 % = 18. Both taxes are taken on the 18: 3.42 and 0.18, which makes 21.6
    // in all.
    QTest::newRow("10 % off, 19 % VAT, 1 % FODEC")
        << 2.0 << 10.0 << 10.0 << 0.0 << 19.0 << 1.0 << QList<double> { 18, 3.42, 0.18, 21.6 };
    // With a rate of 0 the amount counts, and it is taken off the whole line, not off each piece:
    // 20 - 5 = 15.
    QTest::newRow("discount amount when no rate")
        << 2.0 << 10.0 << 0.0 << 5.0 << 0.0 << 0.0 << QList<double> { 15, 0, 0, 15 };
    // Rate and amount do not add up: 50 % of 20 leaves 10, and the 5 is ignored.
    QTest::newRow("the rate wins over the amount")
        << 2.0 << 10.0 << 50.0 << 5.0 << 0.0 << 0.0 << QList<double> { 10, 0, 0, 10 };
    // 150 % off 20 would leave -10. The net stops at 0, and the taxes with it.
    QTest::newRow("discount rate above the gross")
        << 2.0 << 10.0 << 150.0 << 0.0 << 19.0 << 1.0 << QList<double> { 0, 0, 0, 0 };
    QTest::newRow("discount amount above the gross")
        << 2.0 << 10.0 << 0.0 << 25.0 << 19.0 << 1.0 << QList<double> { 0, 0, 0, 0 };
    // -2 x 10 is below zero before any discount, and the same floor at 0 applies.
    QTest::newRow("negative quantity")
        << -2.0 << 10.0 << 0.0 << 0.0 << 19.0 << 1.0 << QList<double> { 0, 0, 0, 0 };
    // A held rate of 0.5 means half a percent, so 100 gives 0.5. The rule that takes small numbers
    // for fractions belongs to reading JSON, not to this calculation.
    QTest::newRow("half a percent of FODEC")
        << 1.0 << 100.0 << 0.0 << 0.0 << 0.0 << 0.5 << QList<double> { 100, 0, 0.5, 100.5 };
    // 0.0014 rounds to 0.001 and its tax of 0.000266 to 0, so the total is 0.001. Adding first and
    // rounding after would give 0.001666, hence 0.002, and the printed parts would no longer add
    // up.
    QTest::newRow("the sum of the rounded totals")
        << 1.0 << 0.0014 << 0.0 << 0.0 << 19.0 << 0.0 << QList<double> { 0.001, 0, 0, 0.001 };
    // Decimal ties, half away from zero, as the server counts them (a double gives the first of each
    // pair one millime less).
    QTest::newRow("2.250 at 19 %") << 1.0 << 2.25 << 0.0 << 0.0 << 19.0 << 0.0
                                   << QList<double> { 2.25, 0.428, 0, 2.678 };
    // 3.35 x 0.19 = 0.6365, a tie at the third decimal, which goes up to 0.637.
    QTest::newRow("3.350 at 19 %") << 1.0 << 3.35 << 0.0 << 0.0 << 19.0 << 0.0
                                   << QList<double> { 3.35, 0.637, 0, 3.987 };
    QTest::newRow("1.150 at 19 %") << 1.0 << 1.15 << 0.0 << 0.0 << 19.0 << 0.0
                                   << QList<double> { 1.15, 0.219, 0, 1.369 };
    // 0.95 x 0.13 = 0.1235 gives 0.124: the same tie at another rate.
    QTest::newRow("0.950 at 13 %") << 1.0 << 0.95 << 0.0 << 0.0 << 13.0 << 0.0
                                   << QList<double> { 0.95, 0.124, 0, 1.074 };
    QTest::newRow("0.450 at 13 %") << 1.0 << 0.45 << 0.0 << 0.0 << 13.0 << 0.0
                                   << QList<double> { 0.45, 0.059, 0, 0.509 };
    // 2.05 x 0.07 = 0.1435 gives 0.144.
    QTest::newRow("2.050 at 7 %") << 1.0 << 2.05 << 0.0 << 0.0 << 7.0 << 0.0
                                  << QList<double> { 2.05, 0.144, 0, 2.194 };
    // 3.333 x 0.875 = 2.916375, kept as 2.916. The tax is 0.554, and the sum of the two is 3.47.
    QTest::newRow("12,5 % off 3.333")
        << 1.0 << 3.333 << 12.5 << 0.0 << 19.0 << 0.0 << QList<double> { 2.916, 0.554, 0, 3.47 };
    // 1.5 x 1.115 = 1.6725, a tie in the net itself, which goes up to 1.673. With a tax of 0.318
    // the total is 1.991.
    QTest::newRow("quantity 1,5 of 1.115")
        << 1.5 << 1.115 << 0.0 << 0.0 << 19.0 << 0.0 << QList<double> { 1.673, 0.318, 0, 1.991 };
    // Three decimals on both sides give six in the product: 1.109889 becomes 1.11.
    QTest::newRow("quantity 0,333 of 3.333")
        << 0.333 << 3.333 << 0.0 << 0.0 << 19.0 << 0.0 << QList<double> { 1.11, 0.211, 0, 1.321 };
    // The rate may have a decimal of its own: 2.25 x 0.195 = 0.43875, rounded to 0.439.
    QTest::newRow("19,5 % on 2.250") << 1.0 << 2.25 << 0.0 << 0.0 << 19.5 << 0.0
                                     << QList<double> { 2.25, 0.439, 0, 2.689 };
    // Fifteen digits, close to what a double can carry. Counted in thousandths this is just under
    // 10 to the power 15, so the rounding must neither overflow nor lose the last digit.
    QTest::newRow("largest price") << 1.0 << 999999999999.999 << 0.0 << 0.0 << 0.0 << 0.0
                                   << QList<double> { 999999999999.999, 0, 0, 999999999999.999 };
}

void TestSaleRecords::lineTotals()
{
    QFETCH(double, quantity);
    QFETCH(double, price);
    QFETCH(double, discountRate);
    QFETCH(double, discountAmount);
    QFETCH(double, tva);
    QFETCH(double, fodec);
    QFETCH(QList<double>, totals);

    Saleligne line;
    line.quantity = quantity;
    line.unitPriceHt = price;
    line.discountRate = discountRate;
    line.discountAmount = discountAmount;
    line.tvaRate = tva;
    line.fodecRate = fodec;
    line.computeTotalsFallback();
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    QCOMPARE((QList<double> { line.totalHt, line.totalTva, line.totalFodec, line.totalTtc }), totals);
}

// Three forms of one rate: as it arrives, as the line holds it (a percentage) and as it is sent
// back (a fraction).
void TestSaleRecords::lineRatesBothWays_data()
{
    QTest::addColumn<QJsonValue>("wire");
    QTest::addColumn<double>("held");
    QTest::addColumn<double>("written");

    QTest::newRow("fraction") << QJsonValue(0.19) << 19.0 << 0.19;
    // A number above 1 is taken for a percentage already and kept, yet it is written back as a
    // fraction: 19 comes in and 0.19 goes out.
    QTest::newRow("percentage") << QJsonValue(19) << 19.0 << 0.19;
    // The border belongs to the fractions: 1 means 100 %. One percent therefore has to arrive as
    // 0.01, as in the next row.
    QTest::newRow("exactly 1 is 100 %") << QJsonValue(1) << 100.0 << 1.0;
    QTest::newRow("one percent as a fraction") << QJsonValue(0.01) << 1.0 << 0.01;
    QTest::newRow("zero") << QJsonValue(0) << 0.0 << 0.0;
    QTest::newRow("text with a point") << QJsonValue("0.19") << 19.0 << 0.19;
    // A decimal comma is not understood. The rate becomes 0 without an error.
    QTest::newRow("text with a comma") << QJsonValue("0,19") << 0.0 << 0.0;
    QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << 0.0 << 0.0;
}

void TestSaleRecords::lineRatesBothWays()
{
    QFETCH(QJsonValue, wire);
    QFETCH(double, held);
    QFETCH(double, written);

    QJsonObject json;
    // The "absent" row leaves the object empty. In the others all three rates get the same value,
    // which shows that they share one rule.
    if (!wire.isUndefined()) {
        for (const char* key : { "tvaRate", "fodecRate", "discountRate" })
            json.insert(QLatin1StringView(key), wire);
    }
    const Saleligne line = Saleligne::fromJson(json);
    // QCOMPARE allows doubles a tiny relative difference, so 0.19 x 100 need not come out as
    // exactly 19.
    QCOMPARE(line.tvaRate, held);
    QCOMPARE(line.fodecRate, held);
    QCOMPARE(line.discountRate, held);
    const QJsonObject out = line.toJson();
    for (const char* key : { "tvaRate", "fodecRate", "discountRate" })
        QCOMPARE(out.value(QLatin1StringView(key)).toDouble(), written);
}

// The old names unitPrice and totalPrice are still read, but only where the new ones are missing:
// with both present, 5 wins over 4 and 11 over 9.
void TestSaleRecords::lineLegacyKeys()
{
    const Saleligne old = Saleligne::fromJson(parse(R"({"unitPrice": 4, "totalPrice": 9})"));
    QCOMPARE(old.unitPriceHt, 4.0);
    QCOMPARE(old.totalTtc, 9.0);
    const Saleligne both = Saleligne::fromJson(
        parse(R"({"unitPrice": 4, "unitPriceHt": 5, "totalPrice": 9, "totalTtc": 11})"));
    QCOMPARE(both.unitPriceHt, 5.0);
    QCOMPARE(both.totalTtc, 11.0);

    // Every key is written, the legacy ones are not.
    const QJsonObject out = old.toJson();
    QCOMPARE(out.size(), 15);
    // isNull() is false for a missing key, so this shows that "id" is there and holds null.
    QVERIFY(out.value(QLatin1StringView("id")).isNull());
    QVERIFY(!out.contains(QLatin1StringView("unitPrice")));
}

// Covers exact text, other letter case, unknown text and no text for each enumeration; the last
// column is the name read, or kNone.
void TestSaleRecords::enumerationTexts_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("read");

    const QString none = kNone;
    QTest::newRow("payment exact") << "payment"
                                   << "PARTIAL_PAID"
                                   << "PARTIAL_PAID";
    QTest::newRow("payment lower case") << "payment"
                                        << "paid"
                                        << "PAID";
    // Only the payment status has a fallback: an unknown text becomes UNPAID, while an unknown
    // document status or type becomes none. No text at all stays none for all three.
    QTest::newRow("payment unknown is unpaid") << "payment"
                                               << "LATER"
                                               << "UNPAID";
    QTest::newRow("payment none") << "payment" << none << none;
    QTest::newRow("doc lower case") << "doc"
                                    << "validated"
                                    << "VALIDATED";
    QTest::newRow("doc unknown") << "doc"
                                 << "ARCHIVED" << none;
    QTest::newRow("doc none") << "doc" << none << none;
    QTest::newRow("type lower case return") << "type"
                                            << "return"
                                            << "RETURN";
    QTest::newRow("type sale") << "type"
                               << "Sale"
                               << "SALE";
    QTest::newRow("type unknown") << "type"
                                  << "EXCHANGE" << none;
}

void TestSaleRecords::enumerationTexts()
{
    QFETCH(QString, kind);
    QFETCH(QString, text);
    QFETCH(QString, read);

    const std::optional<QString> wire = optionalText(text);
    // The name stays at kNone unless a branch recognises the text, so "not recognised" can be
    // compared like any other result.
    QString name = kNone;
    if (kind == QLatin1StringView("payment")) {
        if (const std::optional<PaymentStatus> s = PaymentStatusX::fromString(wire))
            name = PaymentStatusX::name(*s);
    } else if (kind == QLatin1StringView("doc")) {
        if (const std::optional<DocStatus> s = DocStatusX::fromString(wire))
            name = DocStatusX::name(*s);
    } else if (const std::optional<SaleType> t = SaleTypeX::fromBackend(wire)) {
        name = SaleTypeX::toBackend(*t);
    }
    QCOMPARE(name, read);
}

// copyWith must give a new object and leave the first as it was, because a SalePtr may be held in
// several places. Lines, payments, client and returns have to come over unchanged.
void TestSaleRecords::copyWithKeepsTheRest()
{
    const SalePtr sale = read(parse(R"({"id": 4, "saleDetails": [{"productId": 1}],
        "payments": [{"paymentType": "CASH", "amount": 3}], "client": {"id": 7, "firstName": "Sami"},
        "relatedReturns": [{"id": 5, "originalSaleId": 4}]})"))
                             .toEntity();
    const SalePtr canceled = sale->copyWith(true);
    QVERIFY(canceled != sale);
    QCOMPARE(canceled->canceled, std::optional<bool>(true));
    // Still without a value, not false: the JSON never said whether the sale was canceled.
    QVERIFY(!sale->canceled);
    QCOMPARE(canceled->saleDetails, sale->saleDetails);
    QCOMPARE(canceled->payments, sale->payments);
    QCOMPARE(canceled->client->firstName, std::optional<QString>("Sami"));
    QCOMPARE(canceled->relatedReturns, sale->relatedReturns); // the same shared summaries
    QCOMPARE(canceled->toJson().value("id"), QJsonValue(4));
}

// A missing date and one of the wrong type both give the clock's time, while a text that cannot be
// read as a date is an error.
void TestSaleRecords::saleDate_data()
{
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<QString>("written"); // empty: the read fails

    QTest::newRow("absent is now") << QJsonValue(QJsonValue::Undefined) << "2026-01-01T09:00:00.000";
    QTest::newRow("not a text is now") << QJsonValue(12) << "2026-01-01T09:00:00.000";
    QTest::newRow("wall time") << QJsonValue("2024-03-01T10:15:00") << "2024-03-01T10:15:00.000";
    // Were the Z obeyed, 10:15 would turn into 11:15 in the zone set in main(). The expected text
    // keeps 10:15.
    QTest::newRow("zone ignored") << QJsonValue("2024-03-01T10:15:00Z") << "2024-03-01T10:15:00.000";
    // Converted, this would be 05:15 in UTC and 06:15 in Tunis; the offset is dropped instead.
    QTest::newRow("offset ignored") << QJsonValue("2024-03-01T10:15:00+05:00") << "2024-03-01T10:15:00.000";
    // A QDateTime stops at milliseconds, so the last three digits have to survive by some other
    // way.
    QTest::newRow("microseconds kept")
        << QJsonValue("2024-03-01T10:15:00.123456") << "2024-03-01T10:15:00.123456";
    // An empty text is not the same as a missing date: it fails instead of becoming now.
    QTest::newRow("empty text fails") << QJsonValue("") << "";
    QTest::newRow("unreadable text fails") << QJsonValue("hier") << "";
}

void TestSaleRecords::saleDate()
{
    QFETCH(QJsonValue, value);
    QFETCH(QString, written);

    QJsonObject json;
    if (!value.isUndefined())
        json.insert(QStringLiteral("saleDate"), value);
    // An empty expectation marks the rows that must throw, and the error has to name the field.
    // The return keeps those rows from the ordinary comparison below, which would throw again.
    if (written.isEmpty()) {
        try {
            read(json);
            QFAIL("read without failure");
        } catch (const JsonTypeError& error) {
            QVERIFY2(error.message().contains(QLatin1StringView("saleDate")), qPrintable(error.message()));
        }
        return;
    }
    // Three decimals are written even for a whole second, which is why 10:15:00 comes back as
    // 10:15:00.000.
    QCOMPARE(read(json).toJson().value("saleDate").toString(), written);
}

// Entries that are not objects are dropped in silence and the others close up: the 5 goes, so
// index 1 holds product 2. A null list counts as empty, but a value of another type fails, as the
// malformed rows show.
void TestSaleRecords::detailsKeepOnlyObjects()
{
    const SaleModel model = read(parse(R"({"saleDetails": [{"productId": 1}, 5, {"productId": 2}]})"));
    QCOMPARE(model.saleDetails.size(), 2);
    QCOMPARE(model.saleDetails[1].productId, std::optional<qint64>(2));
    QVERIFY(read(parse(R"({"saleDetails": null})")).saleDetails.isEmpty());
}

// The document's own id wins; if it is missing or null, the id inside the nested record is used.
void TestSaleRecords::idFallbacks_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<qint64>("clientId"); // -1: none
    QTest::addColumn<qint64>("warehouseId");

    QTest::newRow("from the records")
        << QByteArray(R"({"client": {"id": 7}, "warehouse": {"id": 3}})") << 7LL << 3LL;
    QTest::newRow("own keys win") << QByteArray(
        R"({"clientId": 9, "client": {"id": 7}, "warehouseId": 4, "warehouse": {"id": 3}})")
                                  << 9LL << 4LL;
    QTest::newRow("null keys fall back") << QByteArray(
        R"({"clientId": null, "client": {"id": 7}, "warehouseId": null, "warehouse": {"id": 3}})")
                                         << 7LL << 3LL;
    // A client or warehouse that is no object is ignored without an error. A warehouse that is an
    // object but has no id does fail, as tested further down.
    QTest::newRow("records of another kind are none")
        << QByteArray(R"({"client": "Sami", "warehouse": [3]})") << -1LL << -1LL;
}

void TestSaleRecords::idFallbacks()
{
    QFETCH(QByteArray, json);
    QFETCH(qint64, clientId);
    QFETCH(qint64, warehouseId);

    const SaleModel model = read(QJsonDocument::fromJson(json).object());
    // -1 stands for "none" because a qint64 column cannot hold an empty optional.
    QCOMPARE(model.clientId.value_or(-1), clientId);
    QCOMPARE(model.warehouseId.value_or(-1), warehouseId);
}

void TestSaleRecords::statusesAndAmounts()
{
    const SaleModel model = read(parse(R"({"paymentStatus": "PARTIAL_PAID", "docStatus": "DONE",
        "totalAmount": "12.5", "paidAmount": "12,5", "stampAmount": 1, "type": null})"));
    QCOMPARE(model.paymentStatus, std::optional<PaymentStatus>(PaymentStatus::PARTIAL_PAID));
    // "DONE" is no known document status, and such a text reads as none, not as a default.
    QVERIFY(!model.docStatus);
    QCOMPARE(model.totalAmount, 12.5);
    // "12,5" gives 0 and not 12.5: the comma is not understood. The optional is filled all the
    // same, just as for remainingAmount, which the JSON does not mention.
    QCOMPARE(model.paidAmount, std::optional<double>(0));
    QCOMPARE(model.remainingAmount, std::optional<double>(0));
    QCOMPARE(model.stampAmount, std::optional<double>(1));
    // Without a documentType the document is a receipt.
    QCOMPARE(model.documentType, DocType::receipt);
    QVERIFY(!model.type);
    QVERIFY(!read(parse(R"({"paymentStatus": null})")).paymentStatus);
    QCOMPARE(read(parse(R"({"paymentStatus": "later"})")).paymentStatus,
        std::optional<PaymentStatus>(PaymentStatus::UNPAID));

    const QJsonObject out = model.toJson();
    QCOMPARE(out.value("documentType"), QJsonValue("RECEIPT"));
    // A default QJsonValue is null, not undefined, so the key must be present in the output with
    // the value null.
    QCOMPARE(out.value("docStatus"), QJsonValue());
    QCOMPARE(out.value("type"), QJsonValue());
    QCOMPARE(read(parse(R"({"documentType": "delivery_note"})")).toJson().value("documentType"),
        QJsonValue("DELIVERY_NOTE"));
}

// Ids, flags, lists and the stamp amount are strict about their type, unlike the total and paid
// amounts, which also accept a text.
void TestSaleRecords::malformedFailsNamingTheKey_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("key");

    QTest::newRow("id as text") << QByteArray(R"({"id": "12"})") << "id";
    QTest::newRow("code as number") << QByteArray(R"({"code": 12})") << "code";
    QTest::newRow("active as text") << QByteArray(R"({"active": "true"})") << "active";
    QTest::newRow("canceled as number") << QByteArray(R"({"canceled": 1})") << "canceled";
    QTest::newRow("details not a list")
        << QByteArray(R"({"saleDetails": {"productId": 1}})") << "saleDetails";
    QTest::newRow("returns not a list") << QByteArray(R"({"relatedReturns": 3})") << "relatedReturns";
    // An error inside a line names the line's own key, not the list that holds it.
    QTest::newRow("line id as text") << QByteArray(R"({"saleDetails": [{"productId": "7"}]})") << "productId";
    QTest::newRow("return id as text")
        << QByteArray(R"({"relatedReturns": [{"originalSaleId": "4"}]})") << "originalSaleId";
    // The error speaks of "id", the key missing inside the record, and not of "warehouse".
    QTest::newRow("warehouse without id") << QByteArray(R"({"warehouse": {"name": "Tunis"}})") << "id";
    // The very kind of text that totalAmount accepts is refused here.
    QTest::newRow("stamp amount as text") << QByteArray(R"({"stampAmount": "1.000"})") << "stampAmount";
}

void TestSaleRecords::malformedFailsNamingTheKey()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, key);
    try {
        read(QJsonDocument::fromJson(json).object());
        QFAIL("read without failure");
    } catch (const JsonTypeError& error) {
        // The key is compared with its quotes and at the start of the message, so "id" cannot be
        // satisfied by "productId".
        QVERIFY2(error.message().startsWith(QLatin1Char('"') + key + QLatin1Char('"')),
            qPrintable(error.message()));
    }
}

// Compares the whole output, so a key added, lost or renamed in toJson shows up here. Model and
// entity must write the same thing.
void TestSaleRecords::writesEveryKey()
{
    const SaleModel model = read(parse(R"({"id": 12, "code": "C-1", "saleDate": "2024-03-01T10:15:00",
        "totalAmount": 21.6, "documentType": "INVOICE", "type": "SALE", "docStatus": "DRAFT",
        "shoppingCart": {"id": 3, "items": [1]}, "payments": [{"amount": 2}],
        "saleDetails": [{"productId": 1, "quantity": 2, "unitPriceHt": 10, "tvaRate": 0.19}]})"));
    // Fields that were not sent come out as null, except the paid, remaining and rendered amounts,
    // which become 0. The line's totals stay 0 too: reading does not calculate them from 2 x 10.
    // The cart and the payments come back just as they were given.
    const QJsonObject expected = parse(R"({"id": 12, "code": "C-1", "saleDate": "2024-03-01T10:15:00.000",
        "pointOfSale": null, "totalAmount": 21.6, "paidAmount": 0, "remainingAmount": 0, "renderedAmount": 0,
        "documentNumber": null, "active": null, "username": null, "paymentStatus": null, "docStatus": "DRAFT",
        "documentType": "INVOICE", "type": "SALE", "canceled": null, "canceledAt": null, "cancelReason": null,
        "originalSaleId": null, "shoppingCart": {"id": 3, "items": [1]},
        "saleDetails": [{"id": null, "saleId": null, "productId": 1, "productName": null, "quantity": 2,
            "numberPiece": null, "unitPriceHt": 10, "tvaRate": 0.19, "fodecRate": 0, "discountRate": 0,
            "discountAmount": 0, "totalHt": 0, "totalTva": 0, "totalFodec": 0, "totalTtc": 0}],
        "payments": [{"amount": 2}], "client": null, "clientId": null, "warehouse": null, "warehouseId": null,
        "relatedReturns": [], "quotationId": null, "quotationNumber": null, "manufacturingOrderId": null,
        "manufacturingOrderNumber": null, "sourceSaleId": null, "sourceSaleNumber": null, "stampApplied": null,
        "stampAmount": null})");
    QCOMPARE(model.toJson(), expected);
    QCOMPARE(model.toEntity()->toJson(), expected);
}

// The id written is worked out when the JSON is made: null with neither source, 3 from the
// warehouse record, and 8 once the model has an id of its own, although the record still says 3.
void TestSaleRecords::writesTheWarehouseId()
{
    SaleModel model = read({});
    QVERIFY(model.toJson().value("warehouseId").isNull());
    model.warehouse = DepotModel { 3, "MAG", "Magasin", true, false };
    QCOMPARE(model.toJson().value("warehouseId"), QJsonValue(3));
    model.warehouseId = 8;
    QCOMPARE(model.toJson().value("warehouseId"), QJsonValue(8));
}

// In an entity a related return is only a summary: lines, payments, cart, user and active flag are
// left out, while the id, the client's id and the quotation's id stay.
void TestSaleRecords::entitiesCarryReturnsAsSummaries()
{
    const SaleModel model = read(parse(R"({"id": 1, "saleDetails": [{"productId": 1}], "relatedReturns": [
        {"id": 2, "type": "RETURN", "active": true, "username": "caissier", "shoppingCart": {"id": 9},
         "payments": [{"amount": 1}], "saleDetails": [{"productId": 1}], "client": {"id": 7}, "quotationId": 5},
        {"id": 3, "type": "RETURN", "saleDetails": [{"productId": 1}]}]})"));
    const SalePtr sale = model.toEntity();
    QCOMPARE(sale->saleDetails.size(), 1);
    QCOMPARE(sale->relatedReturns.size(), 2);
    const SalePtr first = sale->relatedReturns.first();
    QCOMPARE(first->id, std::optional<qint64>(2));
    QVERIFY(first->saleDetails.isEmpty());
    // A summary has no returns of its own, so the nesting ends after one level.
    QVERIFY(first->relatedReturns.isEmpty());
    QVERIFY(!first->active && !first->username && !first->payments);
    QVERIFY(first->shoppingCart.isNull());
    // The return gave only a client record, and its clientId was filled from there.
    QCOMPARE(first->clientId, std::optional<qint64>(7));
    QCOMPARE(first->quotationId, std::optional<qint64>(5));

    // Sent back, a return keeps its header and client only.
    const SaleModel back = SaleModel::fromEntity(*read(parse(R"({"id": 1, "relatedReturns": [
        {"id": 2, "type": "RETURN", "client": {"id": 7}, "quotationId": 5, "stampApplied": true}]})"))
                                                      .toEntity());
    // The expected size is a std::size_t because QCOMPARE wants the same type on both sides, and
    // this list counts in that type, unlike the entity's.
    QCOMPARE(back.relatedReturns.size(), std::size_t(1));
    QCOMPARE(back.relatedReturns[0].id, std::optional<qint64>(2));
    QCOMPARE(back.relatedReturns[0].type, std::optional<SaleType>(SaleType::returnSale));
    QCOMPARE(back.relatedReturns[0].client->id, std::optional<qint64>(7));
    // The way back is narrower than the way in: the quotation's id was in the entity's summary but
    // is not taken over into the model.
    QVERIFY(!back.relatedReturns[0].quotationId);
    QVERIFY(!back.relatedReturns[0].stampApplied);
}

// The entity writes its own short form of the warehouse, with id, code, name and active flag;
// "central" was read but does not come back.
void TestSaleRecords::entityJsonUsesTheWarehouseRecord()
{
    const SalePtr sale
        = read(parse(R"({"warehouse": {"id": 3, "code": "MAG", "name": "Magasin", "active": true,
        "central": true}, "client": {"id": 7, "creditAllowed": false, "creditLimit": 1500}})"))
              .toEntity();
    const QJsonObject json = sale->toJson();
    QCOMPARE(json.value("warehouse").toObject(),
        parse(R"({"id": 3, "code": "MAG", "name": "Magasin", "active": true})"));
    // With credit not allowed, the limit of 1500 is written as 0.
    QCOMPARE(json.value("client").toObject().value("creditLimit"), QJsonValue(0));
    QCOMPARE(json.value("clientId"), QJsonValue(7));
}

// The flag separates two kinds of zero: a text that is no number, and a total that was never
// given. Null and absent are the second kind and raise no flag.
void TestSaleRecords::anUnreadableTotalIsSaid_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("unreadable");
    QTest::addColumn<double>("total");
    QTest::newRow("a number") << QByteArray(R"({"totalAmount": 1.5})") << false << 1.5;
    QTest::newRow("a text with a point") << QByteArray(R"({"totalAmount": "1.5"})") << false << 1.5;
    // Shown as 0.000 before: a total that reads as no number is said so.
    QTest::newRow("a text with a comma") << QByteArray(R"({"totalAmount": "1,5"})") << true << 0.0;
    QTest::newRow("letters") << QByteArray(R"({"totalAmount": "abc"})") << true << 0.0;
    QTest::newRow("null") << QByteArray(R"({"totalAmount": null})") << false << 0.0;
    QTest::newRow("absent") << QByteArray(R"({})") << false << 0.0;
}

void TestSaleRecords::anUnreadableTotalIsSaid()
{
    QFETCH(QByteArray, json);
    QFETCH(bool, unreadable);
    QFETCH(double, total);
    const SaleModel model = read(QJsonDocument::fromJson(json).object());
    // The total alone could not tell these rows apart, since "abc" and null both give 0.0; only
    // the flag does.
    QCOMPARE(model.totalUnreadable, unreadable);
    QCOMPARE(model.totalAmount, total);
}

// A main of its own instead of a Qt Test macro, because the time zone has to be set before the
// application object and the tests exist.
int main(int argc, char** argv)
{
    // One hour east of UTC all year: a zone written in a date must not move its wall-clock time.
    qputenv("TZ", "Africa/Tunis");
    // Makes the C library read TZ again; without it a zone it had already looked up could stay in
    // use.
    tzset();
    QCoreApplication app(argc, argv);
    TestSaleRecords test;
    // qExec returns the number of failed tests, so the process ends with 0 only when all have
    // passed.
    return QTest::qExec(&test, argc, argv);
}

#include "test_sale_records.moc"
