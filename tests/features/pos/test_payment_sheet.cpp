/*
 * Opens the payment sheet in its dialog over a real window, sends it keys, clicks and pastes as a
 * cashier would, and compares what it shows and signals with what is expected. SheetFixture builds
 * the window, the dialog and, if asked, a customer; perform() turns a step string into input
 * events and lets the event loop run before the next step. The data tables hold total, steps and
 * expected labels as the cashier reads them, with a decimal comma. Outcomes are read through
 * signal spies, because a payment leaves the sheet as a PaymentResult argument of validated.
 */
#include "common/widgets/amount_input.h"
#include "common/widgets/snackbar_util.h"
#include "common/widgets/ui_locale.h"
#include "core/theme/app_theme.h"
#include "features/pos/presentation/payment/payment_sheet.h"
#include "features/pos/presentation/payment/pos_payment_dialog_surface.h"
#include "standin/books/till_credit_book.h"
#include "support/app_fixture.h"
#include "support/ran_dry.h"
#include "support/snackbar_probe.h"
#include "support/test_output.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace zantiro;
using namespace zantiro::test;

// QSignalSpy keeps signal arguments as QVariants, and this lets the tests take a PaymentResult
// back out with value<PaymentResult>(). The macro specialises a Qt template, so it stands outside
// the namespaces and names the type in full.
Q_DECLARE_METATYPE(zantiro::PaymentResult)

namespace {

// none opens the sheet without a client id. The two others seed the credit demo on the server and
// open the sheet for the client whose credit is allowed or refused.
enum class Customer { none, creditAllowed, creditRefused };

// A sheet in its dialog over a window of the given width, with the field focused.
struct SheetFixture : AppFixture {
    // The order matters: the client is seeded first because the dialog takes its id, the window
    // gets its size before the dialog opens over it, and focus is asked for last, once the dialog
    // is shown and active.
    explicit SheetFixture(double total, Customer customer = Customer::none, int width = 1280)
    {
        storeDemoAdminToken();
        std::optional<qint64> clientId;
        if (customer != Customer::none) {
            const standin::TillCreditBook& credit = standin::seedTillCreditDemo(server);
            clientId
                = customer == Customer::creditAllowed ? credit.allowedClientId() : credit.refusedClientId();
        }
        window.resize(width, 800);
        window.show();
        dialog = new PosPaymentDialogSurface(*container, total, clientId, &window);
        dialog->show();
        // QApplication::focusWidget() is null while the application has no active window, and
        // perform() sends its key sequences to that widget.
        QApplication::setActiveWindow(dialog);
        dialog->sheet()->focusAmount();
    }
    // Runs before the members and the AppFixture base are destroyed, so the dialog goes while its
    // window and container still exist. If it was deleted earlier the QPointer is null, and
    // deleting null does nothing.
    ~SheetFixture() { delete dialog.data(); }

    PaymentSheet* sheet() const { return dialog->sheet(); }
    QLineEdit* field() const { return sheet()->findChild<QLineEdit*>(QStringLiteral("pos-payment-amount")); }
    // A missing label, a hidden one and an empty one all give an empty string, so an empty
    // expectation in a table means that nothing is shown. isVisibleTo(sheet()) asks about the
    // label within the sheet, whatever the state of the window above.
    QString text(const QString& key) const
    {
        const QLabel* label = sheet()->findChild<QLabel*>(key);
        return label && label->isVisibleTo(sheet()) ? label->text() : QString();
    }
    QPushButton* button(const QString& key) const { return sheet()->findChild<QPushButton*>(key); }

