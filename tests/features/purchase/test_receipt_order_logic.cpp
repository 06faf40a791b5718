// What the receipt-order list decides by itself: the row menu from the order and the user, the
// date and amount texts it sends and shows, the date picker's bounds, and the price-correction
// preview with what it would send.
#include "common/dates/day_text.h"
#include "features/purchase/domain/receipt_order/price_correction_draft.h"
#include "features/purchase/domain/receipt_order/receipt_order_list_format.h"
#include "features/purchase/domain/receipt_order/receipt_order_menu.h"

#include <QTest>

using namespace zantiro;

namespace {

// Both refusal texts are written out here and compared character by character, so the curly
// apostrophe in "d’abord" and the straight ones in kCancelRefused count: a change of wording in
// the menu shows as a "?" entry in described().
const QString kCorrectRefused = QStringLiteral(
    "Impossible de corriger un BE déjà réglé. Annulez d’abord le règlement ou créez un document correctif.");
const QString kCancelRefused = QStringLiteral("Impossible d'annuler ce BE : un règlement lui est déjà "
                                              "affecté. Gérez d'abord le règlement fournisseur.");

// "pay", "edit", "correct", "prices", "cancel"; a leading "!" for a disabled item, a trailing "*"
// for the refusal label.
QStringList described(const QList<ReceiptOrderMenuItem>& items)
{
    // Items are written in the order they come, so a comparison with an expected list also checks
    // the order of the menu and which entries are left out.
    QStringList out;
    for (const ReceiptOrderMenuItem& item : items) {
        QString code;
        QString plain;
        // Each action gets its short code and the label it carries when nothing refuses it; the
        // label shown is compared with that one below.
        switch (item.action) {
        case ReceiptOrderAction::pay:
            code = QStringLiteral("pay");
            plain = QStringLiteral("Régler");
            break;
        case ReceiptOrderAction::edit:
            code = QStringLiteral("edit");
            plain = QStringLiteral("Éditer");
            break;
        case ReceiptOrderAction::correct:
            code = QStringLiteral("correct");
            plain = QStringLiteral("Corriger ce bon validé");
            break;
        case ReceiptOrderAction::correctPrices:
            code = QStringLiteral("prices");
            plain = QStringLiteral("Corriger les prix d'achat");
            break;
        case ReceiptOrderAction::cancel:
            code = QStringLiteral("cancel");
            plain = QStringLiteral("Annuler le BE");
            break;
        }
        if (!item.enabled)
            code.prepend(QLatin1Char('!'));
        // Only the correction has its own refusal text; the other actions are held against
        // kCancelRefused. A label that is neither comes out as "?" followed by the text itself, so
        // the failed comparison prints what was shown.
        if (item.label != plain) {
            const QString refusal
                = item.action == ReceiptOrderAction::correct ? kCorrectRefused : kCancelRefused;
            code += item.label == refusal ? QStringLiteral("*") : QStringLiteral("?") + item.label;
        }
        out << code;
    }
    return out;
}

// The values go in by position, in the order of the struct's fields. A right beyond these five
// would keep its default here, and "every right" would no longer be true.
ReceiptOrderRights everything() { return { true, true, true, true, true }; }

// The id is optional because a line without one is a case of its own, used in
// linesWithoutIdCountAtTheirOldCost(). The product is the same for each line, so only the id tells
// two lines apart.
ReceiptOrderLine line(std::optional<qint64> id, double quantity, double unitCost)
{
    ReceiptOrderLine l;
    l.id = id;
    l.productId = 1;
    l.quantity = quantity;
    l.unitCostHt = unitCost;
    return l;
}

} // namespace

// QTest keeps its table cells as meta-types; these declarations let addColumn() and QFETCH() carry
// the rights and the optionals.
Q_DECLARE_METATYPE(ReceiptOrderRights)
Q_DECLARE_METATYPE(std::optional<double>)
Q_DECLARE_METATYPE(std::optional<QString>)

class TestReceiptOrderLogic : public QObject {
    Q_OBJECT

private slots:
    // QTest runs the private slots in this order. A slot ending in _data is not a test: it fills
    // the table for the slot of the same name, which then runs once per row.
    void theMenu_data();
    void theMenu();
    void netToPay_data();
    void netToPay();
    void texts();
    void pickerBounds();
    void priceEntries_data();
    void priceEntries();
    void linesWithoutIdCountAtTheirOldCost();
    void theRemainderNeverGoesBelowZero();
};

