// The quotation, its lines and their JSON both ways, and the least of a manufacturing order the
// quotations read: what is read as what, what is written and what is never written.
#include "core/util/json_read.h"
#include "features/manufacturing/public/manufacturing_order_model.h"
#include "features/quotation/data/quotation_model.h"
#include "features/quotation/data/quotation_remote_datasource.h"
#include "features/quotation/public/quotation_writes.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <functional>

using namespace zantiro;

// The data tables below carry a whole Quotation and a function that changes one, so both types are
// declared as metatypes for QTest to store them in columns. The macro has to stand at global
// scope, hence the fully qualified names.
Q_DECLARE_METATYPE(zantiro::Quotation)
Q_DECLARE_METATYPE(std::function<void(zantiro::Quotation&)>)

namespace {

// Text that does not parse, or whose root is not an object, comes out as an empty object without
// any error. A slip in a row's JSON would therefore act like the "nothing" rows, not stop the
// test.
QJsonObject parse(const QByteArray& text) { return QJsonDocument::fromJson(text).object(); }

// The three rates are percentages, as the entity holds them, not the fractions of the JSON. What
// is not set here keeps the entity's defaults: lineNo is 1 and the optional texts and sizes stay
// absent, which several tests below rely on.
QuotationLine line(double tva, double fodec, double discount)
{
    // Quantity 2 at 100 makes a round 200 before discount. Product id 7 shows up again in the
    // "Produit #7" label of displayLabel.
    QuotationLine l;
    l.productId = 7;
    l.quantity = 2;
    l.unitPriceHt = 100;
    l.tvaRate = tva;
    l.fodecRate = fodec;
    l.discountRate = discount;
    return l;
}

// Sets the four fields that the derivedProperties rows vary and leaves the rest at its defaults.
Quotation withStatus(const QString& status, bool needsMaking, bool prepared, bool delivered)
{
    Quotation q;
    q.status = status;
    q.requiresManufacturing = needsMaking;
    q.manufacturingPrepared = prepared;
    q.deliveryNoteIssued = delivered;
    return q;
}

} // namespace

// Covers the reading and writing of the records without any server: JSON is built in memory,
// passed through the models and compared. QTest finds the private slots by name and runs a test
// once for every row of the slot with the same name and the suffix _data, so renaming one of a
// pair means renaming the other.
class TestQuotationRecords : public QObject {
    Q_OBJECT

private slots:
    void quotationDefaults_data();
    void quotationDefaults();
    void lineDefaults_data();
    void lineDefaults();
    void flags_data();
    void flags();
    void malformedFails_data();
    void malformedFails();
    void ratesReadAsPercentages_data();
    void ratesReadAsPercentages();
    void ratesWrittenAsFractions_data();
    void ratesWrittenAsFractions();
    void writesOnlyTheEditorsKeys();
    void writesNullsForAbsentValues();
    void searchBodies_data();
    void searchBodies();
    void derivedProperties_data();
    void derivedProperties();
    void displayLabel_data();
    void displayLabel();
    void manufacturingOrderShapes_data();
    void manufacturingOrderShapes();
    void aReadBackTakesOnlyTheQuotationAsSent_data();
    void aReadBackTakesOnlyTheQuotationAsSent();
};

void TestQuotationRecords::quotationDefaults_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("status");
    QTest::addColumn<qint64>("clientId");
    QTest::addColumn<int>("lines");
    QTest::addColumn<double>("deposit");

    // An absent status reads as DRAFT and an absent client as 0, so neither is an error. The id
    // checks of malformedFails concern values that are there with the wrong type.
    QTest::newRow("nothing") << QByteArray("{}") << "DRAFT" << qint64(0) << 0 << 0.0;
    QTest::newRow("client null") << QByteArray(R"({"clientId":null,"status":"SENT"})") << "SENT" << qint64(0)
                                 << 0 << 0.0;
    // The deposit is a percentage on both sides: 30 stays 30, with no scaling like that of the
    // line rates. The empty object in the list still counts as one line, filled with defaults.
    QTest::newRow("deposit as held") << QByteArray(R"({"clientId":4,"depositRate":30,"lines":[{}]})")
                                     << "DRAFT" << qint64(4) << 1 << 30.0;
    QTest::newRow("deposit text with a point")
        << QByteArray(R"({"depositRate":"12.5"})") << "DRAFT" << qint64(0) << 0 << 12.5;
    // A decimal comma makes the whole text unreadable as a number: "1,5" gives 0, not 1 and not
    // 1.5. The point in "12.5" is what makes the row above read.
    QTest::newRow("deposit text with a comma reads 0")
        << QByteArray(R"({"depositRate":"1,5"})") << "DRAFT" << qint64(0) << 0 << 0.0;
}

