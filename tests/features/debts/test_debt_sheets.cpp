// The payment sheets and the payment history as widgets: what they show while typing, what they
// send (read back from the stand-in's log), and what a refused or lost answer leaves.
#include "debt_fixture.h"

#include "common/widgets/second_write.h"
#include "features/cash/public/cash_controller.h"
#include "features/cash/public/cash_providers.h"
#include "features/debts/presentation/public/adaptive_financial_record.h"
#include "features/debts/presentation/public/pay_debt_sheet.h"
#include "features/debts/presentation/public/payments_history_sheet.h"
#include "features/debts/presentation/sheets/pay_debt_sheet.h"
#include "features/debts/public/debt_use_case.h"
#include "features/debts/public/providers.h"
#include "standin/books/till_book.h"
#include "standin/faults.h"
#include "standin/routes/debt_routes.h"
#include "standin/routes/routes.h"
#include "support/snackbar_probe.h"
#include "support/widget_probe.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

using namespace zantiro;
using namespace zantiro::test;

// The data tables below carry PaymentType in columns of their own, and Qt Test stores column
// values by metatype. The macro has to stand outside any namespace, which is why it comes before
// the anonymous one and names the type in full.
Q_DECLARE_METATYPE(zantiro::PaymentType)

namespace {

// False both for a hidden widget and for one that does not exist, so a negated check passes in
// either case. isVisible() also needs the ancestors to be visible: a note inside a sheet that is
// not on screen counts as not shown.
bool shown(QWidget* root, const char* name)
{
    auto* widget = root->findChild<QWidget*>(QLatin1StringView(name));
    return widget && widget->isVisible();
}

// The items are found by the enum value stored as their int data, not by their French text. A type
// the combo does not offer gives index -1 from findData, which would clear the selection instead
// of failing here.
void choose(QWidget* sheet, PaymentType type)
{
    auto* mode = sheet->findChild<QComboBox*>("paymentType");
    mode->setCurrentIndex(mode->findData(int(type)));
}

// The field is emptied first, otherwise the new text would mix with the amount the sheet fills in
// when it opens. The keys are then sent one by one, so the field's own input handling sees them as
// it would a cashier's. An empty amount leaves the field erased.
void type(QWidget* sheet, const QString& amount)
{
    auto* field = sheet->findChild<QLineEdit*>("amountField");
    field->clear();
    QTest::keyClicks(field, amount);
}

// This returns once the click is delivered, without waiting for the server's answer, so callers
// await the outcome with QTRY macros. A click on a disabled button does nothing, which is why
// tests that validate again in the same sheet first wait for the button to be enabled.
void validate(QWidget* sheet)
{
    QTest::mouseClick(sheet->findChild<QPushButton*>("validatePayment"), Qt::LeftButton);
}

} // namespace

class TestDebtSheets : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and before each row of a data table. The book,
    // the request log and the preferences therefore start afresh, and counts such as "one request
    // sent" hold for a single row.
    void init()
    {
        m_f = std::make_unique<DebtFixture>();
        m_window = std::make_unique<QWidget>();
        m_window->resize(1000, 700);
        m_window->show();
    }
    // Runs after a failed test too. The window goes before the fixture because the sheets opened
    // over it were given the fixture's container: what hangs from the window is destroyed while
    // that container still exists.
    void cleanup()
    {
        m_window.reset();
        m_f.reset();
    }

    void paysOneDebt_data();
    void paysOneDebt();
    void refusesAnAmountThatIsNotOne_data();
    void refusesAnAmountThatIsNotOne();
    void takesAmountsAsPeopleTypeThem();
    void aRefusedPaymentKeepsTheSheet();
    void aLostPaymentIsRecordedOnce_data();
    void aLostPaymentIsRecordedOnce();
    void aLostClientPaymentIsRecordedOnce_data();
    void aLostClientPaymentIsRecordedOnce();
    void aChangedPaymentSettlesTheFirst_data();
    void aChangedPaymentSettlesTheFirst();
    void aChangedClientPaymentSettlesTheFirst_data();
    void aChangedClientPaymentSettlesTheFirst();
    void nothingIsSentWithoutASignedInUser();
    void sendsTheOpenCashSession();
    void paysForAClient_data();
    void paysForAClient();
    void typingStartsInTheAmount_data();
    void typingStartsInTheAmount();
    void listsTheFirstSixShares();
    void showsTheHistory();
    void showsAnUnreadableHistory();
    void opensTheHistoryOnceForTheRun();
    void recordsFollowTheCallersMode();

private:
    // The optional has three readings: empty while the sheet has not answered, then the true or
    // false it closed with. Tests check !answer to prove that the sheet is still waiting. The
    // callback keeps the bare pointer, so the caller's optional has to outlive the sheet.
    QWidget* payDebt(const Debt& debt, std::optional<bool>* answer)
    {
        return openPayDebtSheet(
            *m_f->container, debt, m_window.get(), [answer](bool paid) { *answer = paid; });
    }
    // Attempts, not writes: a request whose answer a fault destroyed is counted here as well.
    // Tests compare this count with the book to tell a replay from a second payment.
    QList<standin::HttpRequest> clientPayments() const
    {
        return m_f->server.requestsTo("/api/debts/payments/by-client", "POST");
    }
    // The amounts recorded on a debt, oldest first.
    QStringList paidOn(qint64 debtId) const
    {
        // The amounts are compared as text with three decimals, so a payment of 5 appears as
        // "5.000", the same form the requests carry.
        QStringList amounts;
        for (const standin::DebtPaymentRecord& paid : m_f->book().payments(m_f->tenant(), debtId))
            amounts << debtAmountText(paid.amount);
        return amounts;
    }
    // A customer of its own with two debts, 30 and 23: 53 owed in all.
    qint64 customerOwing53()
    {
        constexpr qint64 kCustomer = 77;
        for (const double total : { 30.0, 23.0 }) {
            // A demo debt opened with nothing owed serves as the template for the other fields.
            // The copy drops its id and takes the customer and the total of this turn, so the
            // template itself adds nothing to what customer 77 owes.
            standin::DebtRecord debt = openDemoDebt(m_f->book(), m_f->tenant(), 0);
            debt.id = 0;
            debt.customerId = kCustomer;
            debt.customerName = QStringLiteral("Nadia Ben Salah");
            debt.totalAmount = total;
            debt.remainingAmount = total;
            m_f->book().openDebt(m_f->tenant(), debt);
        }
        return kCustomer;
    }
    // Worked out from the debts rather than from the payments, so it does not depend on how an
    // amount was spread. With debts of 30 and 23 and a payment of 5, the remainders add up to 48
    // and this gives 5, whichever debt took it. A demo customer may already have paid something,
    // so tests on one compare with a value read beforehand.
    double customerPaid(qint64 customerId) const
    {
        double paid = 0;
        for (const standin::DebtRecord& debt : m_f->book().debts(m_f->tenant()))
            if (debt.customerId == customerId)
                paid += debt.totalAmount - debt.remainingAmount;
        return paid;
    }

    // Declared before the window, so that the default destruction order matches the one in
    // cleanup(): window first, then fixture.
    std::unique_ptr<DebtFixture> m_f;
    std::unique_ptr<QWidget> m_window;
};

