// The supplier-payment editor's state without widgets: line keys of a loaded payment, the targeted
// prefill, rests, the greedy automatic allocation, the manual limit, statuses, the replacement of a
// targeted line and the creation body.
#include "features/purchase/supplier_payment/domain/supplier_payment_editor_state.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

using namespace zantiro;

namespace {

using Editor = SupplierPaymentEditorState;

// The parameter order differs from the field order: remaining comes second here but last in the
// struct. With total and paid left at 0, the rest of an order comes from remaining alone.
OpenReceiptOrder order(qint64 id, double remaining, double total = 0, double paid = 0)
{
    return OpenReceiptOrder { id, QStringLiteral("BE-%1").arg(id), total, paid, remaining };
}

// The two orders owe 200 together, so lines summing to more than 200 leave an advance. Several
// expected texts depend on A being id 1 and B id 2.
const OpenReceiptOrder kA = order(1, 120);
const OpenReceiptOrder kB = order(2, 80);

// The line leaves here without a lineKey, and the editor gives it one in addLine. Given equals
// amount and rendered is 0, so no change is due.
SupplierPaymentLineRequestModel cash(double amount)
{
    SupplierPaymentLineRequestModel line;
    line.paymentType = QStringLiteral("CASH");
    line.amount = amount;
    line.givenAmount = amount;
    line.renderedAmount = 0.0;
    return line;
}

// The first constructor argument is the read-only flag, false here. The supplier is set before the
// lines, and the lines get the keys ln-0, ln-1 and so on in the order of the amounts, which the
// tests then use as literals.
Editor withLines(const QList<double>& amounts, std::optional<qint64> targeted = std::nullopt)
{
    Editor editor(false, targeted);
    editor.setSupplier(7, QStringLiteral("Alpha"));
    for (double amount : amounts)
        editor.addLine(cash(amount));
    return editor;
}

// "ln-0: 1=100 | ln-1: 1=20 2=30"
QString allocationText(const Editor& editor)
{
    // Every line is printed, even one with no allocation, which shows as its key and a colon
    // without a trailing space. The key is dereferenced unchecked, so this relies on the editor
    // having keyed each line. Allocations held as history belong to no line and do not appear
    // here.
    QStringList lines;
    for (const SupplierPaymentLineRequestModel& line : editor.lines()) {
        QStringList parts;
        const AmountsByOrder allocations = editor.allocationsOf(*line.lineKey);
        for (const auto& [id, amount] : allocations.items())
            parts << QStringLiteral("%1=%2").arg(id).arg(amount);
        lines << *line.lineKey + QStringLiteral(":")
                + (parts.isEmpty() ? QString() : QStringLiteral(" ") + parts.join(' '));
    }
    return lines.join(QStringLiteral(" | "));
}

// An empty lineId makes an allocation that names no payment line. The editor then has to decide
// between attaching it to a line and keeping it as history.
SupplierPaymentAllocation allocation(std::optional<qint64> lineId, qint64 orderId, double amount)
{
    return SupplierPaymentAllocation { std::nullopt, lineId, orderId, std::nullopt, amount };
}

// A line without id stands for a loaded payment whose lines cannot be told apart by id. Such a
// line gets a key from the ln- counter instead of an id- key.
SupplierPaymentLine loadedLine(std::optional<qint64> id, double amount)
{
    SupplierPaymentLine line;
    line.id = id;
    line.paymentType = QStringLiteral("CHECK");
    line.amount = amount;
    return line;
}

} // namespace

