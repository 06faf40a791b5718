// Supplier payments without a server: what their readers take and refuse, what the write types
// send, and the list's rules (the client filter, the texts, the row menu).
#include "core/util/json_read.h"
#include "features/purchase/supplier_payment/data/supplier_payment_models.h"
#include "features/purchase/supplier_payment/domain/supplier_payment_list_rules.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

// Checks the supplier payment types and list rules as plain functions, with no server and no
// window. Most tests come in pairs: a data table names each case and sets an input beside its
// expected result, and the matching test fetches one row at a time. The metatype declarations let
// the project's own structs travel in those tables. JSON goes in through fromJson and toEntity and
// comes out of the request types' toJson, where whole objects are compared, so an extra or missing
// key fails like a wrong value. The last tests feed hand-built payments and criteria to the
// filter, the texts and the row menu.
Q_DECLARE_METATYPE(zantiro::SupplierPayment)
Q_DECLARE_METATYPE(zantiro::SupplierPaymentCriteria)
Q_DECLARE_METATYPE(zantiro::SupplierPaymentFilterRequest)
Q_DECLARE_METATYPE(zantiro::SupplierPaymentAllocationRequestModel)
Q_DECLARE_METATYPE(zantiro::SupplierPaymentLineRequestModel)

using namespace zantiro;
using namespace zantiro::SupplierPaymentListRules;

namespace {

// Malformed text gives a null document, whose object() is empty. A slip in an expected literal
// therefore compares as {} and reports no parse error.
QJsonObject parsed(const char* json) { return QJsonDocument::fromJson(QByteArray(json)).object(); }

// Fills what the filter rows vary, plus a fixed id of 1; the amounts keep their defaults. Neither
// RGF-1 nor Atlas contains a keyword used later, so a keyword row matches only through what it
// passes itself.
SupplierPayment payment(
    const char* status, const char* date, const char* code = "RGF-1", const char* name = "Atlas")
{
    SupplierPayment p;
    p.id = 1;
    p.status = QString::fromUtf8(status);
    p.paymentDate = QString::fromUtf8(date);
    p.code = QString::fromUtf8(code);
    p.supplierName = QString::fromUtf8(name);
    return p;
}

} // namespace

// Qt Test pairs a slot with the _data slot of the same name, so the two must be renamed together.
// The class has no fields, so no case leaves state for the next.
class TestSupplierPaymentModels : public QObject {
    Q_OBJECT

private slots:
    void readsAmountsLeniently_data();
    void readsAmountsLeniently();
    void readsAPaymentWithItsDefaults();
    void refusesWhatIsNotItsType_data();
    void refusesWhatIsNotItsType();
    void takesTheNumberFromEitherKey_data();
    void takesTheNumberFromEitherKey();
    void readsTheOpenReceiptOrders();
    void writesALine_data();
    void writesALine();
    void writesAnAllocation_data();
    void writesAnAllocation();
    void writesARequest();
    void writesAFilter_data();
    void writesAFilter();
    void labelsTheCodes();
    void buildsTheSearchFromTheCriteria();
    void filtersTheLoadedRows_data();
    void filtersTheLoadedRows();
    void writesDatesAndAmounts_data();
    void writesDatesAndAmounts();
    void enablesTheMenuByStatusAndRights_data();
    void enablesTheMenuByStatusAndRights();
};

// Money is read leniently: text may use a decimal comma, and what does not read as a number
// becomes 0 without an exception.
void TestSupplierPaymentModels::readsAmountsLeniently_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<double>("amount");
    QTest::newRow("text with a comma") << QByteArray(R"({"amount": "1234,5"})") << 1234.5;
    // The blank is not taken for a thousands separator. The whole text fails to read, so the
    // result is 0 and not 1234.5.
    QTest::newRow("text with a blank inside") << QByteArray(R"({"amount": "1 234,5"})") << 0.0;
    QTest::newRow("number") << QByteArray(R"({"amount": 1234.5})") << 1234.5;
    // For amount, null ends at 0 like an absent key; a line's givenAmount, being optional, stays
    // empty instead.
    QTest::newRow("null") << QByteArray(R"({"amount": null})") << 0.0;
    QTest::newRow("absent") << QByteArray("{}") << 0.0;
    QTest::newRow("letters") << QByteArray(R"({"amount": "abc"})") << 0.0;
}

