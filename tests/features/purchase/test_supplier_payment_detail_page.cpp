// The supplier payment editor against the stand-in: the line dialog, a payment opened for one
// receipt order and its replaced line, the automatic allocation over the walk-through supplier,
// the advance question, a validation that failed, an edited draft, leaving, the supplier picker and
// the balance cards; screenshots in French and Arabic, wide and narrow.
#include "purchase_fixture.h"

#include "common/widgets/circular_progress_indicator.h"
#include "common/widgets/kit/status_badge.h"
#include "common/widgets/second_write.h"
#include "common/widgets/ui_locale.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "features/purchase/supplier_payment/presentation/supplier_balance_card.h"
#include "features/purchase/supplier_payment/presentation/supplier_payment_detail_page.h"
#include "features/purchase/supplier_payment/presentation/supplier_payment_line_dialog.h"
#include "features/purchase/supplier_payment/presentation/supplier_selector.h"
#include "standin/books/supplier_payment_book.h"
#include "standin/routes/routes.h"
#include "support/dialog_probe.h"
#include "support/list_probe.h"
#include "support/snackbar_probe.h"
#include "support/test_output.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QToolButton>

using namespace zantiro;
using namespace zantiro::test;

namespace {

// Creations are posted to exactly this path, while searches, validations and cancellations have
// longer ones. Counting requests to it therefore counts creations alone.
const QString kCreate = QStringLiteral("/api/supplier-payments");
const QString kTenant = standin::demo::companyCode.toString();

// Looks for a visible top-level dialog by object name. Visibility matters because a closed dialog
// can remain among the top-level widgets until it is deleted. Gives null when none is shown, which
// tests also use to prove that no question was asked.
QDialog* shownDialog(const QString& name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible() && d->objectName() == name)
            return d;
    return nullptr;
}

// Waits for the dialog, then clicks the button whose object name is the dialog's name plus the
// suffix: "supplier_payment_leave_dialog" with "_confirm", for example. It returns false if the
// dialog or the button does not turn up, so calls belong inside QVERIFY.
bool answer(const QString& dialog, const char* button)
{
    QDialog* shown = nullptr;
    if (!QTest::qWaitFor([&] { return (shown = shownDialog(dialog)) != nullptr; }))
        return false;
    auto* target = shown->findChild<QPushButton*>(dialog + QLatin1String(button));
    if (!target)
        return false;
    QTest::mouseClick(target, Qt::LeftButton);
    return true;
}

// Gives an empty object when the body is not a JSON object, so comparing with a filled object is a
// sound check but comparing with an empty one is not.
QJsonObject bodyOf(const standin::HttpRequest& request)
{
    return QJsonDocument::fromJson(request.body).object();
}

// Opens the editor on top of a plain first page, as the application's navigator would. Once
// pushed, the page belongs to the navigator and the pointer kept here is only borrowed; after the
// editor has closed, tests look at closed, left() and the navigator's snackbar instead of the
// page.
struct OpenEditor {
    NavigatorWindow window;
    SupplierPaymentDetailPage* page = nullptr;
    // Empty while the editor is open, then true if it closed after a save and false if it was
    // left. It is shared with the callback, which keeps the value alive whichever of the two is
    // destroyed first.
    std::shared_ptr<std::optional<bool>> closed = std::make_shared<std::optional<bool>>();

    OpenEditor(PurchaseFixture& f, SupplierPaymentDetailPageParams params, int width = 1280)
        : window(std::make_unique<QWidget>(), width)
    {
        // The callback must be set before the parameters are moved into the page.
        params.onClosed = [closed = closed](bool saved) { *closed = saved; };
        auto owned = std::make_unique<SupplierPaymentDetailPage>(*f.container, std::move(params));
        page = owned.get();
        window.navigator.push(std::move(owned));
    }
    // A depth of 1 means that only the plain first page remains.
    bool left() const { return window.navigator.depth() == 1; }
};

// Adds a line through the dialog, as typed.
bool addLine(
    SupplierPaymentDetailPage* page, const QString& type, const QString& amount, const QString& received = {})
{
    // Opening returns before the user has answered, so the dialog is looked for afterwards. Each
    // failure returns false, and a dialog left open that way is rejected by cleanup().
    page->openPaymentLineDialog();
    SupplierPaymentLineDialog* dialog = nullptr;
    if (!QTest::qWaitFor([&] { return (dialog = openDialogOf<SupplierPaymentLineDialog>()) != nullptr; }))
        return false;
    dialog->setPaymentType(type);
    dialog->amountField()->setText(amount);
    // A cash line cannot be added without an amount received. When the test gives none, the exact
    // amount is typed, which leaves no change to give back.
    if (type == u"CASH")
        dialog->receivedField()->setText(received.isEmpty() ? amount : received);
    // Cheques and bills need a bank and a due date before the button is enabled. These fixed
    // values are also what the older draft in anOlderTwinIsNotTakenForTheSave copies, so changing
    // them here means changing them there.
    if (type == u"CHECK" || type == u"TRAITE") {
        dialog->bankField()->setText(QStringLiteral("BIAT"));
        dialog->numberField()->setText(QStringLiteral("CHQ-1"));
        dialog->setDueDate(QDate(2026, 3, 31));
    }
    if (!dialog->addButton()->isEnabled())
        return false;
    QTest::mouseClick(dialog->addButton(), Qt::LeftButton);
    return true;
}

} // namespace

// Most tests follow one path: open an editor through OpenEditor, choose the seeded supplier, add
// lines through the dialog, press a footer button, then compare the page, the requests recorded by
// the server and the payments in its book. The book is read directly, so checking it adds no
// request to the counts.
class TestSupplierPaymentDetailPage : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The time zone and the French locale are fixed because the tests compare dates and French
        // texts literally. A test that switches the locale has to put French back for those that
        // follow.
        qputenv("TZ", "Africa/Tunis");
        AppTheme::apply(*qApp);
        applyUiLocale(QLocale(QLocale::French, QLocale::France));
    }
    void init()
    {
        m_f = std::make_unique<PurchaseFixture>();
        // Adds the supplier used by most tests, with a draft of its own and two open receipt
        // orders. The tests rely on 120 due on the first and 80 on the second, 200 together, so a
        // change in the seeded amounts changes the expected figures throughout.
        standin::seedSupplierPaymentEditorDemo(m_f->server);
        const QJsonObject atlas = *m_f->supplierWithCode(QStringLiteral("FRS-090"));
        m_atlas.id = atlas.value("id").toInteger();
        m_atlas.code = QStringLiteral("FRS-090");
        m_atlas.raisonSociale = QStringLiteral("Atlas Emballages");
        const QJsonArray open = book().openReceiptOrders(kTenant, *m_atlas.id);
        QCOMPARE(open.size(), 2);
        // The order of the list matters: the automatic allocation fills the first order before the
        // second, and the expected splits are written for m_a first.
        m_a = open.at(0).toObject().value("id").toInteger();
        m_b = open.at(1).toObject().value("id").toInteger();
    }
    void cleanup()
    {
        // A test that stopped halfway can leave a dialog open. It is rejected first so that it
        // does not stay over the next test.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible())
                d->reject();
        // Every request answered, but those a fault closed without an answer.
        const bool settled = QTest::qWaitFor([&] {
            return std::ranges::count_if(m_f->server.requests(), [](const auto& r) { return r.status == 0; })
                <= m_resets;
        });
        // Reset for the next test, which counts its own faults from zero.
        m_resets = 0;
        QCoreApplication::processEvents();
        m_f.reset();
        // Checked last because QVERIFY returns from the function on failure. Placed earlier, it
        // would skip the fixture's teardown and carry one test's trouble into the next.
        QVERIFY(settled);
    }

    void theDialogAsksWhatTheTypeNeeds_data();
    void theDialogAsksWhatTheTypeNeeds();
    void theDialogClearsOnATypeChange();
    void aPasteIsTakenWhole();
    void aTargetedDraftSendsOneCashLine();
    void aReplacedLineKeepsTheAmount();
    void tabReadsThePageInOrder_data();
    void tabReadsThePageInOrder();
    void cashOverTwoOrdersIsValidated();
    void anAdvanceIsAsked_data();
    void anAdvanceIsAsked();
    void aFailedValidationOnlyValidatesNext();
    void anEditedDraftIsReplaced();
    void aLostAnswerPaysOnce_data();
    void aLostAnswerPaysOnce();
    void aChangeAfterALostAnswerPaysOnce_data();
    void aChangeAfterALostAnswerPaysOnce();
    void anOlderTwinIsNotTakenForTheSave_data();
    void anOlderTwinIsNotTakenForTheSave();
    void anEditorOpenedAgainGoesOnWithItsUnconfirmedPayment_data();
    void anEditorOpenedAgainGoesOnWithItsUnconfirmedPayment();
    void manualAllocationIsCapped();
    void leavingAsks_data();
    void leavingAsks();
    void theSelectorListsEachSupplierOnce();
    void balanceCards();
    void theHeadersReadWhole_data();
    void theHeadersReadWhole();
    void savesScreenshots();

private:
    standin::SupplierPaymentBook& book() { return m_f->server.book<standin::SupplierPaymentBook>(); }
    QList<standin::HttpRequest> creates() const { return m_f->server.requestsTo(kCreate, "POST"); }
    // The walk-through supplier's payments not cancelled, the demo's draft aside.
    QList<QJsonObject> atlasPayments(qint64 except)
    {
        // Passing 0 leaves nobody out, as no payment has that id; tests do so to find the seeded
        // draft first, then pass its id to see only what they made themselves.
        QList<QJsonObject> found;
        for (const QJsonObject& payment : book().search(kTenant, {}, false))
            if (payment.value("supplierId").toInteger() == *m_atlas.id
                && payment.value("id").toInteger() != except
                && payment.value("status").toString() != u"CANCELED")
                found << payment;
        return found;
    }
    // The walk-through supplier chosen, its receipt orders shown.
    void chooseAtlas(SupplierPaymentDetailPage* page)
    {
        page->chooseSupplier(m_atlas);
        // The text appears once the receipt orders are shown. Without the wait, a line could be
        // added while there is still nothing to allocate it to.
        QTRY_VERIFY(page->allocationAreaText().contains(QStringLiteral("Répartition automatique")));
    }

    std::unique_ptr<PurchaseFixture> m_f;
    Fournisseur m_atlas;
    // The supplier's first and second open receipt orders, set by init(): 120 due on m_a and 80 on
    // m_b.
    qint64 m_a = 0;
    qint64 m_b = 0;
    // How many requests a test expects to stay without an answer. A test that adds a fault closing
    // the connection must raise it, or cleanup() waits in vain and fails.
    qsizetype m_resets = 0;
};