void TestQuotationRecords::quotationDefaults()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, status);
    QFETCH(qint64, clientId);
    QFETCH(int, lines);
    QFETCH(double, deposit);
    // The model is built straight from the object, the same entry point that malformedFails
    // expects to throw.
    const QuotationModel q = QuotationModel::fromJson(parse(json));
    QCOMPARE(q.status, status);
    QCOMPARE(q.clientId, clientId);
    QCOMPARE(q.lines.size(), lines);
    QCOMPARE(q.depositRate, deposit);
}

void TestQuotationRecords::lineDefaults_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<qint64>("lineNo");
    // Width is optional and quantity is not, so the same missing key has two outcomes: no value at
    // all for the one, 0 for the other.
    QTest::addColumn<std::optional<double>>("width");
    QTest::addColumn<double>("quantity");
    QTest::addColumn<std::optional<QString>>("code");

    QTest::newRow("nothing") << QByteArray("{}") << qint64(1) << std::optional<double>() << 0.0
                             << std::optional<QString>();
    // An explicit null counts as a missing key. Reading it as 0 would turn an unknown width into a
    // real one, and the next save would write that 0.
    QTest::newRow("width null stays absent")
        << QByteArray(R"({"lineNo":3,"width":null,"quantity":2})") << qint64(3) << std::optional<double>()
        << 2.0 << std::optional<QString>();
    // Amounts and sizes may come as numbers or as text with a point; both end as the same double.
    QTest::newRow("width as text") << QByteArray(R"({"width":"12.5","quantity":"1.5"})") << qint64(1)
                                   << std::optional<double>(12.5) << 1.5 << std::optional<QString>();
    QTest::newRow("1,5 reads 0") << QByteArray(R"({"quantity":"1,5"})") << qint64(1)
                                 << std::optional<double>() << 0.0 << std::optional<QString>();
    // Texts are read leniently too: the number 123 becomes the text "123". The number of a
    // manufacturing order is stricter and refuses a 5, see manufacturingOrderShapes_data.
    QTest::newRow("a number where a text is")
        << QByteArray(R"({"productCode":123})") << qint64(1) << std::optional<double>() << 0.0
        << std::optional<QString>("123");
}

void TestQuotationRecords::lineDefaults()
{
    QFETCH(QByteArray, json);
    QFETCH(qint64, lineNo);
    QFETCH(std::optional<double>, width);
    QFETCH(double, quantity);
    QFETCH(std::optional<QString>, code);
    const QuotationLineModel l = QuotationLineModel::fromJson(parse(json));
    QCOMPARE(l.lineNo, lineNo);
    QCOMPARE(l.width, width);
    QCOMPARE(l.quantity, quantity);
    QCOMPARE(l.productCode, code);
}

void TestQuotationRecords::flags_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("read");
    // The column holds a raw JSON fragment, quotes included where it is a text, because flags()
    // pastes it into an object as it stands.
    QTest::newRow("true") << QByteArray("true") << true;
    // The word is matched without regard to case. Other texts such as "yes", and the number 1,
    // read as false and do not throw.
    QTest::newRow("text TRUE") << QByteArray(R"("TRUE")") << true;
    QTest::newRow("text yes") << QByteArray(R"("yes")") << false;
    QTest::newRow("number 1") << QByteArray("1") << false;
    QTest::newRow("null") << QByteArray("null") << false;
}