// Qt Test runs each slot once per row of the slot with the same name and the suffix _data. Column
// names and types must match the QFETCH calls exactly. Every test builds its own editor, so the
// slots can run in any order.
class TestSupplierPaymentEditor : public QObject {
    Q_OBJECT

private slots:
    void automaticAllocation_data()
    {
        QTest::addColumn<QList<double>>("lines");
        QTest::addColumn<double>("historicalOnA");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<double>("advance");
        // The first line puts 100 on A and leaves 20 there. The second takes those 20, then its
        // other 30 from B.
        QTest::newRow("100 then 50") << QList<double> { 100, 50 } << 0.0 << "ln-0: 1=100 | ln-1: 1=20 2=30"
                                     << 0.0;
        // A single line may spread over several orders: 120 + 80 = 200, and 300 - 200 = 100 stays
        // as advance.
        QTest::newRow("one of 300") << QList<double> { 300 } << 0.0 << "ln-0: 1=120 2=80" << 100.0;
        // History counts against the order: 120 - 40 leaves 80 on A, so the last 20 go to B.
        QTest::newRow("history of 40 on A") << QList<double> { 100 } << 40.0 << "ln-0: 1=80 2=20" << 0.0;
        // The first two lines use up all 200, so the third keeps its key but gets nothing, and its
        // 10 is the advance.
        QTest::newRow("nothing left for the third")
            << QList<double> { 150, 50, 10 } << 0.0 << "ln-0: 1=120 2=30 | ln-1: 2=50 | ln-2:" << 10.0;
    }
    void automaticAllocation()
    {
        QFETCH(QList<double>, lines);
        QFETCH(double, historicalOnA);
        QFETCH(QString, expected);
        QFETCH(double, advance);
        Editor editor(false, std::nullopt);
        if (historicalOnA > 0) {
            SupplierPayment payment;
            payment.supplierId = 7;
            payment.allocations = { allocation(std::nullopt, kA.id, historicalOnA) };
            // With a single line, an allocation without line id would be attached to that line and
            // would disappear from the history.
            payment.paymentLines
                = { loadedLine(10, 1), loadedLine(11, 1) }; // two lines: the allocation is history
            editor.loadFrom(payment);
            // Removal is by index, so going from the back keeps index 0 valid. The check below
            // shows that history outlives the loaded lines, leaving only the lines of the row to
            // allocate.
            editor.removeLine(1);
            editor.removeLine(0);
            QCOMPARE(editor.historical().value(kA.id), historicalOnA);
        } else {
            editor.setSupplier(7, std::nullopt);
        }
        for (double amount : lines)
            editor.addLine(cash(amount));
        QVERIFY(editor.autoAllocate({ kA, kB }));
        QCOMPARE(allocationText(editor), expected);
        QCOMPARE(editor.remainingToAllocate(), advance);
    }

    void theTargetedOrderGetsNoPriority()
    {
        // B is targeted, yet the 50 goes to A because A comes first in the list given to
        // autoAllocate.
        Editor editor = withLines({ 50 }, kB.id);
        QVERIFY(editor.autoAllocate({ kA, kB }));
        QCOMPARE(allocationText(editor), QStringLiteral("ln-0: 1=50"));
    }

    void nothingToAllocateWithoutOrdersOrLinesOrWhenReadOnly()
    {
        Editor editor = withLines({ 50 });
        QVERIFY(!editor.autoAllocate({}));
        Editor empty = withLines({});
        QVERIFY(!empty.autoAllocate({ kA }));
        Editor readOnly(true, std::nullopt);
        QVERIFY(!readOnly.autoAllocate({ kA }));
    }

