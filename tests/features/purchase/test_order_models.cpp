// Purchase orders and supplier returns as the server sends them and as the client writes them:
// which answers read and to what, which fail, the three keys of an order and its date, the
// alternative keys and strict numbers of the returns, and the draft a return editor saves; then
// the return editor's arithmetic, what its fields take and what it offers by right and state, and
// the quantities a return from a receipt order keeps and sends.
#include "common/money/fixed_decimals.h"
#include "core/util/json_read.h"
#include "features/purchase/data/order/order_model.h"
#include "features/purchase/data/return_order/return_order_model.h"
#include "features/purchase/domain/order/order_list_rules.h"
#include "features/purchase/domain/return_order/return_order_editing.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace zantiro;

// These types appear as columns in the data tables, which store their values through the meta-type
// system.
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(zantiro::ReturnOrderLine)
Q_DECLARE_METATYPE(zantiro::ReturnEditorRights)
Q_DECLARE_METATYPE(zantiro::ReturnEditorState)

namespace {

// Stops the run on malformed JSON. Returned as an empty object, a typing mistake in a row would
// look like an answer with every key missing, which several tests accept.
QJsonObject parsed(const QByteArray& json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        qFatal("bad test JSON: %s", json.constData());
    return document.object();
}

// Runs one read and returns the message of its JsonTypeError, or empty text when the read went
// through. Other exceptions are not caught and fail the test. The value read is dropped, so
// callers read again to check it.
template <class Read> QString failureOf(Read&& read)
{
    try {
        read();
    } catch (const JsonTypeError& error) {
        return error.message();
    }
    return {};
}

// A fixed moment with a millisecond part, so that the text written for a missing date is known in
// full: 2026-02-03T09:15:30.250.
const QDateTime kNow(QDate(2026, 2, 3), QTime(9, 15, 30, 250));

// The actions named in `words`, the others off: "add save validate enabled cancel cancelEnabled
// parties supplier warehouse editable".
ReturnEditorActions offered(const QString& words)
{
    // Splitting first makes contains() compare whole words: "cancelEnabled" alone does not switch
    // on "cancel". A word that matches no flag is ignored, so a misspelt one leaves its flag off.
    const QStringList on = words.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    ReturnEditorActions a;
    a.addLine = on.contains(u"add");
    a.save = on.contains(u"save");
    a.validate = on.contains(u"validate");
    a.saveEnabled = on.contains(u"enabled");
    a.cancelReturn = on.contains(u"cancel");
    a.cancelEnabled = on.contains(u"cancelEnabled");
    a.showParties = on.contains(u"parties");
    a.supplierEditable = on.contains(u"supplier");
    a.warehouseEditable = on.contains(u"warehouse");
    a.editable = on.contains(u"editable");
    return a;
}

// The quantity comes last, after the price and the three percentages. All are doubles, so swapped
// arguments compile without complaint. The other fields keep what ReturnOrderLine::empty() gives
// them.
ReturnOrderLine returnLine(double unit, double discount, double fodec, double tva, double quantity)
{
    ReturnOrderLine line = ReturnOrderLine::empty();
    line.unitCostHt = unit;
    line.discountRate = discount;
    line.fodecRate = fodec;
    line.tvaRate = tva;
    line.quantity = quantity;
    return line;
}

} // namespace

// No server or container is involved here: every test calls a model or rule directly. Each slot
// ending in _data fills the table for the slot of the same name, and Qt Test finds the pair by
// that suffix, so the two must be renamed together.
class TestOrderModels : public QObject {
    Q_OBJECT

private slots:
    void readsAnOrder_data();
    void readsAnOrder();
    void readsAnOrderLine_data();
    void readsAnOrderLine();
    void writesThreeKeysAndTheDate_data();
    void writesThreeKeysAndTheDate();
    void writesTheSearchFilter_data();
    void writesTheSearchFilter();
    void rowActionsFollowStatusAndRights_data();
    void rowActionsFollowStatusAndRights();
    void readsAReturnOrder_data();
    void readsAReturnOrder();
    void refusesAReturnOrder_data();
    void refusesAReturnOrder();
    void readsAReturnLine_data();
    void readsAReturnLine();
    void readsAReturnableLine_data();
    void readsAReturnableLine();
    void aCopyIsADraftWithoutDate();
    void writesAReturnAndItsLines();
    void countsAReturnLine_data();
    void countsAReturnLine();
    void totalsSumTheLinesAsHeld();
    void readsTheLineFields_data();
    void readsTheLineFields();
    void showsNumbersAsHeld_data();
    void showsNumbersAsHeld();
    void editorActionsFollowRightsAndState_data();
    void editorActionsFollowRightsAndState();
    void keepsTheQuantityToReturnWithinTheReturnable_data();
    void keepsTheQuantityToReturnWithinTheReturnable();
    void sendsOnlyTheLinesToReturn();
};

