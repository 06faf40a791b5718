// The invoice settlement sheet as a widget: its lines and figures while typing, the checks that
// keep anything from being sent, and the payments it posts (read back from the stand-in's log).
#include "debt_fixture.h"

#include "common/widgets/second_write.h"
#include "features/debts/presentation/public/pay_invoice_debt_sheet.h"
#include "features/debts/presentation/sheets/invoice_settlement.h"
#include "features/debts/presentation/sheets/pay_line.h"
#include "standin/faults.h"
#include "standin/routes/debt_routes.h"
#include "support/snackbar_probe.h"
#include "support/widget_probe.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace zantiro;
using namespace zantiro::test;

namespace {

// A line as typed: its mode and amount, and for a cheque or a transfer its number.
struct Typed {
    PaymentType type;
    QString amount;
    // Left empty, the number field is not touched by fill(). A string of spaces is not empty, so
    // it is typed and reaches the sheet's own check.
    QString number = {};
};

// A payment as the stand-in received it.
struct Posted {
    QString type;
    QString amount;
    // The default is an explicit JSON null. A key absent from the body reads as undefined, which
    // does not equal null, so the comparison also demands that the key be sent.
    QJsonValue given = QJsonValue(QJsonValue::Null);
    QJsonValue rendered = QJsonValue(QJsonValue::Null);
};

// The search is recursive and returns a snapshot in the order the lines were added as children.
// Read it again after adding or removing a line.
QList<PayLine*> payLines(QWidget* sheet) { return sheet->findChildren<PayLine*>(); }

// Looking for QAbstractButton lets the same helper press push buttons and tool buttons. A missing
// button marks the test failed, but QVERIFY2 returns from this helper alone and the calling test
// runs on.
void click(QWidget* root, const char* name)
{
    auto* button = root->findChild<QAbstractButton*>(QLatin1StringView(name));
    QVERIFY2(button, name);
    QTest::mouseClick(button, Qt::LeftButton);
}

// Clears the field before typing, so the text replaces the proposed amount instead of following
// it. Keys are sent one at a time, which makes the sheet recompute as it would for an operator. An
// empty text just leaves the field cleared.
void type(PayLine* line, const char* field, const QString& text)
{
    auto* edit = line->findChild<QLineEdit*>(QLatin1StringView(field));
    edit->clear();
    QTest::keyClicks(edit, text);
}

// The combo keeps the mode as an int in its item data. A mode that is not offered gives index -1,
// which deselects the entry without failing here, so pass one of the four modes the sheet lists.
void choose(PayLine* line, PaymentType mode)
{
    auto* combo = line->findChild<QComboBox*>("lineMode");
    combo->setCurrentIndex(combo->findData(int(mode)));
}

// Types the lines into the sheet, adding one with "Ajouter un mode" after the first.
void fill(QWidget* sheet, const QList<Typed>& lines)
{
    // Expects a freshly opened sheet with its single line: entry 0 reuses that line, and each
    // later entry presses the button first so that index i exists.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            click(sheet, "addMode");
        PayLine* line = payLines(sheet).at(i);
        choose(line, lines.at(i).type);
        type(line, "lineAmount", lines.at(i).amount);
        if (!lines.at(i).number.isEmpty())
            type(line, "lineNumber", lines.at(i).number);
    }
}

} // namespace

// addColumn and QFETCH need these element lists known to the meta-type system. The macro has to
// stand at global scope, hence its place after the unnamed namespace.
Q_DECLARE_METATYPE(QList<Typed>)
Q_DECLARE_METATYPE(QList<Posted>)

class TestInvoiceSettlementSheet : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_f = std::make_unique<DebtFixture>();
        m_window = std::make_unique<QWidget>();
        m_window->resize(1000, 700);
        // A child widget counts as visible only while its parents are shown, and several tests
        // rely on isVisible().
        m_window->show();
        m_record = openInvoiceDebt(120);
        m_answer.reset();
    }
    void cleanup()
    {
        // The window goes first: sheets opened over it were handed the fixture's container, which
        // must still exist while they are destroyed.
        m_window.reset();
        m_f.reset();
    }

    void opensWithOneCashLine();
    void linesFillWhatIsStillOpen();
    void postsOtherModesFirstThenCash_data();
    void postsOtherModesFirstThenCash();
    void refusesAndSendsNothing_data();
    void refusesAndSendsNothing();
    void sendsTheInstrumentAsTyped();
    void aRefusedPostKeepsThoseRecorded_data();
    void aRefusedPostKeepsThoseRecorded();
    void paysAsTheSignedInUser();
    void aLostLineIsFoundAndTheNextGoOn_data();
    void aLostLineIsFoundAndTheNextGoOn();
    void aLineLeftUnconfirmedIsSettledFirst_data();
    void aLineLeftUnconfirmedIsSettledFirst();