// One object goes through both the payment and the line reader, which share the key "amount", so
// the two cannot drift apart in how they read money.
void TestSupplierPaymentModels::readsAmountsLeniently()
{
    QFETCH(QByteArray, json);
    QFETCH(double, amount);
    const QJsonObject object = QJsonDocument::fromJson(json).object();
    QCOMPARE(SupplierPaymentModel::fromJson(object).toEntity().amount, amount);
    QCOMPARE(SupplierPaymentLineModel::fromJson(object).toEntity().amount, amount);
}

void TestSupplierPaymentModels::readsAPaymentWithItsDefaults()
{
    const SupplierPaymentModel bare = SupplierPaymentModel::fromJson(parsed(R"({"code": 12})"));
    // The id is optional and stays empty when absent, which keeps "no id" apart from 0. supplierId
    // is a plain number and falls to 0.
    QCOMPARE(bare.payment.id, std::optional<qint64>());
    // A code sent as a number is turned into text, 12 into "12". An id gets no such leniency in
    // the other direction: "15" is refused below.
    QCOMPARE(bare.payment.code, std::optional<QString>(QStringLiteral("12")));
    QCOMPARE(bare.payment.supplierId, 0);
    QCOMPARE(bare.payment.paymentDate, QString());
    QVERIFY(bare.payment.allocations.isEmpty());
    QVERIFY(bare.payment.paymentLines.isEmpty());

    const SupplierPaymentModel full = SupplierPaymentModel::fromJson(parsed(R"({
        "id": 15, "supplierId": 3, "supplierName": "Sahel", "status": "draft", "paymentDate": "2025-08-01T09:30:00",
        "amount": 100, "allocatedAmount": "60,5", "unallocatedAmount": 39.5, "note": "fin de mois",
        "allocations": [{"id": 1, "supplierPaymentLineId": null, "receiptOrderId": 9, "numberBE": "BE-9",
                         "allocatedAmount": 60.5, "note": "x"}],
        "paymentLines": [{"id": 4, "paymentType": "CASH", "amount": 100, "givenAmount": null, "renderedAmount": 0}]})"));
    QCOMPARE(full.unallocatedAmount, 39.5);
    const SupplierPayment p = full.toEntity();
    QCOMPARE(p.id, std::optional<qint64>(15));
    QCOMPARE(p.allocatedAmount, 60.5);
    // 100 - 60.5, which is also the unallocatedAmount sent. The subtraction itself shows in
    // writesDatesAndAmounts, which sets only the two amounts.
    QCOMPARE(p.advance(), 39.5);
    // The payload says "draft"; statusCode() gives the upper-case form, so callers can compare it
    // with one spelling.
    QCOMPARE(p.statusCode(), QStringLiteral("DRAFT"));
    QCOMPARE(p.allocations.size(), 1);
    // A null line id is accepted, so an allocation need not name a payment line.
    QCOMPARE(p.allocations.first().supplierPaymentLineId, std::optional<qint64>());
    QCOMPARE(p.paymentLines.first().givenAmount, std::optional<double>()); // null stays null
    QCOMPARE(p.paymentLines.first().renderedAmount, std::optional<double>(0));
}