void TestSupplierPaymentDetailPage::theDialogAsksWhatTheTypeNeeds_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("received");
    QTest::addColumn<QString>("bank");
    QTest::addColumn<bool>("dated");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("change");
    // Received 120,5 for 100 gives 20.500 back, so a comma is read as a decimal mark and the
    // change has three decimals. With nothing received the change stays at 0.000 rather than going
    // negative, and the line cannot be added.
    QTest::newRow("cash with change") << "CASH"
                                      << "100"
                                      << "120,5"
                                      << "" << false << true << "Rendu: 20.500";
    QTest::newRow("cash not received") << "CASH"
                                       << "100"
                                       << ""
                                       << "" << false << false << "Rendu: 0.000";
    QTest::newRow("cash exact") << "CASH"
                                << "100"
                                << "100"
                                << "" << false << true << "Rendu: 0.000";
    QTest::newRow("no amount") << "BANK_TRANSFER"
                               << ""
                               << ""
                               << "" << false << false << "";
    QTest::newRow("transfer") << "BANK_TRANSFER"
                              << "50"
                              << ""
                              << "" << false << true << "";
    // A cheque needs both a bank and a due date. This row lacks the date; the later one with three
    // spaces as its bank shows that blanks count as missing.
    QTest::newRow("cheque undated") << "CHECK"
                                    << "50"
                                    << ""
                                    << "BIAT" << false << false << "";
    QTest::newRow("cheque dated") << "CHECK"
                                  << "50"
                                  << ""
                                  << "BIAT" << true << true << "";
    QTest::newRow("cheque, blank bank") << "CHECK"
                                        << "50"
                                        << ""
                                        << "   " << true << false << "";
    QTest::newRow("bill dated") << "TRAITE"
                                << "50"
                                << ""
                                << "STB" << true << true << "";
}

void TestSupplierPaymentDetailPage::theDialogAsksWhatTheTypeNeeds()
{
    QFETCH(QString, type);
    QFETCH(QString, amount);
    QFETCH(QString, received);
    QFETCH(QString, bank);
    QFETCH(bool, dated);
    QFETCH(bool, enabled);
    QFETCH(QString, change);
    // Without a suggested amount the field starts empty, not at zero.
    SupplierPaymentLineDialog dialog(std::nullopt, nullptr);
    QVERIFY(dialog.amountField()->text().isEmpty());
    dialog.setPaymentType(type);
    dialog.amountField()->setText(amount);
    // Each field is filled whatever the type is. The checks on the resulting line then show that
    // values which do not belong to the type, such as a cheque number typed on a transfer, do not
    // make a transfer look like a cheque.
    dialog.receivedField()->setText(received);
    dialog.bankField()->setText(bank);
    dialog.numberField()->setText(QStringLiteral("N-7"));
    if (dated)
        dialog.setDueDate(QDate(2026, 3, 31));
    QCOMPARE(dialog.addButton()->isEnabled(), enabled);
    // The dialog is never shown here, so isVisible() would be false for each field. isVisibleTo()
    // asks whether the field would be seen if the dialog were open.
    QCOMPARE(dialog.receivedField()->isVisibleTo(&dialog), type == u"CASH");
    QCOMPARE(dialog.bankField()->isVisibleTo(&dialog), type == u"CHECK" || type == u"TRAITE");
    if (!change.isEmpty())
        QCOMPARE(dialog.changeLabel()->text(), change);
    if (!enabled)
        return;
    const SupplierPaymentLineRequestModel line = dialog.line();
    QCOMPARE(*line.paymentType, type);
    QCOMPARE(line.amount, SupplierPaymentLineDialog::parse(amount));
    // The dialog leaves the key empty; lines receive theirs, "ln-0" and so on, on the page.
    QVERIFY(!line.lineKey);
    QCOMPARE(line.givenAmount.has_value(), type == u"CASH");
    // Among the rows that get this far, the dated ones are the cheque and the bill, so the flag
    // also tells whether a bank is expected. The bank is compared trimmed, and the date goes out
    // as midnight with no time zone.
    QCOMPARE(line.bank, dated ? std::optional<QString>(bank.trimmed()) : std::nullopt);
    QCOMPARE(line.dueDate,
        dated ? std::optional<QString>(QStringLiteral("2026-03-31T00:00:00.000")) : std::nullopt);
    if (type == u"CASH" && received == u"120,5") {
        QCOMPARE(*line.givenAmount, 120.5);
        QCOMPARE(*line.renderedAmount, 20.5);
    }
}

void TestSupplierPaymentDetailPage::theDialogClearsOnATypeChange()
{
    SupplierPaymentLineDialog dialog(100.0004, nullptr);
    // A suggested amount is shown to three decimals, so 100.0004 appears as 100.000.
    QCOMPARE(dialog.amountField()->text(), QStringLiteral("100.000"));
    dialog.setPaymentType(QStringLiteral("CHECK"));
    dialog.bankField()->setText(QStringLiteral("BIAT"));
    dialog.numberField()->setText(QStringLiteral("7"));
    dialog.setDueDate(QDate(2026, 3, 31));
    QCOMPARE(dialog.dueDateButton()->text(), QStringLiteral("2026-03-31"));
    dialog.setPaymentType(QStringLiteral("TRAITE")); // keeps all three
    QVERIFY(dialog.addButton()->isEnabled());
    QCOMPARE(dialog.bankField()->text(), QStringLiteral("BIAT"));
    // Cash uses none of the three cheque details, so they are emptied and not merely hidden.
    // Otherwise they would come back, or be sent, if the user changed the type again.
    dialog.setPaymentType(QStringLiteral("CASH"));
    QVERIFY(dialog.bankField()->text().isEmpty() && dialog.numberField()->text().isEmpty());
    QCOMPARE(dialog.dueDateButton()->text(), QStringLiteral("Choisir"));
    dialog.receivedField()->setText(QStringLiteral("150"));
    // This goes through the combo box as a user would, where the earlier changes called the
    // setter. Both ways must clear the fields alike.
    dialog.typeBox()->setCurrentIndex(dialog.typeBox()->findData(QStringLiteral("TRAITE")));
    QCOMPARE(dialog.paymentType(), QStringLiteral("TRAITE"));
    QVERIFY(dialog.receivedField()->text().isEmpty());
    // The line holds the amount rounded to three decimals, even when more were typed: 100.0004
    // becomes 100.0.
    dialog.amountField()->setText(QStringLiteral("100.0004"));
    QCOMPARE(dialog.line().amount, 100.0);
}

// The app's amount fields take a grouped paste whole: "1 234,5" is 1234.5, not refused.
void TestSupplierPaymentDetailPage::aPasteIsTakenWhole()
{
    SupplierPaymentLineDialog dialog(std::nullopt, nullptr);
    dialog.setPaymentType(QStringLiteral("BANK_TRANSFER"));
    QApplication::clipboard()->setText(QStringLiteral("1 234,5"));
    dialog.amountField()->setFocus();
    // The grouping space is dropped and the decimal comma kept, so the field shows "1234,5" and
    // the line holds 1234.5.
    dialog.amountField()->paste();
    QCOMPARE(dialog.amountField()->text(), QStringLiteral("1234,5"));
    QCOMPARE(dialog.line().amount, 1234.5);
    // A paste that is not a number is refused whole. The field keeps its former text instead of
    // taking the leading "12".
    QApplication::clipboard()->setText(QStringLiteral("12abc"));
    dialog.amountField()->paste();
    QCOMPARE(dialog.amountField()->text(), QStringLiteral("1234,5"));
}

void TestSupplierPaymentDetailPage::aTargetedDraftSendsOneCashLine()
{
    // A fixed answer is enough, as receipt order 41 need not exist for the request to be checked.
    // Its id, 900, is the one looked for at the end to show that no validation followed.
    m_f->server.answerWith("POST", kCreate,
        standin::Answer::json(
            201, QJsonObject { { "id", 900 }, { "supplierId", 7 }, { "status", "DRAFT" } }));
    SupplierPaymentDetailPageParams params;
    params.supplierId = 7;
    params.receiptOrderId = 41;
    // The extra 0.0004 must be gone from the request, where the amount, the allocation and the
    // cash given are all 250.0.
    params.prefillAmount = 250.0004;
    params.targetsReceiptOrder = true;
    params.receiptOrderNumber = QStringLiteral("  ");
    OpenEditor open(*m_f, params);
    QCOMPARE(open.page->title(), QStringLiteral("Ajouter un règlement pour ce BE"));
    QVERIFY(!open.page->supplierPicker()->isEnabled());
    QTRY_COMPARE(open.page->lineTexts().size(), 1);
    // No supplier name was passed, so the label falls back on the id. The receipt order does the
    // same below: a number made of blanks counts as none, and "BE #41" is shown.
    QTRY_COMPARE(open.page->supplierLabel(), QStringLiteral("Fournisseur #7"));
    // The payment is meant for one receipt order, so its amount must not be spread over the
    // supplier's others.
    QVERIFY(!open.page->state().autoAllocateEnabled());
    // Not among supplier 7's open receipt orders.
    QTRY_VERIFY(open.page->targetCardText().contains(
        QStringLiteral("Ce BE n'est plus disponible (déjà réglé ou modifié).")));
    QVERIFY(open.page->targetCardText().contains(QStringLiteral("BE #41")));
    QCOMPARE(open.page->summaryTexts().first(), QStringLiteral("Répartition complète"));
    QTRY_VERIFY(open.page->draftButton()->isEnabled());
    QTest::mouseClick(open.page->draftButton(), Qt::LeftButton);
    QTRY_COMPARE(*open.closed, std::optional<bool>(true));
    QVERIFY(!shownDialog(QStringLiteral("supplier_payment_advance_dialog")));
    QCOMPARE(creates().size(), 1);
    // The object is compared as a whole, so an unexpected extra member would fail as surely as a
    // missing one. The allocation names "ln-0", the key of the line sent with it.
    const QJsonObject expected {
        { "supplierId", 7 },
        { "amount", 250.0 },
        { "allocations",
            QJsonArray { QJsonObject {
                { "receiptOrderId", 41 }, { "allocatedAmount", 250.0 }, { "paymentLineKey", "ln-0" } } } },
        { "paymentLines",
            QJsonArray { QJsonObject { { "lineKey", "ln-0" }, { "paymentType", "CASH" }, { "amount", 250.0 },
                { "givenAmount", 250.0 }, { "renderedAmount", 0.0 } } } },
    };
    QCOMPARE(bodyOf(creates().first()), expected);
    QTRY_COMPARE(shownSnackbar(&open.window.navigator), QStringLiteral("Brouillon de règlement créé."));
    // Saving a draft creates the payment and stops there.
    QVERIFY(m_f->server.requestsTo(QStringLiteral("/api/supplier-payments/900/validate")).isEmpty());
}