    QWidget window;
    // Becomes null by itself if the dialog is deleted, after which sheet(), field(), text() and
    // button() must not be called, since they go through it.
    QPointer<PosPaymentDialogSurface> dialog;
};

// One step of the cashier: "type:100" types over the field's selection, "numpad:5" presses a key
// of the numpad, "clear" empties every amount, any other text is a key sequence ("F6", "Ctrl+P").
void perform(SheetFixture& f, const QString& step)
{
    // keyClicks() inserts at the cursor and replaces a selection if there is one. "type:60"
    // therefore gives "60" instead of "63,25060" because the sheet has selected the field's text
    // beforehand.
    if (step.startsWith(QLatin1String("type:"))) {
        QTest::keyClicks(f.field(), step.mid(5));
    } else if (step.startsWith(QLatin1String("numpad:"))) {
        QPushButton* key
            = f.sheet()->findChild<QPushButton*>(QStringLiteral("pos-numpad-key-") + step.mid(7));
        // A failed QVERIFY returns from this helper, not from the test that called it: the failure
        // is recorded and the caller goes on with its next line.
        QVERIFY(key);
        QTest::mouseClick(key, Qt::LeftButton);
    } else if (step == QLatin1String("clear")) {
        QTest::mouseClick(f.button(QStringLiteral("pos-payment-clear")), Qt::LeftButton);
    } else if (step == QLatin1String("NumpadEnter")) {
        // The numeric pad's Enter is Key_Enter with the keypad modifier, a different key from
        // Key_Return, so it needs its own step to show that both validate.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
    } else {
        // "Ctrl+P" parses to one combination, key P with the Control modifier. It goes to the
        // widget that has the focus, not to the amount field by name, so the shortcuts are tried
        // from where the cashier really is.
        const QKeySequence keys(step);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(keys[0].key()), keys[0].keyboardModifiers());
    }
    // Delivers what the step has posted, so that the next step or comparison meets the sheet after
    // its update.
    QApplication::processEvents();
}

} // namespace

class TestPaymentSheet : public QObject {
    Q_OBJECT

private slots:
    // The look is the app's: the theme's roles draw the till's views.
    void initTestCase() { AppTheme::apply(*qApp); }
    void keys_data();
    void keys();
    void widthsChooseTheLayout_data();
    void widthsChooseTheLayout();
    void refusedCreditOnlyInforms();
    void cardStandsAboveTheKeyboard_data();
    void cardStandsAboveTheKeyboard();
    void amountsAsCashiersTypeThem_data();
    void amountsAsCashiersTypeThem();
    void aMessageCoversNoQuickAmount_data();
    void aMessageCoversNoQuickAmount();
};

