// Receipt orders read and written as the server and the pages exchange them: which JSON reads and
// with what diagnostic it fails, what goes out (presence against null), the search filter, the
// legacy payments and the line copy.
#include "features/purchase/data/receipt_order/achat_model.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace zantiro;

// Each slot whose name ends in _data fills a table, and Qt Test runs the slot of the same name
// without the suffix once per row, fetching the columns by name. Rows hold raw JSON bytes or a
// filter; the tests feed them to the models and compare an error text, entity fields or a whole
// written object, where key order plays no part. The class has no fields, so no case depends on
// another having run. The two metatypes let the filter and the optional id travel through the
// table columns.
Q_DECLARE_METATYPE(AchatFilterRequest)
Q_DECLARE_METATYPE(std::optional<qint64>)

namespace {

// Malformed JSON yields a null document and so an empty object, with no error raised here. A typo
// in a literal therefore shows up as a puzzling comparison, not as a parse failure.
QJsonObject parsed(const char* json) { return QJsonDocument::fromJson(QByteArray(json)).object(); }

// The failure's text, empty when it parses; the kind says whether it is the diagnostic.
struct Failure {
    QString message;
    // Also false when nothing failed, so it only means something next to a non-empty message.
    bool diagnostic = false;
};

// Only these two exception types become a result. Any other leaves the function and fails the
// running test.
Failure failureOf(const QJsonObject& json)
{
    try {
        AchatModel::fromJson(json);
    } catch (const AchatFormatError& error) {
        return { error.message(), true };
    } catch (const JsonTypeError& error) {
        return { error.message(), false };
    }
    return {};
}

} // namespace

// Qt Test finds the cases through the meta-object, hence Q_OBJECT and private slots. A _data name
// has to match its test exactly, or the test runs without its table and QFETCH finds no column.
class TestAchatModels : public QObject {
    Q_OBJECT

private slots:
    void readFailures_data();
    void readFailures();
    void readsIdsAndNumbers_data();
    void readsIdsAndNumbers();
    void writesTheDocument();
    void writesTheLines_data();
    void writesTheLines();
    void writesLegacyPayments();
    void writesTheFilter_data();
    void writesTheFilter();
    void copyWithKeepsWhatIsNotGiven();
};

void TestAchatModels::readFailures_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("diagnostic");
    QTest::addColumn<QString>("message");

    // QJsonObject keeps its keys sorted, so the message lists orderDate before warehouseId
    // although the input has them the other way round.
    QTest::newRow("no supplier anywhere")
        << QByteArray(R"({"id": 5, "numberBE": "BE-1", "warehouseId": 2, "orderDate": "2025-03-01"})") << true
        << QStringLiteral(
               "ReceiptOrder (BE) JSON incomplet : supplierId absent pour le BE 5. supplier présent "
               "dans la réponse: false. Clés reçues: [id, numberBE, orderDate, warehouseId]");
    // The warehouse object is there but carries no id, so it counts as present and warehouseId is
    // still missing. With no order id in the input, the message says null.
    QTest::newRow("no warehouse anywhere")
        << QByteArray(R"({"supplierId": 3, "warehouse": {"name": "Central"}})") << true
        << QStringLiteral("ReceiptOrder (BE) JSON incomplet : warehouseId absent pour le BE null. warehouse "
                          "présent dans la réponse: true. Clés reçues: [supplierId, warehouse]");
    // The supplier is checked before the warehouse, so one error hides the other. The textual id
    // A7 is quoted as it came and raises no error of its own.
    QTest::newRow("both missing: only the supplier's")
        << QByteArray(R"({"id": "A7"})") << true
        << QStringLiteral(
               "ReceiptOrder (BE) JSON incomplet : supplierId absent pour le BE A7. supplier présent "
               "dans la réponse: false. Clés reçues: [id]");
    // A type error inside a nested part is wrapped: the message names the step and the order, then
    // repeats the inner text after the colon. Text is refused here even when it holds digits,
    // unlike supplierId, where it falls back on the nested object.
    QTest::newRow("a line's productId as text")
        << QByteArray(
               R"({"id": 8, "supplierId": 1, "warehouseId": 1, "orderDetails": [{"productId": "12"}]})")
        << true
        << QStringLiteral("AchatModel.fromJson a échoué en parsant \"orderDetails (lignes)\" pour le BE 8 : "
                          "\"productId\": expected integer, got text");
    QTest::newRow("a line that is no object")
        << QByteArray(R"({"id": 8, "supplierId": 1, "warehouseId": 1, "orderDetails": [3]})") << true
        << QStringLiteral("AchatModel.fromJson a échoué en parsant \"orderDetails (lignes)\" pour le BE 8 : "
                          "\"orderDetails\"[0]: expected an object");
    // The stamp amount has to be a JSON number, whereas totalAmount also accepts text. This error
    // surfaces in the last step, once the nested parts have been read.
    QTest::newRow("stamp amount as text")
        << QByteArray(R"({"id": 9, "supplierId": 1, "warehouseId": 1, "stampAmount": "1,000"})") << true
        << QStringLiteral(
               "AchatModel.fromJson a échoué en parsant \"construction finale AchatModel\" pour le BE "
               "9 : \"stampAmount\": expected number, got text");
    // The nested supplier is read and checked even though supplierId already gives the id.
    QTest::newRow("a nested supplier of the wrong type")
        << QByteArray(R"({"id": 9, "supplierId": 1, "supplier": {"id": 1, "code": 4}, "warehouseId": 1})")
        << true
        << QStringLiteral(
               "AchatModel.fromJson a échoué en parsant \"supplier (objet imbriqué)\" pour le BE 9 : "
               "\"code\": expected text, got number");
    QTest::newRow("a legacy payment with a text id")
        << QByteArray(R"({"id": 9, "supplierId": 1, "warehouseId": 1, "payments": [{"id": "x"}]})") << true
        << QStringLiteral(
               "AchatModel.fromJson a échoué en parsant \"payments (paiements historiques)\" pour le "
               "BE 9 : \"id\": expected integer, got text");
    // Here the supplier is not an object at all, and the type error comes out unwrapped, without
    // step or order number. That is the one row expecting false.
    QTest::newRow("supplier is a number: the plain type error")
        << QByteArray(R"({"id": 9, "supplierId": 1, "supplier": 5, "warehouseId": 1})") << false
        << QStringLiteral("\"supplier\": expected an object");
}