// The strict side of the reader: ids and nested lists must have their JSON type, at the top level
// and inside the list elements alike.
void TestSupplierPaymentModels::refusesWhatIsNotItsType_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("an id as text") << QByteArray(R"({"id": "15"})");
    // JSON has a single number type, so 3.5 is a number but not a whole one. It must be refused,
    // not cut to 3, which would be another supplier.
    QTest::newRow("a supplier id with a fraction") << QByteArray(R"({"supplierId": 3.5})");
    QTest::newRow("lines as an object") << QByteArray(R"({"paymentLines": {"amount": 1}})");
    // The list has the right type here; it is its element, the number 1, that cannot be read as an
    // allocation.
    QTest::newRow("an allocation that is not an object") << QByteArray(R"({"allocations": [1]})");
    QTest::newRow("a line id as text") << QByteArray(R"({"paymentLines": [{"id": "4"}]})");
}

// Passes only for a JsonTypeError or a type derived from it, so code that catches that type covers
// these cases.
void TestSupplierPaymentModels::refusesWhatIsNotItsType()
{
    QFETCH(QByteArray, json);
    QVERIFY_THROWS_EXCEPTION(
        JsonTypeError, SupplierPaymentModel::fromJson(QJsonDocument::fromJson(json).object()));
}

// The number may come under two keys. receiptOrderNumber wins when it holds a value, so "BE-1" is
// taken over "BE-2"; a null there counts as absent and lets numberBE through.
void TestSupplierPaymentModels::takesTheNumberFromEitherKey_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<std::optional<QString>>("number");
    QTest::newRow("numberBE only") << QByteArray(R"({"numberBE": "BE-2"})") << std::optional<QString>("BE-2");
    QTest::newRow("both") << QByteArray(R"({"receiptOrderNumber": "BE-1", "numberBE": "BE-2"})")
                          << std::optional<QString>("BE-1");
    QTest::newRow("a null number") << QByteArray(R"({"receiptOrderNumber": null, "numberBE": "BE-2"})")
                                   << std::optional<QString>("BE-2");
    QTest::newRow("neither") << QByteArray("{}") << std::optional<QString>();
}

void TestSupplierPaymentModels::takesTheNumberFromEitherKey()
{
    QFETCH(QByteArray, json);
    QFETCH(std::optional<QString>, number);
    const SupplierPaymentAllocation allocation
        = SupplierPaymentAllocationModel::fromJson(QJsonDocument::fromJson(json).object()).toEntity();
    QCOMPARE(allocation.receiptOrderNumber, number);
    // None of the rows sends receiptOrderId, so it must fall to 0 without throwing.
    QCOMPARE(allocation.receiptOrderId, 0);
}

// Amounts are as lenient here as in a payment, "120,5" giving 120.5, but orderDate is required and
// must be text.
void TestSupplierPaymentModels::readsTheOpenReceiptOrders()
{
    const OpenReceiptOrderModel order = OpenReceiptOrderModel::fromJson(parsed(
        R"({"id": 7, "numberBE": "BE-7", "orderDate": "2025-03-01", "totalAmount": "120,5", "paidAmount": 20,
            "remainingAmount": 100.5, "paymentStatus": "PARTIALLY_PAID"})"));
    // The entity is filled by position: id, number, total, paid, remaining. The outer parentheses
    // keep the commas inside the braces from splitting the macro's arguments.
    QCOMPARE(order.toEntity(), (OpenReceiptOrder { 7, QStringLiteral("BE-7"), 120.5, 20, 100.5 }));
    QCOMPARE(order.orderDate, QStringLiteral("2025-03-01"));
    // Absent, null and numeric dates are all refused; 20250301 is not read as a day.
    for (const char* json :
        { R"({"id": 8})", R"({"id": 8, "orderDate": null})", R"({"id": 8, "orderDate": 20250301})" })
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, OpenReceiptOrderModel::fromJson(parsed(json)));
}