void TestReceiptOrderLogic::theMenu_data()
{
    QTest::addColumn<std::optional<QString>>("status");
    QTest::addColumn<std::optional<double>>("paid");
    QTest::addColumn<std::optional<QString>>("paymentStatus");
    QTest::addColumn<std::optional<double>>("remaining");
    QTest::addColumn<bool>("hasId");
    QTest::addColumn<ReceiptOrderRights>("rights");
    QTest::addColumn<QStringList>("expected");

    using S = std::optional<QString>;
    using D = std::optional<double>;
    // Empty optionals, kept apart from D(0): "no amount known" and "an amount of zero" are
    // different inputs to the menu.
    const S none;
    const D absent;
    const ReceiptOrderRights all = everything();
    // The clerk keeps the right to correct a validated order but not root, cancel or pay. The rows
    // below show the difference: without pay or root the entry is gone, without cancel it stays,
    // disabled.
    ReceiptOrderRights clerk = all;
    clerk.root = false;
    clerk.cancel = false;
    clerk.pay = false;
    // Default-made rights, used for the user who is not loaded yet: only "edit" and "cancel"
    // remain, both disabled.
    ReceiptOrderRights nobody;
    ReceiptOrderRights noCorrect = all;
    noCorrect.correctValidated = false;

    // Nothing is paid and 100 is left, yet "pay" is missing: a draft cannot be paid, whatever
    // remains.
    QTest::newRow("draft, unpaid, every right") << S("DRAFT") << D(0) << S("UNPAID") << D(100) << true << all
                                                << QStringList { "edit", "!correct", "!prices", "cancel" };
    QTest::newRow("a lower-case validated with something left")
        << S("validated") << D(0) << S("UNPAID") << D(100) << true << all
        << QStringList { "pay", "!edit", "correct", "prices", "cancel" };
    // The amount paid wins over the payment status: 0.5 is enough to refuse the correction and the
    // cancellation. "pay" stays, as 99.5 is left.
    QTest::newRow("validated, 0.5 paid though said unpaid")
        << S("VALIDATED") << D(0.5) << S("UNPAID") << D(99.5) << true << all
        << QStringList { "pay", "!edit", "!correct*", "prices", "!cancel*" };
    // The reverse case: with no amount at all, the status alone tells that something was paid, and
    // the same two entries are refused.
    QTest::newRow("validated, partly paid without amount")
        << S("VALIDATED") << absent << S("PARTIALLY_PAID") << D(10) << true << all
        << QStringList { "pay", "!edit", "!correct*", "prices", "!cancel*" };
    QTest::newRow("validated, paid in full: nothing left")
        << S("VALIDATED") << D(100) << S("PAID") << D(0) << true << all
        << QStringList { "!edit", "!correct*", "prices", "!cancel*" };
    // An absent remainder counts as nothing left, so "pay" is not offered although no payment is
    // known either.
    QTest::newRow("validated, remaining absent") << S("VALIDATED") << absent << none << absent << true << all
                                                 << QStringList { "!edit", "correct", "prices", "cancel" };
    QTest::newRow("canceled") << S("CANCELED") << absent << S("CANCELED") << D(50) << true << all
                              << QStringList { "!edit", "!correct", "!prices", "!cancel" };
    // The payment of 5 still gives the correction its refusal label, while the cancellation,
    // already done, is disabled under its plain label.
    QTest::newRow("canceled with a payment keeps the plain label")
        << S("CANCELED") << D(5) << S("PAID") << D(0) << true << all
        << QStringList { "!edit", "!correct*", "!prices", "!cancel" };
    QTest::newRow("no status counts as a draft") << none << absent << none << absent << true << all
                                                 << QStringList { "edit", "!correct", "!prices", "cancel" };
    // Validated with 10 left, but without an id: "pay" is left out and the rest is disabled, since
    // there is no saved order to act on.
    QTest::newRow("not saved") << S("VALIDATED") << absent << none << D(10) << false << all
                               << QStringList { "!edit", "!correct", "!prices", "!cancel" };
    QTest::newRow("clerk on a validated order") << S("VALIDATED") << D(0) << S("UNPAID") << D(10) << true
                                                << clerk << QStringList { "!edit", "correct", "!cancel" };
    QTest::newRow("clerk on a draft") << S("DRAFT") << absent << none << absent << true << clerk
                                      << QStringList { "edit", "!correct", "!cancel" };
    // Only "correct" disappears; "prices" stays, so correcting the prices does not hang on this
    // right.
    QTest::newRow("without the right to correct")
        << S("VALIDATED") << D(0) << S("UNPAID") << D(10) << true << noCorrect
        << QStringList { "pay", "!edit", "prices", "cancel" };
    QTest::newRow("a user not loaded yet")
        << S("DRAFT") << absent << none << D(10) << true << nobody << QStringList { "!edit", "!cancel" };
}