void TestDebtSheets::paysOneDebt_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<PaymentType>("mode");
    QTest::addColumn<QString>("help");
    QTest::addColumn<QString>("change"); // empty: no change box
    QTest::addColumn<QString>("amount");
    // JSON values rather than doubles, because these two fields are expected as a number in one
    // row and as null in the others.
    QTest::addColumn<QJsonValue>("given");
    QTest::addColumn<QJsonValue>("rendered");
    QTest::addColumn<QString>("message");
    // An explicit null, which is not what a missing key gives: QJsonObject::value() returns
    // Undefined for that, and the two do not compare equal. The rows using it therefore demand
    // that the key is sent with null in it.
    const QJsonValue none(QJsonValue::Null);
    // Nothing is typed in this row, so what goes out is the amount the sheet filled in itself, the
    // whole 32.5 owed.
    QTest::newRow("as opened") << "" << PaymentType::CASH << "Paiement complet"
                               << ""
                               << "32.500" << none << none << "Paiement enregistré";
    QTest::newRow("partial with a comma") << "12,5" << PaymentType::CASH << "Paiement partiel"
                                          << ""
                                          << "12.500" << none << none << "Paiement partiel enregistré";
    // The amount paid is capped at what is owed, and the excess becomes change: 50 given on 32.5
    // sends an amount of 32.500, with 50 given and 50 - 32.5 = 17.5 rendered.
    QTest::newRow("cash over") << "50" << PaymentType::CASH << "Montant > reste : monnaie à rendre"
                               << "17.500"
                               << "32.500" << QJsonValue(50) << QJsonValue(17.5) << "Paiement enregistré";
    // The same 50 on 32.5 is capped in the same way, but change exists only for cash: no change
    // box, and both cash fields go out as null. The help line is still the one of the cash row.
    QTest::newRow("card over") << "50" << PaymentType::CARD << "Montant > reste : monnaie à rendre"
                               << ""
                               << "32.500" << none << none << "Paiement enregistré";
}

void TestDebtSheets::paysOneDebt()
{
    QFETCH(QString, typed);
    QFETCH(PaymentType, mode);
    QFETCH(QString, help);
    QFETCH(QString, change);
    QFETCH(QString, amount);
    QFETCH(QJsonValue, given);
    QFETCH(QJsonValue, rendered);
    QFETCH(QString, message);
    const standin::DebtRecord record = openDemoDebt(m_f->book(), m_f->tenant(), 32.5);
    std::optional<bool> answer;
    QWidget* sheet = payDebt(owed(record), &answer);
    // The field uses a point, as the requests do, while the title just below writes the same
    // remainder with a comma. The two forms are both expected, so changing one formatter must not
    // drag the other along.
    QCOMPARE(sheet->findChild<QLineEdit*>("amountField")->text(), "32.500");
    QCOMPARE(labelText(sheet, "sheetTitle"), "Payer crédit — VTE-TEST (Reste 32,500)");
    // Calling type() with the empty text would erase the amount filled in at opening, and the "as
    // opened" row is there to pay exactly that amount.
    if (!typed.isEmpty())
        type(sheet, typed);
    choose(sheet, mode);
    QCOMPARE(labelText(sheet, "amountHelp"), help);
    QCOMPARE(labelText(sheet, "amountLabel"),
        mode == PaymentType::CASH ? QStringLiteral("Montant donné (cash)")
                                  : QStringLiteral("Montant à payer"));
    QCOMPARE(shown(sheet, "changeBox"), !change.isEmpty());
    if (!change.isEmpty())
        QVERIFY(labelText(sheet, "changeBox").contains("Monnaie à rendre : <b>" + change + "</b>"));

    validate(sheet);
    // The payment is asynchronous: the macro runs the event loop until the sheet has called back.
    // The request log is read after that, when the request is sure to be in it.
    QTRY_COMPARE(answer, std::optional<bool>(true));
    const QJsonObject body = m_f->paymentsTo(record.id).last().jsonObject();
    // The amount travels as text with three decimals, the given and rendered sums as plain JSON
    // numbers. QJsonValue comparison is strict about the type, so "32.500" and 32.5 would not
    // match.
    QCOMPARE(body.value("amount"), QJsonValue(amount));
    QCOMPARE(body.value("givenAmount"), given);
    QCOMPARE(body.value("renderedAmount"), rendered);
    QCOMPARE(body.value("cashierUserId"), QJsonValue(1));
    QCOMPARE(body.value("paymentType"), QJsonValue(PaymentTypeBackend::toBackend(mode)));
    // No cash session open: the payment goes out without register or session.
    QVERIFY(body.value("cashRegisterId").isNull());
    // isNull() is false for a missing key, so this asks for the key to be present and null, like
    // the register just above.
    QVERIFY(body.value("cashRegisterSessionId").isNull());
    // The message is looked for on the window behind, since the sheet has closed by now. A refused
    // payment shows its message on the sheet itself, as aRefusedPaymentKeepsTheSheet() checks.
    QCOMPARE(shownSnackbar(m_window.get()), message);
    // The debts list's controller reloaded its first page after the payment.
    QTRY_VERIFY(!m_f->debtLoads().isEmpty());
}

void TestDebtSheets::refusesAnAmountThatIsNotOne_data()
{
    QTest::addColumn<QString>("typed");
    // An erased field, not the sheet as it opens: type() clears the 32.500 filled in beforehand
    // and then has no key to send.
    QTest::newRow("empty") << "";
    QTest::newRow("zero") << "0";
    QTest::newRow("letters") << "abc";
    QTest::newRow("a minus alone") << "-";
    QTest::newRow("a lone separator") << ",";
}

void TestDebtSheets::refusesAnAmountThatIsNotOne()
{
    QFETCH(QString, typed);
    const standin::DebtRecord record = openDemoDebt(m_f->book(), m_f->tenant(), 32.5);
    std::optional<bool> answer;
    QWidget* sheet = payDebt(owed(record), &answer);
    type(sheet, typed);
    validate(sheet);
    // Checked straight after the click, without waiting: the refusal has to come from the sheet
    // itself, before any exchange with the server.
    QVERIFY(shown(sheet, "amountInvalid"));
    QCOMPARE(labelText(sheet, "amountInvalid"), "Montant invalide");
    QVERIFY(sheet->isVisible());
    QVERIFY(m_f->paymentsTo(record.id).isEmpty());
    QVERIFY(!answer);
}