void TestQuotationRecords::flags()
{
    QFETCH(QByteArray, value);
    QFETCH(bool, read);
    // The three flags must follow the same reading rule, so every row is tried on each key in
    // turn.
    for (const char* key : { "requiresManufacturing", "manufacturingPrepared", "deliveryNoteIssued" }) {
        // For the row "text TRUE" and the first key the pasted text is
        // {"requiresManufacturing":"TRUE"}.
        const QuotationModel q
            = QuotationModel::fromJson(parse(QByteArray("{\"") + key + "\":" + value + "}"));
        // Picks the field that belongs to the key just written. The last branch stands for
        // deliveryNoteIssued, so a fourth key in the loop would need its own branch here.
        const bool got = QByteArray(key) == "requiresManufacturing"
            ? q.requiresManufacturing
            : (QByteArray(key) == "manufacturingPrepared" ? q.manufacturingPrepared : q.deliveryNoteIssued);
        // The key is passed as the message since the row's name alone would not tell which of the
        // three flags failed.
        QVERIFY2(got == read, key);
    }
}

void TestQuotationRecords::malformedFails_data()
{
    QTest::addColumn<QByteArray>("json");
    // Ids are read strictly where amounts are lenient: "12.5" is a fine deposit, but "7" is no id.
    // A wrongly typed id must stop the read, or it would pass for the 0 that an absent client
    // gives.
    QTest::newRow("id as text") << QByteArray(R"({"id":"7"})");
    // A JSON number is not enough for an id, it has to be whole. Cutting 7.5 down to 7 would point
    // at some other quotation.
    QTest::newRow("id with a fraction") << QByteArray(R"({"id":7.5})");
    QTest::newRow("client id as text") << QByteArray(R"({"clientId":"4"})");
    QTest::newRow("lines not a list") << QByteArray(R"({"lines":{}})");
    // One bad element fails the whole quotation. Skipping it would show a quotation with a line
    // missing, and saving that would lose the line.
    QTest::newRow("a line not an object") << QByteArray(R"({"lines":[3]})");
    QTest::newRow("a line's product id as text") << QByteArray(R"({"lines":[{"productId":"9"}]})");
}

void TestQuotationRecords::malformedFails()
{
    QFETCH(QByteArray, json);
    // Passes on a JsonTypeError and fails both when nothing is thrown and when an unrelated
    // exception type comes out.
    QVERIFY_THROWS_EXCEPTION(JsonTypeError, QuotationModel::fromJson(parse(json)));
}

void TestQuotationRecords::ratesReadAsPercentages_data()
{
    QTest::addColumn<double>("sent");
    QTest::addColumn<double>("read");
    QTest::newRow("0.19") << 0.19 << 19.0;
    // The reader takes both forms: 0.19 is multiplied by 100, while 19 is already a percentage and
    // is left alone.
    QTest::newRow("19") << 19.0 << 19.0;
    QTest::newRow("0") << 0.0 << 0.0;
    // The edge of the two forms: 1 is still a fraction and means 100 %. A rate of 1 % can
    // therefore not be sent as 1, which is why ratesWrittenAsFractions insists on 0.01.
    QTest::newRow("1 is a whole") << 1.0 << 100.0;
}

void TestQuotationRecords::ratesReadAsPercentages()
{
    QFETCH(double, sent);
    QFETCH(double, read);
    // The same value goes into all three rates, so a rate left out of the conversion fails here.
    const QJsonObject json { { "tvaRate", sent }, { "fodecRate", sent }, { "discountRate", sent } };
    const QuotationLineModel l = QuotationLineModel::fromJson(json);
    // QCOMPARE allows doubles a tiny relative difference, which absorbs the rounding of a
    // multiplication by 100. Against 0 the relative margin vanishes and the result has to be
    // exactly 0.
    QCOMPARE(l.tvaRate, read);
    QCOMPARE(l.fodecRate, read);
    QCOMPARE(l.discountRate, read);
}

// Every percentage goes out divided by 100: a 1 % FODEC is 0.01, never 1 (100 %).
void TestQuotationRecords::ratesWrittenAsFractions_data()
{
    QTest::addColumn<double>("held");
    QTest::addColumn<double>("written");
    QTest::newRow("19") << 19.0 << 0.19;
    // The upper end of the round trip: 100 goes out as 1, and the reader turns a 1 back into 100.
    QTest::newRow("100") << 100.0 << 1.0;
    QTest::newRow("1") << 1.0 << 0.01;
    // Writing divides whatever the size of the value. Half a percent held as 0.5 goes out as 0.005
    // and is not mistaken for a fraction that is already scaled, which would make it 50 %.
    QTest::newRow("0.5") << 0.5 << 0.005;
    QTest::newRow("0") << 0.0 << 0.0;
}