void TestOrderModels::readsAnOrder_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<qint64>("supplierId");
    // Holds the member the error message has to name, so a row fails if the read stops for some
    // other reason.
    QTest::addColumn<QString>("failure"); // empty: it reads

    // When both forms are present the flat id wins, giving 7 and not the nested 4.
    QTest::newRow("flat supplier id")
        << QByteArray(R"({"supplierId": 7, "supplier": {"id": 4}})") << qint64(7) << QString();
    QTest::newRow("nested supplier only")
        << QByteArray(R"({"supplier": {"id": 4, "raisonSociale": "STE"}})") << qint64(4) << QString();
    // An order without any supplier still reads and gets id 0. Returns are stricter and refuse
    // such an answer.
    QTest::newRow("neither") << QByteArray(R"({"code": "BC-1"})") << qint64(0) << QString();
    // Ids are not converted from text, even when the text is a plain number.
    QTest::newRow("supplier id as text")
        << QByteArray(R"({"supplierId": "4"})") << qint64(0) << QStringLiteral("supplierId");
    // A fraction is refused rather than cut to 4, which would point to another supplier.
    QTest::newRow("supplier id with a fraction")
        << QByteArray(R"({"supplierId": 4.5})") << qint64(0) << QStringLiteral("supplierId");
    QTest::newRow("supplier not an object")
        << QByteArray(R"({"supplier": 4})") << qint64(0) << QStringLiteral("supplier");
    QTest::newRow("lines not a list")
        << QByteArray(R"({"orderDetails": {}})") << qint64(0) << QStringLiteral("orderDetails");
    // A bad entry is reported under the name of the list that holds it.
    QTest::newRow("a line not an object")
        << QByteArray(R"({"orderDetails": [3]})") << qint64(0) << QStringLiteral("orderDetails");
}

void TestOrderModels::readsAnOrder()
{
    QFETCH(QByteArray, json);
    QFETCH(qint64, supplierId);
    QFETCH(QString, failure);
    const QJsonObject object = parsed(json);
    // This first read only looks for a failure; the second one below supplies the order to
    // compare.
    const QString error = failureOf([&] { OrderModel::fromJson(object); });
    if (!failure.isEmpty()) {
        QVERIFY2(error.contains(failure), qPrintable(error));
        // Leaves this row only; Qt Test goes on with the next.
        return;
    }
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const Order order = OrderModel::fromJson(object).toEntity();
    QCOMPARE(order.supplierId, supplierId);
    QCOMPARE(order.orderDate, QString()); // absent: empty text
}

void TestOrderModels::readsAnOrderLine_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<qint64>("productId");
    QTest::addColumn<double>("quantity");
    QTest::addColumn<double>("discount");

    // Reading and writing differ here: a line is written with a flat productId, but it is read
    // from the nested product. The flat 9 is therefore passed over and the id stays 0.
    QTest::newRow("product id only flat: not read")
        << QByteArray(R"({"productId": 9, "quantity": 1})") << qint64(0) << 1.0 << 0.0;
    QTest::newRow("nested product") << QByteArray(R"({"product": {"id": 12, "name": "Vis"}, "discount": 10})")
                                    << qint64(12) << 0.0 << 10.0;
    // Quantities of order lines are read leniently, so text with a decimal comma becomes 2.5. The
    // lines of a return refuse text.
    QTest::newRow("quantity with a comma") << QByteArray(R"({"quantity": "2,5"})") << qint64(0) << 2.5 << 0.0;
    // Text that is no number counts as 0 and does not make the whole order unreadable.
    QTest::newRow("unreadable quantity") << QByteArray(R"({"quantity": "deux"})") << qint64(0) << 0.0 << 0.0;
    // These two hold text where a number belongs, and the line still reads because nobody looks at
    // them.
    QTest::newRow("server-only figures ignored")
        << QByteArray(R"({"quantity": 3, "receivedQuantity": "x", "totalPrice": "y"})") << qint64(0) << 3.0
        << 0.0;
}

void TestOrderModels::readsAnOrderLine()
{
    QFETCH(QByteArray, json);
    QFETCH(qint64, productId);
    QFETCH(double, quantity);
    QFETCH(double, discount);
    const OrderLine line = OrderLine::fromJson(parsed(json));
    QCOMPARE(line.productId, productId);
    QCOMPARE(line.quantity, quantity);
    QCOMPARE(line.discount, discount);
}

void TestOrderModels::writesThreeKeysAndTheDate_data()
{
    QTest::addColumn<QString>("held");
    QTest::addColumn<QString>("sent");

    // The server expects a date with a time, so a bare date is completed with midnight.
    QTest::newRow("a date gets midnight")
        << QStringLiteral("2025-03-04") << QStringLiteral("2025-03-04T00:00:00");
    QTest::newRow("a date-time stays")
        << QStringLiteral("2025-03-04T10:30:00") << QStringLiteral("2025-03-04T10:30:00");
    // Trimming comes before the length or form of the text is judged, so the blanks do not stop
    // midnight from being added.
    QTest::newRow("blanks around trimmed")
        << QStringLiteral(" 2025-03-04 ") << QStringLiteral("2025-03-04T00:00:00");
    QTest::newRow("empty: now") << QString() << QStringLiteral("2026-02-03T09:15:30.250");
    // Blanks are trimmed away first, which makes this the same case as the empty text above.
    QTest::newRow("blank: now") << QStringLiteral("   ") << QStringLiteral("2026-02-03T09:15:30.250");
}