// A paste that is no amount leaves the field and says why; Arabic-Indic digits pay.
void TestDebtSheets::takesAmountsAsPeopleTypeThem()
{
    const standin::DebtRecord record = openDemoDebt(m_f->book(), m_f->tenant(), 32.5);
    std::optional<bool> answer;
    QWidget* sheet = payDebt(owed(record), &answer);
    auto* field = sheet->findChild<QLineEdit*>("amountField");
    field->setFocus();
    // With the whole amount selected, a paste that was accepted would replace it. Finding 32.500
    // afterwards shows that the text of two numbers was turned away as a whole, not cut down to
    // its first line.
    field->selectAll();
    QApplication::clipboard()->setText(QStringLiteral("10\n20"));
    QTest::keySequence(field, QKeySequence::Paste);
    QCOMPARE(field->text(), QStringLiteral("32.500"));
    // Searched from the top-level window, so the bubble is found wherever below it it hangs, and
    // not only among the sheet's own children.
    const QLabel* bubble = sheet->window()->findChild<QLabel*>(QStringLiteral("amountRefusal"));
    QVERIFY(bubble && bubble->isVisible());
    QCOMPARE(bubble->text(), QStringLiteral("Montant invalide : un seul nombre, en chiffres."));

    // Erased first: until then the refused paste stands and nothing is paid.
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    // QTest::keyClicks narrows characters to Latin-1 and would lose these digits, so each one is
    // sent as a key event that carries its text and no known key. The field is expected to turn
    // them into "12,5", with the Arabic decimal separator becoming a comma, and the payment then
    // goes out as 12.500.
    for (const QChar c : QStringLiteral("١٢٫٥"))
        QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
    QCOMPARE(field->text(), QStringLiteral("12,5"));
    validate(sheet);
    QTRY_COMPARE(answer, std::optional<bool>(true));
    QCOMPARE(m_f->paymentsTo(record.id).last().jsonObject().value("amount"), QJsonValue("12.500"));
}

void TestDebtSheets::aRefusedPaymentKeepsTheSheet()
{
    const standin::DebtRecord record = openDemoDebt(m_f->book(), m_f->tenant(), 32.5);
    // The canned refusal has spaces around its text, and the snackbar is expected without them.
    m_f->server.answerWith("POST", "/api/debts/{id}/payments",
        standin::Answer::problem(409, "Conflict", "  Dette déjà soldée  ", {}, {}));
    std::optional<bool> answer;
    QWidget* sheet = payDebt(owed(record), &answer);
    type(sheet, "12,5");
    choose(sheet, PaymentType::CHEQUE);
    validate(sheet);
    QTRY_COMPARE(shownSnackbar(sheet), "Dette déjà soldée");
    QVERIFY(sheet->isVisible());
    QVERIFY(!answer);
    // The amount stays as it was typed, "12,5", and is not rewritten as "12.500". Together with
    // the payment type and the button enabled again, this lets the operator correct the payment or
    // retry it without starting over.
    QCOMPARE(sheet->findChild<QLineEdit*>("amountField")->text(), "12,5");
    QCOMPARE(sheet->findChild<QComboBox*>("paymentType")->currentText(), "Chèque");
    QTRY_VERIFY(sheet->findChild<QPushButton*>("validatePayment")->isEnabled());
}

void TestDebtSheets::aLostPaymentIsRecordedOnce_data()
{
    QTest::addColumn<QStringList>("faults"); // words of Fault::parse, in force from the first "Valider"
    QTest::addColumn<bool>("confirmed"); // the first "Valider" ends with the payment found
    QTest::addColumn<bool>("reopened"); // "Annuler" after the first, then the sheet opened again

    const QString post = QStringLiteral("POST /api/debts/*/payments");
    const QString history = QStringLiteral("GET /api/debts/*/payments status=502");
    // The POST is recorded but its answer cannot be read. As the history can be, the sheet finds
    // the payment there and finishes on the first "Valider", with a single POST in the log.
    QTest::newRow("a cut answer, found in the history")
        << QStringList { post + " malformed" } << true << false;
    QTest::newRow("reset, found in the history") << QStringList { post + " reset" } << true << false;
    // With the history failing as well, the sheet cannot learn whether the payment exists. It has
    // to say so, keep the form and rely on the idempotency key when "Valider" is pressed again.
    QTest::newRow("reset and unread, Valider again")
        << QStringList { post + " reset", history } << false << false;
    QTest::newRow("reset and unread, left and opened again")
        << QStringList { post + " reset", history } << false << true;
    // Here nothing was recorded, unlike in the reset rows, yet the operator sees the same
    // unconfirmed note. The second "Valider" is the one that creates the payment.
    QTest::newRow("a 503 before the write, left and opened again")
        << QStringList { post + " status=503" } << false << true;
}

// One payment however the answer is lost: found in the debt's history, or retried under the same
// key, in the same sheet or in one opened again for the debt.
void TestDebtSheets::aLostPaymentIsRecordedOnce()
{
    QFETCH(QStringList, faults);
    QFETCH(bool, confirmed);
    QFETCH(bool, reopened);
    const standin::DebtRecord record = openDemoDebt(m_f->book(), m_f->tenant(), 32.5);
    for (const QString& words : faults)
        m_f->server.faults().add(*standin::Fault::parse(words));
    std::optional<bool> answer;
    // A QPointer because the sheet is deleted some time after it closes. It becomes null at that
    // moment, which the wait on !sheet below relies on; a plain pointer would be left dangling.
    QPointer<QWidget> sheet = payDebt(owed(record), &answer);
    QVERIFY(!shown(sheet, "unconfirmedNote"));
    type(sheet, "10");
    validate(sheet);
    if (!confirmed) {
        // Only the end of the message is compared, as what precedes it may differ from one kind of
        // failure to another.
        QTRY_VERIFY(shownSnackbar(sheet).endsWith(
            QStringLiteral("Le paiement n'est pas confirmé : réessayez, ce ne sera pas fait deux fois.")));
        QVERIFY(!answer);
        QVERIFY(shown(sheet, "unconfirmedNote"));
        QTRY_VERIFY(sheet->findChild<QPushButton*>("validatePayment")->isEnabled());
        if (reopened) {
            // Left: the opener reads the debts again, whatever the server holds.
            QTest::mouseClick(sheet->findChild<QPushButton*>("cancelPayment"), Qt::LeftButton);
            QTRY_COMPARE(answer, std::optional<bool>(true));
            QTRY_VERIFY(!sheet);
            answer.reset();
            sheet = payDebt(owed(record), &answer);
            // The note is there as soon as the new sheet opens, although the widget that sent the
            // payment has been deleted. The unconfirmed payment must therefore be remembered
            // outside the sheet.
            QVERIFY(shown(sheet, "unconfirmedNote"));
            type(sheet, "10");
        }
        validate(sheet);
    }
    QTRY_COMPARE(answer, std::optional<bool>(true));
    QCOMPARE(shownSnackbar(m_window.get()), QStringLiteral("Paiement partiel enregistré"));
    QCOMPARE(m_f->book().payments(m_f->tenant(), record.id).size(), 1);
    // 32.5 less a single payment of 10. A second recording of the same payment would leave 12.5.
    QCOMPARE(m_f->book().debt(m_f->tenant(), record.id)->remainingAmount, 22.5);
    const QList<standin::HttpRequest> sent = m_f->paymentsTo(record.id);
    // One POST if the history settled it, two if "Valider" was pressed again. The equal keys
    // checked next are what let the server recognise the second POST as the first one.
    QCOMPARE(sent.size(), confirmed ? 1 : 2);
    QCOMPARE(sent.last().header("Idempotency-Key"), sent.first().header("Idempotency-Key"));
    // Settled: the next payment of the debt is another one.
    answer.reset();
    // The debt is read from the book again, so this sheet opens on the 22.5 now owed. No note may
    // be left over from the settled payment, and the 5 must go under a new key, or the server
    // would take it for a repeat of the 10.
    sheet = payDebt(owed(*m_f->book().debt(m_f->tenant(), record.id)), &answer);
    QVERIFY(!shown(sheet, "unconfirmedNote"));
    type(sheet, "5");
    validate(sheet);
    QTRY_COMPARE(answer, std::optional<bool>(true));
    QCOMPARE(m_f->book().payments(m_f->tenant(), record.id).size(), 2);
    QVERIFY(m_f->paymentsTo(record.id).last().header("Idempotency-Key")
        != sent.first().header("Idempotency-Key"));
}