void TestQuotationRecords::ratesWrittenAsFractions()
{
    QFETCH(double, held);
    QFETCH(double, written);
    // The entity is wrapped by fromEntity before toJson, the path a save takes from an edited line
    // to its JSON.
    const QJsonObject json = QuotationLineModel::fromEntity(line(held, held, held)).toJson();
    QCOMPARE(json.value("tvaRate").toDouble(), written);
    QCOMPARE(json.value("fodecRate").toDouble(), written);
    QCOMPARE(json.value("discountRate").toDouble(), written);
}

void TestQuotationRecords::writesOnlyTheEditorsKeys()
{
    // The input holds a value for everything the server sends, including names, dates, totals and
    // flags. A key missing from the output below was therefore left out on purpose and not because
    // it had no value.
    QuotationModel q
        = QuotationModel::fromJson(parse(R"({"id":12,"number":"DV-1","status":"DRAFT","clientId":4,
        "clientName":"Alpha","warehouseId":2,"warehouseName":"Central","quotationDate":"2026-01-02",
        "validUntil":"2026-02-01","projectName":"P","siteAddress":"S","note":"N","totalHt":1,"totalFodec":1,
        "totalTva":1,"totalTtc":3,"depositRate":30,"depositAmount":0.9,"requiresManufacturing":true,
        "manufacturingPrepared":true,"deliveryNoteIssued":true,"deliveryNoteId":5,"deliveryNoteNumber":"BL-1",
        "lines":[{"id":3,"productId":7,"productCode":"C","productName":"Nom","lineNo":2,"description":"D",
        "width":1,"height":2,"depth":3,"quantity":4,"unit":"PIECE","unitPriceHt":5,"discountRate":0.1,
        "tvaRate":0.19,"fodecRate":0.01,"totalHt":1,"totalFodec":1,"totalTva":1,"totalTtc":1}]})"));
    const QJsonObject json = q.toJson();
    // QJsonObject returns its keys in alphabetical order, so the expected lists have to be sorted
    // the same way and not in the order of the fields. Comparing the full list makes an extra key
    // fail as well as a missing one.
    QCOMPARE(QStringList(json.keys()),
        (QStringList { "clientId", "depositRate", "id", "lines", "note", "projectName", "siteAddress",
            "validUntil", "warehouseId" }));
    // The deposit leaves as 30, not 0.3. It is the one percentage here that is not divided,
    // matching how it is read.
    QCOMPARE(json.value("depositRate").toDouble(), 30.0);
    const QJsonObject written = json.value("lines").toArray().first().toObject();
    // Of the product only its id is written. The code, the name and the totals of the line were
    // read, yet they stay out.
    QCOMPARE(QStringList(written.keys()),
        (QStringList { "depth", "description", "discountRate", "fodecRate", "height", "id", "lineNo",
            "productId", "quantity", "tvaRate", "unit", "unitPriceHt", "width" }));
    // A full round trip of the rates: 0.19 is read as 19 and divided again on writing. Had the
    // division been left out, 19 would show here.
    QCOMPARE(written.value("tvaRate").toDouble(), 0.19);
    QCOMPARE(written.value("fodecRate").toDouble(), 0.01);
    QCOMPARE(written.value("discountRate").toDouble(), 0.1);
    QCOMPARE(written.value("lineNo").toInteger(), 2);
}

void TestQuotationRecords::writesNullsForAbsentValues()
{
    Quotation q;
    q.clientId = 4;
    q.lines = { line(19, 0, 0) };
    const QJsonObject json = QuotationModel::fromEntity(q).toJson();
    // An absent id is dropped from the object, unlike the other absent values, which are written
    // as null. The same holds for a new line further down.
    QVERIFY(!json.contains("id"));
    // A missing key would give an undefined value, for which isNull() is false. The check thus
    // proves that the key is there and holds null.
    for (const char* key : { "warehouseId", "validUntil", "projectName", "siteAddress", "note" })
        QVERIFY2(json.value(QLatin1StringView(key)).isNull(), key);
    const QJsonObject written = json.value("lines").toArray().first().toObject();
    QVERIFY(!written.contains("id"));
    for (const char* key : { "width", "height", "depth", "description", "unit" })
        QVERIFY2(written.value(QLatin1StringView(key)).isNull(), key);
    // No line number was set, so the 1 comes from the entity's default.
    QCOMPARE(written.value("lineNo").toInteger(), 1);
}