void TestOrderModels::writesThreeKeysAndTheDate()
{
    QFETCH(QString, held);
    QFETCH(QString, sent);
    Order order;
    // Id, code, status and total are filled in so that the key check below proves they are left
    // out; unset, they could be missing for another reason.
    order.id = 5;
    order.code = QStringLiteral("BC-5");
    order.status = QStringLiteral("DRAFT");
    order.totalAmount = 99;
    order.orderDate = held;
    order.supplierId = 4;
    OrderLine line;
    line.productId = 9;
    line.quantity = 2;
    line.unitPrice = 1.5;
    line.discount = 10;
    order.orderDetails = { line };
    // The time is passed in, so the model never reads the system clock and the result can be
    // compared exactly.
    const QJsonObject json = OrderModel::fromEntity(order).toJson(kNow);
    // The keys come back sorted because QJsonObject keeps them in order. An added key fails here
    // even if its value is right.
    QCOMPARE(json.keys(), (QStringList { "orderDate", "orderDetails", "supplierId" }));
    QCOMPARE(json.value("orderDate").toString(), sent);
    QCOMPARE(json.value("supplierId").toInteger(), 4);
    // The line goes out with a flat productId. Comparing the whole object also shows that no line
    // total is sent.
    QCOMPARE(json.value("orderDetails").toArray().at(0).toObject(),
        parsed(R"({"productId": 9, "quantity": 2, "unitPrice": 1.5, "discount": 10})"));
}

void TestOrderModels::writesTheSearchFilter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("body");

    QTest::newRow("empty") << QString() << QByteArray("{}");
    // Blanks count as no filter, so the key is left out instead of being sent with an empty value.
    QTest::newRow("two blanks") << QStringLiteral("  ") << QByteArray("{}");
    QTest::newRow("a month") << QStringLiteral("2025-03") << QByteArray(R"({"orderDate": "2025-03"})");
}

void TestOrderModels::writesTheSearchFilter()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, body);
    QCOMPARE(OrderFilterRequest { text }.toJson(), parsed(body));
}

void TestOrderModels::rowActionsFollowStatusAndRights_data()
{
    QTest::addColumn<std::optional<QString>>("status");
    QTest::addColumn<bool>("create");
    QTest::addColumn<bool>("confirm");
    // The labels are the French words shown in the list; the status itself stays the server's
    // code.
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("edit");
    QTest::addColumn<bool>("confirms");
    QTest::addColumn<bool>("receive");

    const std::optional<QString> draft = QStringLiteral("DRAFT");
    const std::optional<QString> confirmed = QStringLiteral("CONFIRMED");
    const std::optional<QString> partial = QStringLiteral("PARTIALLY_RECEIVED");
    // Written in lower case to show that a status is matched whatever its case.
    const std::optional<QString> received = QStringLiteral("received");
    const std::optional<QString> other = QStringLiteral("ARCHIVED");
    // status, create, confirm → label, edit, confirm, receive
    QTest::newRow("draft, every right") << draft << true << true << "Brouillon" << true << true << false;
    QTest::newRow("draft, confirm only") << draft << false << true << "Brouillon" << false << true << false;
    QTest::newRow("draft, no right") << draft << false << false << "Brouillon" << false << false << false;
    QTest::newRow("confirmed, every right")
        << confirmed << true << true << "Confirmé" << false << false << true;
    // Receiving goes with the right to create, not the right to confirm, so nothing is offered
    // here.
    QTest::newRow("confirmed, confirm only")
        << confirmed << false << true << "Confirmé" << false << false << false;
    // A partly received order can still be edited and confirmed, and it can be received further,
    // so all three actions are on.
    QTest::newRow("partial, every right") << partial << true << true << "Partiel" << true << true << true;
    QTest::newRow("partial, create only") << partial << true << false << "Partiel" << true << false << true;
    QTest::newRow("received in lower case") << received << true << true << "Reçu" << false << false << false;
    QTest::newRow("cancelled") << std::optional<QString>(QStringLiteral("CANCELED")) << true << true
                               << "Annulé" << false << false << false;
    // An unknown status gets no label but keeps the actions of a draft. Only the statuses the
    // rules know as finished or confirmed take editing away.
    QTest::newRow("another status") << other << true << true << "-" << true << true << false;
    QTest::newRow("no status") << std::optional<QString>() << true << false << "-" << true << false << false;
}

void TestOrderModels::rowActionsFollowStatusAndRights()
{
    QFETCH(std::optional<QString>, status);
    QFETCH(bool, create);
    QFETCH(bool, confirm);
    QFETCH(QString, label);
    QFETCH(bool, edit);
    QFETCH(bool, confirms);
    QFETCH(bool, receive);
    QCOMPARE(OrderListRules::statusLabel(status), label);
    const OrderRowActions actions = OrderListRules::actionsFor(status, OrderRights { create, confirm });
    // The first flag is true in every row: it depends on neither status nor rights.
    QCOMPARE(actions, (OrderRowActions { true, edit, confirms, receive }));
}