void TestSupplierPaymentDetailPage::aReplacedLineKeepsTheAmount()
{
    SupplierPaymentDetailPageParams params;
    params.supplierId = 7;
    params.supplierName = QStringLiteral("Fournisseur sept");
    params.receiptOrderId = 41;
    params.prefillAmount = 250;
    params.targetsReceiptOrder = true;
    params.receiptOrderNumber = QStringLiteral("BE-41");
    OpenEditor open(*m_f, params);
    QTRY_COMPARE(open.page->state().lines().size(), 1);
    // In an editor opened for one receipt order, removing the line asks for its replacement first.
    // Where no receipt order is targeted, the same call removes the line with no question.
    open.page->deletePaymentLine(0);
    QVERIFY(answer(QStringLiteral("supplier_payment_replace_dialog"), "_confirm"));
    SupplierPaymentLineDialog* dialog = nullptr;
    QTRY_VERIFY((dialog = openDialogOf<SupplierPaymentLineDialog>()));
    QCOMPARE(dialog->amountField()->text(), QStringLiteral("250.000"));
    // The old line is already gone while the new one is being typed. The amount therefore lives in
    // retainedAmount() alone, and closing the dialog must not lose it.
    QVERIFY(open.page->state().lines().isEmpty());
    // Closed: nothing added, the amount still kept and shown.
    dialog->reject();
    QTRY_VERIFY(!openDialogOf<SupplierPaymentLineDialog>());
    QCOMPARE(open.page->state().retainedAmount(), std::optional<double>(250.0));
    QVERIFY(open.page->findChild<QPushButton*>("supplier_payment_choose_line"));
    // The new cheque is 300 but the receipt order gets just the retained 250, leaving 50
    // unallocated. The line takes the new key "ln-1", as the key of the removed one is not used
    // again, and the retained amount is cleared once it has served.
    QVERIFY(addLine(open.page, QStringLiteral("CHECK"), QStringLiteral("300")));
    QTRY_COMPARE(open.page->state().lines().size(), 1);
    QCOMPARE(open.page->state().allocationsOf(QStringLiteral("ln-1")).value(41), 250.0);
    QVERIFY(!open.page->state().retainedAmount());
    // A second replacement, by a smaller cheque.
    open.page->deletePaymentLine(0);
    QVERIFY(answer(QStringLiteral("supplier_payment_replace_dialog"), "_confirm"));
    QTRY_VERIFY((dialog = openDialogOf<SupplierPaymentLineDialog>()));
    dialog->reject();
    QTRY_VERIFY(!openDialogOf<SupplierPaymentLineDialog>());
    // A replacement smaller than the retained 250 can give no more than it holds, so the receipt
    // order gets 200.
    QVERIFY(addLine(open.page, QStringLiteral("CHECK"), QStringLiteral("200")));
    QTRY_COMPARE(open.page->state().allocationsOf(QStringLiteral("ln-2")).value(41), 200.0);
    // "Annuler" changes nothing.
    open.page->deletePaymentLine(0);
    QVERIFY(answer(QStringLiteral("supplier_payment_replace_dialog"), "_cancel"));
    QTRY_VERIFY(!shownDialog(QStringLiteral("supplier_payment_replace_dialog")));
    QCOMPARE(open.page->state().lines().size(), 1);
}

void TestSupplierPaymentDetailPage::tabReadsThePageInOrder_data()
{
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::newRow("fr") << Qt::LeftToRight;
    QTest::newRow("ar") << Qt::RightToLeft;
}

// From the note, Tab goes through the payment's lines and their allocation before the footer's
// "Brouillon" and "Valider", as the page reads, in both directions; lines made after the footer
// (the prefilled one) take their place.
void TestSupplierPaymentDetailPage::tabReadsThePageInOrder()
{
    QFETCH(Qt::LayoutDirection, direction);
    SupplierPaymentDetailPageParams params;
    params.supplierId = *m_atlas.id;
    params.supplierName = m_atlas.raisonSociale;
    params.receiptOrderId = m_a;
    params.prefillAmount = 50;
    params.targetsReceiptOrder = true;
    params.receiptOrderNumber = QStringLiteral("BE-A");
    // The direction belongs to the whole application. The guard puts it back even when a check
    // returns early.
    QGuiApplication::setLayoutDirection(direction);
    const auto leftToRight = qScopeGuard([] { QGuiApplication::setLayoutDirection(Qt::LeftToRight); });
    OpenEditor open(*m_f, params);
    QTRY_COMPARE(open.page->state().lines().size(), 1);
    QTRY_VERIFY(open.page->draftButton()->isEnabled());
    // The line shown, its allocation read.
    QTRY_VERIFY(open.page->findChild<QToolButton*>("supplier_payment_line_remove")
        && open.page->findChild<QToolButton*>("supplier_payment_line_remove")->isVisible());
    // The allocation rows appear when the progress rings have gone. Walking earlier would miss the
    // inputs that are still to be made.
    QTRY_VERIFY(std::ranges::none_of(open.page->findChild<QWidget*>("supplier_payment_allocation_view")
                                         ->findChildren<CircularProgressIndicator*>(),
        [](const QWidget* ring) { return ring->isVisible(); }));
    auto* note = open.page->findChild<QLineEdit*>(QStringLiteral("supplier_payment_note"));
    // Focus is set as if by the keyboard, and the walk starts from here.
    note->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), note);
    QList<QWidget*> walk;
    // The limit of 60 steps ends the loop if the draft button is never reached; the comparison
    // after it then fails instead of the test hanging.
    for (int i = 0; i < 60 && QApplication::focusWidget() != open.page->draftButton(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        walk << QApplication::focusWidget();
    }
    QCOMPARE(QApplication::focusWidget(), open.page->draftButton());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), open.page->findChild<QPushButton*>("supplier_payment_validate"));
    int reached = 0;
    for (const char* part : { "supplier_payment_lines", "supplier_payment_allocation_view" }) {
        // Collects what Tab ought to stop at: visible, enabled widgets that accept Tab focus.
        // Those that pass their focus to another widget are left out, and so are the inner editors
        // of combo boxes and spin boxes, because the outer control stands for them.
        for (QWidget* stop :
            open.page->findChild<QWidget*>(QString::fromLatin1(part))->findChildren<QWidget*>()) {
            if (!stop->isVisible() || !stop->isEnabled() || !(stop->focusPolicy() & Qt::TabFocus)
                || stop->focusProxy() || qobject_cast<QComboBox*>(stop->parentWidget())
                || qobject_cast<QAbstractSpinBox*>(stop->parentWidget()))
                continue;
            QVERIFY2(walk.contains(stop),
                qPrintable(
                    QStringLiteral("%1 \"%2\" comes after \"Brouillon\"")
                        .arg(QString::fromLatin1(stop->metaObject()->className()), stop->objectName())));
            ++reached;
        }
    }
    // At least two stops must have been checked. Otherwise hidden or renamed widgets would let the
    // loops above pass without testing anything.
    QVERIFY(reached > 1);
}