    void restBeforeThisPayment_data()
    {
        QTest::addColumn<double>("remaining");
        QTest::addColumn<double>("total");
        QTest::addColumn<double>("paid");
        QTest::addColumn<double>("rest");
        // A remaining above zero wins over total minus paid, which would give 500 here.
        QTest::newRow("remaining given") << 70.0 << 500.0 << 0.0 << 70.0;
        // A remaining of 0 falls back to the difference: 500 - 200 = 300.
        QTest::newRow("from total and paid") << 0.0 << 500.0 << 200.0 << 300.0;
        // The difference would be -50; the rest is floored at 0.
        QTest::newRow("overpaid") << 0.0 << 100.0 << 150.0 << 0.0;
        // Amounts are rounded to three decimals. QCOMPARE tolerates only a tiny relative
        // difference, so an unrounded 10.0004 would fail.
        QTest::newRow("rounded") << 10.0004 << 0.0 << 0.0 << 10.0;
    }
    void restBeforeThisPayment()
    {
        QFETCH(double, remaining);
        QFETCH(double, total);
        QFETCH(double, paid);
        QFETCH(double, rest);
        const OpenReceiptOrder o = order(5, remaining, total, paid);
        QCOMPARE(Editor::remainingSafe(o), rest);
        // Every line skips an order with nothing left.
        Editor editor = withLines({ 20 });
        // The result is not checked because the overpaid row has nothing to allocate. The
        // allocated sum shows the effect: 20 for the first two rows, 0 for the overpaid one and 10
        // for the rounded one.
        editor.autoAllocate({ o });
        QCOMPARE(editor.allocatedAmount(), std::min(rest, 20.0));
    }

    // A owes 120, this line holds 30 of it and another 20, so this line may take up to 100 of A.
    void manualEditStaysWithinTheCap_data()
    {
        QTest::addColumn<double>("typed");
        QTest::addColumn<double>("stored");
        QTest::addColumn<bool>("present");
        QTest::newRow("above the cap") << 150.0 << 100.0 << true;
        QTest::newRow("decimal") << 12.5 << 12.5 << true;
        QTest::newRow("zero removes") << 0.0 << 0.0 << false;
        QTest::newRow("negative removes") << -3.0 << 0.0 << false;
    }
    void manualEditStaysWithinTheCap()
    {
        QFETCH(double, typed);
        QFETCH(double, stored);
        QFETCH(bool, present);
        Editor editor = withLines({ 200, 50 });
        editor.setManual(QStringLiteral("ln-0"), kA, 30);
        editor.setManual(QStringLiteral("ln-1"), kA, 20);
        // The line's own 30 does not reduce what it may take, only the other line's 20 does: 120 -
        // 20 = 100.
        const Editor::Row row = editor.row(QStringLiteral("ln-0"), kA);
        QCOMPARE(row.available, 100.0);
        QCOMPARE(row.cap, 100.0);
        // setManual returns the amount it kept after limiting, so 150 comes back as 100 and -3 as
        // 0.
        QCOMPARE(editor.setManual(QStringLiteral("ln-0"), kA, typed), stored);
        // Presence needs its own check, since value() gives 0 for a missing order as well as for a
        // stored zero.
        QCOMPARE(editor.allocationsOf(QStringLiteral("ln-0")).contains(kA.id), present);
        QCOMPARE(editor.allocationsOf(QStringLiteral("ln-0")).value(kA.id), stored);
    }

    void anOrderTakenByTheOtherLinesHasNoRoom()
    {
        Editor editor = withLines({ 200, 200 });
        // This takes all of B's 80, so the other line has a cap of 0 although its own 200 is
        // untouched.
        editor.setManual(QStringLiteral("ln-0"), kB, 80);
        QCOMPARE(editor.row(QStringLiteral("ln-1"), kB).cap, 0.0);
        QCOMPARE(editor.setManual(QStringLiteral("ln-1"), kB, 10), 0.0);
    }

    void rowStatus_data()
    {
        QTest::addColumn<double>("current");
        QTest::addColumn<int>("status");
        // An order counts as settled when this line takes all that the others leave, here 80 - 30
        // = 50. Falling short by 0.1 already makes it partial.
        QTest::newRow("settled") << 50.0 << int(Editor::RowStatus::solde);
        QTest::newRow("partial") << 49.9 << int(Editor::RowStatus::partiel);
        QTest::newRow("none") << 0.0 << int(Editor::RowStatus::nonAffecte);
    }
    void rowStatus()
    {
        QFETCH(double, current);
        QFETCH(int, status);
        // The other line leaves 50 of B's 80.
        Editor editor = withLines({ 100, 30 });
        editor.setManual(QStringLiteral("ln-1"), kB, 30);
        editor.setManual(QStringLiteral("ln-0"), kB, current);
        QCOMPARE(editor.row(QStringLiteral("ln-0"), kB).available, 50.0);
        QCOMPARE(int(editor.row(QStringLiteral("ln-0"), kB).status), status);
    }