void TestQuotationRecords::searchBodies_data()
{
    QTest::addColumn<std::optional<QString>>("keyword");
    QTest::addColumn<std::optional<QString>>("status");
    QTest::addColumn<QJsonObject>("body");
    QTest::newRow("neither") << std::optional<QString>() << std::optional<QString>() << QJsonObject();
    // An empty keyword counts as none: sending "" would be a filter of its own, so the key is left
    // out and the body stays {}.
    QTest::newRow("empty keyword") << std::optional<QString>("") << std::optional<QString>() << QJsonObject();
    QTest::newRow("both") << std::optional<QString>("DV") << std::optional<QString>("SENT")
                          << QJsonObject { { "keyword", "DV" }, { "status", "SENT" } };
}

void TestQuotationRecords::searchBodies()
{
    QFETCH(std::optional<QString>, keyword);
    QFETCH(std::optional<QString>, status);
    QFETCH(QJsonObject, body);
    // The body is built by a static function, so the rule can be checked without a request. The
    // keyword comes first here, while the controller's searchPage takes the status first.
    QCOMPARE(QuotationRemoteDatasource::searchBody(keyword, status), body);
}

void TestQuotationRecords::derivedProperties_data()
{
    QTest::addColumn<Quotation>("quotation");
    QTest::addColumn<bool>("canCancel");
    QTest::addColumn<bool>("canPrepare");
    QTest::addColumn<bool>("canDeliverDirect");

    // Read together, the rows give the three rules. Cancelling is open to a draft, a sent or an
    // accepted quotation until it is prepared or delivered; preparing needs an accepted one that
    // has something to make and is not prepared; direct delivery needs an accepted, undelivered
    // one with nothing left to prepare.
    QTest::newRow("draft") << withStatus("DRAFT", false, false, false) << true << false << false;
    QTest::newRow("sent") << withStatus("SENT", false, false, false) << true << false << false;
    QTest::newRow("accepted, nothing to make")
        << withStatus("ACCEPTED", false, false, false) << true << false << true;
    // The status is compared without regard to case, so "accepted" opens the same actions as
    // "ACCEPTED".
    QTest::newRow("accepted, lower case")
        << withStatus("accepted", false, false, false) << true << false << true;
    // While there is something to make, delivery is closed and preparation open. The next row sets
    // the prepared flag and the two change places, with cancelling closed as well.
    QTest::newRow("accepted, to make") << withStatus("ACCEPTED", true, false, false) << true << true << false;
    QTest::newRow("accepted, made") << withStatus("ACCEPTED", true, true, false) << false << false << true;
    QTest::newRow("accepted, delivered")
        << withStatus("ACCEPTED", false, false, true) << false << false << false;
    QTest::newRow("rejected") << withStatus("REJECTED", false, false, false) << false << false << false;
    QTest::newRow("canceled") << withStatus("CANCELED", false, false, false) << false << false << false;
}

void TestQuotationRecords::derivedProperties()
{
    QFETCH(Quotation, quotation);
    QFETCH(bool, canCancel);
    QFETCH(bool, canPrepare);
    QFETCH(bool, canDeliverDirect);
    QCOMPARE(quotation.canCancel(), canCancel);
    QCOMPARE(quotation.canPrepareManufacturing(), canPrepare);
    QCOMPARE(quotation.canCreateDeliveryNoteDirect(), canDeliverDirect);
}

void TestQuotationRecords::displayLabel_data()
{
    QTest::addColumn<std::optional<QString>>("code");
    QTest::addColumn<std::optional<QString>>("name");
    QTest::addColumn<QString>("label");
    // Both parts are trimmed before they are joined: " C1 " and "Vis" give "C1 - Vis".
    QTest::newRow("both") << std::optional<QString>(" C1 ") << std::optional<QString>("Vis") << "C1 - Vis";
    // A name of blanks counts as no name, so no dangling " - " follows the code.
    QTest::newRow("code only") << std::optional<QString>("C1") << std::optional<QString>("  ") << "C1";
    QTest::newRow("name only") << std::optional<QString>() << std::optional<QString>("Vis") << "Vis";
    // With neither text the label falls back on the product id, the 7 that line() sets.
    QTest::newRow("neither") << std::optional<QString>() << std::optional<QString>() << "Produit #7";
}