// The walk-through: a cash line of 150 over A (120 due) and B (80 due), validated; the receipt
// orders and the balance follow.
void TestSupplierPaymentDetailPage::cashOverTwoOrdersIsValidated()
{
    OpenEditor open(*m_f, {});
    QCOMPARE(open.page->title(), QStringLiteral("Nouveau règlement fournisseur"));
    QVERIFY(open.page->allocationAreaText().contains(QStringLiteral("Sélectionnez un fournisseur.")));
    QVERIFY(!open.page->validateButton()->isEnabled());
    chooseAtlas(open.page);
    // The card reads the balance from the server, so its texts come some time after the supplier
    // is chosen. The 200.000 expected next is 120 plus 80.
    QTRY_VERIFY(open.page->balanceCard() && !open.page->balanceCard()->chipTexts().isEmpty());
    QVERIFY(open.page->balanceCard()->chipTexts().contains(QStringLiteral("Reste à payer : 200.000 DT")));
    QVERIFY(addLine(open.page, QStringLiteral("CASH"), QStringLiteral("150"), QStringLiteral("200")));
    // The second order is waited for because it is filled last: 150 covers the first order's 120
    // and leaves 30. Once 30.000 is there, the first input must already read 120.000.
    QTRY_VERIFY(open.page->allocationInput(QStringLiteral("ln-0"), m_b)
        && open.page->allocationInput(QStringLiteral("ln-0"), m_b)->text() == u"30.000");
    QCOMPARE(open.page->allocationInput(QStringLiteral("ln-0"), m_a)->text(), QStringLiteral("120.000"));
    QCOMPARE(open.page->summaryTexts(),
        (QStringList { "Répartition complète", "Montant règlement: 150.000 DT", "Déjà réparti: 150.000 DT",
            "Reste à répartir: 0.000 DT" }));
    QCOMPARE(open.page->footerTexts(),
        (QStringList { "Montant: 150.000 DT", "Affecté: 150.000 DT", "Avance: 0.000 DT" }));
    QVERIFY(open.page->lineTexts().first().contains(QStringLiteral("Reçu 200.000")));
    QVERIFY(open.page->lineTexts().first().contains(QStringLiteral("Rendu 50.000")));
    // Counted before the payment is saved, to be compared with the count at the end.
    const qsizetype balanceReads = m_f->balanceRequests(*m_atlas.id).size();
    QTest::mouseClick(open.page->validateButton(), Qt::LeftButton);
    QTRY_COMPARE(*open.closed, std::optional<bool>(true));
    QVERIFY(open.left());
    QCOMPARE(shownSnackbar(&open.window.navigator), QStringLiteral("Règlement fournisseur validé."));
    const QJsonArray still = book().openReceiptOrders(kTenant, *m_atlas.id);
    // The first order is fully paid and has left the list; the second still owes 80 - 30 = 50,
    // which is also all that the balance has due.
    QCOMPARE(still.size(), 1);
    QCOMPARE(still.at(0).toObject().value("remainingAmount").toDouble(), 50.0);
    QCOMPARE(book().balance(kTenant, *m_atlas.id).value("remainingDue").toDouble(), 50.0);
    const qint64 created
        = bodyOf(m_f->server.requestsTo(kCreate, "POST").first()).value("supplierId").toInteger();
    QCOMPARE(created, *m_atlas.id);
    // The balance was invalidated; a card shown now reads it again.
    SupplierBalanceCard card(*m_f->container, *m_atlas.id);
    QTRY_VERIFY(card.chipTexts().contains(QStringLiteral("Reste à payer : 50.000 DT")));
    QVERIFY(m_f->balanceRequests(*m_atlas.id).size() > balanceReads);
}

void TestSupplierPaymentDetailPage::anAdvanceIsAsked_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<QString>("advance");
    // The question depends on what is left after 200 is allocated. An excess of 0.001 passes
    // without it and 0.002 brings it up, so the two last rows hold the limit from both sides. One
    // amount uses a comma and the other a point, and both must be read.
    QTest::newRow("300 over 200") << "300" << true << "Avance fournisseur : 100.000 DT";
    QTest::newRow("0.001 over") << "200,001" << false << "";
    QTest::newRow("0.002 over") << "200.002" << true << "Avance fournisseur : 0.002 DT";
}

void TestSupplierPaymentDetailPage::anAdvanceIsAsked()
{
    QFETCH(QString, amount);
    QFETCH(bool, asked);
    QFETCH(QString, advance);
    OpenEditor open(*m_f, {});
    chooseAtlas(open.page);
    QVERIFY(addLine(open.page, QStringLiteral("CHECK"), amount));
    // No more than the 120 and 80 due can be allocated, whatever the cheque is worth, and the rest
    // is the advance.
    QTRY_COMPARE(open.page->state().allocatedAmount(), 200.0);
    QTest::mouseClick(open.page->validateButton(), Qt::LeftButton);
    // The small excess is accepted silently: the page closes as saved after a single creation.
    if (!asked) {
        QTRY_COMPARE(*open.closed, std::optional<bool>(true));
        QCOMPARE(creates().size(), 1);
        return;
    }
    QDialog* question = nullptr;
    QTRY_VERIFY((question = shownDialog(QStringLiteral("supplier_payment_advance_dialog"))));
    const QString text = question->findChild<QLabel*>("supplier_payment_advance_dialog_text")->text();
    QVERIFY2(text.contains(advance), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("Montant affecté : 200.000 DT")));
    QVERIFY(answer(QStringLiteral("supplier_payment_advance_dialog"), "_cancel"));
    QTRY_VERIFY(!shownDialog(QStringLiteral("supplier_payment_advance_dialog")));
    // Gives a creation sent by mistake the time to show up before the test checks that there is
    // none.
    QCoreApplication::processEvents();
    QVERIFY(creates().isEmpty());
    QVERIFY(!open.left());
    // "Brouillon" never asks.
    QTest::mouseClick(open.page->draftButton(), Qt::LeftButton);
    QTRY_COMPARE(*open.closed, std::optional<bool>(true));
    QVERIFY(!shownDialog(QStringLiteral("supplier_payment_advance_dialog")));
    QCOMPARE(creates().size(), 1);
}

void TestSupplierPaymentDetailPage::aFailedValidationOnlyValidatesNext()
{
    // One failure alone: the first validation gets a 500, the next goes through.
    m_f->server.faults().add(standin::Fault { .method = "POST",
        .path = QStringLiteral("/api/supplier-payments/*/validate"),
        .kind = standin::FaultKind::status,
        .status = 500,
        .times = 1 });
    OpenEditor open(*m_f, {});
    chooseAtlas(open.page);
    QVERIFY(addLine(open.page, QStringLiteral("BANK_TRANSFER"), QStringLiteral("100")));
    QTRY_COMPARE(open.page->state().allocatedAmount(), 100.0);
    QTest::mouseClick(open.page->validateButton(), Qt::LeftButton);
    // Checking the creation as well as the saving flag keeps this from passing before the save has
    // begun. The page must stay open with its button enabled, since the payment now exists as a
    // draft that is still to be validated.
    QTRY_VERIFY(!open.page->isSaving() && creates().size() == 1);
    QTRY_VERIFY(open.page->validateButton()->isEnabled());
    QVERIFY(!open.left());
    QVERIFY(!shownSnackbar(open.page).isEmpty());
    QTest::mouseClick(open.page->validateButton(), Qt::LeftButton);
    QTRY_COMPARE(*open.closed, std::optional<bool>(true));
    // The page remembers the payment it created. The second press sends the validation alone; a
    // new creation would leave two payments of 100.
    QCOMPARE(creates().size(), 1);
    qint64 id = 0;
    for (const QJsonObject& payment : book().search(kTenant, {}, false))
        if (payment.value("supplierId").toInteger() == *m_atlas.id
            && payment.value("amount").toDouble() == 100.0)
            id = payment.value("id").toInteger();
    // One validation that failed and one that succeeded, both for the same payment.
    QCOMPARE(
        m_f->server.requestsTo(QStringLiteral("/api/supplier-payments/%1/validate").arg(id), "POST").size(),
        2);
    QCOMPARE(book().find(kTenant, id)->value("status").toString(), QStringLiteral("VALIDATED"));
}

void TestSupplierPaymentDetailPage::anEditedDraftIsReplaced()
{
    // The walk-through draft: two lines, 40 on B tied to neither.
    qint64 draftId = 0;
    // Right after the seeding the supplier has a single payment, the draft to be edited.
    for (const QJsonObject& payment : book().search(kTenant, {}, false))
        if (payment.value("supplierId").toInteger() == *m_atlas.id)
            draftId = payment.value("id").toInteger();
    QVERIFY(draftId > 0);
    SupplierPaymentDetailPageParams params;
    params.paymentId = draftId;
    OpenEditor open(*m_f, params);
    QTRY_COMPARE(open.page->state().lines().size(), 2);
    QVERIFY(!open.page->isLoading());
    QCOMPARE(open.page->noteField()->text(), QStringLiteral("Brouillon à reprendre"));
    // An allocation without a line key is kept apart from the lines' own, by receipt order: 40 on
    // the second one.
    QCOMPARE(open.page->state().historical().value(m_b), 40.0);
    QTRY_VERIFY(open.page->allocationAreaText().contains(
        QStringLiteral("Affectations historiques non rattachées à une ligne précise")));
    // The history leaves 40 of B to the lines.
    QCOMPARE(open.page->state()
                 .row(*open.page->state().lines().first().lineKey,
                     OpenReceiptOrder { m_b, std::nullopt, 0, 0, 80 })
                 .available,
        40.0);
    // Saving an edited draft creates a new payment and cancels the old one, so both requests are
    // looked for.
    QTest::mouseClick(open.page->draftButton(), Qt::LeftButton);
    QTRY_COMPARE(*open.closed, std::optional<bool>(true));
    QCOMPARE(creates().size(), 1);
    const QJsonArray allocations = bodyOf(creates().first()).value("allocations").toArray();
    QCOMPARE(allocations.size(), 1);
    // The historical allocation must be sent again without a paymentLineKey. Whole-object
    // comparison shows that none was added.
    QCOMPARE(allocations.at(0).toObject(),
        (QJsonObject { { "receiptOrderId", m_b }, { "allocatedAmount", 40.0 } }));
    QCOMPARE(m_f->server.requestsTo(QStringLiteral("/api/supplier-payments/%1/cancel").arg(draftId), "POST")
                 .size(),
        1);
    QCOMPARE(book().find(kTenant, draftId)->value("status").toString(), QStringLiteral("CANCELED"));
}

// A payment of 100 by transfer, its answers lost or refused by the server: one payment on the
// server, whatever is pressed again, and the page shows how it stands.
void TestSupplierPaymentDetailPage::aLostAnswerPaysOnce_data()
{
    QTest::addColumn<QStringList>("faults");
    QTest::addColumn<bool>("validate");
    QTest::addColumn<int>("presses"); // until the page closes
    QTest::addColumn<QString>("status");
    QTest::addColumn<int>("posts"); // creations sent, under one key

    // Each text names a method, a path and an effect, and Fault::parse reads it. With "reset" the
    // server handles the request and then closes without answering, so the payment exists although
    // the page was not told.
    const QString create = QStringLiteral("POST /api/supplier-payments reset");
    const QString readBack = QStringLiteral("POST /api/supplier-payments/search status=500");
    QTest::newRow("draft's answer lost: read back") << QStringList { create } << false << 1 << "DRAFT" << 1;
    QTest::newRow("creation's answer lost, validated")
        << QStringList { create } << true << 1 << "VALIDATED" << 1;
    QTest::newRow("validation's answer lost: read back")
        << QStringList { QStringLiteral("POST /api/supplier-payments/*/validate reset") } << true << 1
        << "VALIDATED" << 1;
    // The answer is lost and the search that should find the payment fails too, so the page cannot
    // tell whether it was stored. The second press sends the creation again under the same key:
    // two requests, one payment.
    QTest::newRow("answer and read-back lost: the retry, same key")
        << QStringList { create, readBack } << true << 2 << "VALIDATED" << 2;
    // Here nothing was written before the error, so the second request is the one that creates the
    // payment. The page can use the same key in both cases without knowing which it was.
    QTest::newRow("5xx before the write: the retry creates it")
        << QStringList { QStringLiteral("POST /api/supplier-payments status=503") } << true << 2
        << "VALIDATED" << 2;
    QTest::newRow("validation refused, then validated")
        << QStringList { QStringLiteral("POST /api/supplier-payments/*/validate status=409") } << true << 2
        << "VALIDATED" << 1;
}