void TestOrderModels::readsAReturnOrder_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("readonly");
    QTest::addColumn<qint64>("supplierId");
    QTest::addColumn<std::optional<QString>>("supplierName");
    QTest::addColumn<std::optional<QString>>("number");
    QTest::addColumn<double>("total");
    QTest::addColumn<QString>("returnDate");

    const std::optional<QString> none;
    // A missing status reads as DRAFT, which leaves the return open for editing.
    QTest::newRow("no status: a draft") << QByteArray(R"({"supplierId": 1, "warehouseId": 2})") << "DRAFT"
                                        << false << qint64(1) << none << none << 0.0 << QString();
    // Validated and cancelled returns are both read-only, for different reasons but with the same
    // effect on the editor.
    QTest::newRow("validated") << QByteArray(R"({"supplierId": 1, "warehouseId": 2, "status": "VALIDATED"})")
                               << "VALIDATED" << true << qint64(1) << none << none << 0.0 << QString();
    QTest::newRow("cancelled") << QByteArray(R"({"supplierId": 1, "warehouseId": 2, "status": "CANCELED"})")
                               << "CANCELED" << true << qint64(1) << none << none << 0.0 << QString();
    // Without flat keys, the ids of supplier and warehouse and the supplier's name all come from
    // the nested objects.
    QTest::newRow("nested supplier") << QByteArray(
        R"({"supplier": {"id": 4, "raisonSociale": "Ste Nord"}, "warehouse": {"id": 2, "name": "D"}})")
                                     << "DRAFT" << false << qint64(4)
                                     << std::optional<QString>(QStringLiteral("Ste Nord")) << none << 0.0
                                     << QString();
    // These are the alternative keys, used because totalAmount and number are absent.
    QTest::newRow("ttc total, RET number")
        << QByteArray(R"({"supplierId": 1, "warehouseId": 2, "totalAmountTtc": 12.5, "numberRET": "RET-9"})")
        << "DRAFT" << false << qint64(1) << none << std::optional<QString>(QStringLiteral("RET-9")) << 12.5
        << QString();
    // Every pair is present with different values, so the row shows which key wins: total 3 over
    // 12.5, number R-1 over RET-9, and supplier 1 over the nested 8.
    QTest::newRow("own keys first") << QByteArray(
        R"({"supplierId": 1, "warehouseId": 2, "totalAmount": 3, "totalAmountTtc": 12.5,
                         "number": "R-1", "numberRET": "RET-9", "supplierName": "A", "supplier": {"id": 8}})")
                                    << "DRAFT" << false << qint64(1)
                                    << std::optional<QString>(QStringLiteral("A"))
                                    << std::optional<QString>(QStringLiteral("R-1")) << 3.0 << QString();
    // The date is held in one form with milliseconds, whatever precision the server sent.
    QTest::newRow("a date") << QByteArray(
        R"({"supplierId": 1, "warehouseId": 2, "returnDate": "2025-04-01T08:30:00"})")
                            << "DRAFT" << false << qint64(1) << none << none << 0.0
                            << QStringLiteral("2025-04-01T08:30:00.000");
}

void TestOrderModels::readsAReturnOrder()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, status);
    QFETCH(bool, readonly);
    QFETCH(qint64, supplierId);
    QFETCH(std::optional<QString>, supplierName);
    QFETCH(std::optional<QString>, number);
    QFETCH(double, total);
    QFETCH(QString, returnDate);
    const ReturnOrder order = ReturnOrderModel::fromJson(parsed(json)).toDomain();
    QCOMPARE(order.status, status);
    QCOMPARE(order.isReadonly(), readonly);
    QCOMPARE(order.supplierId, supplierId);
    QCOMPARE(order.supplierName, supplierName);
    QCOMPARE(order.number, number);
    QCOMPARE(order.totalAmount, total);
    QCOMPARE(order.returnDate, returnDate);
}

void TestOrderModels::refusesAReturnOrder_data()
{
    QTest::addColumn<QByteArray>("json");
    // The name the error must contain; without it, a row would pass on a failure elsewhere in the
    // answer.
    QTest::addColumn<QString>("member");

    // A return needs both its supplier and its warehouse. Neither falls back to 0, as the supplier
    // of a purchase order does.
    QTest::newRow("no supplier") << QByteArray(R"({"warehouseId": 2})") << QStringLiteral("supplierId");
    QTest::newRow("no warehouse") << QByteArray(R"({"supplierId": 2})") << QStringLiteral("warehouseId");
    // Money is not converted from text, even when the text would read as a number.
    QTest::newRow("total as text") << QByteArray(
        R"({"supplierId": 1, "warehouseId": 2, "totalAmount": "12.5"})")
                                   << QStringLiteral("totalAmount");
    // Only ISO dates are read. A day-first date is refused instead of being guessed, since 01/04
    // could be April or January.
    QTest::newRow("a bad date") << QByteArray(
        R"({"supplierId": 1, "warehouseId": 2, "returnDate": "01/04/2025"})")
                                << QStringLiteral("returnDate");
    // One bad line refuses the whole return, so a return is never shown with a line silently
    // missing or counted as 0.
    QTest::newRow("a line's quantity as text") << QByteArray(
        R"({"supplierId": 1, "warehouseId": 2, "orderDetails": [{"productId": 3, "quantity": "2"}]})")
                                               << QStringLiteral("quantity");
    QTest::newRow("a line without product")
        << QByteArray(R"({"supplierId": 1, "warehouseId": 2, "orderDetails": [{"quantity": 2}]})")
        << QStringLiteral("productId");
}

void TestOrderModels::refusesAReturnOrder()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, member);
    const QJsonObject object = parsed(json);
    const QString error = failureOf([&] { ReturnOrderModel::fromJson(object); });
    QVERIFY2(error.contains(member), qPrintable(error));
}