private:
    // Opens a debt with nothing paid yet, remaining equal to total. The returned record is a copy
    // that does not follow later payments; read the debt from the book again when the current
    // remainder matters.
    standin::DebtRecord openInvoiceDebt(double total, const QString& number = QStringLiteral("FA-2026-0042"))
    {
        standin::DebtRecord debt;
        debt.saleId = 900;
        debt.saleCode = QStringLiteral("VTE-TEST");
        debt.documentNumber = number;
        debt.customerId = 3;
        debt.totalAmount = total;
        debt.remainingAmount = total;
        return m_f->book().openDebt(m_f->tenant(), debt);
    }
    QWidget* openSheet(const standin::DebtRecord& record)
    {
        // The callback is how the tests learn that a sheet has finished. It stores the reported
        // value in m_answer, so a second sheet in the same test needs m_answer reset beforehand.
        return openPayInvoiceDebtSheet(
            *m_f->container, owed(record), m_window.get(), [this](bool paid) { m_answer = paid; });
    }
    QWidget* openSheet() { return openSheet(m_record); }
    // Gives the requests received for m_record, including those that were refused, whereas
    // book().payments() gives what was recorded. Comparing the two tells a refused post from one
    // never sent. For another debt, call paymentsTo() with its id.
    QList<standin::HttpRequest> posted() const { return m_f->paymentsTo(m_record.id); }

    std::unique_ptr<DebtFixture> m_f;
    std::unique_ptr<QWidget> m_window;
    standin::DebtRecord m_record;
    // Empty while no sheet has reported back. Once set, true tells the opener that something was
    // or may have been recorded, and false that nothing was.
    std::optional<bool> m_answer;
};

void TestInvoiceSettlementSheet::opensWithOneCashLine()
{
    QWidget* sheet = openSheet();
    QCOMPARE(labelText(sheet, "sheetTitle"), "Encaisser — FA-2026-0042");
    QCOMPARE(labelText(sheet, "sheetRemaining"), "Reste à payer : 120.000 TND");
    const QList<PayLine*> lines = payLines(sheet);
    QCOMPARE(lines.size(), 1);
    QCOMPARE(lines.first()->findChild<QLineEdit*>("lineAmount")->text(), "120.000");
    QCOMPARE(lines.first()->findChild<QComboBox*>("lineMode")->currentText(), "Espèces");
    QCOMPARE(labelText(lines.first(), "lineAmountLabel"), "Montant (espèces)");
    // Cash needs no instrument, so its details stay hidden.
    QVERIFY(!lines.first()->findChild<QWidget*>("lineDetails")->isVisible());
    // The last remaining line cannot be removed. linesFillWhatIsStillOpen() checks that the button
    // comes alive with a second line and goes dead again when one is left.
    QVERIFY(!lines.first()->findChild<QToolButton*>("lineRemove")->isEnabled());
    QCOMPARE(labelText(sheet, "totalEntered"), "120.000 TND");
    QCOMPARE(labelText(sheet, "appliedAmount"), "120.000 TND");
    QVERIFY(!sheet->findChild<QWidget*>("changeRow")->isVisible());
    // The modes offered: no payment on account here.
    QComboBox* modes = lines.first()->findChild<QComboBox*>("lineMode");
    // Collected as a list so that the comparison covers the order of the modes as well as their
    // presence.
    QStringList offered;
    for (int i = 0; i < modes->count(); ++i)
        offered << modes->itemText(i);
    QCOMPARE(offered, QStringList({ "Espèces", "Carte bancaire", "Virement", "Chèque" }));

    // Without a document number the title names the sale.
    QWidget* unnumbered = openSheet(openInvoiceDebt(10, QString()));
    QCOMPARE(labelText(unnumbered, "sheetTitle"), "Encaisser — VTE-TEST");
}