void TestSupplierPaymentDetailPage::aLostAnswerPaysOnce()
{
    QFETCH(QStringList, faults);
    QFETCH(bool, validate);
    QFETCH(int, presses);
    QFETCH(QString, status);
    QFETCH(int, posts);
    const QList<QJsonObject> before = atlasPayments(0);
    const qint64 demoDraft = before.isEmpty() ? 0 : before.first().value("id").toInteger();
    // The seeded draft must be the supplier's only payment, so that leaving it out later shows
    // exactly what this test stored.
    QCOMPARE(before.size(), 1);
    for (const QString& fault : faults) {
        m_f->server.faults().add(*standin::Fault::parse(fault));
        // Adds 1 for a fault that closes the connection and 0 for one that answers with a status,
        // as cleanup() has to forgive only the former.
        m_resets += fault.endsWith(QStringLiteral(" reset"));
    }
    OpenEditor open(*m_f, {});
    chooseAtlas(open.page);
    QVERIFY(addLine(open.page, QStringLiteral("BANK_TRANSFER"), QStringLiteral("100")));
    QTRY_COMPARE(open.page->state().allocatedAmount(), 100.0);
    QPushButton* button = validate ? open.page->validateButton() : open.page->draftButton();
    // All presses but the last must leave the page open, usable and with a message in plain words.
    // "http" in it would mean that a transport error reached the user.
    for (int press = 1; press < presses; ++press) {
        QTest::mouseClick(button, Qt::LeftButton);
        QTRY_VERIFY(!open.page->isSaving());
        QVERIFY(!open.left());
        const QString said = shownSnackbar(open.page);
        QVERIFY2(!said.isEmpty() && !said.contains(QStringLiteral("http")), qPrintable(said));
        QVERIFY(button->isEnabled());
    }
    QTest::mouseClick(button, Qt::LeftButton);
    QTRY_COMPARE(*open.closed, std::optional<bool>(true));
    QCOMPARE(shownSnackbar(&open.window.navigator),
        validate ? QStringLiteral("Règlement fournisseur validé.")
                 : QStringLiteral("Brouillon de règlement créé."));
    const QList<QJsonObject> stored = atlasPayments(demoDraft);
    QCOMPARE(stored.size(), 1);
    QCOMPARE(stored.first().value("status").toString(), status);
    QCOMPARE(stored.first().value("amount").toDouble(), 100.0);
    // Compares requests, not payments: two creations may have been sent while the single payment
    // above was stored.
    QCOMPARE(creates().size(), posts);
    const QList<standin::HttpRequest> sent = creates();
    // A different key on the retry would make the server treat it as a new payment.
    for (const standin::HttpRequest& request : sent)
        QCOMPARE(request.header("Idempotency-Key"), sent.first().header("Idempotency-Key"));
    QVERIFY(!sent.first().header("Idempotency-Key").isEmpty());
    // What the receipt orders still owe counts the payment once.
    double owed = 0;
    for (const QJsonValue order : book().openReceiptOrders(kTenant, *m_atlas.id))
        owed += order.toObject().value("remainingAmount").toDouble();
    // A validated 100 leaves 100 of the 200 due. A draft pays nothing, so the full 200 remains. A
    // payment counted twice would show 0.
    QCOMPARE(owed, status == u"VALIDATED" ? 100.0 : 200.0);
}

// A payment whose answer is lost while its read-back fails too, changed before it is pressed
// again: the first body is settled first under its key, never sent changed; found stored, its
// draft gives way to the payment typed since (a payment has no update), and once validated the
// user says whether to pay again. One payment of the receipt orders, whatever is pressed.
void TestSupplierPaymentDetailPage::aChangeAfterALostAnswerPaysOnce_data()
{
    QTest::addColumn<QStringList>("faults"); // on the first press
    QTest::addColumn<QStringList>("settleFaults"); // on the press with the change
    QTest::addColumn<bool>("validate");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("reply"); // to the question before a second payment
    QTest::addColumn<bool>("waits"); // the change waits for one press more
    QTest::addColumn<QStringList>("live"); // the payments not cancelled, oldest first
    QTest::addColumn<bool>("typed"); // the newest holds what was typed

    // The creation is stored, but neither its answer nor the search for it gets through.
    const QStringList lost { QStringLiteral("POST /api/supplier-payments reset"),
        QStringLiteral("POST /api/supplier-payments/search status=500") };
    // The payment is created and its validation is carried out, but the answer is lost and reading
    // the payment back fails as well. What is stored is then a validated payment, which cannot
    // simply be replaced as a draft can.
    const QStringList validationLost { QStringLiteral("POST /api/supplier-payments/*/validate reset"),
        QStringLiteral("GET /api/supplier-payments/* status=500") };
    QTest::newRow("creation lost, unread; a note typed: its draft replaced")
        << lost << QStringList() << true << "note"
        << "100"
        << "" << false << QStringList { "VALIDATED" } << true;
    QTest::newRow("the same, as a draft") << lost << QStringList() << false << "note"
                                          << "100"
                                          << "" << false << QStringList { "DRAFT" } << true;
    QTest::newRow("creation lost, unread; the amount changed")
        << lost << QStringList() << true << "amount"
        << "100"
        << "" << false << QStringList { "VALIDATED" } << true;
    // The same two faults strike again when the first body is sent once more. The change has to
    // wait for a third press, since the fate of the first payment is still unknown.
    QTest::newRow("creation lost, and again on the retry: the change waits")
        << lost << lost << true << "note"
        << "100"
        << "" << true << QStringList { "VALIDATED" } << true;
    // The first creation was refused before anything was stored, so there is no confirmation
    // message to expect.
    QTest::newRow("a 503 before the creation, then a note")
        << QStringList { QStringLiteral("POST /api/supplier-payments status=503") } << QStringList() << true
        << "note"
        << "100"
        << "" << false << QStringList { "VALIDATED" } << true;
    // The user declines the second payment, so the first remains as it was sent and the typed note
    // goes with no payment.
    QTest::newRow("validation lost, unread; a note typed: asked, kept as stored")
        << validationLost << QStringList() << true << "note"
        << "50"
        << "cancel" << false << QStringList { "VALIDATED" } << false;
    QTest::newRow("validation lost, unread; a note typed: asked, paid again")
        << validationLost << QStringList() << true << "note"
        << "50"
        << "confirm" << false << QStringList { "VALIDATED", "VALIDATED" } << true;
    // The question names the stored amount first, then the one typed since.
    QTest::newRow("validation lost, unread; the amount changed: asked, kept as stored")
        << validationLost << QStringList() << true << "amount"
        << "50"
        << "cancel" << false << QStringList { "VALIDATED" } << false;
    // Both payments stand: 50 as stored and 80 typed since, which leaves 200 - 130 = 70 due on the
    // receipt orders.
    QTest::newRow("validation lost, unread; the amount changed: asked, paid again")
        << validationLost << QStringList() << true << "amount"
        << "50"
        << "confirm" << false << QStringList { "VALIDATED", "VALIDATED" } << true;
}