void TestReceiptOrderLogic::theMenu()
{
    QFETCH(std::optional<QString>, status);
    QFETCH(std::optional<double>, paid);
    QFETCH(std::optional<QString>, paymentStatus);
    QFETCH(std::optional<double>, remaining);
    QFETCH(bool, hasId);
    QFETCH(ReceiptOrderRights, rights);
    QFETCH(QStringList, expected);
    Achat order;
    // Without an id the order stands for one not saved yet; the number itself plays no part in the
    // expected menus.
    if (hasId)
        order.id = 7;
    order.status = status;
    order.paidAmount = paid;
    order.paymentStatus = paymentStatus;
    order.remainingAmount = remaining;
    QCOMPARE(described(receiptOrderMenu(order, rights)), expected);
}

void TestReceiptOrderLogic::netToPay_data()
{
    QTest::addColumn<std::optional<double>>("net");
    QTest::addColumn<double>("total");
    QTest::addColumn<QString>("shown");
    // Amounts are shown with three decimals and a point: 980.25 gives "980.250".
    QTest::newRow("net given") << std::optional<double>(980.25) << 1000.0 << "980.250";
    // A net of 0 is treated like an absent one: the total of 1000 is shown, not "0.000".
    QTest::newRow("net 0: the total") << std::optional<double>(0) << 1000.0 << "1000.000";
    QTest::newRow("net absent: the total") << std::optional<double>() << 1234.5 << "1234.500";
}

void TestReceiptOrderLogic::netToPay()
{
    QFETCH(std::optional<double>, net);
    QFETCH(double, total);
    QFETCH(QString, shown);
    Achat order;
    order.totalNetToPay = net;
    order.totalAmount = total;
    QCOMPARE(ReceiptOrderListFormat::amount(netToPayOf(order)), shown);
}

void TestReceiptOrderLogic::texts()
{
    using namespace ReceiptOrderListFormat;
    QCOMPARE(DayText::slashed(QDate(2025, 3, 5)), QStringLiteral("05/03/2025"));
    QCOMPARE(DayText::slashed(QDate(2025, 1, 1)), QStringLiteral("01/01/2025"));
    // The two ends of a day, as the date filters send them: the same day as start and end covers
    // 00:00:00 to 23:59:59 instead of a single instant.
    QCOMPARE(DayText::startOfDayIso(QDate(2025, 3, 5)), QStringLiteral("2025-03-05T00:00:00.000"));
    QCOMPARE(DayText::endOfDayIso(QDate(2025, 3, 5)), QStringLiteral("2025-03-05T23:59:59.000"));
    QCOMPARE(amount(1234.5), QStringLiteral("1234.500"));
    QCOMPARE(amount(-50), QStringLiteral("-50.000"));
    // The status is matched whatever its case. An unknown one gives no label at all, while a
    // missing payment status gives a dash.
    QCOMPARE(statusLabel(QStringLiteral("validated")), std::optional<QString>(QStringLiteral("Validé")));
    QCOMPARE(statusLabel(QStringLiteral("ARCHIVED")), std::optional<QString>());
    QCOMPARE(paymentLabel(std::nullopt), QStringLiteral("-"));
    // The server's date in the list's words, never its raw form.
    QCOMPARE(dateText(QStringLiteral("2025-11-06T15:20:00.000")), QStringLiteral("06/11/2025 15:20"));
    // With or without milliseconds the text is the same, down to the minute; a day alone, below,
    // is shown without a time. A missing date gives a dash, an unreadable one a message.
    QCOMPARE(dateText(QStringLiteral("2025-11-06T15:20:00")), QStringLiteral("06/11/2025 15:20"));
    QCOMPARE(dateText(QStringLiteral("2025-11-06")), QStringLiteral("06/11/2025"));
    QCOMPARE(dateText(QString()), QStringLiteral("-"));
    QCOMPARE(dateText(QStringLiteral("hier")), QStringLiteral("Date illisible"));
    QCOMPARE(paymentLabel(QStringLiteral("partially_paid")), QStringLiteral("Partiellement réglé"));
}

void TestReceiptOrderLogic::pickerBounds()
{
    // Ten years back and five ahead, both on 1 January: 2025 gives 2015 and 2030, whatever the day
    // and month. The last year therefore offers its first day only.
    const auto [first, last] = DayText::pickerBounds(QDate(2025, 6, 14));
    QCOMPARE(first, QDate(2015, 1, 1));
    QCOMPARE(last, QDate(2030, 1, 1));
}