void TestInvoiceSettlementSheet::linesFillWhatIsStillOpen()
{
    QWidget* sheet = openSheet();
    // Covered already: the new line takes nothing, by card.
    click(sheet, "addMode");
    // This list keeps the first two lines for the rest of the test. The third line, added later,
    // is not in it and is reached through a new payLines() call.
    QList<PayLine*> lines = payLines(sheet);
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines.at(1)->findChild<QComboBox*>("lineMode")->currentText(), "Carte bancaire");
    QCOMPARE(lines.at(1)->findChild<QLineEdit*>("lineAmount")->text(), "0.000");
    QCOMPARE(labelText(lines.at(1), "lineAmountLabel"), "Montant");
    QVERIFY(lines.at(0)->findChild<QToolButton*>("lineRemove")->isEnabled());

    // The first line drops from 120 to 50 and the second still holds 0, so the total is 50 and 70
    // is left open. Pressing the rest button on the second line then gives it 120 - 50 = 70.
    type(lines.at(0), "lineAmount", "50");
    QCOMPARE(labelText(sheet, "totalEntered"), "50.000 TND");
    // "Reste" gives a line what the others leave open.
    click(lines.at(1), "lineRest");
    QCOMPARE(lines.at(1)->findChild<QLineEdit*>("lineAmount")->text(), "70.000");
    // 50 + 70 covers the 120 again, so a third line is proposed with nothing.
    click(sheet, "addMode");
    QCOMPARE(payLines(sheet).at(2)->findChild<QLineEdit*>("lineAmount")->text(), "0.000");
    // Over what is owed, "Reste" never goes below nothing.
    type(lines.at(1), "lineAmount", "200");
    // The other lines hold 200 + 0, so the remainder for this one would be 120 - 200 = -80; it is
    // held at zero.
    click(lines.at(0), "lineRest");
    QCOMPARE(lines.at(0)->findChild<QLineEdit*>("lineAmount")->text(), "0.000");

    click(payLines(sheet).at(2), "lineRemove");
    // The count is read straight after this click, so a removed line must have left the sheet's
    // children by then. What remains is the first line at 0.000, hence the zero total.
    click(lines.at(1), "lineRemove");
    QCOMPARE(payLines(sheet).size(), 1);
    QVERIFY(!payLines(sheet).first()->findChild<QToolButton*>("lineRemove")->isEnabled());
    QCOMPARE(labelText(sheet, "totalEntered"), "0.000 TND");
}

void TestInvoiceSettlementSheet::postsOtherModesFirstThenCash_data()
{
    QTest::addColumn<QList<Typed>>("lines");
    QTest::addColumn<QString>("change"); // empty: no change row
    QTest::addColumn<QList<Posted>>("payments");
    QTest::addColumn<QString>("message");
    // The card takes 40 of the 120, leaving 80 for cash. The customer hands over 100, so the cash
    // payment is posted as 80 with 100 given and 20 rendered. Two rows share this list because the
    // typed order must not change the posted order.
    const QList<Posted> cardThenCash { { "CREDIT_CARD", "40.000" }, { "CASH", "80.000", 100, 20 } };
    QTest::newRow("as opened") << QList<Typed> { { PaymentType::CASH, "120" } } << ""
                               << QList<Posted> { { "CASH", "120.000" } } << "Facture encaissée.";
    QTest::newRow("cash 100, card 40")
        << QList<Typed> { { PaymentType::CASH, "100" }, { PaymentType::CARD, "40" } } << "20.000 TND"
        << cardThenCash << "Facture encaissée.";
    QTest::newRow("card 40, cash 100")
        << QList<Typed> { { PaymentType::CARD, "40" }, { PaymentType::CASH, "100" } } << "20.000 TND"
        << cardThenCash << "Facture encaissée.";
    // Cash lines use up the debt in typed order: the first is applied whole, leaving 70. The
    // second is posted as 70 with 100 given and 30 rendered, and the 50 line carries no change
    // figures.
    QTest::newRow("cash 50, cash 100")
        << QList<Typed> { { PaymentType::CASH, "50" }, { PaymentType::CASH, "100" } } << "30.000 TND"
        << QList<Posted> { { "CASH", "50.000" }, { "CASH", "70.000", 100, 30 } } << "Facture encaissée.";
    QTest::newRow("cash 50, partial")
        << QList<Typed> { { PaymentType::CASH, "50" } } << "" << QList<Posted> { { "CASH", "50.000" } }
        << "Paiement partiel enregistré.";
    // The comma is read as a decimal separator, so 20,5 is posted as 20.500. The emptied card line
    // is neither posted nor treated as an error.
    QTest::newRow("comma, empty line skipped")
        << QList<Typed> { { PaymentType::TRANSFER, "20,5", "VIR-1" }, { PaymentType::CARD, "" } } << ""
        << QList<Posted> { { "BANK_TRANSFER", "20.500" } } << "Paiement partiel enregistré.";
}