void TestSupplierPaymentDetailPage::aChangeAfterALostAnswerPaysOnce()
{
    QFETCH(QStringList, faults);
    QFETCH(QStringList, settleFaults);
    QFETCH(bool, validate);
    QFETCH(QString, change);
    QFETCH(QString, amount);
    QFETCH(QString, reply);
    QFETCH(bool, waits);
    QFETCH(QStringList, live);
    QFETCH(bool, typed);
    const QList<QJsonObject> before = atlasPayments(0);
    QCOMPARE(before.size(), 1);
    const qint64 demoDraft = before.first().value("id").toInteger();
    const auto arm = [this](const QStringList& words) {
        for (const QString& fault : words) {
            m_f->server.faults().add(*standin::Fault::parse(fault));
            m_resets += fault.endsWith(QStringLiteral(" reset"));
        }
    };
    const QString note = QStringLiteral("Virement du 12 mars");
    OpenEditor open(*m_f, {});
    chooseAtlas(open.page);
    QVERIFY(addLine(open.page, QStringLiteral("BANK_TRANSFER"), amount));
    QTRY_COMPARE(open.page->state().allocatedAmount(), amount.toDouble());
    QPushButton* button = validate ? open.page->validateButton() : open.page->draftButton();
    // Presses and expects the "not confirmed" message, with neither transport nor key wording in
    // it. The button must become usable again, as pressing it once more is how the user settles
    // the payment.
    const auto pressUnconfirmed = [&] {
        QTest::mouseClick(button, Qt::LeftButton);
        QTRY_VERIFY(!open.page->isSaving());
        QVERIFY(!open.left());
        const QString said = shownSnackbar(open.page);
        QVERIFY2(said.contains(QStringLiteral("n'est pas confirmé")) && !said.contains(QStringLiteral("http"))
                && !said.contains(QStringLiteral("IDEMPOTENCY")),
            qPrintable(said));
        QTRY_VERIFY(button->isEnabled());
    };
    arm(faults);
    // A clear 503 is not held to the "not confirmed" message, so this press checks only that the
    // page is ready to be used again.
    if (faults.first().contains(QStringLiteral("status=503"))) {
        QTest::mouseClick(button, Qt::LeftButton);
        QTRY_VERIFY(!open.page->isSaving());
        QTRY_VERIFY(button->isEnabled());
    } else {
        pressUnconfirmed();
    }

    // The user changes the payment and presses again.
    if (change == u"note") {
        open.page->noteField()->setText(note);
    } else {
        // Changing the amount means removing the line and adding one of 80, which then gets a new
        // key. The next body differs from the first in more than its amount.
        open.page->deletePaymentLine(0);
        QTRY_VERIFY(open.page->state().lines().isEmpty());
        QVERIFY(addLine(open.page, QStringLiteral("BANK_TRANSFER"), QStringLiteral("80")));
        QTRY_COMPARE(open.page->state().allocatedAmount(), 80.0);
    }
    // Added only now, so that these faults meet the press that carries the change and not the
    // first one.
    arm(settleFaults);
    if (waits) {
        pressUnconfirmed();
        QCOMPARE(open.page->noteField()->text(), note); // kept as typed
    }
    QTest::mouseClick(button, Qt::LeftButton);
    if (!reply.isEmpty()) {
        QTRY_VERIFY(shownDialog(QString::fromLatin1(kSecondWriteDialog)));
        const QString question = shownDialog(QString::fromLatin1(kSecondWriteDialog))
                                     ->findChild<QLabel*>("secondWrite_text")
                                     ->text();
        // When only the note changed, both amounts in the question are the same, 50.000 and
        // 50.000. With the amount changed it reads 50.000, then 80.000. The amounts are whole
        // numbers here, so the ".000" is simply appended.
        const QString typedAmount = change == u"amount" ? QStringLiteral("80") : amount;
        QCOMPARE(question,
            QStringLiteral("Le règlement de %1.000 DT est validé. Enregistrer aussi %2.000 DT ?")
                .arg(amount, typedAmount));
        QVERIFY(
            answer(QString::fromLatin1(kSecondWriteDialog), reply == u"confirm" ? "_confirm" : "_cancel"));
    }
    // The page closes as saved even when the second payment was declined, because the first one is
    // stored and validated.
    QTRY_COMPARE(*open.closed, std::optional<bool>(true));
    QCOMPARE(shownSnackbar(&open.window.navigator),
        validate ? QStringLiteral("Règlement fournisseur validé.")
                 : QStringLiteral("Brouillon de règlement créé."));

    QList<QJsonObject> stored = atlasPayments(demoDraft);
    // Ids grow with each creation, so sorting by id puts the payments oldest first, the order used
    // by the expected statuses, and makes the last one the newest.
    std::ranges::sort(stored, {}, [](const QJsonObject& payment) { return payment.value("id").toInteger(); });
    QStringList statuses;
    for (const QJsonObject& payment : stored)
        statuses << payment.value("status").toString();
    QCOMPARE(statuses, live);
    const QJsonObject newest = stored.last();
    // Tells which version the newest payment holds: the typed note, or the amount of 80.
    const bool holdsTyped = change == u"note" ? newest.value("note").toString() == note
                                              : newest.value("amount").toDouble() == 80.0;
    QCOMPARE(holdsTyped, typed);
    // When the change was declined, the stored payment must be untouched: no note, and the amount
    // of the first press.
    if (!typed)
        QVERIFY(newest.value("note").isNull() && newest.value("amount").toDouble() == amount.toDouble());
    // What the receipt orders still owe counts each payment validated once.
    double paid = 0;
    // Drafts are left out of the sum because they pay nothing. With one payment of 100 validated,
    // the orders must still owe 100.
    for (const QJsonObject& payment : stored)
        if (payment.value("status").toString() == u"VALIDATED")
            paid += payment.value("amount").toDouble();
    double owed = 0;
    for (const QJsonValue order : book().openReceiptOrders(kTenant, *m_atlas.id))
        owed += order.toObject().value("remainingAmount").toDouble();
    QCOMPARE(owed, 200.0 - paid);
    // Never another body under a key, on the wire or refused by the server.
    QHash<QByteArray, QByteArray> bodies;
    for (const standin::HttpRequest& post : creates()) {
        const QByteArray key = post.header("Idempotency-Key");
        QVERIFY(!key.isEmpty());
        QVERIFY2(!bodies.contains(key) || bodies.value(key) == post.body, key.constData());
        bodies.insert(key, post.body);
    }
    // The server keeps its own record of keys that came back with another body, and it must be
    // empty too.
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
}

// A creation that never reached the server, while a draft differing in one thing it writes is
// there: the read-back does not take that draft for the save, so the retry makes the payment.
void TestSupplierPaymentDetailPage::anOlderTwinIsNotTakenForTheSave_data()
{
    QTest::addColumn<QString>("member");
    QTest::addColumn<QJsonValue>("value");
    // The first three rows change one detail of the cheque. The last has a null value, which makes
    // the test remove the allocation's link to its line instead of replacing something.
    QTest::newRow("the cheque's bank") << "bank" << QJsonValue("STB");
    QTest::newRow("its number") << "numberInstrument" << QJsonValue("CHQ-2");
    QTest::newRow("its due date") << "dueDate" << QJsonValue("2026-04-30T00:00:00.000");
    QTest::newRow("its allocation tied to no line") << "paymentLineKey" << QJsonValue();
}

void TestSupplierPaymentDetailPage::anOlderTwinIsNotTakenForTheSave()
{
    QFETCH(QString, member);
    QFETCH(QJsonValue, value);
    // Equal to what addLine() types for a cheque of 100, so that after the row's change the draft
    // differs from the save in that one detail.
    QJsonObject line { { "lineKey", "ln-0" }, { "paymentType", "CHECK" }, { "amount", 100.0 },
        { "bank", "BIAT" }, { "numberInstrument", "CHQ-1" }, { "dueDate", "2026-03-31T00:00:00.000" } };
    QJsonObject allocation { { "receiptOrderId", m_a }, { "allocatedAmount", 100.0 },
        { "paymentLineKey", "ln-0" } };
    if (member == u"paymentLineKey")
        allocation.remove(member);
    else
        line.insert(member, value);
    // Stored straight in the book, so it is not counted as a creation sent by the page.
    const qint64 twin
        = book()
              .create(kTenant,
                  QJsonObject { { "supplierId", *m_atlas.id }, { "amount", 100.0 },
                      { "paymentLines", QJsonArray { line } }, { "allocations", QJsonArray { allocation } } })
              .value("id")
              .toInteger();
    // With "drop" the creation never takes effect, unlike "reset", which loses only the answer. It
    // stays unanswered as well, so cleanup() must be told of it.
    m_f->server.faults().add(*standin::Fault::parse(QStringLiteral("POST /api/supplier-payments drop")));
    ++m_resets;
    OpenEditor open(*m_f, {});
    chooseAtlas(open.page);
    // With automatic allocation off, the 100 is typed on the first receipt order by hand, giving
    // the same allocation as the older draft.
    open.page->autoAllocateBox()->setChecked(false);
    QVERIFY(addLine(open.page, QStringLiteral("CHECK"), QStringLiteral("100")));
    QLineEdit* onA = nullptr;
    QTRY_VERIFY((onA = open.page->allocationInput(QStringLiteral("ln-0"), m_a)));
    onA->setFocus();
    QTest::keyClicks(onA, QStringLiteral("100"));
    QTRY_COMPARE(open.page->state().allocatedAmount(), 100.0);
    QTest::mouseClick(open.page->validateButton(), Qt::LeftButton);
    QTRY_VERIFY(!open.page->isSaving());
    QVERIFY(!open.left());
    // The read-back worked but found no payment equal to the one sent, so the page must say that
    // it is unconfirmed. Taking the older draft for it would have validated that draft instead.
    QVERIFY2(shownSnackbar(open.page).contains(QStringLiteral("n'est pas confirmé")),
        qPrintable(shownSnackbar(open.page)));
    QCOMPARE(book().find(kTenant, twin)->value("status").toString(), QStringLiteral("DRAFT"));
    QTRY_VERIFY(open.page->validateButton()->isEnabled());
    QTest::mouseClick(open.page->validateButton(), Qt::LeftButton);
    QTRY_COMPARE(*open.closed, std::optional<bool>(true));
    // After the retry the older draft is still a draft, neither validated nor cancelled as if it
    // had been replaced.
    QCOMPARE(book().find(kTenant, twin)->value("status").toString(), QStringLiteral("DRAFT"));
    QList<QJsonObject> made;
    // The seeded draft is still in this list, so only the validated payments are kept, and there
    // must be just one.
    for (const QJsonObject& payment : atlasPayments(twin))
        if (payment.value("status").toString() == u"VALIDATED")
            made << payment;
    QCOMPARE(made.size(), 1);
    const QJsonObject paid = made.first().value("paymentLines").toArray().first().toObject();
    QCOMPARE(paid.value("bank").toString(), QStringLiteral("BIAT"));
    QCOMPARE(paid.value("numberInstrument").toString(), QStringLiteral("CHQ-1"));
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
}

// An editor left while its payment is unconfirmed, then opened again on that payment (a new one,
// or the same receipt order's): it shows the payment as it was sent, not a fresh form, and its save
// goes on under the same keys: one payment. Left with nothing unconfirmed, the next starts afresh.
void TestSupplierPaymentDetailPage::anEditorOpenedAgainGoesOnWithItsUnconfirmedPayment_data()
{
    QTest::addColumn<bool>("targeted");
    QTest::addColumn<QStringList>("faults");
    QTest::addColumn<bool>("resumed");
    const QStringList creationLost { QStringLiteral("POST /api/supplier-payments reset"),
        QStringLiteral("POST /api/supplier-payments/search status=500") };
    // The rows differ in how the editor was opened and in which answer was lost. The same opening
    // must lead back to the same unconfirmed payment.
    QTest::newRow("a new payment, its creation unconfirmed") << false << creationLost << true;
    QTest::newRow("a receipt order's payment, its creation unconfirmed") << true << creationLost << true;
    QTest::newRow("a new payment, its validation unconfirmed")
        << false
        << QStringList { QStringLiteral("POST /api/supplier-payments/*/validate reset"),
               QStringLiteral("GET /api/supplier-payments/* status=500") }
        << true;
    // A 400 settles the matter: nothing was stored and nothing is in doubt, so there is nothing to
    // take up again.
    QTest::newRow("a new payment refused: the next starts afresh")
        << false << QStringList { QStringLiteral("POST /api/supplier-payments status=400") } << false;
}