void TestDebtSheets::aLostClientPaymentIsRecordedOnce_data()
{
    QTest::addColumn<QStringList>("faults");
    QTest::addColumn<bool>("confirmed"); // the first "Valider" ends with the spread found

    const QString post = QStringLiteral("POST /api/debts/payments/by-client reset");
    // The spread is recorded and only its answer is lost. As the histories can be read, it is
    // found there without a second POST.
    QTest::newRow("reset, found on the customer's debts") << QStringList { post } << true;
    QTest::newRow("reset and unread, left and opened again")
        << QStringList { post, QStringLiteral("GET /api/debts/*/payments status=500") } << false;
}

void TestDebtSheets::aLostClientPaymentIsRecordedOnce()
{
    QFETCH(QStringList, faults);
    QFETCH(bool, confirmed);
    // Customer 9 of the demo owes more than 80.
    const double before = customerPaid(9);
    for (const QString& words : faults)
        m_f->server.faults().add(*standin::Fault::parse(words));
    std::optional<bool> answer;
    QPointer<QWidget> sheet = openPayClientDebtSheet(
        *m_f->container, 9, "", 80, m_window.get(), [&answer](bool paid) { answer = paid; });
    type(sheet, "80");
    validate(sheet);
    if (!confirmed) {
        QTRY_VERIFY(shownSnackbar(sheet).endsWith(QStringLiteral("ce ne sera pas fait deux fois.")));
        QTest::mouseClick(sheet->findChild<QPushButton*>("cancelPayment"), Qt::LeftButton);
        QTRY_COMPARE(answer, std::optional<bool>(true));
        QTRY_VERIFY(!sheet);

        // Opened again: the same intent, and the server gives back the first spread.
        answer.reset();
        sheet = openPayClientDebtSheet(
            *m_f->container, 9, "", 80, m_window.get(), [&answer](bool paid) { answer = paid; });
        QVERIFY(shown(sheet, "unconfirmedNote"));
        type(sheet, "80");
        validate(sheet);
    }
    // A client payment does not close the sheet at once: it first shows the result in a dialog
    // that is a child of the sheet. That is why the test waits for the dialog and not for the
    // callback.
    QTRY_VERIFY(sheet->findChild<QDialog*>("clientPaymentResult"));
    QVERIFY(labelText(sheet->findChild<QDialog*>("clientPaymentResult"), "resultText")
                .startsWith("Demandé: 80.000\nAppliqué: 80.000"));
    QCOMPARE(customerPaid(9), before + 80);
    QCOMPARE(clientPayments().size(), confirmed ? 1 : 2);
    QCOMPARE(clientPayments().last().header("Idempotency-Key"),
        clientPayments().first().header("Idempotency-Key"));
    // In the reopened row the second request repeats the first one's key on purpose, and the list
    // is still expected to be empty: repeating an identical payment does not count as reusing its
    // key.
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
}

void TestDebtSheets::aChangedPaymentSettlesTheFirst_data()
{
    QTest::addColumn<QStringList>("faults"); // in force from the first "Valider"
    QTest::addColumn<QStringList>("againFaults"); // in force from the "Valider" of the change
    QTest::addColumn<bool>("reopened"); // left after the first, and opened again
    QTest::addColumn<QString>("changed"); // the amount typed before "Valider" again; empty: none
    QTest::addColumn<QString>("answer"); // to the question before a second payment: "yes", "no", "" none
    QTest::addColumn<QStringList>("paid"); // what the debt holds in the end

    // The debt in this test is 53 and the first payment 5, so the 48 typed in the rows below is
    // exactly what remains once the first is recorded.
    const QStringList lostAndUnread { QStringLiteral("POST /api/debts/*/payments reset"),
        QStringLiteral("GET /api/debts/*/payments status=500") };
    const QStringList before { QStringLiteral("POST /api/debts/*/payments status=503") };
    QTest::newRow("lost and unread, opened again and sent as it was")
        << lostAndUnread << QStringList() << true << ""
        << "" << QStringList { "5.000" };
    QTest::newRow("lost and unread, opened again, changed, paid too")
        << lostAndUnread << QStringList() << true << "48"
        << "yes" << QStringList { "5.000", "48.000" };
    QTest::newRow("lost and unread, opened again, changed, only the first")
        << lostAndUnread << QStringList() << true << "48"
        << "no" << QStringList { "5.000" };
    QTest::newRow("lost and unread, changed in the same sheet, paid too")
        << lostAndUnread << QStringList() << false << "48"
        << "yes" << QStringList { "5.000", "48.000" };
    // The first "Valider" records nothing here. The second one must first make the payment of 5,
    // and only then ask about the 48, so the debt ends with the same two payments, in the same
    // order, as in the lost rows.
    QTest::newRow("a 503 before the write, changed: the first made now, then paid too")
        << before << QStringList() << false << "48"
        << "yes" << QStringList { "5.000", "48.000" };
    // The faults are armed a second time just before the change is validated, so settling the 5
    // fails again. The 48 has to wait for a third "Valider", which meets no new faults.
    QTest::newRow("lost and unread, changed, the first still unknown: the change waits")
        << lostAndUnread << lostAndUnread << false << "48"
        << "yes" << QStringList { "5.000", "48.000" };
}