void TestAchatModels::readFailures()
{
    QFETCH(QByteArray, json);
    QFETCH(bool, diagnostic);
    QFETCH(QString, message);
    // Every row expects a non-empty message, so input that unexpectedly parses fails on the first
    // comparison.
    const Failure failure = failureOf(QJsonDocument::fromJson(json).object());
    QCOMPARE(failure.message, message);
    QCOMPARE(failure.diagnostic, diagnostic);
}

void TestAchatModels::readsIdsAndNumbers_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<qint64>("supplierId");
    QTest::addColumn<qint64>("warehouseId");
    QTest::addColumn<double>("totalAmount");
    QTest::addColumn<std::optional<qint64>>("orderId");

    // The qint64 casts and 0.0 matter throughout this table: a streamed value must have exactly
    // the type its column declares. The empty optional stands for no linked purchase order.
    QTest::newRow("supplierId as text falls back on the nested id")
        << QByteArray(R"({"supplierId": "4", "supplier": {"id": 12}, "warehouseId": 2})") << qint64(12)
        << qint64(2) << 0.0 << std::optional<qint64>();
    QTest::newRow("decimal ids cut toward zero, nested warehouse")
        << QByteArray(R"({"supplierId": 7.9, "warehouse": {"id": 3.2, "name": "Sfax"}})") << qint64(7)
        << qint64(3) << 0.0 << std::optional<qint64>();
    QTest::newRow("total as text with a decimal comma")
        << QByteArray(R"({"supplierId": 1, "warehouseId": 1, "totalAmount": "1234,5"})") << qint64(1)
        << qint64(1) << 1234.5 << std::optional<qint64>();
    // Unlike a mistyped stamp amount, text that is no number raises nothing here.
    QTest::newRow("an unreadable total is 0")
        << QByteArray(R"({"supplierId": 1, "warehouseId": 1, "totalAmount": "beaucoup"})") << qint64(1)
        << qint64(1) << 0.0 << std::optional<qint64>();
    QTest::newRow("the purchase order nested")
        << QByteArray(R"({"supplierId": 1, "warehouseId": 1, "purchaseOrder": {"id": 9}})") << qint64(1)
        << qint64(1) << 0.0 << std::optional<qint64>(9);
    QTest::newRow("purchaseOrderId beats the nested order")
        << QByteArray(
               R"({"supplierId": 1, "warehouseId": 1, "purchaseOrderId": 4, "purchaseOrder": {"id": 9}})")
        << qint64(1) << qint64(1) << 0.0 << std::optional<qint64>(4);
}