void TestQuotationRecords::displayLabel()
{
    QFETCH(std::optional<QString>, code);
    QFETCH(std::optional<QString>, name);
    QFETCH(QString, label);
    QuotationLine l = line(0, 0, 0);
    l.productCode = code;
    l.productName = name;
    QCOMPARE(l.displayLabel(), label);
}

void TestQuotationRecords::manufacturingOrderShapes_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("reads");
    // The product and the warehouse are all an order must have. Without a list of lines it still
    // reads, as an order with no lines.
    QTest::newRow("least") << QByteArray(R"({"productId":1,"warehouseId":2})") << true;
    // Amounts arrive as text here, once with a point and once with a comma, to show both outcomes
    // within one order that still reads.
    QTest::newRow("whole") << QByteArray(
        R"({"id":9,"number":"OF-1","quotationId":4,"productId":1,"warehouseId":2,
            "quantityToProduce":"3.5","laborCostHt":"12,5","status":"RELEASED","lines":[{"componentProductId":8,
            "plannedQuantity":2,"lineIndex":1}]})")
                           << true;
    // A null list is taken as an empty one, but a list that is there has its elements checked, as
    // the last row shows.
    QTest::newRow("lines null") << QByteArray(R"({"productId":1,"warehouseId":2,"lines":null})") << true;
    QTest::newRow("no product") << QByteArray(R"({"warehouseId":2})") << false;
    QTest::newRow("warehouse as text") << QByteArray(R"({"productId":1,"warehouseId":"2"})") << false;
    // The order's number has to be a text. Unlike a line's product code, it is not converted from
    // a JSON number.
    QTest::newRow("a number as the number")
        << QByteArray(R"({"productId":1,"warehouseId":2,"number":5})") << false;
    QTest::newRow("a line without component")
        << QByteArray(R"({"productId":1,"warehouseId":2,"lines":[{}]})") << false;
}

void TestQuotationRecords::manufacturingOrderShapes()
{
    QFETCH(QByteArray, json);
    QFETCH(bool, reads);
    // A refused shape leaves no order to look at, so the test ends here for those rows.
    if (!reads) {
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, ManufacturingOrderModel::fromJson(parse(json)));
        return;
    }
    const ManufacturingOrder order = ManufacturingOrderModel::fromJson(parse(json));
    QCOMPARE(order.productId, 1);
    QCOMPARE(order.warehouseId, 2);
    // The id tells the rows apart: "whole" has one and gets the detailed checks, while "least" and
    // "lines null" have none and must show the defaults.
    if (order.id) {
        QCOMPARE(*order.id, 9);
        QCOMPARE(order.status, QStringLiteral("RELEASED"));
        QCOMPARE(order.quantityToProduce, 3.5);
        QCOMPARE(order.laborCostHt, 0.0); // a comma does not read
        QCOMPARE(order.lines.size(), 1);
        QCOMPARE(order.lines.first().componentProductId, 8);
    } else {
        QCOMPARE(order.status, QStringLiteral("DRAFT"));
        QVERIFY(order.lines.isEmpty());
    }
}

namespace {

// A draft as the editor sends it: two lines, the second without a unit (the product's is taken).
Quotation sentQuotation()
{
    // Built anew on every call, so the test can change one copy as the stored quotation and
    // compare it with an untouched second one.
    Quotation q;
    q.clientId = 5;
    q.warehouseId = 1;
    q.validUntil = QStringLiteral("2026-04-30");
    q.projectName = QStringLiteral("Villa Amine");
    q.siteAddress = QStringLiteral("Route de Bizerte");
    q.note = QStringLiteral("Pose comprise");
    q.depositRate = 30;
    // The first line keeps the default lineNo 1 and carries its own unit, sizes and text. Its
    // depth is left unset, which the row "a line's depth" makes use of.
    QuotationLine first = line(19, 1, 5);
    first.description = QStringLiteral("Porte coulissante");
    first.width = 1.2;
    first.height = 2.1;
    first.unit = QStringLiteral("m²");
    QuotationLine second = line(19, 0, 0);
    second.productId = 8;
    // Set by hand because line() leaves every line at number 1.
    second.lineNo = 2;
    q.lines = { first, second };
    return q;
}

} // namespace