// A payment left unconfirmed is settled before anything typed since: the sheet opened again shows
// it, "Valider" sends it as it was, and a changed amount is another payment, made only once the
// operator has seen the first recorded and said yes.
void TestDebtSheets::aChangedPaymentSettlesTheFirst()
{
    QFETCH(QStringList, faults);
    QFETCH(QStringList, againFaults);
    QFETCH(bool, reopened);
    QFETCH(QString, changed);
    QFETCH(QString, answer);
    QFETCH(QStringList, paid);
    const auto arm = [this](const QStringList& words) {
        for (const QString& fault : words)
            m_f->server.faults().add(*standin::Fault::parse(fault));
    };
    const standin::DebtRecord record = openDemoDebt(m_f->book(), m_f->tenant(), 53);
    arm(faults);
    std::optional<bool> closed;
    QPointer<QWidget> sheet = payDebt(owed(record), &closed);
    type(sheet, "5");
    // Chosen so that a reopened sheet can be checked for the payment type it restores as well as
    // for the amount.
    choose(sheet, PaymentType::CARD);
    validate(sheet);
    QTRY_VERIFY(shownSnackbar(sheet).endsWith(QStringLiteral("ce ne sera pas fait deux fois.")));
    QTRY_VERIFY(sheet->findChild<QPushButton*>("validatePayment")->isEnabled());
    QVERIFY(shown(sheet, "unconfirmedNote"));
    QVERIFY(labelText(sheet, "unconfirmedNote").startsWith("Le paiement de 5.000 n'est pas confirmé"));
    if (reopened) {
        QTest::mouseClick(sheet->findChild<QPushButton*>("cancelPayment"), Qt::LeftButton);
        QTRY_COMPARE(closed, std::optional<bool>(true));
        QTRY_VERIFY(!sheet);
        closed.reset();
        // The opener read the debt again: what it owes now, whatever the server did.
        sheet = payDebt(owed(*m_f->book().debt(m_f->tenant(), record.id)), &closed);
        // That payment, not a fresh form with what the debt owes now.
        QCOMPARE(sheet->findChild<QLineEdit*>("amountField")->text(), "5");
        QCOMPARE(sheet->findChild<QComboBox*>("paymentType")->currentText(), "Carte bancaire");
        QVERIFY(shown(sheet, "unconfirmedNote"));
    }
    if (!changed.isEmpty())
        type(sheet, changed);
    // Armed after the first attempt is over and before the next click, so these faults strike the
    // attempt to settle the first payment and not the original sending.
    arm(againFaults);
    validate(sheet);
    // Looked up anew at each call, because the dialog appears late and goes away with the sheet.
    // Once the sheet is deleted the lambda returns null and does not touch it.
    const auto question
        = [&sheet] { return sheet ? sheet->findChild<QDialog*>(kSecondWriteDialog) : nullptr; };
    if (!againFaults.isEmpty()) {
        // Still unknown: nothing of the change was sent, and the form keeps it.
        QTRY_VERIFY(shownSnackbar(sheet).contains(QStringLiteral("L'envoi précédent n'est pas confirmé")));
        QTRY_VERIFY(sheet->findChild<QPushButton*>("validatePayment")->isEnabled());
        QVERIFY(!question());
        QCOMPARE(sheet->findChild<QLineEdit*>("amountField")->text(), changed);
        // The book already holds the 5, since only its answer was lost, but the sheet has no means
        // of knowing it. It must neither send the 48 nor ask about it yet.
        QCOMPARE(paidOn(record.id), QStringList { "5.000" });
        QVERIFY(labelText(sheet, "unconfirmedNote").startsWith("Le paiement de 5.000 n'est pas confirmé"));
        validate(sheet);
    }
    // With nothing changed there is no second payment to ask about: "Valider" replays the 5 and
    // the sheet closes as after an ordinary partial payment.
    if (answer.isEmpty()) {
        QTRY_COMPARE(closed, std::optional<bool>(true));
        QCOMPARE(shownSnackbar(m_window.get()), QStringLiteral("Paiement partiel enregistré"));
    } else {
        QTRY_VERIFY(question() && question()->isVisible());
        QCOMPARE(labelText(question(), "secondWrite_text"),
            QStringLiteral("Le paiement de 5.000 est enregistré. Enregistrer aussi 48.000 ?"));
        // The first is on the debt; the change is not, until the operator says so.
        QCOMPARE(paidOn(record.id), QStringList { "5.000" });
        // The title behind the question already counts the first payment: 53 - 5 = 48. This is
        // also why a yes ends with the message of a full payment and not of a partial one.
        QCOMPARE(labelText(sheet, "sheetTitle"), "Payer crédit — VTE-TEST (Reste 48,000)");
        QTest::mouseClick(question()->findChild<QPushButton*>(
                              answer == u"yes" ? "secondWrite_confirm" : "secondWrite_cancel"),
            Qt::LeftButton);
        // The sheet answers true even after a no, because the first payment was recorded and the
        // opener has something new to read.
        QTRY_COMPARE(closed, std::optional<bool>(true));
        QCOMPARE(shownSnackbar(m_window.get()),
            answer == u"yes" ? QStringLiteral("Paiement enregistré")
                             : QStringLiteral("Le paiement de 5.000 est enregistré."));
    }
    QCOMPARE(paidOn(record.id), paid);
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
    // Each payment went under a key of its own, and the first only ever under its own.
    const QList<standin::HttpRequest> sent = m_f->paymentsTo(record.id);
    const QByteArray firstKey = sent.first().header("Idempotency-Key");
    // The comparison works both ways: a request for 5.000 must carry the first key, and one for
    // 48.000 must not. Sending the changed amount under the first key would fail here even if the
    // book ended up with the right sums.
    for (const standin::HttpRequest& request : sent) {
        const bool first = request.jsonObject().value("amount") == QJsonValue("5.000");
        QCOMPARE(request.header("Idempotency-Key") == firstKey, first);
    }
}

void TestDebtSheets::aChangedClientPaymentSettlesTheFirst_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<double>("paid"); // by the customer in the end
    QTest::newRow("paid too") << "yes" << 53.0;
    QTest::newRow("only the first") << "no" << 5.0;
}