    void loadedLinesKeepTheirIds_data()
    {
        QTest::addColumn<QList<double>>("lineIds"); // 0: a line without id
        QTest::addColumn<qint64>("allocationLineId"); // 0: none
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("allocations");
        QTest::addColumn<double>("historical");
        QTest::newRow("ids 12 and 15") << QList<double> { 12, 15 } << qint64(15) << "id-12 id-15 ln-0"
                                       << "id-12: | id-15: 1=40 | ln-0:" << 0.0;
        // Without a line id, the only line is the sole candidate and takes the allocation.
        QTest::newRow("one line, no line id") << QList<double> { 12 } << qint64(0) << "id-12 ln-0"
                                              << "id-12: 1=40 | ln-0:" << 0.0;
        // With two candidates the owner is ambiguous, so the 40 becomes history and neither line
        // shows it.
        QTest::newRow("two lines, no line id") << QList<double> { 12, 15 } << qint64(0) << "id-12 id-15 ln-0"
                                               << "id-12: | id-15: | ln-0:" << 40.0;
        // An id that matches no line is kept as history, even though there is only one line it
        // could have gone to.
        QTest::newRow("an unknown line id") << QList<double> { 12 } << qint64(99) << "id-12 ln-0"
                                            << "id-12: | ln-0:" << 40.0;
        // The loaded line takes ln-0 from the counter, so the added line must move on to ln-1 to
        // stay distinct.
        QTest::newRow("a line without id") << QList<double> { 0 } << qint64(0) << "ln-0 ln-1"
                                           << "ln-0: 1=40 | ln-1:" << 0.0;
    }
    void loadedLinesKeepTheirIds()
    {
        QFETCH(QList<double>, lineIds);
        QFETCH(qint64, allocationLineId);
        QFETCH(QString, keys);
        QFETCH(QString, allocations);
        QFETCH(double, historical);
        SupplierPayment payment;
        payment.supplierId = 7;
        for (double id : lineIds)
            payment.paymentLines.append(
                loadedLine(id > 0 ? std::optional<qint64>(qint64(id)) : std::nullopt, 100));
        payment.allocations = { allocation(
            allocationLineId ? std::optional<qint64>(allocationLineId) : std::nullopt, kA.id, 40.0004) };
        Editor editor(false, std::nullopt);
        editor.loadFrom(payment);
        editor.addLine(cash(5));
        QStringList shown;
        for (const SupplierPaymentLineRequestModel& line : editor.lines())
            shown << *line.lineKey;
        QCOMPARE(shown.join(' '), keys);
        QCOMPARE(allocationText(editor), allocations);
        QCOMPARE(editor.historical().value(kA.id), historical);
        // The sum is 40 in every row because it counts history together with the allocations of
        // the lines. It also shows 40.0004 rounded on loading.
        QCOMPARE(editor.allocatedAmount(), 40.0);
        // The payment carries no supplier name, so a label is made from the id.
        QCOMPARE(editor.supplierName(), QStringLiteral("Fournisseur #7"));
    }

    void theTargetedPrefillIsOneCashLine()
    {
        Editor editor(false, 41);
        editor.prefill(7, std::nullopt, 41, 250.0004);
        QCOMPARE(editor.lines().size(), 1);
        const SupplierPaymentLineRequestModel& line = editor.lines().first();
        QCOMPARE(*line.lineKey, QStringLiteral("ln-0"));
        QCOMPARE(*line.paymentType, QStringLiteral("CASH"));
        QCOMPARE(line.amount, 250.0);
        QCOMPARE(*line.givenAmount, 250.0);
        QCOMPARE(*line.renderedAmount, 0.0);
        QCOMPARE(allocationText(editor), QStringLiteral("ln-0: 41=250"));
        // With an amount of 0 the prefill adds no line at all, rather than an empty one.
        Editor none(false, 41);
        none.prefill(7, QStringLiteral("Alpha"), 41, 0);
        QVERIFY(none.lines().isEmpty());
    }