void TestOrderModels::readsAReturnLine_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<qint64>("productId");
    QTest::addColumn<double>("unitCost");
    QTest::addColumn<int>("pieces");

    // The gross purchase price is used only when the line has no cost of its own. A missing piece
    // count reads as 1.
    QTest::newRow("gross price stands in")
        << QByteArray(R"({"productId": 3, "grossPurchasePriceHt": 4.2})") << qint64(3) << 4.2 << 1;
    // Both prices are present and differ, so 5 shows that the line's own cost wins over 4.2.
    QTest::newRow("own cost first") << QByteArray(
        R"({"productId": 3, "unitCostHt": 5, "grossPurchasePriceHt": 4.2})")
                                    << qint64(3) << 5.0 << 1;
    // With neither price key the cost is 0, and the line still reads. Only the product is
    // required.
    QTest::newRow("nested product, pieces")
        << QByteArray(R"({"product": {"id": 6}, "numberPiece": 4})") << qint64(6) << 0.0 << 4;
}

void TestOrderModels::readsAReturnLine()
{
    QFETCH(QByteArray, json);
    QFETCH(qint64, productId);
    QFETCH(double, unitCost);
    QFETCH(int, pieces);
    const ReturnOrderLine line = ReturnOrderLineModel::fromJson(parsed(json)).toDomain();
    QCOMPARE(line.productId, productId);
    QCOMPARE(line.unitCostHt, unitCost);
    QCOMPARE(line.numberPiece, pieces);
}

void TestOrderModels::readsAReturnableLine_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<double>("returnable");
    QTest::addColumn<QString>("failure");

    // Every key here is in its snake-case form, the ids included, so the row fails if any one of
    // the alternatives is dropped.
    QTest::newRow("only the snake max")
        << QByteArray(R"({"receipt_line_id": 5, "product_id": 2, "max_returnable_qty": 3})") << 3.0
        << QString();
    // The plain returnable quantity comes before the maximum: 1 is taken although 3 is also there.
    QTest::newRow("camel first") << QByteArray(
        R"({"receiptOrderLineId": 5, "productId": 2, "returnableQty": 1,
                                                   "max_returnable_qty": 3})")
                                 << 1.0 << QString();
    // A null counts as absent, so the search goes on to the next key and finds 2. Stopping at the
    // null would give 0 and block the line.
    QTest::newRow("null falls to the next") << QByteArray(R"({"receiptOrderLineId": 5, "productId": 2,
                                                   "returnableQty": null, "maxReturnableQty": 2})")
                                            << 2.0 << QString();
    QTest::newRow("no line id") << QByteArray(R"({"productId": 2})") << 0.0
                                << QStringLiteral("receiptOrderLineId");
    QTest::newRow("no product id") << QByteArray(R"({"receiptOrderLineId": 5})") << 0.0
                                   << QStringLiteral("productId");
    // The message uses the camel-case name although the answer held unit_cost_ht: errors are
    // reported under one name, whichever alternative was read.
    QTest::newRow("a cost as text") << QByteArray(
        R"({"receiptOrderLineId": 5, "productId": 2, "unit_cost_ht": "3"})")
                                    << 0.0 << QStringLiteral("unitCostHt");
}

void TestOrderModels::readsAReturnableLine()
{
    QFETCH(QByteArray, json);
    QFETCH(double, returnable);
    QFETCH(QString, failure);
    const QJsonObject object = parsed(json);
    const QString error = failureOf([&] { ReturnableLineModel::fromJson(object); });
    if (!failure.isEmpty()) {
        QVERIFY2(error.contains(failure), qPrintable(error));
        return;
    }
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const ReturnableLine line = ReturnableLineModel::fromJson(object).toDomain();
    // All rows that read carry line id 5, under either spelling, so one fixed value serves them
    // all.
    QCOMPARE(line.receiptOrderLineId, qint64(5));
    QCOMPARE(line.returnableQty, returnable);
    // Reading leaves this unset, because it is the user's choice and not the server's. Unset and 0
    // are different values, though neither is sent.
    QVERIFY(!line.quantityToReturn);
}

void TestOrderModels::aCopyIsADraftWithoutDate()
{
    // The return is given a status, total and date that a draft would not have, so the checks
    // below can tell a reset from a value that was empty all along.
    const ReturnOrder held
        = ReturnOrderModel::fromJson(parsed(R"({"id": 8, "number": "RET-8", "supplierId": 1,
        "warehouseId": 2, "status": "VALIDATED", "totalAmount": 40, "returnDate": "2025-04-01T08:30:00",
        "receiptOrderId": 3, "returnReason": "Abîmé"})"))
              .toDomain();
    // The lines are replaced as a whole, while the second argument changes only the fields it
    // names: supplier 6 is new and warehouse 2 is kept.
    const ReturnOrder copy = held.copyWith({ ReturnOrderLine::empty() }, { .supplierId = 6 });
    // The copy keeps its identity, so saving it updates return 8 and does not create another.
    QCOMPARE(copy.id, std::optional<qint64>(8));
    QCOMPARE(copy.receiptOrderId, std::optional<qint64>(3));
    QCOMPARE(copy.number, held.number);
    QCOMPARE(copy.returnReason, held.returnReason);
    QCOMPARE(copy.supplierId, qint64(6));
    QCOMPARE(copy.warehouseId, qint64(2));
    // Status, total and date are reset whatever the source held, here VALIDATED, 40 and a date in
    // April. The total of changed lines is for the server to work out.
    QCOMPARE(copy.status, QStringLiteral("DRAFT"));
    QCOMPARE(copy.totalAmount, 0.0);
    QCOMPARE(copy.returnDate, QString());
    const QJsonObject json = ReturnOrderModel::fromDomain(copy).toJson();
    // The empty date is left out altogether rather than written as an empty text, which would not
    // read back as a date.
    QVERIFY(!json.contains("returnDate"));
    QCOMPARE(json.value("status").toString(), QStringLiteral("DRAFT"));
    QVERIFY(!json.contains("totalAmount"));
    // A new draft differs from a copy in having no id, so it is a return the server does not know
    // yet.
    const ReturnOrder fresh = ReturnOrder::draft();
    QCOMPARE(fresh.status, QStringLiteral("DRAFT"));
    QVERIFY(!fresh.id && fresh.lines.isEmpty() && fresh.supplierId == 0);
}