// Rows that end in a result or a cancel leave the label columns empty, since keys() compares those
// for "open" alone.
void TestPaymentSheet::keys_data()
{
    QTest::addColumn<double>("total");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("field"); // after the steps, while open
    QTest::addColumn<QString>("change"); // "Rendu"
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QString>("surplus");
    // "60/40/false" reads as 60 in cash, 40 on account, nothing printed. keys() splits it at the
    // slashes, so a result needs its three parts.
    QTest::addColumn<QString>("outcome"); // "open", "cancelled" or the result: cash/onAccount/print
    const QString none;
    QTest::newRow("exact cash, Enter")
        << 63.25 << QStringList { "Return" } << none << none << none << none << "63.25/0/false";
    QTest::newRow("exact cash, NumpadEnter")
        << 63.25 << QStringList { "NumpadEnter" } << none << none << none << none << "63.25/0/false";
    // The change is 100 - 63.25 = 36.75, shown with three decimals, while the typed "100" stays as
    // typed.
    QTest::newRow("100 typed over the total") << 63.25 << QStringList { "type:100" } << "100"
                                              << "36,750" << none << none << "open";
    QTest::newRow("cash 60 of 100: Enter inert")
        << 100.0 << QStringList { "type:60", "Return" } << "60"
        << "0,000"
        << "Mettre le reste à crédit pour valider." << none << "open";
    // F6 moves to the on-account amount, which takes what the cash left: 100 - 60 = 40.
    QTest::newRow("F6 fills the remainder") << 100.0 << QStringList { "type:60", "F6" } << "40,000"
                                            << "0,000"
                                            << "Reste mis à crédit." << none << "open";
    QTest::newRow("credit short of the remainder")
        << 100.0 << QStringList { "type:60", "F6", "type:50" } << "50"
        << "0,000"
        << "Crédit insuffisant (reste 40,000)." << none << "open";
    QTest::newRow("then Enter validates") << 100.0 << QStringList { "type:60", "F6", "Return" } << none
                                          << none << none << none << "60/40/false";
    // The sheet opens with the whole total in cash, so the card chosen by F2 finds nothing left to
    // take.
    QTest::newRow("F2 right after opening fills nothing") << 63.25 << QStringList { "F2" } << "0,000"
                                                          << "0,000" << none << none << "open";
    QTest::newRow("second separator ignored") << 63.25 << QStringList { "type:12,5", "numpad:," } << "12,5"
                                              << "0,000"
                                              << "Mettre le reste à crédit pour valider." << none << "open";
    // The field opens with "63,250" selected, but a numpad key appends to the amount instead of
    // replacing the selection. A 5 would be a fourth decimal, so the text stays.
    QTest::newRow("numpad refuses a fourth decimal") << 63.25 << QStringList { "numpad:5" } << "63,250"
                                                     << "0,000" << none << none << "open";
    // C leaves the field empty, not "0,000". The cash then counts as 0 and the hint for an
    // uncovered remainder appears.
    QTest::newRow("numpad C empties") << 63.25 << QStringList { "numpad:C" } << ""
                                      << "0,000"
                                      << "Mettre le reste à crédit pour valider." << none << "open";
    // Clearing first matters: with no cash left, the 60 of the gift exceeds 50 by 10, and that
    // excess is reported as surplus, not as change.
    QTest::newRow("gift beyond the total, cash emptied")
        << 50.0 << QStringList { "clear", "F4", "type:60" } << "60"
        << "0,000" << none << "SURPLUS NON ENCAISSABLE 10,000"
        << "open";
    QTest::newRow("a return total") << -12.5 << QStringList {} << "-12,500"
                                    << "0,000" << none << none << "open";
    // A negative total is a payment like another: the cash opens at -12.5 and Enter sends it as it
    // is.
    QTest::newRow("a return validates at once")
        << -12.5 << QStringList { "Return" } << none << none << none << none << "-12.5/0/false";
    QTest::newRow("letters are dropped") << 10.0 << QStringList { "type:1a2" } << "12"
                                         << "2,000" << none << none << "open";
    QTest::newRow("Ctrl+P validates and prints")
        << 20.0 << QStringList { "Ctrl+P" } << none << none << none << none << "20/0/true";
    QTest::newRow("Esc cancels") << 20.0 << QStringList { "Esc" } << none << none << none << none
                                 << "cancelled";
}

// Runs one row: open the sheet, play the steps, then check the labels if it should still be open,
// or the one signal it should have sent. The closing branches read the spies and no longer touch
// the sheet, which may be gone by then.
void TestPaymentSheet::keys()
{
    QFETCH(double, total);
    QFETCH(QStringList, steps);
    QFETCH(QString, field);
    QFETCH(QString, change);
    QFETCH(QString, hint);
    QFETCH(QString, surplus);
    QFETCH(QString, outcome);
    SheetFixture f(total);
    QSignalSpy validated(f.sheet(), &PaymentSheet::validated);
    QSignalSpy cancelled(f.sheet(), &PaymentSheet::cancelled);
    // Waits, because focus can arrive after the constructor has returned, and perform() has no
    // target for its keys until then.
    QTRY_COMPARE(QApplication::focusWidget(), f.field());
    QCOMPARE(f.field()->selectedText(), f.field()->text()); // opens fully selected
    for (const QString& step : std::as_const(steps))
        perform(f, step);

    if (outcome == QLatin1String("open")) {
        QCOMPARE(f.field()->text(), field);
        QCOMPARE(f.text(QStringLiteral("pos-payment-change")), change);
        QCOMPARE(f.text(QStringLiteral("pos-payment-hint")), hint);
        QCOMPARE(f.text(QStringLiteral("pos-payment-surplus")), surplus);
        QVERIFY(runUntilDry());
        QCOMPARE(validated.count() + cancelled.count(), 0);
        return;
    }
    if (outcome == QLatin1String("cancelled")) {
        QTRY_COMPARE(cancelled.count(), 1);
        QCOMPARE(validated.count(), 0);
        return;
    }
    QTRY_COMPARE(validated.count(), 1);
    // The first call of the signal, then its first argument. The spy holds its own record, so this
    // does not depend on the dialog still being there.
    const auto result = validated.first().first().value<PaymentResult>();
    const QStringList expected = outcome.split(QLatin1Char('/'));
    QCOMPARE(result.models.totalToPay, total);
    QCOMPARE(result.models.cashGiven, expected.at(0).toDouble());
    QCOMPARE(result.models.onAccountAmount, expected.at(1).toDouble());
    QCOMPARE(result.doPrint, expected.at(2) == QLatin1String("true"));
}