void TestQuotationRecords::aReadBackTakesOnlyTheQuotationAsSent_data()
{
    using Change = std::function<void(Quotation&)>;
    QTest::addColumn<Change>("change"); // from the quotation the server made of what was sent
    QTest::addColumn<bool>("held");
    // The one row expected to match: it changes nothing, and so shows that the server's additions
    // alone do not count as a difference.
    QTest::newRow("as made by the server") << Change([](Quotation&) {}) << true;
    // Each twin differs from what was sent in a single field, so a field that the comparison skips
    // makes exactly its own row fail.
    const auto twin = [](const char* name, Change change) { QTest::newRow(name) << change << false; };
    twin("another client", [](Quotation& q) { q.clientId = 6; });
    twin("another warehouse", [](Quotation& q) { q.warehouseId = 2; });
    twin("another validity", [](Quotation& q) { q.validUntil = QStringLiteral("2026-05-31"); });
    twin("no project", [](Quotation& q) { q.projectName.reset(); });
    twin("another site", [](Quotation& q) { q.siteAddress = QStringLiteral("Sousse"); });
    twin("no note", [](Quotation& q) { q.note.reset(); });
    twin("another deposit", [](Quotation& q) { q.depositRate = 20; });
    twin("a line's text", [](Quotation& q) { q.lines[0].description.reset(); });
    twin("a line's width", [](Quotation& q) { q.lines[0].width = 1.25; });
    // Nothing was sent for the depth, so any value stored there is a difference. The leniency
    // towards values filled in later covers the unit, not the sizes.
    twin("a line's depth", [](Quotation& q) { q.lines[0].depth = 0.1; });
    // This line did send a unit, "m²", so another one is refused. The second line sent none, and
    // there the server's "pièce" is accepted.
    twin("a line's unit sent", [](Quotation& q) { q.lines[0].unit = QStringLiteral("u"); });
    twin("a line's discount", [](Quotation& q) { q.lines[0].discountRate = 10; });
    twin("a line's quantity", [](Quotation& q) { q.lines[1].quantity = 3; });
    // A thousandth is enough to tell two prices apart: 100.001 is not 100.
    twin("a line's price", [](Quotation& q) { q.lines[1].unitPriceHt = 100.001; });
    twin("a line's place", [](Quotation& q) { q.lines[1].lineNo = 3; });
    // Every line that was sent is still there, so a comparison that only looks for the sent lines
    // would wrongly accept this one.
    twin("a line more", [](Quotation& q) { q.lines.append(line(19, 0, 0)); });
}

// A lost answer is settled only by a quotation holding what the save wrote and nothing more:
// its ids, number, totals and a unit left to the product are the server's, any other difference
// is another quotation's.
void TestQuotationRecords::aReadBackTakesOnlyTheQuotationAsSent()
{
    using Change = std::function<void(Quotation&)>;
    QFETCH(Change, change);
    QFETCH(bool, held);
    Quotation stored = sentQuotation();
    // From here to the change come the values a server adds: ids, a number, totals and the unit of
    // the second line.
    stored.id = 61;
    stored.number = QStringLiteral("DV-2026-0061");
    stored.totalTtc = 461.7;
    stored.lines[0].id = 611;
    stored.lines[1].id = 612;
    stored.lines[1].unit = QStringLiteral("pièce");
    stored.lines[1].totalHt = 200;
    // The row's change comes last, on top of the server's values, and is then the one thing that
    // can decide the result.
    change(stored);
    // The two arguments are not interchangeable: the stored quotation comes first and may hold
    // more, such as a unit, than the sent one.
    QCOMPARE(holdsWhatWasSent(stored, sentQuotation()), held);
}

// Runs with a QCoreApplication and needs no display. The moc file is included below because the
// Q_OBJECT class is defined in this .cpp and not in a header.
QTEST_GUILESS_MAIN(TestQuotationRecords)
#include "test_quotation_records.moc"