    // The only line of a targeted payment removed: its amount is kept for the next line, which takes
    // it on the targeted order up to that amount.
    void aReplacementKeepsTheAmount_data()
    {
        QTest::addColumn<double>("next");
        QTest::addColumn<QString>("allocations");
        QTest::newRow("less") << 200.0 << "ln-1: 41=200";
        // Only the kept 250 goes to order 41, so 50 of the new line stays unallocated. The key is
        // ln-1 because ln-0 belonged to the removed line.
        QTest::newRow("more") << 300.0 << "ln-1: 41=250";
    }
    void aReplacementKeepsTheAmount()
    {
        QFETCH(double, next);
        QFETCH(QString, allocations);
        Editor editor(false, 41);
        editor.prefill(7, std::nullopt, 41, 250);
        // Index 0 is the only line of a targeted payment, which is what makes its removal a
        // replacement.
        QVERIFY(editor.isReplacement(0));
        editor.removeLine(0);
        QCOMPARE(editor.retainedAmount(), std::optional<double>(250.0));
        QCOMPARE(editor.proposedAmount(), std::optional<double>(250.0));
        editor.addLine(cash(next));
        QCOMPARE(allocationText(editor), allocations);
        // Adding the line uses up the retained amount, so a further line would not take it a
        // second time.
        QVERIFY(!editor.retainedAmount());
        QVERIFY(!editor.isReplacement(1));
    }

    void aPlainRemovalRetainsNothing()
    {
        Editor editor = withLines({ 100, 50 });
        QVERIFY(!editor.isReplacement(0));
        editor.removeLine(0);
        QVERIFY(!editor.retainedAmount());
        // A target alone is not enough: with two lines, removing one is a plain removal.
        Editor targeted = withLines({ 100, 50 }, 41);
        QVERIFY(!targeted.isReplacement(0));
    }

    void derivedAmounts()
    {
        // The sum is 10.0009, which gives 10.001 at three decimals.
        Editor editor = withLines({ 10.0005, 0.0004 });
        QCOMPARE(editor.paymentAmount(), 10.001);
        QVERIFY(!editor.allocationComplete());
        Editor none = withLines({});
        // An empty payment has nothing left to allocate, yet it does not count as complete and
        // cannot be saved.
        QVERIFY(!none.allocationComplete());
        QVERIFY(!none.canSave());
        Editor over = withLines({ 100 });
        over.setManual(QStringLiteral("ln-0"), kA, 100);
        QVERIFY(over.allocationComplete());
        QVERIFY(over.canSave());
        Editor noSupplier(false, std::nullopt);
        noSupplier.addLine(cash(10));
        QVERIFY(!noSupplier.canSave());
        // Without a supplier no body can be built: buildRequest throws instead of returning a
        // partial one.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, noSupplier.buildRequest(QString()));
    }

    void aLineCanTakeMoreThanItsAmountButThePaymentCannot()
    {
        Editor editor = withLines({ 50 });
        // The manual limit is the order's 120, not the line's 50, so the full 100 is stored.
        editor.setManual(QStringLiteral("ln-0"), kA, 100);
        // The rest is floored at 0 instead of showing -50. The excess is reported by the overflow
        // check, and that blocks saving.
        QCOMPARE(editor.lineRemaining(editor.lines().first()), 0.0);
        QVERIFY(editor.hasAllocationOverflow());
        QVERIFY(!editor.canSave());
        QCOMPARE(editor.remainingToAllocate(), 0.0);
    }