void TestSupplierPaymentModels::writesALine_data()
{
    QTest::addColumn<SupplierPaymentLineRequestModel>("line");
    QTest::addColumn<QByteArray>("written");
    SupplierPaymentLineRequestModel cash;
    cash.lineKey = QStringLiteral("ln-0");
    cash.paymentType = QStringLiteral("CASH");
    // 100.0004 must go out as 100 and 19.9996 as 20, one case for rounding down and one for
    // rounding up. JSON numbers are compared without tolerance, so an unrounded value would fail.
    cash.amount = 100.0004;
    cash.givenAmount = 120;
    cash.renderedAmount = 19.9996;
    QTest::newRow("cash rounded") << cash
                                  << QByteArray(R"({"lineKey": "ln-0", "paymentType": "CASH", "amount": 100.0,
                                         "givenAmount": 120.0, "renderedAmount": 20.0})");
    // lineKey is not set, so its key is absent from the JSON. The instrument number, made of
    // blanks, is dropped in the same way.
    SupplierPaymentLineRequestModel cheque;
    cheque.paymentType = QStringLiteral("CHECK");
    cheque.amount = 50;
    cheque.bank = QStringLiteral("  BIAT  ");
    cheque.numberInstrument = QStringLiteral("   ");
    cheque.dueDate = QStringLiteral("2025-09-01");
    QTest::newRow("a keyless cheque, bank trimmed, blank number left out")
        << cheque
        << QByteArray(R"({"paymentType": "CHECK", "amount": 50, "bank": "BIAT", "dueDate": "2025-09-01"})");
    // paymentType is the exception to leaving unset fields out: it is still sent, as null, and
    // amount goes as 0.
    QTest::newRow("no type") << SupplierPaymentLineRequestModel {}
                             << QByteArray(R"({"paymentType": null, "amount": 0})");
}

void TestSupplierPaymentModels::writesALine()
{
    QFETCH(SupplierPaymentLineRequestModel, line);
    QFETCH(QByteArray, written);
    QCOMPARE(line.toJson(), QJsonDocument::fromJson(written).object());
}

// An allocation names a receipt order or a service expense, and the one not set is left out rather
// than sent as null. The braces fill receipt order, service expense, amount and line key in that
// order.
void TestSupplierPaymentModels::writesAnAllocation_data()
{
    QTest::addColumn<SupplierPaymentAllocationRequestModel>("allocation");
    QTest::addColumn<QByteArray>("written");
    QTest::newRow("a service expense")
        << SupplierPaymentAllocationRequestModel { std::nullopt, 7, 50, QStringLiteral("l1") }
        << QByteArray(R"({"serviceExpenseId": 7, "allocatedAmount": 50, "paymentLineKey": "l1"})");
    // Unlike a bank or a note, paymentLineKey is neither trimmed nor dropped when blank. It refers
    // to a line's lineKey, so altering it could break that link.
    QTest::newRow("a receipt order, blank key kept")
        << SupplierPaymentAllocationRequestModel { 9, std::nullopt, 19.9996, QStringLiteral(" ") }
        << QByteArray(R"({"receiptOrderId": 9, "allocatedAmount": 20.0, "paymentLineKey": " "})");
    QTest::newRow("no key") << SupplierPaymentAllocationRequestModel { 9, std::nullopt, 5, std::nullopt }
                            << QByteArray(R"({"receiptOrderId": 9, "allocatedAmount": 5})");
}

void TestSupplierPaymentModels::writesAnAllocation()
{
    QFETCH(SupplierPaymentAllocationRequestModel, allocation);
    QFETCH(QByteArray, written);
    QCOMPARE(allocation.toJson(), QJsonDocument::fromJson(written).object());
}