void TestDebtSheets::aChangedClientPaymentSettlesTheFirst()
{
    QFETCH(QString, answer);
    QFETCH(double, paid);
    // A customer with no earlier payments, so customerPaid() starts at 0 and the sums of 5 and 53
    // can be checked as they are.
    const qint64 customer = customerOwing53();
    // The two faults together leave the spread in doubt: it is recorded, its answer is lost, and
    // the debts' histories cannot be read to find it.
    m_f->server.faults().add(*standin::Fault::parse("POST /api/debts/payments/by-client reset"));
    m_f->server.faults().add(*standin::Fault::parse("GET /api/debts/*/payments status=500"));
    std::optional<bool> closed;
    QPointer<QWidget> sheet = openPayClientDebtSheet(
        *m_f->container, customer, "", 53, m_window.get(), [&closed](bool done) { closed = done; });
    type(sheet, "5");
    choose(sheet, PaymentType::TRANSFER);
    validate(sheet);
    QTRY_VERIFY(shownSnackbar(sheet).endsWith(QStringLiteral("ce ne sera pas fait deux fois.")));
    QTest::mouseClick(sheet->findChild<QPushButton*>("cancelPayment"), Qt::LeftButton);
    QTRY_VERIFY(!sheet);

    // Opened again with what the customer owes now: the unconfirmed payment shows.
    closed.reset();
    sheet = openPayClientDebtSheet(
        *m_f->container, customer, "", 48, m_window.get(), [&closed](bool done) { closed = done; });
    QCOMPARE(sheet->findChild<QLineEdit*>("amountField")->text(), "5");
    QCOMPARE(sheet->findChild<QComboBox*>("paymentType")->currentText(), "Virement");
    type(sheet, "48");
    validate(sheet);
    QDialog* question = nullptr;
    // The assignment inside the condition is deliberate: the macro evaluates it again at each
    // attempt, and question keeps the dialog found by the last one.
    QTRY_VERIFY((question = sheet->findChild<QDialog*>(kSecondWriteDialog)) && question->isVisible());
    QCOMPARE(labelText(question, "secondWrite_text"),
        QStringLiteral("Le paiement de 5.000 est enregistré. Enregistrer aussi 48.000 ?"));
    // The 5 is settled before the question is put, and the 48 has not been applied yet.
    QCOMPARE(customerPaid(customer), 5.0);
    QTest::mouseClick(
        question->findChild<QPushButton*>(answer == u"yes" ? "secondWrite_confirm" : "secondWrite_cancel"),
        Qt::LeftButton);
    // The spread stored is shown, then the sheet closes.
    QDialog* shownResult = nullptr;
    QTRY_VERIFY(shownResult = sheet->findChild<QDialog*>("clientPaymentResult"));
    // The result shown is that of the last payment made: the second spread after a yes, the first
    // one after a no.
    QVERIFY(labelText(shownResult, "resultText")
                .startsWith(
                    answer == u"yes" ? QStringLiteral("Demandé: 48.000") : QStringLiteral("Demandé: 5.000")));
    QTest::mouseClick(shownResult->findChild<QPushButton*>("resultOk"), Qt::LeftButton);
    QTRY_COMPARE(closed, std::optional<bool>(true));
    QCOMPARE(customerPaid(customer), paid);
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
    const QList<standin::HttpRequest> sent = clientPayments();
    QCOMPARE(sent.size(), answer == u"yes" ? 3 : 2); // the first, its replay, and the second payment
    // The second request is the settlement of the first, so it repeats its key and its 5.000
    // although the form already held 48.
    QCOMPARE(sent.at(1).header("Idempotency-Key"), sent.at(0).header("Idempotency-Key"));
    QCOMPARE(sent.at(1).jsonObject().value("amount"), QJsonValue("5.000"));
    if (answer == u"yes") {
        QVERIFY(sent.at(2).header("Idempotency-Key") != sent.at(0).header("Idempotency-Key"));
        QCOMPARE(sent.at(2).jsonObject().value("amount"), QJsonValue("48.000"));
    }
}

void TestDebtSheets::nothingIsSentWithoutASignedInUser()
{
    m_f->preferences.remove(SessionService::kUser);
    const standin::DebtRecord record = openDemoDebt(m_f->book(), m_f->tenant(), 32.5);
    std::optional<bool> answer;
    QWidget* sheet = payDebt(owed(record), &answer);
    validate(sheet);
    // Compared at once, with no waiting: the sheet looks for the user before it sends anything,
    // and tells the operator on the spot while staying open.
    QCOMPARE(shownSnackbar(sheet), NoSignedInUserError::message());
    QVERIFY(m_f->paymentsTo(record.id).isEmpty());
    QVERIFY(sheet->isVisible());
}

void TestDebtSheets::sendsTheOpenCashSession()
{
    // The signed-in user's session, open on this till.
    m_f->preferences.setString(QStringLiteral("pos.device_uuid"), QStringLiteral("till-device-1"));
    m_f->preferences.setInt(QStringLiteral("pos.store_id"), 1);
    const standin::TillSession& session = m_f->server.book<standin::TillBook>().startSession(
        m_f->tenant(), QStringLiteral("till-device-1"), 1, 100, {}, QDateTime::currentDateTime());
    CashController* cash = m_f->container->notifier(cashControllerProvider(CashControllerKey { 1 }));
    // The session reaches the controller asynchronously. Opening the sheet before it is there
    // could send the payment with null register and session, the case paysOneDebt() covers.
    QTRY_VERIFY(cash->state().sessionId);
    QCOMPARE(*cash->state().sessionId, session.id);

    const standin::DebtRecord record = openDemoDebt(m_f->book(), m_f->tenant(), 32.5);
    std::optional<bool> answer;
    validate(payDebt(owed(record), &answer));
    QTRY_COMPARE(answer, std::optional<bool>(true));
    const QJsonObject one = m_f->paymentsTo(record.id).last().jsonObject();
    QCOMPARE(one.value("cashRegisterSessionId"), QJsonValue(session.id));
    QCOMPARE(one.value("cashRegisterId"), QJsonValue(session.cashRegisterId));
    // Checked in the book as well as in the request, to show that the session was stored with the
    // payment.
    QCOMPARE(m_f->book().payments(m_f->tenant(), record.id).last().cashRegisterSessionId, session.id);

    QWidget* sheet = openPayClientDebtSheet(
        *m_f->container, standin::DebtBook::kSmallDebtsCustomer, "", 12.5, m_window.get(), [](bool) {});
    // Nothing is typed: the 12.5 passed at opening is paid as it stands. This is the second of the
    // two sheets, which has to attach the same session and register to its own request.
    validate(sheet);
    QTRY_VERIFY(sheet->findChild<QDialog*>("clientPaymentResult"));
    const QJsonObject client = clientPayments().last().jsonObject();
    QCOMPARE(client.value("cashRegisterSessionId"), QJsonValue(session.id));
    QCOMPARE(client.value("cashRegisterId"), QJsonValue(session.cashRegisterId));
    QCOMPARE(client.value("cashierUserId"), QJsonValue(1));
}

void TestDebtSheets::paysForAClient_data()
{
    QTest::addColumn<PaymentType>("mode");
    QTest::addColumn<QString>("help");
    QTest::addColumn<bool>("changeBox");
    QTest::addColumn<QJsonValue>("given");
    QTest::addColumn<QJsonValue>("rendered");
    // 100 given on 80 makes 100 - 80 = 20 of change, written with a comma in the help line and
    // sent as the number 20. The amount sent stays at 80.000.
    QTest::newRow("cash 100 on 80") << PaymentType::CASH << "Monnaie: 20,000 (répartition FIFO automatique)"
                                    << true << QJsonValue(100) << QJsonValue(20);
    // The same excess by transfer brings no change: the help line speaks only of the spread, and
    // both cash fields are null.
    QTest::newRow("transfer 100 on 80")
        << PaymentType::TRANSFER << "Répartition FIFO automatique sur les tickets" << false
        << QJsonValue(QJsonValue::Null) << QJsonValue(QJsonValue::Null);
}

void TestDebtSheets::typingStartsInTheAmount_data()
{
    QTest::addColumn<bool>("forAClient");
    QTest::addColumn<bool>("rtl");
    QTest::newRow("Payer crédit") << false << false;
    QTest::newRow("Encaisser client") << true << false;
    QTest::newRow("Payer crédit, in Arabic") << false << true;
    QTest::newRow("Encaisser client, in Arabic") << true << true;
}