void TestInvoiceSettlementSheet::postsOtherModesFirstThenCash()
{
    QFETCH(QList<Typed>, lines);
    QFETCH(QString, change);
    QFETCH(QList<Posted>, payments);
    QFETCH(QString, message);
    QWidget* sheet = openSheet();
    fill(sheet, lines);
    // The change row shows only when cash exceeds what is left to pay, and it is up to date before
    // anything is submitted.
    QCOMPARE(sheet->findChild<QWidget*>("changeRow")->isVisible(), !change.isEmpty());
    if (!change.isEmpty())
        QCOMPARE(labelText(sheet, "changeAmount"), change);

    click(sheet, "submitSettlement");
    // Posting cannot be walked away from: the opener must hear what was recorded.
    QVERIFY(!sheet->findChild<QPushButton*>("cancelSettlement")->isEnabled());
    // Escape would normally close a dialog. It is pressed before the event loop has run on, while
    // the posts are still under way, and must neither close the sheet nor produce an answer.
    QTest::keyClick(sheet, Qt::Key_Escape);
    QVERIFY(!m_answer);
    // Runs the event loop until the posts are finished and the callback has fired; the requests
    // can be read only after that.
    QTRY_COMPARE(m_answer, std::optional<bool>(true));
    const QList<standin::HttpRequest> sent = posted();
    // Checked before the loop, which indexes the expected payments by the position of each
    // request.
    QCOMPARE(sent.size(), payments.size());
    QSet<QByteArray> keys;
    for (qsizetype i = 0; i < sent.size(); ++i) {
        const QJsonObject body = sent.at(i).jsonObject();
        QCOMPARE(body.value("paymentType"), QJsonValue(payments.at(i).type));
        QCOMPARE(body.value("amount"), QJsonValue(payments.at(i).amount));
        QCOMPARE(body.value("givenAmount"), payments.at(i).given);
        QCOMPARE(body.value("renderedAmount"), payments.at(i).rendered);
        QCOMPARE(body.value("cashierUserId"), QJsonValue(1));
        // isNull() is false for an absent key, so the field has to be present and null.
        QVERIFY(body.value("cashRegisterSessionId").isNull());
        keys.insert(sent.at(i).header("Idempotency-Key"));
    }
    // Each line is a submission of its own.
    QCOMPARE(keys.size(), sent.size());
    // Equal keys collapse in the set, so the size check proves them distinct. A single post with
    // an empty key would still pass it, which this line rules out.
    QVERIFY(!keys.contains(QByteArray()));
    QCOMPARE(m_f->book().payments(m_f->tenant(), m_record.id).size(), payments.size());
    QCOMPARE(shownSnackbar(m_window.get()), message);
}

void TestInvoiceSettlementSheet::refusesAndSendsNothing_data()
{
    QTest::addColumn<QList<Typed>>("lines");
    QTest::addColumn<QString>("message");
    // Only cash can exceed the debt, because only cash gives change. 130 by card against 120 is
    // refused, and the next row reaches the same 130 by adding 100 and 30 across two modes.
    QTest::newRow("card over what is owed")
        << QList<Typed> { { PaymentType::CARD, "130" } }
        << "Le total hors espèces (130.000) dépasse le reste à payer (120.000).";
    QTest::newRow("card and transfer over")
        << QList<Typed> { { PaymentType::CARD, "100" }, { PaymentType::TRANSFER, "30", "VIR-9" } }
        << "Le total hors espèces (130.000) dépasse le reste à payer (120.000).";
    QTest::newRow("nothing typed") << QList<Typed> { { PaymentType::CASH, "" } }
                                   << "Saisissez au moins un montant.";
    // A zero and a text that is no number both count as nothing entered, so the sheet gives the
    // same message as for an empty field.
    QTest::newRow("zeros") << QList<Typed> { { PaymentType::CASH, "0" }, { PaymentType::CARD, "abc" } }
                           << "Saisissez au moins un montant.";
    // Spaces alone do not count as a number.
    QTest::newRow("cheque without number")
        << QList<Typed> { { PaymentType::CHEQUE, "50", "   " } } << "Renseignez le numéro du chèque.";
    // The cash line is valid by itself, yet it is not sent either: one incomplete line holds back
    // the whole settlement.
    QTest::newRow("transfer without reference") << QList<Typed> { { PaymentType::CASH, "20" },
        { PaymentType::TRANSFER, "50" } } << "Renseignez la référence du virement.";
}