// 599 and 600 are the two sides of one limit: both use the compact layout, but the card is rounded
// from 600 on. At 1100 the layout is expanded and the card may not grow beyond 900.
void TestPaymentSheet::widthsChooseTheLayout_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("layout");
    QTest::addColumn<bool>("rounded");
    QTest::addColumn<int>("maxCardWidth");
    QTest::newRow("599 compact") << 599 << "pos-payment-compact-layout" << false << 599;
    QTest::newRow("600 medium") << 600 << "pos-payment-compact-layout" << true << 600;
    QTest::newRow("1100 expanded") << 1100 << "pos-payment-expanded-layout" << true << 900;
}

void TestPaymentSheet::widthsChooseTheLayout()
{
    QFETCH(int, width);
    QFETCH(QString, layout);
    QFETCH(bool, rounded);
    QFETCH(int, maxCardWidth);
    // Opened at the default width of 1280 and filled in before the resize, so the amounts have to
    // survive the change of layout and not merely a fresh opening.
    SheetFixture f(100);
    perform(f, QStringLiteral("type:30"));
    perform(f, QStringLiteral("F2"));
    f.window.resize(width, 800);
    QTRY_VERIFY(f.sheet()->findChild<QWidget*>(layout));
    QCOMPARE(f.dialog->card()->property("rounded").toBool(), rounded);
    QVERIFY(f.dialog->card()->width() <= maxCardWidth);
    // What was typed stays: cash 30, and the card took the 70 left.
    QCOMPARE(f.sheet()->model().amount(PaymentChannel::cash), 30.0);
    QCOMPARE(f.field()->text(), QStringLiteral("70,000"));
    QCOMPARE(f.text(QStringLiteral("pos-payment-remaining")), QStringLiteral("0,000"));
    if (width == 600)
        QVERIFY(
            f.button(QStringLiteral("pos-payment-clear"))->text() == QStringLiteral("Vider les montants"));
    QVERIFY(f.sheet()->grab().save(
        QDir(testOutputDir()).filePath(QStringLiteral("payment_sheet_%1.png").arg(width))));
}

// The refusal is a message, not a lock: F6 still puts the remaining 100 - 60 = 40 on account and
// Return still validates.
void TestPaymentSheet::refusedCreditOnlyInforms()
{
    SheetFixture f(100, Customer::creditRefused);
    QTRY_COMPARE(f.text(QStringLiteral("pos-payment-credit-message")),
        QStringLiteral("Crédit non autorisé pour ce client"));
    perform(f, QStringLiteral("type:60"));
    perform(f, QStringLiteral("F6"));
    // Attached after the amounts are entered, so the one signal counted below comes from Return.
    QSignalSpy validated(f.sheet(), &PaymentSheet::validated);
    perform(f, QStringLiteral("Return"));
    QTRY_COMPARE(validated.count(), 1);
    QCOMPARE(validated.first().first().value<PaymentResult>().models.onAccountAmount, 40.0);
}

void TestPaymentSheet::cardStandsAboveTheKeyboard_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("bottom"); // of the card, the keyboard 300 high
    // The window is 800 high, which leaves 800 - 300 = 500 above the keyboard. The compact card
    // reaches down to 500; the expanded one keeps a margin of 24 and ends at 476.
    QTest::newRow("compact: the whole room above it") << 599 << 500;
    QTest::newRow("expanded: centred above it, with its margin") << 1280 << 500 - 24;
}