// Builds one request in two steps, the smallest first. Empty lists are still sent as [], while a
// blank note is left out.
void TestSupplierPaymentModels::writesARequest()
{
    SupplierPaymentRequestModel request;
    request.supplierId = 3;
    request.amount = 100.0004;
    request.note = QStringLiteral("   ");
    QCOMPARE(request.toJson(),
        parsed(R"({"supplierId": 3, "amount": 100.0, "allocations": [], "paymentLines": []})"));
    request.note = QStringLiteral("  acompte ");
    SupplierPaymentLineRequestModel cash;
    cash.lineKey = QStringLiteral("ln-0");
    cash.paymentType = QStringLiteral("CASH");
    cash.amount = 100;
    request.paymentLines = { cash };
    // The line carries no id here, so the allocation is tied to it by the text both share, ln-0.
    request.allocations
        = { SupplierPaymentAllocationRequestModel { 9, std::nullopt, 100, QStringLiteral("ln-0") } };
    QCOMPARE(request.toJson(), parsed(R"({"supplierId": 3, "amount": 100.0, "note": "acompte",
            "allocations": [{"receiptOrderId": 9, "allocatedAmount": 100, "paymentLineKey": "ln-0"}],
            "paymentLines": [{"lineKey": "ln-0", "paymentType": "CASH", "amount": 100}]})"));
}

// excludeCanceled is sent in every row, true or false; the other criteria appear only when set and
// not blank.
void TestSupplierPaymentModels::writesAFilter_data()
{
    QTest::addColumn<SupplierPaymentFilterRequest>("filter");
    QTest::addColumn<QByteArray>("written");
    SupplierPaymentFilterRequest only;
    only.excludeCanceled = true;
    QTest::newRow("only the cancelled hidden") << only << QByteArray(R"({"excludeCanceled": true})");
    SupplierPaymentFilterRequest blanks;
    blanks.status = QStringLiteral("  ");
    blanks.keyword = QStringLiteral("   ");
    QTest::newRow("blank status and keyword") << blanks << QByteArray(R"({"excludeCanceled": false})");
    SupplierPaymentFilterRequest all { QStringLiteral("VALIDATED"), QStringLiteral("2025-03-01T00:00:00.000"),
        QStringLiteral("2025-03-31T23:59:59.000"), QStringLiteral("  sahel "), true };
    QTest::newRow("everything") << all
                                << QByteArray(
                                       R"({"status": "VALIDATED", "dateFrom": "2025-03-01T00:00:00.000",
                                       "dateTo": "2025-03-31T23:59:59.000", "keyword": "sahel", "excludeCanceled": true})");
}

void TestSupplierPaymentModels::writesAFilter()
{
    QFETCH(SupplierPaymentFilterRequest, filter);
    QFETCH(QByteArray, written);
    QCOMPARE(filter.toJson(), QJsonDocument::fromJson(written).object());
}

// Codes match in any case. An unknown or missing status shows a dash, but an unknown payment type
// shows its own code.
void TestSupplierPaymentModels::labelsTheCodes()
{
    using namespace SupplierPaymentCodes;
    QCOMPARE(statusLabel(QStringLiteral("validated")), QStringLiteral("Validé"));
    QCOMPARE(statusLabel(QStringLiteral("CANCELED")), QStringLiteral("Annulé"));
    QCOMPARE(statusLabel(QStringLiteral("Draft")), QStringLiteral("Brouillon"));
    // The known code has one L. This spelling is an unknown status and gets the dash.
    QCOMPARE(statusLabel(QStringLiteral("CANCELLED")), QStringLiteral("-"));
    QCOMPARE(statusLabel(std::nullopt), QStringLiteral("-"));
    QCOMPARE(paymentTypeLabel(QStringLiteral("TRAITE")), QStringLiteral("Traite"));
    QCOMPARE(paymentTypeLabel(QStringLiteral("BANK_TRANSFER")), QStringLiteral("Virement"));
    QCOMPARE(paymentTypeLabel(QStringLiteral("GIFT")), QStringLiteral("GIFT"));
}