void TestInvoiceSettlementSheet::refusesAndSendsNothing()
{
    QFETCH(QList<Typed>, lines);
    QFETCH(QString, message);
    QWidget* sheet = openSheet();
    fill(sheet, lines);
    click(sheet, "submitSettlement");
    // The message appears on the sheet, which stays open for a correction. After a settlement the
    // tests look for it on the window instead, since the sheet has gone.
    QCOMPARE(shownSnackbar(sheet), message);
    QVERIFY(sheet->isVisible());
    QVERIFY(sheet->findChild<QPushButton*>("submitSettlement")->isEnabled());
    QVERIFY(!m_answer);
    // An empty log proves nothing while a request may still be on its way, so the test waits
    // before looking.
    QVERIFY(m_f->waitForWhatWasSent());
    QVERIFY(posted().isEmpty());
}

void TestInvoiceSettlementSheet::sendsTheInstrumentAsTyped()
{
    // The fixture's clock reads 1 January 2026.
    QWidget* sheet = openSheet();
    // 50 + 70 settles the 120 exactly. The spaces around the cheque number are there to show that
    // they are trimmed before sending.
    fill(sheet, { { PaymentType::CHEQUE, "50", " CH-1234 " }, { PaymentType::TRANSFER, "70", "VIR-77" } });
    const QList<PayLine*> lines = payLines(sheet);
    QCOMPARE(labelText(lines.at(0), "lineNumberLabel"), "N° chèque");
    QCOMPARE(labelText(lines.at(0), "lineDayLabel"), "Échéance");
    QCOMPARE(labelText(lines.at(1), "lineNumberLabel"), "Référence virement");
    QCOMPARE(labelText(lines.at(1), "lineDayLabel"), "Date");
    auto* day = lines.at(1)->findChild<QPushButton*>("lineDay");
    QCOMPARE(day->text(), "Sélectionner une date");
    type(lines.at(1), "lineBank", "  BIAT ");
    // The click has to return with the picker open; a picker run through exec() would block the
    // test here.
    QTest::mouseClick(day, Qt::LeftButton);
    auto* picker = sheet->findChild<QDialog*>("settlementDayPicker");
    QVERIFY(picker);
    auto* calendar = picker->findChild<QCalendarWidget*>();
    // With no day chosen yet, the calendar starts on the fixture's today. Its range runs from one
    // year before that day to five years after.
    QCOMPARE(calendar->selectedDate(), QDate(2026, 1, 1));
    QCOMPARE(calendar->minimumDate(), QDate(2025, 1, 1));
    QCOMPARE(calendar->maximumDate(), QDate(2031, 1, 1));
    // The signal is emitted directly because the calendar's days are not separate widgets that
    // could be clicked. The sheet takes the day from this signal.
    emit calendar->clicked(QDate(2026, 3, 15));
    QCOMPARE(day->text(), "2026-03-15");

    click(sheet, "submitSettlement");
    QTRY_COMPARE(m_answer, std::optional<bool>(true));
    const QList<standin::HttpRequest> sent = posted();
    QCOMPARE(sent.size(), 2);
    // A cheque with its number alone sends the number alone.
    const QJsonObject cheque = sent.at(0).jsonObject();
    QCOMPARE(cheque.value("paymentType"), QJsonValue("CHECK"));
    QCOMPARE(cheque.value("numberInstrument"), QJsonValue("CH-1234"));
    // Unfilled instrument fields are left out of the body altogether, unlike givenAmount and
    // renderedAmount, which are sent as null.
    QVERIFY(!cheque.contains("bank"));
    QVERIFY(!cheque.contains("dueDate"));
    const QJsonObject transfer = sent.at(1).jsonObject();
    QCOMPARE(transfer.value("paymentType"), QJsonValue("BANK_TRANSFER"));
    QCOMPARE(transfer.value("bank"), QJsonValue("BIAT"));
    QCOMPARE(transfer.value("numberInstrument"), QJsonValue("VIR-77"));
    // The chosen day travels as midnight with milliseconds and no zone suffix.
    QCOMPARE(transfer.value("dueDate"), QJsonValue("2026-03-15T00:00:00.000"));
    QCOMPARE(shownSnackbar(m_window.get()), "Facture encaissée.");
}