// The on-screen keyboard takes the bottom of the window: the card stays above it, with what was
// typed, and comes back once the keyboard goes.
void TestPaymentSheet::cardStandsAboveTheKeyboard()
{
    QFETCH(int, width);
    QFETCH(int, bottom);
    SheetFixture f(100, Customer::none, width);
    // Waits for the first layout, since the geometry kept here is what the card must return to
    // exactly at the end.
    QTRY_VERIFY(f.dialog->card()->height() > 0);
    const QRect before = f.dialog->card()->geometry();
    perform(f, QStringLiteral("type:30"));

    f.dialog->setBottomInset(300);
    QTRY_COMPARE(f.dialog->lift(), 300);
    // QRect::bottom() is the last row inside the rectangle, top + height - 1, so one is added to
    // get the edge that the table gives.
    QCOMPARE(f.dialog->card()->geometry().bottom() + 1, bottom);
    QCOMPARE(f.dialog->card()->width(), before.width());
    QCOMPARE(f.field()->text(), QStringLiteral("30"));
    QCOMPARE(f.sheet()->model().amount(PaymentChannel::cash), 30.0);

    f.dialog->setBottomInset(0);
    QTRY_COMPARE(f.dialog->lift(), 0);
    QCOMPARE(f.dialog->card()->geometry(), before);
}

// Typed with an Arabic keyboard's digits or pasted: what the field holds, says and what Enter pays.
void TestPaymentSheet::amountsAsCashiersTypeThem_data()
{
    QTest::addColumn<QString>("input"); // "keys:..." one key event per character, "paste:..." Ctrl+V
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("said"); // the field's bubble; empty: none
    QTest::addColumn<double>("cashGiven"); // after Enter; 0: the sheet stays open
    // The thousands are grouped with no-break spaces, written as escapes because they look like
    // plain spaces but compare as different characters.
    const QString tooLarge
        = QStringLiteral("Montant trop élevé : 999\u00a0999\u00a0999\u00a0999,999 au plus.");
    // The digits are turned into Western ones on entry, so the field holds "100" and Enter pays
    // 100.
    QTest::newRow("arabic-indic digits") << "keys:١٠٠"
                                         << "100" << QString() << 100.0;
    QTest::newRow("arabic separator") << "keys:٧٠٫٥"
                                      << "70,5" << QString() << 70.5;
    // A refused paste is dropped whole: the field keeps the opening "63,250" and does not take the
    // first number.
    QTest::newRow("two lines pasted") << "paste:10\n20"
                                      << "63,250"
                                      << "Montant invalide : un seul nombre, en chiffres." << 0.0;
    QTest::newRow("escape codes and a tab pasted")
        << "paste:12\u001b[3~\t5"
        << "63,250"
        << "Montant invalide : un seul nombre, en chiffres." << 0.0;
    // The minus is dropped and 65 stays, which would cover 63.25. Enter still pays nothing,
    // because the field no longer matches what was typed.
    QTest::newRow("a minus said") << "keys:-65"
                                  << "65"
                                  << "Montant négatif refusé." << 0.0;
    // Twelve nines fit under the maximum and the following ones are refused, so the field stops at
    // twelve digits.
    QTest::newRow("50 digits") << QStringLiteral("keys:") + QString(50, u'9') << "999999999999" << tooLarge
                               << 0.0;
}