// The sheet opens with the caret in the amount, the amount due selected: what the cashier types
// replaces it, and Tab goes on as the sheet reads: "Payer tout" beside the amount, the payment
// type, then its buttons.
void TestDebtSheets::typingStartsInTheAmount()
{
    QFETCH(bool, forAClient);
    QFETCH(bool, rtl);
    // Set before the sheet is built, so that it is laid out in this direction from the start. It
    // applies to the whole application, hence the guard below: a failed check returns early, and
    // without the guard the tests that follow would run mirrored.
    qApp->setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
    const auto restore = qScopeGuard([this] {
        qApp->setLayoutDirection(Qt::LeftToRight);
        m_window->setLayoutDirection(Qt::LeftToRight);
    });
    m_window->setLayoutDirection(qApp->layoutDirection());
    const standin::DebtRecord record = openDemoDebt(m_f->book(), m_f->tenant(), 32.5);
    std::optional<bool> answer;
    QWidget* sheet = forAClient
        ? openPayClientDebtSheet(*m_f->container, 9, "", 80, m_window.get(), [](bool) {})
        : payDebt(owed(record), &answer);
    // Qt gives keyboard focus only inside an active window. Until then focusWidget() may be null,
    // and sending keys to it would fail.
    QVERIFY(QTest::qWaitForWindowActive(sheet));
    auto* amount = sheet->findChild<QLineEdit*>("amountField");
    QTRY_COMPARE(QApplication::focusWidget(), amount);
    // Sent to whatever has the focus, not to the field by name, so this proves where typing lands.
    // Reading "12" afterwards also proves that the amount filled in was selected; otherwise the
    // digits would have been added to it.
    QTest::keyClicks(QApplication::focusWidget(), "12");
    QCOMPARE(amount->text(), "12");
    auto* payAll = sheet->findChild<QPushButton*>("payAll");
    // Beside the amount, on its trailing side.
    const int amountMiddle = amount->mapTo(sheet, amount->rect().center()).x();
    const int payAllMiddle = payAll->mapTo(sheet, payAll->rect().center()).x();
    QVERIFY(rtl ? payAllMiddle < amountMiddle : payAllMiddle > amountMiddle);
    const QRect amountBox(amount->mapTo(sheet, QPoint(0, 0)), amount->size());
    const QRect payAllBox(payAll->mapTo(sheet, QPoint(0, 0)), payAll->size());
    // The two boxes must overlap vertically. Being to one side is not enough, as the button could
    // be so on another row.
    QVERIFY(payAllBox.top() <= amountBox.bottom() && amountBox.top() <= payAllBox.bottom());
    // The amount comes last to check that Tab, after the sheet's last button, returns to where it
    // started and does not leave the sheet.
    const QList<QWidget*> expected { payAll, sheet->findChild<QComboBox*>("paymentType"),
        sheet->findChild<QPushButton*>("cancelPayment"), sheet->findChild<QPushButton*>("validatePayment"),
        amount };
    for (QWidget* next : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
    }
}

void TestDebtSheets::paysForAClient()
{
    QFETCH(PaymentType, mode);
    QFETCH(QString, help);
    QFETCH(bool, changeBox);
    QFETCH(QJsonValue, given);
    QFETCH(QJsonValue, rendered);
    std::optional<bool> answer;
    QWidget* sheet = openPayClientDebtSheet(
        *m_f->container, 9, "", 80, m_window.get(), [&answer](bool paid) { answer = paid; });
    QCOMPARE(labelText(sheet, "sheetTitle"), "Encaisser client — Client #9\nReste total: 80,000");
    type(sheet, "100");
    choose(sheet, mode);
    QCOMPARE(labelText(sheet, "amountHelp"), help);
    QCOMPARE(shown(sheet, "changeBox"), changeBox);
    // Customer 9 of the demo owes more than 80: the server spreads it.
    validate(sheet);
    QTRY_VERIFY(sheet->findChild<QDialog*>("clientPaymentResult"));
    const QJsonObject body = clientPayments().last().jsonObject();
    QCOMPARE(body.value("customerId"), QJsonValue(9));
    // What is sent is the 80 owed, not the 100 typed.
    QCOMPARE(body.value("amount"), QJsonValue("80.000"));
    QCOMPARE(body.value("givenAmount"), given);
    QCOMPARE(body.value("renderedAmount"), rendered);
    QCOMPARE(body.value("allocationMode"), QJsonValue("FIFO"));
    // The payment is made, but the sheet has not called back yet: it does so once the result has
    // been acknowledged with the dialog's button.
    QVERIFY(!answer);
    QTest::mouseClick(sheet->findChild<QPushButton*>("resultOk"), Qt::LeftButton);
    QTRY_COMPARE(answer, std::optional<bool>(true));
}

void TestDebtSheets::listsTheFirstSixShares()
{
    // One demo customer owes ten debts of 12.500: 100 covers eight of them.
    std::optional<bool> answer;
    QWidget* sheet = openPayClientDebtSheet(*m_f->container, standin::DebtBook::kSmallDebtsCustomer, "", 100,
        m_window.get(), [&answer](bool paid) { answer = paid; });
    validate(sheet);
    QTRY_VERIFY(sheet->findChild<QDialog*>("clientPaymentResult"));
    const QString text = labelText(sheet->findChild<QDialog*>("clientPaymentResult"), "resultText");
    QStringList lines = text.split('\n');
    QCOMPARE(lines.mid(0, 5),
        QStringList({ "Demandé: 100.000", "Appliqué: 100.000", "Reste non utilisé: 0.000", "",
            "Répartition FIFO:" }));
    // Five header lines, the blank one included, then six shares and one closing line. The payment
    // covers 100 / 12.5 = 8 debts, so the closing line counts 8 - 6 = 2 others.
    QCOMPARE(lines.size(), 5 + 6 + 1);
    QVERIFY(lines.at(5).startsWith("- VTE-2025-"));
    QVERIFY(lines.at(5).endsWith(": 12.500"));
    QCOMPARE(lines.last(), "… +2 autres");

    // What could not be applied is shown as the server gives it, and the sheet still closes with true.
    const ClientDebtPaymentResult leftover { 50, 40, 10, { { 1, "VTE-1", 40 } } };
    QCOMPARE(clientPaymentResultText(leftover),
        "Demandé: 50.000\nAppliqué: 40.000\nReste non utilisé: 10.000\n\nRépartition FIFO:\n- VTE-1: 40.000");
    QTest::mouseClick(sheet->findChild<QPushButton*>("resultOk"), Qt::LeftButton);
    QTRY_COMPARE(answer, std::optional<bool>(true));
}