void TestSupplierPaymentModels::buildsTheSearchFromTheCriteria()
{
    // Fresh criteria already hide the cancelled, yet hasFilters() is false: that default does not
    // count as a filter of the user's.
    SupplierPaymentCriteria fresh;
    QVERIFY(!fresh.hasFilters());
    QCOMPARE(buildFilter(fresh).toJson(), parsed(R"({"excludeCanceled": true})"));
    QCOMPARE(sortOf(fresh), QStringLiteral("paymentDate,desc"));
    // By position: keyword, status, start, end, hide cancelled, oldest first. The start goes out
    // as 00:00:00 and the end as 23:59:59, so the whole of 31 March is inside.
    SupplierPaymentCriteria set { QStringLiteral(" abc "), QStringLiteral("DRAFT"), QDate(2025, 3, 1),
        QDate(2025, 3, 31), false, true };
    QVERIFY(set.hasFilters());
    QCOMPARE(buildFilter(set).toJson(),
        parsed(
            R"({"status": "DRAFT", "dateFrom": "2025-03-01T00:00:00.000", "dateTo": "2025-03-31T23:59:59.000",
            "keyword": "abc", "excludeCanceled": false})"));
    QCOMPARE(sortOf(set), QStringLiteral("paymentDate,asc"));
}

void TestSupplierPaymentModels::filtersTheLoadedRows_data()
{
    QTest::addColumn<SupplierPayment>("row");
    QTest::addColumn<SupplierPaymentCriteria>("criteria");
    QTest::addColumn<bool>("kept");
    // Criteria that let everything through. A default-constructed one would not do, as it hides
    // the cancelled; the groups below each start from this and change one thing.
    const SupplierPaymentCriteria none { {}, {}, {}, {}, false, false };
    SupplierPaymentCriteria hidden = none;
    hidden.hideCancelled = true;
    QTest::newRow("cancelled, hidden") << payment("canceled", "2025-03-07") << hidden << false;
    QTest::newRow("validated, hidden cancelled") << payment("VALIDATED", "2025-03-07") << hidden << true;
    SupplierPaymentCriteria drafts = none;
    drafts.status = QStringLiteral("DRAFT");
    QTest::newRow("another status") << payment("VALIDATED", "2025-03-07") << drafts << false;
    QTest::newRow("its status in any case") << payment("draft", "2025-03-07") << drafts << true;
    SupplierPaymentCriteria march = none;
    // Start and end on one day make the tightest range: it holds from 00:00:00 to 23:59:59 and
    // leaves out both neighbours. An end read as midnight would drop the last second.
    march.startDate = QDate(2025, 3, 7);
    march.endDate = QDate(2025, 3, 7);
    QTest::newRow("the first second of the day") << payment("DRAFT", "2025-03-07T00:00:00") << march << true;
    QTest::newRow("the last second of the day") << payment("DRAFT", "2025-03-07T23:59:59") << march << true;
    QTest::newRow("the day before") << payment("DRAFT", "2025-03-06T23:59:59") << march << false;
    QTest::newRow("the day after") << payment("DRAFT", "2025-03-08") << march << false;
    // A date range cannot judge an unreadable or empty date, so the row is kept instead of
    // vanishing from the list.
    QTest::newRow("a date that does not read") << payment("DRAFT", "yesterday") << march << true;
    QTest::newRow("no date") << payment("DRAFT", "") << march << true;
    SupplierPaymentCriteria abc = none;
    // The keyword is trimmed and matched in any case, so "  SAH " finds "Sahel".
    abc.keyword = QStringLiteral("  SAH ");
    QTest::newRow("keyword in the supplier") << payment("DRAFT", "", "RGF-1", "Sahel") << abc << true;
    QTest::newRow("keyword nowhere") << payment("DRAFT", "", "RGF-1", "Atlas") << abc << false;
    SupplierPaymentCriteria byStatus = none;
    byStatus.keyword = QStringLiteral("valid");
    QTest::newRow("keyword in the status as received") << payment("VALIDATED", "") << byStatus << true;
}