void TestInvoiceSettlementSheet::aRefusedPostKeepsThoseRecorded_data()
{
    QTest::addColumn<int>("refusedAt"); // 1 for the first post
    QTest::addColumn<bool>("answer");
    // The card payment is already recorded when the cash is refused, so the opener must still hear
    // true. When the first post is refused, nothing was recorded and the answer is false.
    QTest::newRow("the second refused") << 2 << true;
    QTest::newRow("the first refused") << 1 << false;
}

void TestInvoiceSettlementSheet::aRefusedPostKeepsThoseRecorded()
{
    QFETCH(int, refusedAt);
    QFETCH(bool, answer);
    standin::StandinServer& server = m_f->server;
    int calls = 0;
    // Stands in for the usual payment route during this row. The chosen call gets a 409 and the
    // others go to the normal handler, so they are really recorded in the book.
    server.route("POST", "/api/debts/{id}/payments", [&](const standin::HttpRequest& request) {
        if (++calls == refusedAt)
            return standin::Answer::problem(409, "Conflict", "Caisse fermée entre-temps", {}, {});
        return standin::answerDebtPayment(server, request);
    });
    QWidget* sheet = openSheet();
    // The cheque line has no number, but its amount is zero, so it is skipped before the number
    // would be asked for and does not block the submission.
    fill(sheet, { { PaymentType::CASH, "80" }, { PaymentType::CARD, "40" }, { PaymentType::CHEQUE, "0" } });
    click(sheet, "submitSettlement");
    QTRY_COMPARE(m_answer, std::optional<bool>(answer));
    QCOMPARE(shownSnackbar(m_window.get()), "Caisse fermée entre-temps");
    // The card went first; nothing after the refused post was sent.
    QCOMPARE(posted().size(), refusedAt);
    const QList<standin::DebtPaymentRecord> kept = m_f->book().payments(m_f->tenant(), m_record.id);
    // With the second post refused, two requests arrived and one payment was kept; with the first
    // refused, one arrived and none was kept.
    QCOMPARE(kept.size(), refusedAt - 1);
    if (!kept.isEmpty())
        QCOMPARE(kept.first().paymentType, "CREDIT_CARD");
    // 120 - 40 by card leaves 80; without the card payment the full 120 is still owed.
    QCOMPARE(m_f->book().debt(m_f->tenant(), m_record.id)->remainingAmount, answer ? 80.0 : 120.0);
}

void TestInvoiceSettlementSheet::aLostLineIsFoundAndTheNextGoOn_data()
{
    QTest::addColumn<QStringList>("faults");
    QTest::addColumn<int>("recorded");
    QTest::addColumn<QString>("message");
    const QString post = QStringLiteral("POST /api/debts/*/payments");
    // The card payment is recorded although its answer cannot be read. The sheet finds it in the
    // payment history, so the cash follows and two payments are recorded.
    QTest::newRow("the card's answer cut, found in the history")
        << QStringList { post + " malformed" } << 2 << QStringLiteral("Facture encaissée.");
    QTest::newRow("the card's answer lost, the history unread")
        << QStringList { post + " reset", QStringLiteral("GET /api/debts/*/payments status=502") } << 1
        << QStringLiteral(
               "La connexion au serveur a été coupée avant sa réponse. Le paiement n'est pas confirmé : "
               "réessayez, ce ne sera pas fait deux fois.");
}

// A line whose answer is lost is looked for before anything else goes: found, the next lines go
// on; not found, the sheet stops there and the editor reads the invoice again.
void TestInvoiceSettlementSheet::aLostLineIsFoundAndTheNextGoOn()
{
    QFETCH(QStringList, faults);
    QFETCH(int, recorded);
    QFETCH(QString, message);
    for (const QString& words : faults)
        m_f->server.faults().add(*standin::Fault::parse(words));
    QWidget* sheet = openSheet();
    fill(sheet, { { PaymentType::CASH, "80" }, { PaymentType::CARD, "40" } });
    click(sheet, "submitSettlement");
    // True even when the card is unconfirmed: the payment may exist, so the opener has to read the
    // invoice again.
    QTRY_COMPARE(m_answer, std::optional<bool>(true));
    QCOMPARE(shownSnackbar(m_window.get()), message);
    QCOMPARE(m_f->book().payments(m_f->tenant(), m_record.id).size(), recorded);
    // As many requests as recorded payments means that the lost card payment was looked up, not
    // posted a second time.
    QCOMPARE(posted().size(), recorded);
}