void TestSupplierPaymentDetailPage::anEditorOpenedAgainGoesOnWithItsUnconfirmedPayment()
{
    QFETCH(bool, targeted);
    QFETCH(QStringList, faults);
    QFETCH(bool, resumed);
    const QList<QJsonObject> before = atlasPayments(0);
    QCOMPARE(before.size(), 1);
    const qint64 demoDraft = before.first().value("id").toInteger();
    const QString note = QStringLiteral("Virement du 12 mars");
    SupplierPaymentDetailPageParams params;
    if (targeted) {
        params.supplierId = *m_atlas.id;
        params.supplierName = m_atlas.raisonSociale;
        params.receiptOrderId = m_a;
        // The first opening pays 100 of the 120 due. The second is given 120, so the amount shown
        // afterwards tells which of the two the editor used.
        params.prefillAmount = 100;
        params.targetsReceiptOrder = true;
    }
    QString supplier;
    {
        // The inner scope destroys the window with its editor, so the second one cannot lean on
        // widgets of the first.
        OpenEditor open(*m_f, params);
        if (targeted) {
            QTRY_COMPARE(open.page->state().lines().size(), 1);
        } else {
            chooseAtlas(open.page);
            QVERIFY(addLine(open.page, QStringLiteral("BANK_TRANSFER"), QStringLiteral("100")));
        }
        QTRY_COMPARE(open.page->state().allocatedAmount(), 100.0);
        open.page->noteField()->setText(note);
        supplier = open.page->supplierLabel();
        for (const QString& fault : faults) {
            m_f->server.faults().add(*standin::Fault::parse(fault));
            m_resets += fault.endsWith(QStringLiteral(" reset"));
        }
        QTest::mouseClick(open.page->validateButton(), Qt::LeftButton);
        QTRY_VERIFY(!open.page->isSaving());
        QTRY_VERIFY(!shownSnackbar(open.page).isEmpty());
        QVERIFY(!open.left());
        // Leaves by the back button and confirms, as the form holds a line and a note. Leaving
        // must not discard the unconfirmed payment.
        QTest::mouseClick(open.page->findChild<QToolButton*>("pageBack"), Qt::LeftButton);
        QVERIFY(answer(QStringLiteral("supplier_payment_leave_dialog"), "_confirm"));
        QTRY_VERIFY(open.left());
    }
    // Carries out pending deletions now, so the first page is really gone before the next opens
    // and whatever is resumed was kept outside it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Opened again, on another figure than the first: the receipt order now prefilled with 120.
    if (targeted)
        params.prefillAmount = 120;
    OpenEditor again(*m_f, params);
    if (!resumed) {
        // After a refusal the form is empty: no supplier, no line and no note from the earlier
        // attempt.
        QTRY_VERIFY(again.page->supplierLabel().isEmpty());
        QVERIFY(again.page->state().lines().isEmpty());
        QVERIFY(again.page->noteField()->text().isEmpty());
        return;
    }
    QTRY_COMPARE(again.page->noteField()->text(), note);
    QTRY_VERIFY(shownSnackbar(again.page).contains(QStringLiteral("il est repris tel qu'il a été envoyé")));
    QCOMPARE(again.page->supplierLabel(), supplier);
    QCOMPARE(again.page->state().lines().size(), 1);
    // Still 100, also when the editor was opened with 120: the payment as sent takes precedence
    // over the new prefilled amount.
    QCOMPARE(again.page->state().paymentAmount(), 100.0);
    QCOMPARE(
        again.page->state().allocationsOf(*again.page->state().lines().first().lineKey).value(m_a), 100.0);
    QTRY_VERIFY(again.page->validateButton()->isEnabled());
    QTest::mouseClick(again.page->validateButton(), Qt::LeftButton);
    QTRY_COMPARE(*again.closed, std::optional<bool>(true));
    QCOMPARE(shownSnackbar(&again.window.navigator), QStringLiteral("Règlement fournisseur validé."));
    const QList<QJsonObject> stored = atlasPayments(demoDraft);
    QCOMPARE(stored.size(), 1);
    QCOMPARE(stored.first().value("status").toString(), QStringLiteral("VALIDATED"));
    QCOMPARE(stored.first().value("note").toString(), note);
    const QList<standin::HttpRequest> sent = creates();
    // However many creations were needed, key and body must be identical in all of them. A retry
    // rebuilt from the new parameters would show up here as another body.
    for (const standin::HttpRequest& request : sent) {
        QCOMPARE(request.header("Idempotency-Key"), sent.first().header("Idempotency-Key"));
        QCOMPARE(request.body, sent.first().body);
    }
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
}

void TestSupplierPaymentDetailPage::manualAllocationIsCapped()
{
    OpenEditor open(*m_f, {});
    chooseAtlas(open.page);
    // Has to be off before the line is added, as a new line would otherwise be spread over the
    // orders at once.
    open.page->autoAllocateBox()->setChecked(false);
    QVERIFY(addLine(open.page, QStringLiteral("CREDIT_CARD"), QStringLiteral("300")));
    QLineEdit* onA = nullptr;
    QTRY_VERIFY((onA = open.page->allocationInput(QStringLiteral("ln-0"), m_a)));
    QVERIFY(onA->text().isEmpty()); // unticked: the new line stays unallocated
    onA->setFocus();
    // Typed key by key: "15" already stored must not widen the cap of "150" past A's 120.
    QTest::keyClicks(onA, QStringLiteral("150"));
    // The keys pass through 1 and 15 before 150 is cut to the 120 due. The field is rewritten to
    // show what was kept, so the user does not see an amount that is not stored.
    QCOMPARE(open.page->state().allocationsOf(QStringLiteral("ln-0")).value(m_a), 120.0);
    QCOMPARE(onA->text(), QStringLiteral("120.000"));
    onA->clear();
    // A partial amount typed with a comma is stored as 12.5 at once, with no need to leave the
    // field.
    QTest::keyClicks(onA, QStringLiteral("12,5"));
    QCOMPARE(open.page->state().allocationsOf(QStringLiteral("ln-0")).value(m_a), 12.5);
    QVERIFY(open.page->allocationAreaText().contains(QStringLiteral("Partiel")));
    onA->selectAll();
    QTest::keyClick(onA, Qt::Key_Backspace);
    // Emptying the field removes the allocation itself. An entry of 0 would still be found by
    // contains().
    QVERIFY(!open.page->state().allocationsOf(QStringLiteral("ln-0")).contains(m_a));
    QVERIFY(open.page->allocationAreaText().contains(QStringLiteral("Non affecté")));
    // Ticking spreads at once and the inputs follow.
    open.page->autoAllocateBox()->setChecked(true);
    QTRY_COMPARE(open.page->allocationInput(QStringLiteral("ln-0"), m_b)->text(), QStringLiteral("80.000"));
    QCOMPARE(open.page->allocationInput(QStringLiteral("ln-0"), m_a)->text(), QStringLiteral("120.000"));
    // 300 less the 120 and 80 now allocated leaves an advance of 100.
    QVERIFY(open.page->summaryTexts().contains(QStringLiteral("Avance fournisseur: 100.000 DT")));
    // A second line: A and B taken by the first, so its inputs are off.
    open.page->autoAllocateBox()->setChecked(false);
    QVERIFY(addLine(open.page, QStringLiteral("BANK_TRANSFER"), QStringLiteral("10")));
    QTRY_VERIFY(open.page->allocationInput(QStringLiteral("ln-1"), m_a));
    QVERIFY(!open.page->allocationInput(QStringLiteral("ln-1"), m_a)->isEnabled());
}

void TestSupplierPaymentDetailPage::leavingAsks_data()
{
    QTest::addColumn<QString>("note");
    QTest::addColumn<bool>("withLine");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<bool>("asks");
    // Blanks do not count as something to lose, whereas one character or one line does. A
    // read-only page has nothing to save and closes without asking.
    QTest::newRow("blank note") << "   " << false << false << false;
    QTest::newRow("a note") << "x" << false << false << true;
    QTest::newRow("a line") << "" << true << false << true;
    QTest::newRow("read-only") << "" << false << true << false;
}

void TestSupplierPaymentDetailPage::leavingAsks()
{
    QFETCH(QString, note);
    QFETCH(bool, withLine);
    QFETCH(bool, readOnly);
    QFETCH(bool, asks);
    SupplierPaymentDetailPageParams params;
    if (readOnly)
        params.paymentId = book().search(kTenant, {}, false).first().value("id").toInteger();
    params.readOnly = readOnly;
    OpenEditor open(*m_f, params);
    QTRY_VERIFY(!open.page->isLoading());
    if (readOnly) {
        // Lines are waited for so that a loaded payment is on the page when it is left. The
        // content itself must not bring up the question in read-only mode.
        QTRY_VERIFY(open.page->state().lines().size() > 0);
        QVERIFY(open.page->draftButton()->isHidden());
        QCOMPARE(open.page->title(), QStringLiteral("Détail règlement fournisseur"));
    }
    open.page->noteField()->setText(note);
    if (withLine) {
        chooseAtlas(open.page);
        QVERIFY(addLine(open.page, QStringLiteral("BANK_TRANSFER"), QStringLiteral("5")));
        QTRY_COMPARE(open.page->state().lines().size(), 1);
    }
    auto* back = open.page->findChild<QToolButton*>("pageBack");
    QVERIFY(back);
    QTest::mouseClick(back, Qt::LeftButton);
    if (!asks) {
        // Checked without waiting: with nothing to lose, the page closes on the click itself. It
        // reports false, as nothing was saved.
        QVERIFY(open.left());
        QTRY_COMPARE(*open.closed, std::optional<bool>(false));
        return;
    }
    // Refusing keeps the editor open, and the second click must ask again rather than remember the
    // earlier reply.
    QVERIFY(answer(QStringLiteral("supplier_payment_leave_dialog"), "_cancel"));
    QTRY_VERIFY(!shownDialog(QStringLiteral("supplier_payment_leave_dialog")));
    QVERIFY(!open.left());
    QTest::mouseClick(back, Qt::LeftButton);
    QVERIFY(answer(QStringLiteral("supplier_payment_leave_dialog"), "_confirm"));
    QTRY_VERIFY(open.left());
    QCOMPARE(*open.closed, std::optional<bool>(false));
    QVERIFY(creates().isEmpty());
}