void TestOrderModels::writesAReturnAndItsLines()
{
    ReturnOrder order = ReturnOrder::draft();
    order.supplierId = 4;
    order.warehouseId = 1;
    // The name comes with the server's answers for display; the return is written with the
    // supplier's id only.
    order.supplierName = QStringLiteral("never written");
    order.returnDate = QStringLiteral("pas une date"); // unreadable: no date sent
    // Only product and VAT are set, so the quantity 1, the piece count 1 and the zeros expected
    // below are the defaults of an empty line.
    ReturnOrderLine line = ReturnOrderLine::empty();
    line.productId = 9;
    line.tvaRate = 19;
    order.lines = { line };
    // Whole objects are compared, so one key too many fails as surely as a missing one. Neither
    // the name, the date nor a total may appear.
    QCOMPARE(ReturnOrderModel::fromDomain(order).toJson(),
        parsed(R"({"supplierId": 4, "warehouseId": 1, "status": "DRAFT", "orderDetails": [{"productId": 9,
            "quantity": 1, "numberPiece": 1, "unitCostHt": 0, "discountRate": 0, "tvaRate": 19, "fodecRate": 0}]})"));
}

void TestOrderModels::countsAReturnLine_data()
{
    QTest::addColumn<ReturnOrderLine>("line");
    QTest::addColumn<double>("ht");
    QTest::addColumn<double>("ttc");
    // 2 × 100 less 10 percent is 180 before tax. FODEC adds 1 percent, giving 181.8, and VAT of 19
    // percent is taken on that sum, FODEC included: 216.342.
    QTest::newRow("discount, FODEC and VAT") << returnLine(100, 10, 1, 19, 2) << 180.0 << 216.342;
    // A loaded fraction is counted as it is sent, not cut to 2.
    QTest::newRow("a loaded 2.5") << returnLine(10, 0, 0, 0, 2.5) << 25.0 << 25.0;
    // Rates may have a fraction too: 7.5 percent of 10 is 0.75.
    QTest::newRow("a loaded VAT of 7.5") << returnLine(10, 0, 0, 7.5, 1) << 10.0 << 10.75;
    // A quantity of 0 is counted as 0 and not replaced by the 1 that an empty field gets.
    QTest::newRow("quantity 0") << returnLine(12.5, 0, 0, 19, 0) << 0.0 << 0.0;
    QTest::newRow("no price") << returnLine(0, 0, 0, 19, 3) << 0.0 << 0.0;
}

void TestOrderModels::countsAReturnLine()
{
    QFETCH(ReturnOrderLine, line);
    QFETCH(double, ht);
    QFETCH(double, ttc);
    // Both sides are written with three decimals before comparing, so binary rounding in the last
    // digits of a double does not matter.
    QCOMPARE(fixedDecimals(ReturnLineMath::amountHt(line), 3), fixedDecimals(ht, 3));
    QCOMPARE(fixedDecimals(ReturnLineMath::amountTtc(line), 3), fixedDecimals(ttc, 3));
}

void TestOrderModels::totalsSumTheLinesAsHeld()
{
    // The first line gives 180 and 216.342. The second is 2.5 × 10, so 25, and 26.875 with VAT of
    // 7.5 percent. The sums are 205 and 243.217.
    const ReturnTotals totals
        = ReturnTotals::of({ returnLine(100, 10, 1, 19, 2), returnLine(10, 0, 0, 7.5, 2.5) });
    QCOMPARE(fixedDecimals(totals.ht, 3), QStringLiteral("205.000"));
    QCOMPARE(fixedDecimals(totals.ttc, 3), QStringLiteral("243.217"));
    // The "TVA" shown holds the FODEC too.
    QCOMPARE(fixedDecimals(totals.tva(), 3), QStringLiteral("38.217"));
    // A return without lines has totals of 0, so the editor can show them before the first line is
    // added.
    QCOMPARE(ReturnTotals::of({}).ttc, 0.0);
}