void TestSupplierPaymentModels::filtersTheLoadedRows()
{
    QFETCH(SupplierPayment, row);
    QFETCH(SupplierPaymentCriteria, criteria);
    QFETCH(bool, kept);
    QCOMPARE(keeps(row, criteria), kept);
    // The same row goes in twice: applyFilters must agree with keeps on both and must not merge
    // rows that share an id.
    QCOMPARE(applyFilters({ row, row }, criteria).size(), kept ? 2 : 0);
}

void TestSupplierPaymentModels::writesDatesAndAmounts_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("shown");
    QTest::newRow("a date-time") << "2025-03-07T10:15:00"
                                 << "2025-03-07";
    // The Z is not converted to local time; in a zone ahead of UTC, 23:30Z could otherwise show as
    // 8 March.
    QTest::newRow("a zone ignored") << "2025-03-07T23:30:00Z"
                                    << "2025-03-07";
    QTest::newRow("empty") << ""
                           << "-";
    QTest::newRow("short text") << "yesterday"
                                << "yesterday";
    // Text that is no date is cut to ten characters, the length of a day. "yesterday" has nine and
    // stays whole.
    QTest::newRow("long text") << "not a date at all"
                               << "not a date";
}

void TestSupplierPaymentModels::writesDatesAndAmounts()
{
    QFETCH(QString, date);
    QFETCH(QString, shown);
    QCOMPARE(formatDate(date), shown.left(10));
    SupplierPayment p;
    // 100 - 100.0004 is -0.0004, which must show as "0.000 DT" with no minus sign.
    p.amount = 100;
    p.allocatedAmount = 100.0004;
    QCOMPARE(advanceText(p), QStringLiteral("0.000 DT"));
    p.allocatedAmount = 60;
    QCOMPARE(advanceText(p), QStringLiteral("40.000 DT"));
    QCOMPARE(dinars(1234.5), QStringLiteral("1234.500 DT"));
}

// Editing and validating need a draft and the right to create; cancelling needs a draft or a
// validated payment and the right to cancel. An unknown status enables nothing, whatever the
// rights.
void TestSupplierPaymentModels::enablesTheMenuByStatusAndRights_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("create");
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<QList<bool>>("enabled"); // Éditer, Valider, Annuler
    QTest::newRow("draft, every right") << "DRAFT" << true << true << QList<bool> { true, true, true };
    QTest::newRow("draft, no right to create")
        << "draft" << false << true << QList<bool> { false, false, true };
    QTest::newRow("draft, no right") << "DRAFT" << false << false << QList<bool> { false, false, false };
    QTest::newRow("validated, every right")
        << "VALIDATED" << true << true << QList<bool> { false, false, true };
    QTest::newRow("validated, no right to cancel")
        << "VALIDATED" << true << false << QList<bool> { false, false, false };
    QTest::newRow("cancelled") << "CANCELED" << true << true << QList<bool> { false, false, false };
    QTest::newRow("unknown") << "ARCHIVED" << true << true << QList<bool> { false, false, false };
}

void TestSupplierPaymentModels::enablesTheMenuByStatusAndRights()
{
    QFETCH(QString, status);
    QFETCH(bool, create);
    QFETCH(bool, cancel);
    QFETCH(QList<bool>, enabled);
    SupplierPayment p;
    p.status = status;
    const QList<MenuEntry> menu = menuOf(p, create, cancel);
    // A failed QCOMPARE leaves the function, so at(2) below is reached only when there are three
    // entries.
    QCOMPARE(menu.size(), 3);
    QCOMPARE(menu.at(0).label, QStringLiteral("Éditer"));
    QCOMPARE(menu.at(2).label, QStringLiteral("Annuler"));
    QList<bool> seen;
    for (const MenuEntry& entry : menu)
        seen << entry.enabled;
    QCOMPARE(seen, enabled);
}

// Creates a QCoreApplication only, so these tests run without a display.
QTEST_GUILESS_MAIN(TestSupplierPaymentModels)
#include "test_supplier_payment_models.moc"