void TestInvoiceSettlementSheet::aLineLeftUnconfirmedIsSettledFirst_data()
{
    QTest::addColumn<bool>("retyped"); // cash 80 typed in place of the card line shown
    QTest::addColumn<bool>("stillUnknown"); // the card sent again loses its answer too
    QTest::addColumn<QString>("answer"); // to the question before a second payment
    QTest::addColumn<QStringList>("paid"); // the debt's payments in the end
    QTest::addColumn<QString>("message");
    // An empty answer means that no question is expected: sending the unconfirmed payment as shown
    // adds no second payment. Only 40 of 120 is paid, hence the partial message.
    QTest::newRow("opened again, sent as it was")
        << false << false << "" << QStringList { "CREDIT_CARD 40.000" }
        << QStringLiteral("Paiement partiel enregistré.");
    QTest::newRow("opened again, retyped, paid too")
        << true << false << "yes" << QStringList { "CREDIT_CARD 40.000", "CASH 80.000" }
        << QStringLiteral("Facture encaissée.");
    // Declining the second payment still ends the sheet with true, because the first one is now
    // confirmed.
    QTest::newRow("opened again, retyped, only the first")
        << true << false << "no" << QStringList { "CREDIT_CARD 40.000" }
        << QStringLiteral("Le paiement de 40.000 est enregistré.");
    QTest::newRow("opened again, retyped, the first still unknown")
        << true << true << "yes" << QStringList { "CREDIT_CARD 40.000", "CASH 80.000" }
        << QStringLiteral("Facture encaissée.");
}