void TestOrderModels::readsTheLineFields_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::newRow("quantity") << "quantity"
                              << "3" << 3.0;
    // A quantity that cannot be read falls back to 1, while prices and rates fall back to 0.
    QTest::newRow("empty quantity counts 1") << "quantity"
                                             << "" << 1.0;
    QTest::newRow("unreadable quantity counts 1") << "quantity"
                                                  << "2x" << 1.0;
    // Typed quantities are whole numbers, so this is unreadable and counts 1; it is not cut to 2.
    // A fraction can still come from the server and is kept in the sums.
    QTest::newRow("a typed quantity is whole") << "quantity"
                                               << "2,5" << 1.0;
    // 0 is a readable number and stays, unlike an empty field.
    QTest::newRow("quantity 0") << "quantity"
                                << "0" << 0.0;
    QTest::newRow("price with a comma") << "price"
                                        << "12,5" << 12.5;
    // The text is refused as a whole; nothing is taken from its readable start, such as 1.2.
    QTest::newRow("price with two points") << "price"
                                           << "1.2.3" << 0.0;
    QTest::newRow("empty price") << "price"
                                 << "" << 0.0;
    // Arabic digits with the Arabic decimal separator are read like 12.5.
    QTest::newRow("price in Arabic digits") << "price" << QStringLiteral("١٢٫٥") << 12.5;
    QTest::newRow("rate") << "rate"
                          << "7,5" << 7.5;
    // The percent sign is not stripped, so the whole text is unreadable and counts 0 rather than
    // 19.
    QTest::newRow("unreadable rate") << "rate"
                                     << "19%" << 0.0;
}

void TestOrderModels::readsTheLineFields()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(double, value);
    // Any field name other than quantity and price ends up in the rate branch, so a misspelt name
    // in a row would be tested as a rate.
    if (field == u"quantity")
        QCOMPARE(ReturnLineInput::quantity(text), value);
    else if (field == u"price")
        QCOMPARE(ReturnLineInput::price(text), value);
    else
        QCOMPARE(ReturnLineInput::rate(text), value);
}

void TestOrderModels::showsNumbersAsHeld_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole") << 2.0 << "2";
    // Numbers are shown with a point, although the fields also accept a comma.
    QTest::newRow("half") << 2.5 << "2.5";
    QTest::newRow("three decimals") << 7.125 << "7.125";
    QTest::newRow("zero") << 0.0 << "0";
    // The final zero belongs to the number: trimming may only remove zeros after a decimal point.
    QTest::newRow("tens") << 120.0 << "120";
}

void TestOrderModels::showsNumbersAsHeld()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    // Takes the value as the line holds it, fractions included, so what is shown can differ from
    // what a user may type as a quantity.
    QCOMPARE(ReturnLineInput::heldNumber(value), text);
}

void TestOrderModels::editorActionsFollowRightsAndState_data()
{
    QTest::addColumn<ReturnEditorRights>("rights");
    QTest::addColumn<ReturnEditorState>("state");
    QTest::addColumn<QString>("expected");

    // The three rights stand in the order create, validate, cancel, as the next three sets show.
    const ReturnEditorRights all { true, true, true };
    const ReturnEditorRights createOnly { true, false, false };
    const ReturnEditorRights validateOnly { false, true, false };
    const ReturnEditorRights cancelOnly { false, false, true };
    const ReturnEditorRights none {};
    const ReturnEditorState fresh {
        .saved = false, .linked = false, .status = "DRAFT", .partiesChosen = false
    };
    const ReturnEditorState chosen {
        .saved = false, .linked = false, .status = "DRAFT", .partiesChosen = true
    };
    const ReturnEditorState draft {
        .saved = true, .linked = false, .status = "DRAFT", .partiesChosen = true
    };
    // The parties are marked as not chosen on purpose: a return linked to a receipt can be saved
    // all the same, since its supplier and warehouse come from there.
    const ReturnEditorState linked {
        .saved = true, .linked = true, .status = "DRAFT", .partiesChosen = false
    };
    const ReturnEditorState validated {
        .saved = true, .linked = false, .status = "VALIDATED", .partiesChosen = true
    };
    const ReturnEditorState cancelled {
        .saved = true, .linked = false, .status = "CANCELED", .partiesChosen = true
    };
    // Copied from the idle states so that busy is the only difference; what changes in their rows
    // is then due to it alone.
    ReturnEditorState busyDraft = draft;
    busyDraft.busy = true;
    ReturnEditorState busyValidated = validated;
    busyValidated.busy = true;
    ReturnEditorState lowerCase = validated;
    lowerCase.status = QStringLiteral("validated");

    // Every action is visible, but "enabled" is missing until supplier and warehouse are chosen.
    QTest::newRow("new, nothing chosen")
        << all << fresh << "add save validate parties supplier warehouse editable";
    QTest::newRow("new, chosen") << all << chosen
                                 << "add save validate enabled parties supplier warehouse editable";
    // Creating does not include validating, so only the validate action goes.
    QTest::newRow("new, create only")
        << createOnly << chosen << "add save enabled parties supplier warehouse editable";
    // Validating a new return would create it: not without the right to create.
    QTest::newRow("new, validate only")
        << validateOnly << chosen << "enabled parties supplier warehouse editable";
    // The flags for enabled and editable follow the state, not the rights. Without rights the
    // actions themselves, add, save and validate, are what is missing.
    QTest::newRow("new, no right") << none << chosen << "enabled parties supplier warehouse editable";
    // Once saved, a free draft keeps its warehouse: "warehouse" is gone while the supplier can
    // still be changed.
    QTest::newRow("free draft") << all << draft << "add save validate enabled parties supplier editable";
    // The return exists already, so validating no longer needs the right to create, as it did for
    // a new one.
    QTest::newRow("free draft, validate only")
        << validateOnly << draft << "validate enabled parties supplier editable";
    // Being busy takes away only "enabled". The actions stay in place, so the editor does not
    // change its layout during a request.
    QTest::newRow("free draft, busy") << all << busyDraft << "add save validate parties supplier editable";
    // Supplier and warehouse are not shown for a linked draft, so neither can be edited.
    QTest::newRow("linked draft") << all << linked << "add save validate enabled editable";
    QTest::newRow("linked draft, validate only") << validateOnly << linked << "validate enabled editable";
    // "enabled" stays on although there is no save action left: it depends only on the parties or
    // the link, and on not being busy.
    QTest::newRow("validated") << all << validated << "enabled cancel cancelEnabled parties";
    QTest::newRow("validated, lower case") << all << lowerCase << "enabled cancel cancelEnabled parties";
    // The cancel action remains visible but is disabled, so a second click cannot send another
    // request.
    QTest::newRow("validated, busy") << all << busyValidated << "cancel parties";
    QTest::newRow("validated, cancel only")
        << cancelOnly << validated << "enabled cancel cancelEnabled parties";
    QTest::newRow("validated, no right to cancel") << createOnly << validated << "enabled parties";
    // A cancelled return offers nothing further, even with every right.
    QTest::newRow("cancelled") << all << cancelled << "enabled parties";
}