void TestReceiptOrderLogic::priceEntries_data()
{
    QTest::addColumn<double>("oldCost");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("invalid");
    QTest::addColumn<QList<double>>("sent");
    QTest::newRow("as prefilled") << 10.0 << QString() << false << QList<double> {};
    // Costs are compared as numbers, not as texts: "10.000" is no change, while "10.001" in the
    // next row is one.
    QTest::newRow("10.000 against 10") << 10.0 << "10.000" << false << QList<double> {};
    QTest::newRow("10.001 against 10") << 10.0 << "10.001" << false << QList<double> { 10.001 };
    QTest::newRow("a decimal comma") << 10.0 << "12,5" << false << QList<double> { 12.5 };
    QTest::newRow("a point") << 10.0 << " 12.5 " << false << QList<double> { 12.5 };
    QTest::newRow("emptied") << 10.0 << "" << true << QList<double> {};
    // A price must be above zero: 0 is refused just like -3 or a word.
    QTest::newRow("zero") << 10.0 << "0" << true << QList<double> {};
    QTest::newRow("negative") << 10.0 << "-3" << true << QList<double> {};
    QTest::newRow("unreadable") << 10.0 << "douze" << true << QList<double> {};
}

void TestReceiptOrderLogic::priceEntries()
{
    QFETCH(double, oldCost);
    QFETCH(QString, typed);
    QFETCH(bool, invalid);
    QFETCH(QList<double>, sent);
    Achat order;
    order.id = 3;
    order.orderDetails = { line(41, 2, oldCost), line(42, 1, 12.5) };
    PriceCorrectionDraft draft(order);
    // The fields are prefilled without trailing zeros, "10" and not "10.000".
    QCOMPARE(draft.text(41), QStringLiteral("10"));
    QCOMPARE(draft.text(42), QStringLiteral("12.5"));
    // The row is recognised by its name: under another name, its null text would be typed over the
    // prefilled one and the case would be lost.
    if (!QByteArray(QTest::currentDataTag()).startsWith("as prefilled"))
        draft.setText(41, typed);
    QCOMPARE(draft.hasInvalidEntry(), invalid);
    QList<double> costs;
    for (const PriceCorrection& change : draft.effectiveChanges()) {
        QCOMPARE(change.lineId, 41);
        costs << change.newUnitCostHt;
    }
    QCOMPARE(costs, sent);
    // Confirming needs both: no invalid entry and at least one real change.
    QCOMPARE(draft.canConfirm(), !invalid && !sent.isEmpty());

    // An emptied field stops the confirmation even beside a real change.
    draft.setText(42, QStringLiteral("13"));
    QCOMPARE(draft.canConfirm(), !invalid);
}

void TestReceiptOrderLogic::linesWithoutIdCountAtTheirOldCost()
{
    Achat order;
    // The line without an id cannot be named in a correction, so it gets no field, but its 3 × 5 =
    // 15 stays in both totals: 15 + 2 × 10 = 35 before, 15 + 2 × 12 = 39 after.
    order.orderDetails = { line(std::nullopt, 3, 5), line(8, 2, 10) };
    PriceCorrectionDraft draft(order);
    QCOMPARE(draft.lineIds(), QList<qint64> { 8 });
    draft.setText(8, QStringLiteral("12"));
    QCOMPARE(draft.oldTotalHt(), 35.0);
    QCOMPARE(draft.newTotalHt(), 39.0);
    QCOMPARE(draft.difference(), 4.0);
    QCOMPARE(draft.effectiveChanges().size(), 1);
    QCOMPARE(draft.effectiveChanges().first().lineId, 8);
}

void TestReceiptOrderLogic::theRemainderNeverGoesBelowZero()
{
    // The order is fully paid: 1000 of 1000. At 93.75 the lines fall from 800 to 8 × 93.75 = 750,
    // which would leave 1000 - 50 - 1000 = -50, shown as 0.
    Achat order;
    order.totalAmount = 1000;
    order.paidAmount = 1000;
    order.orderDetails = { line(1, 8, 100) }; // 800 HT
    PriceCorrectionDraft draft(order);
    draft.setText(1, QStringLiteral("93,75")); // 750 HT
    QCOMPARE(ReceiptOrderListFormat::amount(draft.oldTotalHt()), QStringLiteral("800.000"));
    QCOMPARE(ReceiptOrderListFormat::amount(draft.newTotalHt()), QStringLiteral("750.000"));
    QCOMPARE(ReceiptOrderListFormat::amount(draft.newRemainder()), QStringLiteral("0.000"));
    // At 110 the lines come to 880, 80 more than before; with 1000 already paid, these 80 are what
    // remains to pay.
    draft.setText(1, QStringLiteral("110"));
    QCOMPARE(ReceiptOrderListFormat::amount(draft.newRemainder()), QStringLiteral("80.000"));
}

QTEST_GUILESS_MAIN(TestReceiptOrderLogic)
#include "test_receipt_order_logic.moc"