void TestAchatModels::readsIdsAndNumbers()
{
    QFETCH(QByteArray, json);
    QFETCH(qint64, supplierId);
    QFETCH(qint64, warehouseId);
    QFETCH(double, totalAmount);
    QFETCH(std::optional<qint64>, orderId);
    // Going on to toEntity covers both conversions at once, from JSON to model and from model to
    // entity.
    const Achat achat = AchatModel::fromJson(QJsonDocument::fromJson(json).object()).toEntity();
    QCOMPARE(achat.supplierId, supplierId);
    QCOMPARE(achat.warehouseId, warehouseId);
    QCOMPARE(achat.totalAmount, totalAmount);
    QCOMPARE(achat.orderId, orderId);
    // No row sends a stamp amount, so this pins the default after reading: an optional holding 0,
    // not an empty one.
    QCOMPARE(achat.stampAmount, std::optional<double>(0.0));
    QCOMPARE(achat.totalNetToPay, std::optional<double>(0.0)); // every decimal holds a number once read
    QVERIFY(!achat.needsReview);
}

void TestAchatModels::writesTheDocument()
{
    const AchatModel read = AchatModel::fromJson(parsed(R"({"id": 5, "numberBE": "BE-2025-0005",
        "supplierId": 1, "warehouseId": 2, "purchaseOrder": {"id": 9}, "status": "VALIDATED",
        "totalAmount": 12, "needsReview": true, "orderDate": "2025-03-01T10:00:00"})"));
    const QJsonObject written = read.toJson();
    // The input holds only the nested order; its id 9 goes out under both keys.
    QCOMPARE(written.value("orderId"), QJsonValue(9));
    QCOMPARE(written.value("purchaseOrderId"), QJsonValue(9));
    QCOMPARE(written.value("applyStamp"), QJsonValue(true)); // unset is sent as true
    QCOMPARE(written.value("stampAmount"), QJsonValue(0.0));
    QCOMPARE(written.value("payments"), QJsonValue(QJsonArray {}));
    // The input carried status, totalAmount, needsReview and purchaseOrder, yet none may be sent
    // back. Testing with contains also rejects a key written as null, and the key's name becomes
    // the failure text.
    for (const char* owned :
        { "status", "totalAmount", "needsReview", "supplier", "warehouse", "purchaseOrder" })
        QVERIFY2(!written.contains(QLatin1StringView(owned)), owned);

    Achat built;
    built.supplierId = 3;
    built.warehouseId = 4;
    built.orderDate = QStringLiteral("2025-04-01");
    const QJsonObject fresh = AchatModel::fromEntity(built).toJson();
    // Comparing whole objects also proves what is left out. An entity never read from JSON writes
    // its unset stampAmount and numberBE as null, while id, payments and both order keys are
    // absent; after reading, the stamp was 0 and payments an empty array.
    QCOMPARE(
        fresh, parsed(R"({"numberBE": null, "orderDate": "2025-04-01", "applyStamp": true, "supplierId": 3,
            "warehouseId": 4, "orderDetails": [], "stampAmount": null})"));
}

void TestAchatModels::writesTheLines_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QByteArray>("written");

    // The quantity "2,5" becomes 2.5 and the expiry loses its time. Rates missing from the input
    // go out as 0, lineIndex, numberPiece and lotNumber as null, and the purchase-order line keys
    // not at all.
    QTest::newRow("an expiry date of 31 March 2026, no unit cost sent")
        << QByteArray(R"({"id": 4, "productId": 7, "quantity": "2,5", "unitCostHt": 8.5,
               "grossPurchasePriceHt": 10, "expiryDate": "2026-03-31T00:00:00.000"})")
        << QByteArray(R"({"id": 4, "lineIndex": null, "productId": 7, "quantity": 2.5, "numberPiece": null,
               "grossPurchasePriceHt": 10, "discountRate": 0, "discountAmountHt": 0, "tvaRate": 0,
               "fodecRate": 0, "lotNumber": null, "expiryDate": "2026-03-31"})");
    // The product id comes from the nested object, 12. An unreadable expiry date is no failure: it
    // is written as null. Without an id in the input, the id key is omitted.
    QTest::newRow("no expiry date, a purchase-order line under both keys")
        << QByteArray(R"({"purchaseOrderLineId": 30, "product": {"id": 12, "name": "Carton"}, "lineIndex": 2,
               "lotNumber": "L-1", "expiryDate": "bientôt"})")
        << QByteArray(R"({"lineIndex": 2, "orderLineId": 30, "purchaseOrderLineId": 30, "productId": 12,
               "quantity": 0, "numberPiece": null, "grossPurchasePriceHt": 0, "discountRate": 0,
               "discountAmountHt": 0, "tvaRate": 0, "fodecRate": 0, "lotNumber": "L-1", "expiryDate": null})");
}

void TestAchatModels::writesTheLines()
{
    QFETCH(QByteArray, line);
    QFETCH(QByteArray, written);
    QCOMPARE(ReceiptOrderLine::fromJson(QJsonDocument::fromJson(line).object()).toJson(),
        QJsonDocument::fromJson(written).object());
}