void TestOrderModels::editorActionsFollowRightsAndState()
{
    QFETCH(ReturnEditorRights, rights);
    QFETCH(ReturnEditorState, state);
    QFETCH(QString, expected);
    // The whole set is compared, so a flag that the row does not name has to be off.
    QCOMPARE(returnEditorActions(rights, state), offered(expected));
}

void TestOrderModels::keepsTheQuantityToReturnWithinTheReturnable_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("returnable");
    QTest::addColumn<double>("kept");
    QTest::newRow("within") << "3" << 5.0 << 3.0;
    // Typing more than is returnable gives the maximum, here 5, instead of an error.
    QTest::newRow("above") << "7" << 5.0 << 5.0;
    // An emptied field means nothing to return from this line. In the return editor an empty
    // quantity counts 1.
    QTest::newRow("emptied") << "" << 5.0 << 0.0;
    // The typed 3 is over the limit, and the limit of 2.5 is cut down to the whole number 2, since
    // quantities are typed whole. Rounding up would exceed what the server allows.
    QTest::newRow("a returnable 2.5 allows 2") << "3" << 2.5 << 2.0;
    QTest::newRow("nothing left") << "4" << 0.0 << 0.0;
    // A fraction cannot be read as a whole number and counts as 0, so a slip returns nothing
    // rather than a wrong quantity.
    QTest::newRow("unreadable") << "2,5" << 5.0 << 0.0;
}

void TestOrderModels::keepsTheQuantityToReturnWithinTheReturnable()
{
    QFETCH(QString, typed);
    QFETCH(double, returnable);
    QFETCH(double, kept);
    QCOMPARE(ReturnFromReceipt::quantityToReturn(typed, returnable), kept);
}

void TestOrderModels::sendsOnlyTheLinesToReturn()
{
    ReturnableLine plain;
    plain.receiptOrderLineId = 11;
    plain.returnableQty = 5;
    plain.quantityToReturn = 2;
    // quantityToReturn is left unset, as for a line the user never filled in.
    ReturnableLine untouched;
    untouched.receiptOrderLineId = 12;
    untouched.returnableQty = 4;
    // Differs from the line before in having an explicit 0, which has to be left out just the
    // same.
    ReturnableLine zero = untouched;
    zero.receiptOrderLineId = 13;
    zero.quantityToReturn = 0;
    // Only this line has a lot and an expiry date, so the comparison shows that those keys are
    // written just where they have a value.
    ReturnableLine lot = plain;
    lot.receiptOrderLineId = 14;
    lot.quantityToReturn = 1;
    lot.lotNumber = QStringLiteral("LOT-8");
    lot.expiryDate = QDateTime(QDate(2026, 8, 28), QTime(0, 0));
    const QList<ReturnableLine> lines { plain, untouched, zero, lot };
    QCOMPARE(QJsonDocument(ReturnFromReceipt::requestLines(lines)),
        QJsonDocument::fromJson(R"([{"receiptOrderLineId": 11, "quantity": 2},
            {"receiptOrderLineId": 14, "quantity": 1, "lotNumber": "LOT-8",
             "expiryDate": "2026-08-28T00:00:00.000"}])"));
    // 2 from the first line and 1 from the lot; an unset quantity adds nothing.
    QCOMPARE(ReturnFromReceipt::totalToReturn(lines), 3.0);
    // With nothing to return the list is empty, which lets a caller tell that there is nothing to
    // send.
    QVERIFY(ReturnFromReceipt::requestLines({ untouched, zero }).isEmpty());
}

// Only models and rules are tested, so no window system is needed. The moc output has to be
// included below because the test class is declared in this source file.
QTEST_GUILESS_MAIN(TestOrderModels)
#include "test_order_models.moc"