// A line whose answer is lost and cannot be read back stays the debt's unconfirmed payment: the
// sheet opened again shows it and sends it as it was; lines typed in its place go only once it is
// settled, and only when the operator says yes to a second payment.
void TestInvoiceSettlementSheet::aLineLeftUnconfirmedIsSettledFirst()
{
    QFETCH(bool, retyped);
    QFETCH(bool, stillUnknown);
    QFETCH(QString, answer);
    QFETCH(QStringList, paid);
    QFETCH(QString, message);
    const QStringList lostAndUnread { QStringLiteral("POST /api/debts/*/payments reset"),
        QStringLiteral("GET /api/debts/*/payments status=502") };
    const auto arm = [this](const QStringList& words) {
        for (const QString& fault : words)
            m_f->server.faults().add(*standin::Fault::parse(fault));
    };
    // Renders each recorded payment as its type and amount, such as "CREDIT_CARD 40.000", so that
    // one comparison covers count, order and content.
    const auto payments = [this] {
        QStringList found;
        for (const standin::DebtPaymentRecord& p : m_f->book().payments(m_f->tenant(), m_record.id))
            found << p.paymentType + QLatin1Char(' ') + debtAmountText(p.amount);
        return found;
    };
    arm(lostAndUnread);
    QWidget* sheet = openSheet();
    fill(sheet, { { PaymentType::CASH, "80" }, { PaymentType::CARD, "40" } });
    click(sheet, "submitSettlement");
    QTRY_COMPARE(m_answer, std::optional<bool>(true));
    QCOMPARE(payments(), QStringList { "CREDIT_CARD 40.000" });

    // The editor read the invoice again: 80 left. The sheet shows the card payment, unconfirmed.
    m_answer.reset();
    // The sheet may close and be deleted while the waits below run the event loop. QPointer then
    // turns null, and the waits stop on !again instead of touching a dead widget.
    QPointer<QWidget> again = openSheet(*m_f->book().debt(m_f->tenant(), m_record.id));
    // The unconfirmed card payment takes the place of the usual cash proposal, which would have
    // been the remaining 80.
    QCOMPARE(payLines(again).size(), 1);
    QCOMPARE(payLines(again).first()->value().paymentType, PaymentType::CARD);
    QCOMPARE(payLines(again).first()->value().amountText, QStringLiteral("40.000"));
    QVERIFY(labelText(again, "unconfirmedNote").startsWith("Le paiement de 40.000 n'est pas confirmé"));
    if (retyped) {
        choose(payLines(again).first(), PaymentType::CASH);
        type(payLines(again).first(), "lineAmount", "80");
    }
    if (stillUnknown)
        arm(lostAndUnread);
    // Submitting settles the earlier card payment first, whatever the line now says. A retyped
    // line is a separate payment that waits for that outcome.
    click(again, "submitSettlement");
    if (stillUnknown) {
        // Nothing of the cash went: the sheet keeps it and says the card is still unconfirmed.
        QTRY_VERIFY(
            !again || shownSnackbar(again).contains(QStringLiteral("L'envoi précédent n'est pas confirmé")));
        QVERIFY(again);
        // The message can show before the sheet has finished its work, so the test waits for the
        // button before pressing it again.
        QTRY_VERIFY(again->findChild<QPushButton*>("submitSettlement")->isEnabled());
        // The text is still "80" as typed, not reformatted, so the operator's entry survived the
        // failed attempt.
        QCOMPARE(payLines(again).first()->value().amountText, QStringLiteral("80"));
        QCOMPARE(payments(), QStringList { "CREDIT_CARD 40.000" });
        QVERIFY(!m_answer);
        // No faults are added before this attempt, so the card can be confirmed and the question
        // about the cash follows.
        click(again, "submitSettlement");
    }
    if (!answer.isEmpty()) {
        QDialog* question = nullptr;
        // The pointer is assigned inside the condition, so it is ready once the dialog is visible.
        // If the sheet vanished instead, it stays null and the next check fails.
        QTRY_VERIFY(
            !again || ((question = again->findChild<QDialog*>(kSecondWriteDialog)) && question->isVisible()));
        QVERIFY(question);
        QCOMPARE(labelText(question, "secondWrite_text"),
            QStringLiteral("Le paiement de 40.000 est enregistré. Enregistrer aussi 80.000 ?"));
        // While the question is open the cash must not have been recorded; it goes only after a
        // yes.
        QCOMPARE(payments(), QStringList { "CREDIT_CARD 40.000" });
        click(question, answer == u"yes" ? "secondWrite_confirm" : "secondWrite_cancel");
    }
    QTRY_COMPARE(m_answer, std::optional<bool>(true));
    QCOMPARE(shownSnackbar(m_window.get()), message);
    QCOMPARE(payments(), paid);
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
    // The card only ever went under its own key; the cash under another.
    const QList<standin::HttpRequest> sent = posted();
    QByteArray cardKey;
    for (const standin::HttpRequest& request : sent) {
        const bool card = request.jsonObject().value("paymentType") == QJsonValue("CREDIT_CARD");
        if (card && cardKey.isEmpty())
            cardKey = request.header("Idempotency-Key");
        if (card)
            QCOMPARE(request.header("Idempotency-Key"), cardKey);
        else
            QVERIFY(request.header("Idempotency-Key") != cardKey);
    }
}

void TestInvoiceSettlementSheet::paysAsTheSignedInUser()
{
    // Replaces the stored user before the sheet opens. The other tests post as user 1, so an id of
    // 2 shows that the cashier is taken from the session.
    m_f->preferences.setString(SessionService::kUser, QStringLiteral(R"({"id":2,"username":"caissier"})"));
    click(openSheet(), "submitSettlement");
    QTRY_COMPARE(m_answer, std::optional<bool>(true));
    QCOMPARE(posted().last().jsonObject().value("cashierUserId"), QJsonValue(2));

    // Signed out: nothing is sent, and the sheet stays.
    m_answer.reset();
    m_f->preferences.remove(SessionService::kUser);
    // The first invoice is paid by now, so a second one is opened. posted() looks at m_record,
    // which is why the check below asks for this debt's id.
    const standin::DebtRecord other = openInvoiceDebt(30);
    QWidget* sheet = openSheet(other);
    click(sheet, "submitSettlement");
    QCOMPARE(shownSnackbar(sheet), NoSignedInUserError::message());
    QVERIFY(sheet->isVisible());
    QVERIFY(m_f->paymentsTo(other.id).isEmpty());
    QVERIFY(!m_answer);
}

// Supplies main() with an application object suited to widgets. The moc output is included below
// because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(TestInvoiceSettlementSheet)
#include "test_invoice_settlement_sheet.moc"