void TestAchatModels::writesLegacyPayments()
{
    // The comma amount is read as 50.5, and an empty instruments list is dropped instead of being
    // written as an empty array.
    const PurchasePaymentModel cash = PurchasePaymentModel::fromJson(
        parsed(R"({"paymentType": "CASH", "amount": "50,5", "givenAmount": 60, "instruments": []})"));
    QCOMPARE(cash.toJson(), parsed(R"({"paymentType": "CASH", "amount": 50.5, "givenAmount": 60})"));

    // A bank made only of blanks disappears, but the number keeps its surrounding spaces. The date
    // is cut to midnight, 14:30 becoming 00:00, and stays a full timestamp, unlike a line's expiry
    // date.
    const PurchasePaymentModel cheque
        = PurchasePaymentModel::fromJson(parsed(R"({"id": 3, "paymentType": "CHECK",
        "amount": 100, "instruments": [{"numberInstrument": " 0042 ", "bank": "   ", "amount": 100,
        "date": "2025-05-02T14:30:00"}]})"));
    QCOMPARE(cheque.toJson(),
        parsed(
            R"({"id": 3, "paymentType": "CHECK", "amount": 100, "instruments": [{"numberInstrument": " 0042 ",
            "amount": 100, "date": "2025-05-02T00:00:00.000"}]})"));
}

void TestAchatModels::writesTheFilter_data()
{
    QTest::addColumn<AchatFilterRequest>("filter");
    QTest::addColumn<QByteArray>("written");

    QTest::newRow("keyword trimmed") << AchatFilterRequest { .keyword = QStringLiteral(" abc ") }
                                     << QByteArray(R"({"keyword": "abc"})");
    // Null, blank and tab-only texts are all left out, so the request is an empty object.
    QTest::newRow("blanks only") << AchatFilterRequest { .keyword = QStringLiteral("  "),
        .status = QStringLiteral(" "),
        .dateFrom = QString(),
        .dateTo = QStringLiteral("\t") }
                                 << QByteArray("{}");
    // An explicit false is still written, while the rows above show an unset excludeCanceled being
    // omitted. Designated initializers must follow the order in which the members are declared.
    QTest::newRow("every member") << AchatFilterRequest { .keyword = QStringLiteral("BE"),
        .status = QStringLiteral("VALIDATED"),
        .supplierId = 4,
        .dateFrom = QStringLiteral("2025-03-01T00:00:00.000"),
        .dateTo = QStringLiteral("2025-03-31T23:59:59.000"),
        .excludeCanceled = false } << QByteArray(R"({"keyword": "BE", "status": "VALIDATED", "supplierId": 4,
               "dateFrom": "2025-03-01T00:00:00.000", "dateTo": "2025-03-31T23:59:59.000", "excludeCanceled": false})");
}

void TestAchatModels::writesTheFilter()
{
    QFETCH(AchatFilterRequest, filter);
    QFETCH(QByteArray, written);
    QCOMPARE(filter.toJson(), QJsonDocument::fromJson(written).object());
}

void TestAchatModels::copyWithKeepsWhatIsNotGiven()
{
    // The purchase-order line is given here as orderLineId, so this also shows that reading
    // accepts that key.
    const ReceiptOrderLine line
        = ReceiptOrderLine::fromJson(parsed(R"({"id": 1, "lineIndex": 1, "productId": 7,
        "orderLineId": 30, "quantity": 2, "discountAmountHt": 1.5, "lotNumber": "L-9", "numberPiece": 3,
        "expiryDate": "2026-01-31"})"));
    // Only the quantity is named, so every other member of the change is unset and the line's own
    // values carry over.
    const ReceiptOrderLine changed = line.copyWith({ .quantity = 5 });
    QCOMPARE(changed.quantity, 5.0);
    QCOMPARE(changed.discountAmountHt, 1.5);
    QCOMPARE(changed.lotNumber, std::optional<QString>(QStringLiteral("L-9")));
    QCOMPARE(changed.expiryDate, std::optional<QDate>(QDate(2026, 1, 31)));
    // Nothing clears: an empty change keeps the purchase-order line, the index and the pieces.
    const ReceiptOrderLine same = line.copyWith({ .numberPiece = std::nullopt, .orderLineId = std::nullopt });
    QCOMPARE(same.orderLineId, std::optional<qint64>(30));
    QCOMPARE(same.lineIndex, std::optional<int>(1));
    QCOMPARE(same.numberPiece, std::optional<int>(3));
}

// Runs under a QCoreApplication, so no display is needed. The moc file is included below because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestAchatModels)
#include "test_achat_models.moc"