void TestSupplierPaymentDetailPage::theSelectorListsEachSupplierOnce()
{
    auto supplier = [](std::optional<qint64> id, const char* code, const char* name) {
        Fournisseur f;
        f.id = id;
        f.code = QString::fromUtf8(code);
        f.raisonSociale = QString::fromUtf8(name);
        return f;
    };
    // Supplier 1 comes twice and keeps its first place with the later name, "Alpha bis". The one
    // without an id is dropped, as it could not be paid, and the chosen supplier 9 is added at the
    // end because the list lacks it.
    const QList<Fournisseur> merged
        = SupplierSelector::entries({ supplier(1, "F001", "Alpha"), supplier(std::nullopt, "", "Sans id"),
                                        supplier(2, "", "Beta"), supplier(1, "F001", "Alpha bis") },
            supplier(9, "F009", "Choisi"));
    QStringList labels;
    for (const Fournisseur& f : merged)
        labels << SupplierSelector::label(f);
    QCOMPARE(labels, (QStringList { "F001 - Alpha bis", "Beta", "F009 - Choisi" }));
    // A label joins code and name with a dash; when one of the two is empty, the other stands
    // alone without the dash.
    QCOMPARE(SupplierSelector::label(supplier(3, "F001", "")), QStringLiteral("F001"));
    // Searching asks the server for fifty, at once.
    OpenEditor open(*m_f, {});
    open.page->supplierPicker()->openPopup();
    QTRY_VERIFY(!open.page->supplierPicker()->rowLabels().isEmpty());
    QTest::keyClicks(open.page->supplierPicker()->searchField(), QStringLiteral("Atlas"));
    // The fixture's scheduler moves only when told to. Advancing it by zero runs what is due at
    // once, so a search that waited even briefly would not start.
    m_f->scheduler.advance(std::chrono::milliseconds(0)); // no delay before the search
    QTRY_VERIFY(
        open.page->supplierPicker()->rowLabels().contains(QStringLiteral("FRS-090 - Atlas Emballages")));
    // The row is looked up by its label because its position depends on what the search returned.
    open.page->supplierPicker()->chooseRow(
        int(open.page->supplierPicker()->rowLabels().indexOf(QStringLiteral("FRS-090 - Atlas Emballages"))));
    QTRY_COMPARE(open.page->state().supplierId(), m_atlas.id);
}

void TestSupplierPaymentDetailPage::balanceCards()
{
    const QString path = QStringLiteral("/api/supplier-payments/suppliers/3/balance");
    m_f->server.answerWith("GET", path,
        standin::Answer::json(200,
            QJsonObject { { "totalPurchases", 100 }, { "totalPaid", 135.5 }, { "remainingDue", 0 },
                { "advanceAvailable", 35.5 }, { "netBalance", -35.5 }, { "openReceiptOrdersCount", 0 } }));
    // Two cards for one supplier must share a single read, which the count of 1 below shows.
    SupplierBalanceCard first(*m_f->container, 3);
    SupplierBalanceCard second(*m_f->container, 3);
    QTRY_VERIFY(!first.chipTexts().isEmpty() && !second.chipTexts().isEmpty());
    QCOMPARE(m_f->balanceRequests(3).size(), 1);
    // Chips are found by position: index 3 is the advance and index 4 the net balance. Adding a
    // chip before them shifts both.
    QCOMPARE(first.chipTexts().value(4), QStringLiteral("Solde net : -35.500 DT"));
    const QList<StatusBadge*> chips = first.findChildren<StatusBadge*>("supplier_balance_chip");
    QCOMPARE(chips.value(4)->color(), AppTheme::colors().warning);
    QCOMPARE(chips.value(3)->color(), AppTheme::colors().warning); // the advance
    // Reloading from one card makes one more request, two in all rather than three, and the other
    // card has to settle on the new result too.
    QTest::mouseClick(first.findChild<QToolButton*>("supplier_balance_reload"), Qt::LeftButton);
    QTRY_COMPARE(m_f->balanceRequests(3).size(), 2);
    QTRY_VERIFY(!second.isLoading() && !second.chipTexts().isEmpty());
}

void TestSupplierPaymentDetailPage::theHeadersReadWhole_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::newRow("fr") << QLocale(QLocale::French, QLocale::France);
    QTest::newRow("ar") << QLocale(QLocale::Arabic);
}

// The supplier stands as far inside its card as the balance's title inside the card under it, in
// either direction; the balance's title reads as a title, not as grey.
void TestSupplierPaymentDetailPage::theHeadersReadWhole()
{
    QFETCH(QLocale, locale);
    applyUiLocale(locale);
    // The locale is shared by the whole application, and the guard restores French even when a
    // check fails and returns early.
    const auto restore = qScopeGuard([] { applyUiLocale(QLocale(QLocale::French, QLocale::France)); });
    OpenEditor open(*m_f, {}, 1366);
    // Positions are measured below, and these are only meaningful once the window has been laid
    // out and exposed.
    QVERIFY(QTest::qWaitForWindowExposed(&open.window.navigator));
    chooseAtlas(open.page);
    auto* header = open.page->findChild<QFrame*>(QStringLiteral("supplier_payment_header"));
    QVERIFY(header);
    auto* note = header->findChild<QLineEdit*>(QStringLiteral("supplier_payment_note"));
    QLabel* title = nullptr;
    QTRY_VERIFY((title = open.page->findChild<QLabel*>(QStringLiteral("supplier_balance_title")))
        && title->isVisible() && note->isVisible());
    // How far a widget stands in from its card's starting edge, in the reading direction.
    const auto inset = [](QWidget* widget, QWidget* card) {
        const QRect at(widget->mapTo(card, QPoint()), widget->size());
        // QRect::right() is the last pixel inside, hence the 1 taken off. In a card 400 wide read
        // from the right, a widget at 300 that is 80 wide ends at 379 and stands 400 - 1 - 379 =
        // 20 in.
        return card->isRightToLeft() ? card->width() - 1 - at.right() : at.left();
    };
    auto* balance = open.page->findChild<SupplierBalanceCard*>();
    const int expected = inset(title, balance);
    QWidget* first = open.page->supplierPicker();
    // Up to 2 pixels of difference are accepted between the two cards. The figures are put in the
    // failure message because the values alone would not say which side is off.
    QVERIFY2(qAbs(inset(first, header) - expected) <= 2,
        qPrintable(QStringLiteral("the supplier %1 px in, the balance's title %2 px in")
                       .arg(inset(first, header))
                       .arg(expected)));
    // The note must keep at least 8 pixels between its lower edge and the card's.
    QVERIFY(header->height() - (note->mapTo(header, QPoint()).y() + note->height()) >= 8);
    // The colour is read through the label's own foreground role, so it is the one the text is
    // drawn with.
    QCOMPARE(title->palette().color(title->foregroundRole()), AppTheme::colors().textPrimary);
    QVERIFY(title->font().bold());
    open.page->finish(false);
}

void TestSupplierPaymentDetailPage::savesScreenshots()
{
    struct Shot {
        const char* name;
        int width;
        QLocale locale;
    };
    // The narrow shot is 560 wide, against 1366 for the other two, and the Arabic one is laid out
    // from right to left.
    for (const Shot& shot : { Shot { "fr-wide", 1366, QLocale(QLocale::French, QLocale::France) },
             Shot { "fr-narrow", 560, QLocale(QLocale::French, QLocale::France) },
             Shot { "ar-wide", 1366, QLocale(QLocale::Arabic) } }) {
        applyUiLocale(shot.locale);
        // The direction follows the locale, so it is awaited before the editor is built; the page
        // then starts in the right direction.
        QTRY_COMPARE(QGuiApplication::layoutDirection(),
            shot.locale.language() == QLocale::Arabic ? Qt::RightToLeft : Qt::LeftToRight);
        SupplierPaymentDetailPageParams params;
        params.supplierId = *m_atlas.id;
        params.supplierName = m_atlas.raisonSociale;
        params.receiptOrderId = m_a;
        params.prefillAmount = 100;
        params.targetsReceiptOrder = true;
        params.receiptOrderNumber = QStringLiteral("BE-A");
        OpenEditor open(*m_f, params, shot.width);
        open.window.navigator.resize(shot.width, 768);
        // The full 120 is still shown as due although 100 is prefilled, because nothing has been
        // saved. The text also shows that the receipt orders have been read.
        QTRY_VERIFY(open.page->targetCardText().contains(QStringLiteral("Reste dû sur ce BE: 120.000 DT")));
        QVERIFY(addLine(open.page, QStringLiteral("CHECK"), QStringLiteral("60")));
        // The prefilled cash line and the cheque of 60 are both in the picture.
        QTRY_COMPARE(open.page->state().lines().size(), 2);
        QCoreApplication::processEvents();
        // Only the saving of the image is checked. The pictures are there to be looked at and are
        // not compared with earlier ones.
        QVERIFY(open.window.navigator.grab().save(
            QDir(testOutputDir()).filePath(QStringLiteral("supplier_payment_editor_%1.png").arg(shot.name))));
        // Closes the editor directly, not by the back button, so that the unsaved lines do not
        // call for an answer.
        open.page->finish(false);
    }
    applyUiLocale(QLocale(QLocale::French, QLocale::France));
}

// Widgets, focus and the clipboard need a full QApplication, which this macro creates.
QTEST_MAIN(TestSupplierPaymentDetailPage)
#include "test_supplier_payment_detail_page.moc"