void TestPaymentSheet::amountsAsCashiersTypeThem()
{
    QFETCH(QString, input);
    QFETCH(QString, field);
    QFETCH(QString, said);
    QFETCH(double, cashGiven);
    SheetFixture f(63.25);
    QSignalSpy validated(f.sheet(), &PaymentSheet::validated);
    QTRY_COMPARE(QApplication::focusWidget(), f.field());
    // Takes the text after the first colon, including any later colon.
    const QString text = input.section(QLatin1Char(':'), 1);
    if (input.startsWith(QLatin1String("keys:"))) {
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, f.field(), Qt::Key_unknown, QString(c), Qt::NoModifier);
    } else {
        QApplication::clipboard()->setText(text);
        QTest::keySequence(f.field(), QKeySequence::Paste);
    }
    QCOMPARE(f.field()->text(), field);
    const QLabel* bubble = f.dialog->findChild<QLabel*>(QStringLiteral("amountRefusal"));
    // A bubble that is absent or hidden reads as an empty string, which is what rows without a
    // refusal expect.
    QCOMPARE(bubble && bubble->isVisible() ? bubble->text() : QString(), said);
    // Said just under the field where the field stands: the sheet may still be laid out again
    // after the edit, and the shot shows the two together.
    const auto gapUnder = [&] {
        // The field's top is mapped into the bubble's parent, because y() counts from the parent
        // and the two widgets may have different ones. With the field at 200, 40 high, and the
        // bubble at 242, the gap is 2, within the accepted 0 to 4.
        return bubble->y() - f.field()->mapTo(bubble->parentWidget(), QPoint(0, 0)).y() - f.field()->height();
    };
    if (!said.isEmpty())
        QTRY_VERIFY2(gapUnder() >= 0 && gapUnder() <= 4, qPrintable(QString::number(gapUnder())));
    if (!said.isEmpty() && QTest::currentDataTag() == QByteArrayLiteral("two lines pasted"))
        f.dialog->grab().save(
            QDir(testOutputDir()).filePath(QStringLiteral("payment_sheet_amount_refused.png")));

    QTest::keyClick(f.field(), Qt::Key_Return);
    if (cashGiven == 0) {
        // What the field holds is not what was typed or pasted: Enter pays nothing and says why again.
        QCoreApplication::processEvents();
        QCOMPARE(validated.count(), 0);
        // The refusal must still stand on the field after Enter, with the same words as when it
        // was first said.
        QCOMPARE(AmountInput::of(f.field())->standingRefusal(), said);
        return;
    }
    QTRY_COMPARE(validated.count(), 1);
    QCOMPARE(validated.first().first().value<PaymentResult>().models.cashGiven, cashGiven);
}

void TestPaymentSheet::aMessageCoversNoQuickAmount_data()
{
    QTest::addColumn<bool>("arabic");
    QTest::newRow("fr") << false;
    QTest::newRow("ar") << true;
}

// The sheet over a 1366x768 till says "Paiement incomplet.": the message covers neither the
// quick amounts ("Montant exact", "+10", "+20"), the figures nor the sheet's fields and buttons.
void TestPaymentSheet::aMessageCoversNoQuickAmount()
{
    QFETCH(bool, arabic);
    // Set before the fixture, so that the sheet is built under the locale being tried.
    applyUiLocale(arabic ? QLocale(QLocale::Arabic) : QLocale(QLocale::French, QLocale::France));
    // A failed check returns early, and the guard restores French on that path too. Declared
    // before the fixture, it is destroyed after it, once the dialog is gone.
    const auto restore = qScopeGuard([] { applyUiLocale(QLocale(QLocale::French, QLocale::France)); });
    SheetFixture f(63.25, Customer::none, 1366);
    f.window.resize(1366, 768);
    QVERIFY(QTest::qWaitForWindowExposed(f.dialog));
    QTRY_VERIFY(f.button(QStringLiteral("pos-payment-quick-exact"))->isVisible());
    QVERIFY(f.button(QStringLiteral("pos-payment-quick-20"))->isVisible());
    SnackbarUtil::showError(f.sheet(), QStringLiteral("Paiement incomplet."));
    QCOMPARE(shownSnackbar(f.sheet()), QStringLiteral("Paiement incomplet."));
    // Read while it shows: it closes by itself.
    QCoreApplication::processEvents();
    const QStringList covered = coveredBySnackbar(f.sheet());
    // On failure the message lists what the snackbar covered, so the culprit can be read from the
    // log.
    QVERIFY2(covered.isEmpty(), qPrintable(covered.join(QStringLiteral("; "))));
}

// The sheet is made of widgets, so this main creates a QApplication. The moc output is included
// below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestPaymentSheet)
#include "test_payment_sheet.moc"