    void unsavedInput()
    {
        Editor editor = withLines({});
        // A note of blanks is not input, and neither is the supplier already set by withLines.
        QVERIFY(!editor.hasUnsavedInput(QStringLiteral("   "), false));
        QVERIFY(editor.hasUnsavedInput(QStringLiteral("x"), false));
        // The second argument, when true, overrides the note and makes the answer false.
        QVERIFY(!editor.hasUnsavedInput(QStringLiteral("x"), true));
        editor.addLine(cash(5));
        QVERIFY(editor.hasUnsavedInput(QString(), false));
        Editor readOnly(true, std::nullopt);
        QVERIFY(!readOnly.hasUnsavedInput(QStringLiteral("x"), false));
    }

    void theRequestCarriesEveryAllocation()
    {
        SupplierPayment payment;
        payment.supplierId = 7;
        payment.paymentLines = { loadedLine(12, 100), loadedLine(15, 50) };
        payment.allocations = { allocation(12, kA.id, 60), allocation(std::nullopt, kB.id, 40) };
        Editor editor(false, std::nullopt);
        editor.loadFrom(payment);
        editor.setManual(QStringLiteral("id-15"), kA, 0); // removed: nothing refers to the line
        const QJsonObject json = editor.buildRequest(QStringLiteral("  ")).toJson();
        QCOMPARE(json.value("amount").toDouble(), 150.0);
        QVERIFY(!json.contains("note"));
        // History is sent too, after the allocations of the lines. Its object has no
        // paymentLineKey at all, which the exact comparison of JSON objects would reveal.
        const QJsonArray allocations = json.value("allocations").toArray();
        QCOMPARE(allocations.size(), 2);
        QCOMPARE(allocations.at(0).toObject(),
            (QJsonObject {
                { "receiptOrderId", 1 }, { "allocatedAmount", 60.0 }, { "paymentLineKey", "id-12" } }));
        QCOMPARE(allocations.at(1).toObject(),
            (QJsonObject { { "receiptOrderId", 2 }, { "allocatedAmount", 40.0 } }));
        QCOMPARE(json.value("paymentLines").toArray().at(0).toObject().value("lineKey").toString(),
            QStringLiteral("id-12"));
    }

    // A body shown again as it was sent gives the same body back, and a line added after it takes
    // a key of its own.
    void aBodyShownAgainIsTheSameBody()
    {
        Editor first = withLines({ 100, 50 });
        first.setManual(QStringLiteral("ln-0"), kA, 100);
        first.setManual(QStringLiteral("ln-1"), kB, 30);
        SupplierPaymentRequestModel sent = first.buildRequest(QStringLiteral("Note"));
        // An allocation without a line key, 10 on order 3, must come back as history and be sent
        // again in the same last place.
        sent.allocations.append(SupplierPaymentAllocationRequestModel { 3, std::nullopt, 10, std::nullopt });
        Editor again(false, std::nullopt);
        again.loadRequest(sent, QStringLiteral("Alpha"));
        QCOMPARE(again.supplierName(), QStringLiteral("Alpha"));
        QCOMPARE(again.historical().value(3), 10.0);
        QCOMPARE(again.buildRequest(QStringLiteral("Note")).toJson(), sent.toJson());
        // Keys ln-0 and ln-1 come in with the body, so the counter has to move past them or the
        // new line would share a key with a loaded one.
        QCOMPARE(again.addLine(cash(5)), QStringLiteral("ln-2"));
    }
    void anotherSupplierClearsLinesAndAllocations()
    {
        Editor editor = withLines({ 100 });
        editor.autoAllocate({ kA });
        // Choosing a different supplier drops the lines along with their allocations, since those
        // orders belonged to the former choice.
        editor.chooseSupplier(9, QStringLiteral("Beta"));
        QVERIFY(editor.lines().isEmpty());
        QCOMPARE(editor.allocatedAmount(), 0.0);
        QCOMPARE(editor.supplierId(), std::optional<qint64>(9));
        QCOMPARE(editor.newLineKey(), QStringLiteral("ln-1")); // keys are never reused
    }
};

// The guiless main creates a QCoreApplication, so the tests need no display. The moc include below
// is required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestSupplierPaymentEditor)
#include "test_supplier_payment_editor.moc"