void TestDebtSheets::showsTheHistory()
{
    // The two payments differ on purpose: one amount is a number and the other a string, one has a
    // null status and no cash sums, and the other has no creation date. Both must still be read
    // and shown.
    m_f->server.answerWith("GET", "/api/debts/7/payments",
        standin::Answer::json(200,
            QJsonArray {
                QJsonObject { { "id", 1 }, { "debtId", 7 }, { "amount", 32.5 }, { "paymentType", "CASH" },
                    { "status", QJsonValue::Null }, { "createdAt", "2025-03-05T09:05:00" } },
                QJsonObject { { "id", 2 }, { "debtId", 7 }, { "amount", "5" }, { "paymentType", "CHECK" },
                    { "status", "COMPLETED" } } }));
    PaymentsHistorySheet sheet(*m_f->container, 7, "VTE-7", m_window.get());
    sheet.show();
    QCOMPARE(labelText(&sheet, "historyTitle"), "Historique paiements — Vente VTE-7");
    QTRY_COMPARE(sheet.findChildren<QWidget*>("paymentTile").size(), 2);
    const QList<QWidget*> tiles = sheet.findChildren<QWidget*>("paymentTile");
    QCOMPARE(labelText(tiles.at(0), "paymentHeadline"), "CASH  •  32.500");
    // A null status leaves the label with nothing after it, and the cash sums missing from the
    // answer read as 0.000 on the next line.
    QCOMPARE(labelText(tiles.at(0), "paymentStatus"), "Statut: ");
    QCOMPARE(labelText(tiles.at(0), "paymentCash"), "Reçu: 0.000  |  Monnaie: 0.000");
    QCOMPARE(labelText(tiles.at(0), "paymentDate"), "05/03/2025 09:05");
    // The server's CHECK is shown as CHEQUE, and the amount sent as the string "5" gets its three
    // decimals.
    QCOMPARE(labelText(tiles.at(1), "paymentHeadline"), "CHEQUE  •  5.000");
    QCOMPARE(labelText(tiles.at(1), "paymentCash"), "<none>");
    QCOMPARE(labelText(tiles.at(1), "paymentDate"), "");

    m_f->server.answerWith("GET", "/api/debts/8/payments", standin::Answer::json(200, QJsonArray {}));
    PaymentsHistorySheet empty(*m_f->container, 8, "VTE-8", m_window.get());
    // The sheet has not been shown yet at this point, so its loading must start on construction
    // and not wait for show().
    QTRY_COMPARE(labelText(&empty, "historyEmpty"), "Aucun paiement");
    QSignalSpy closed(&empty, &QDialog::finished);
    empty.show();
    QTest::mouseClick(empty.findChild<QPushButton*>("historyClose"), Qt::LeftButton);
    QCOMPARE(closed.size(), 1);
}

void TestDebtSheets::showsAnUnreadableHistory()
{
    // This entry has neither an id nor a payment type. The answer is a valid 200, but its content
    // cannot be read as a payment, so the sheet reports an error and shows no tile at all.
    m_f->server.answerWith("GET", "/api/debts/9/payments",
        standin::Answer::json(200, QJsonArray { QJsonObject { { "debtId", 9 }, { "amount", 1 } } }));
    PaymentsHistorySheet sheet(*m_f->container, 9, "VTE-9", m_window.get());
    QTRY_COMPARE(labelText(&sheet, "historyError"), "Erreur: La réponse du serveur est illisible.");
    QVERIFY(sheet.findChildren<QWidget*>("paymentTile").isEmpty());
}

void TestDebtSheets::opensTheHistoryOnceForTheRun()
{
    const standin::DebtRecord record = openDemoDebt(m_f->book(), m_f->tenant(), 20);
    // Paid through the use case, with no sheet involved, and awaited so that the payment is in the
    // book before the history is first read.
    awaitTask(m_f->container->read(debtUseCaseProvider)->payDebt(record.id, m_f->payment(5)));
    const QString path = QStringLiteral("/api/debts/%1/payments").arg(record.id);
    {
        // The inner scope destroys the first sheet before the second is built, so what the second
        // shows can only come from what the container kept.
        PaymentsHistorySheet first(*m_f->container, record.id, record.saleCode, m_window.get());
        QTRY_COMPARE(first.findChildren<QWidget*>("paymentTile").size(), 1);
    }
    PaymentsHistorySheet again(*m_f->container, record.id, record.saleCode, m_window.get());
    // A plain comparison and not a QTRY one: the tile has to be there without the event loop
    // running. The single GET in the log confirms that the history was not fetched again.
    QCOMPARE(again.findChildren<QWidget*>("paymentTile").size(), 1); // at once
    QCOMPARE(m_f->server.requestsTo(path, "GET").size(), 1);
}

void TestDebtSheets::recordsFollowTheCallersMode()
{
    // The two widths on either side of the breakpoint: 599 gives the compact mode, 600 the medium
    // one.
    for (const int width : { 599, 600 }) {
        const AppLayoutMode mode = AppLayoutSpec::modeForWidth(width);
        int taps = 0;
        AdaptiveFinancialRecord tappable({ .mode = mode,
            .key = "debt_7_" + appLayoutModeName(mode),
            .title = "FAC-2025-0007",
            .subtitle = "VTE-7 · 05/03/2025",
            .values = { { "Total", "40.000", false }, { "Reste", "25.000", true } },
            .onTap = [&taps] { ++taps; } });
        tappable.resize(width, tappable.sizeHint().height());
        tappable.show();
        QCOMPARE(tappable.objectName(), width < 600 ? "debt_7_compact" : "debt_7_medium");
        QCOMPARE(tappable.elevation(), width < 600 ? 1 : 0);
        QTest::mouseClick(&tappable, Qt::LeftButton);
        QCOMPARE(taps, 1);
        // Stacked, the values sit under the title; in a row, beside it.
        const QList<QWidget*> values = tappable.findChildren<QWidget*>("recordValue");
        QCOMPARE(values.size(), 2);
        QWidget* title = tappable.findChild<QWidget*>("recordTitle");
        const int titleBottom = title->mapTo(&tappable, QPoint(0, title->height())).y();
        const int valueTop = values.first()->mapTo(&tappable, QPoint(0, 0)).y();
        // The equality checks both layouts in one line: at 599 the values must start at or below
        // the bottom of the title, and at 600 they must start above it.
        QCOMPARE(valueTop >= titleBottom, width < 600);
        // A set value width is expected of the row layout alone.
        QCOMPARE(values.first()->width(),
            width < 600 ? values.first()->width() : AdaptiveFinancialRecord::kValueWidth);
    }
    AdaptiveFinancialRecord::Content plain;
    plain.title = "Sans action";
    AdaptiveFinancialRecord still(plain);
    // With no onTap the record must not pass for a button: it is not tappable and keeps the
    // ordinary arrow cursor.
    QVERIFY(!still.isTappable());
    QCOMPARE(still.cursor().shape(), Qt::ArrowCursor);
}

// Supplies main() with a QApplication, which the widgets need. The .moc include that follows is
// required because a Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestDebtSheets)
#include "test_debt_sheets.moc"
