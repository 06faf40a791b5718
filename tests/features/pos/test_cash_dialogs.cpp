/*
 * Drives the dialogs that open and close a cash session, plus the preview sheet, through real key,
 * paste and mouse events, then checks both the widgets and the values handed back. Each dialog
 * test follows one path: ask() returns a coroutine task, the test polls until the dialog is on
 * screen, finds its widgets by object name, acts on them, and takes the result from the task with
 * awaitTask. An empty optional means the dialog was cancelled or dismissed. The dialogs and the
 * sheet hang on one host window, rebuilt for each test run, whose width selects the dialog layout.
 * The helpers at the top look up widgets, build the server figures and type text.
 */
#include "common/money/money3.h"
#include "core/theme/app_theme.h"
#include "features/pos/cash/cash_count.h"
#include "features/pos/presentation/cash/cash_payment_type.h"
#include "features/pos/presentation/cash/close_cash_dialog.h"
#include "features/pos/presentation/cash/open_cash_dialog.h"
#include "features/pos/presentation/cash/preview_sheet.h"
#include "features/pos/presentation/widgets/pos_responsive_dialog_surface.h"
#include "support/http_fixture.h"
#include "support/test_output.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace zantiro;
using namespace zantiro::test;

namespace {

// Finds a dialog by object name among the application's top-level windows. Hidden ones are
// skipped, so a dialog already closed under the same name is not mistaken for the one just asked
// for. Gives null when nothing matches or the widget is not a W, which lets QTRY_VERIFY poll it.
template <class W = QWidget> W* shownDialog(const QString& key)
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == key && widget->isVisible())
            return qobject_cast<W*>(widget);
    }
    return nullptr;
}

// Searches the whole subtree, so a widget's depth in the layout does not matter. Gives null for an
// unknown name or a wrong type, and most callers dereference the result at once: a renamed widget
// crashes the test instead of failing a check.
template <class W> W* child(QWidget* dialog, const QString& key) { return dialog->findChild<W*>(key); }

// Builds the figures a close starts from. Only the amounts by type and their sum vary with the
// argument; the other totals are fixed, and previewFigures checks some of them by value, so
// changing one here means changing its expected text there.
CashPreviewResponse preview(AmountsByType expected)
{
    CashPreviewResponse p;
    p.sessionId = 12;
    p.cashRegisterId = 3;
    p.expectedByType = expected;
    p.openingCashAmount = 100;
    p.salesInTotal = 80;
    p.creditOutTotal = 15;
    p.creditInTotal = 7.5;
    p.refundOutTotal = 4;
    p.netExpectedTotal = 161;
    // An empty map adds nothing, which is the case closeLabelsAndEmptyPreview relies on.
    for (const double amount : expected)
        p.expectedTotal += amount;
    return p;
}

// Lets expected amounts be written with a visible "~" where the display puts a narrow no-break
// space (U+202F) between thousands: "1~500,000" becomes 1 500,000 with that space. Text without
// "~" comes back unchanged.
QString grouped(QString text) { return text.replace(QLatin1Char('~'), QChar(0x202F)); }

// One key event per character, with the text the keyboard layout sends (Arabic digits included).
void typeKeys(QWidget* field, const QString& text)
{
    // QLineEdit inserts the text an event carries, so the key code can stay unknown. This is how a
    // character with no Qt::Key of its own, such as "٥", reaches the field.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Reads the refusal message as the cashier sees it. A missing bubble and a hidden one both give an
// empty string, so an empty result means no refusal is on display.
QString bubbleText(const QWidget* dialog)
{
    const QLabel* bubble = dialog->findChild<QLabel*>(QStringLiteral("amountRefusal"));
    return bubble && bubble->isVisible() ? bubble->text() : QString();
}

} // namespace

// Qt Test calls the private slots in declaration order. A slot ending in _data fills the table for
// the slot of the same name, which then runs once per row, with init() and cleanup() around each
// row.
class TestCashDialogs : public QObject {
    Q_OBJECT

private slots:
    // The look is the app's: the theme's roles draw the till's views.
    void initTestCase() { AppTheme::apply(*qApp); }
    // A new window for each row keeps a resize made by one test from choosing the dialog layout of
    // the next. 1280 wide gives the expanded layout.
    void init()
    {
        window = std::make_unique<QWidget>();
        window->resize(1280, 800);
        window->show();
    }
    void cleanup() { window.reset(); }

    void openReadsTheFloat_data();
    void openReadsTheFloat();
    void openRefusesWhatIsNoAmount();
    void openCancelledGivesNothing();
    void closeAtOnceSendsTheExpected();
    void closeShowsDifferences_data();
    void closeShowsDifferences();
    void closeCountsOnlyAmounts();
    void closeLabelsAndEmptyPreview();
    void closeKeepsTypingAcrossModes();
    void dialogsReopenedShowWhatWasSent();
    void previewFigures();

private:
    // Parent given to each dialog and to the preview sheet. It must exist before ask() is called
    // and outlive the task.
    std::unique_ptr<QWidget> window;
};

// Each row gives the keys typed and the float expected back. Accepted rows cover a comma,
// Arabic-Indic digits, and Eastern digits with the Arabic separator: "۱۰۰٫۵" reads as 100.5. A
// negative openingCash can't be a real float, so it marks the rows where submitting must be
// refused.
void TestCashDialogs::openReadsTheFloat_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("notes");
    QTest::addColumn<double>("openingCash");
    QTest::addColumn<std::optional<QString>>("readNotes"); // a refused typing opens nothing: -1
    QTest::newRow("decimal comma") << "12,5"
                                   << "" << 12.5 << std::optional<QString>();
    // A refused key leaves a float the cashier did not type: the dialog stays, saying why.
    QTest::newRow("letters are refused") << "abc"
                                         << "  " << -1.0 << std::optional<QString>();
    // The field takes at most three decimals: the keys after "3.141" are refused, and submitting
    // must not quietly open with that shortened amount.
    QTest::newRow("a fourth decimal is refused")
        << "3.14159"
        << " matin " << -1.0 << std::optional(QStringLiteral("matin"));
    QTest::newRow("a minus is refused") << "-5"
                                        << "" << -1.0 << std::optional<QString>();
    QTest::newRow("arabic-indic digits") << "١٢٣"
                                         << "" << 123.0 << std::optional<QString>();
    QTest::newRow("eastern digits and arabic separator") << "۱۰۰٫۵"
                                                         << "" << 100.5 << std::optional<QString>();
    QTest::newRow("an exponent is refused") << "1e9"
                                            << "" << -1.0 << std::optional<QString>();
}

// Types one row's amount over the prefilled one and submits. Depending on the row, either the
// values come back or the dialog stays up with a reason.
void TestCashDialogs::openReadsTheFloat()
{
    QFETCH(QString, amount);
    QFETCH(QString, notes);
    QFETCH(double, openingCash);
    QFETCH(std::optional<QString>, readNotes);
    // A QCoro task starts running when called, so the dialog appears while this function goes on.
    // The task is kept and awaited at the end, since it carries the result.
    QCoro::Task<std::optional<OpenCashValues>> asked = OpenCashDialog::ask(window.get());
    QWidget* dialog = nullptr;
    // The assignment is intended: the macro evaluates it again while running the event loop, until
    // the dialog is visible, and leaves the pointer set for the lines below.
    QTRY_VERIFY((dialog = shownDialog(QStringLiteral("pos-cash-open-dialog"))));
    auto* field = child<QLineEdit>(dialog, QStringLiteral("pos-cash-open-amount"));
    QCOMPARE(field->text(), QStringLiteral("0.000"));
    field->setFocus();
    // The field opens holding "0.000". Selecting it all makes the first accepted key replace that
    // text instead of adding to it.
    field->selectAll();
    typeKeys(field, amount);
    child<QPlainTextEdit>(dialog, QStringLiteral("pos-cash-open-notes"))->setPlainText(notes);
    QTest::mouseClick(child<QPushButton>(dialog, QStringLiteral("pos-cash-open-submit")), Qt::LeftButton);
    // A refused row must leave the dialog open with a visible message. Escape then ends it,
    // because the task finishes only once the dialog closes, and it must give no values.
    if (openingCash < 0) {
        QVERIFY(dialog->isVisible());
        QVERIFY(!bubbleText(dialog).isEmpty());
        QTest::keyClick(dialog, Qt::Key_Escape);
        QCOMPARE(awaitTask(std::move(asked)), std::nullopt);
        return;
    }
    const std::optional<OpenCashValues> values = awaitTask(std::move(asked));
    QVERIFY(values);
    QCOMPARE(values->openingCash, openingCash);
    // Notes left empty come back as no notes at all, not as an empty string.
    QCOMPARE(values->notes, readNotes);
}

// The float as a cashier may paste or leave it: nothing is opened with an amount it did not mean.
void TestCashDialogs::openRefusesWhatIsNoAmount()
{
    QCoro::Task<std::optional<OpenCashValues>> asked = OpenCashDialog::ask(window.get());
    QWidget* dialog = nullptr;
    QTRY_VERIFY((dialog = shownDialog(QStringLiteral("pos-cash-open-dialog"))));
    auto* field = child<QLineEdit>(dialog, QStringLiteral("pos-cash-open-amount"));
    auto* submit = child<QPushButton>(dialog, QStringLiteral("pos-cash-open-submit"));
    field->setFocus();
    field->selectAll();
    // Two numbers on two lines could be misread as 100200 or as 100. The paste is refused whole,
    // and the selected "0.000" survives because the refusal comes before the selection is
    // replaced.
    QApplication::clipboard()->setText(QStringLiteral("100\n200"));
    QTest::keySequence(field, QKeySequence::Paste);
    QCOMPARE(field->text(), QStringLiteral("0.000"));
    QCOMPARE(bubbleText(dialog), QStringLiteral("Montant invalide : un seul nombre, en chiffres."));
    dialog->grab().save(QDir(testOutputDir()).filePath(QStringLiteral("open_cash_refused_paste.png")));

    // Erased, then a lone separator: the dialog stays open and says so.
    field->selectAll();
    // Erasing also lifts the refusal left by the paste; otherwise the amount finished below could
    // not be submitted.
    QTest::keyClick(field, Qt::Key_Backspace);
    typeKeys(field, QStringLiteral(","));
    // A lone separator is accepted as a key, since digits may follow, so it is only at submit that
    // it is found not to be an amount. The message is therefore the shorter one, not the paste's.
    QTest::mouseClick(submit, Qt::LeftButton);
    QVERIFY(dialog->isVisible());
    QCOMPARE(bubbleText(dialog), QStringLiteral("Montant invalide."));

    // Finished, it opens with what was typed.
    typeKeys(field, QStringLiteral("٥"));
    QTest::mouseClick(submit, Qt::LeftButton);
    const std::optional<OpenCashValues> values = awaitTask(std::move(asked));
    QVERIFY(values);
    // The field now holds the separator followed by "٥". A missing whole part counts as zero, so
    // the float is 0.5.
    QCOMPARE(values->openingCash, 0.5);
}

// Both ways out, the cancel button and Escape, must give an empty optional, so that the caller
// never takes a dismissal for a float of zero.
void TestCashDialogs::openCancelledGivesNothing()
{
    QCoro::Task<std::optional<OpenCashValues>> asked = OpenCashDialog::ask(window.get());
    QWidget* dialog = nullptr;
    QTRY_VERIFY((dialog = shownDialog(QStringLiteral("pos-cash-open-dialog"))));
    QTest::mouseClick(child<QPushButton>(dialog, QStringLiteral("pos-cash-open-cancel")), Qt::LeftButton);
    QVERIFY(!awaitTask(std::move(asked)));

    // Asked again on the same window: a cancelled dialog must not keep the next one from showing.
    QCoro::Task<std::optional<OpenCashValues>> dismissed = OpenCashDialog::ask(window.get());
    QTRY_VERIFY((dialog = shownDialog(QStringLiteral("pos-cash-open-dialog"))));
    QTest::keyClick(dialog, Qt::Key_Escape);
    QVERIFY(!awaitTask(std::move(dismissed)));
}

// Each field starts at its expected amount, so submitting untouched sends the expected map back,
// with every difference at the even tone. It also pins the defaults: no notes, and the ticket
// printed.
void TestCashDialogs::closeAtOnceSendsTheExpected()
{
    const AmountsByType expected { { QStringLiteral("CASH"), 125.5 }, { QStringLiteral("CREDIT_CARD"), 80 } };
    QCoro::Task<std::optional<CloseCashValues>> asked = CloseCashDialog::ask(preview(expected), window.get());
    QWidget* dialog = nullptr;
    QTRY_VERIFY((dialog = shownDialog(QStringLiteral("pos-cash-close-dialog"))));
    // Input fields write the decimal with a point, "125.500", while the difference labels use a
    // comma, "-1,000". Expected texts must follow the right form for each.
    QCOMPARE(child<QLineEdit>(dialog, QStringLiteral("pos-cash-close-field-CASH"))->text(),
        QStringLiteral("125.500"));
    for (const QString& code : expected.keys())
        QCOMPARE(toneOf(child<QLabel>(dialog, QStringLiteral("pos-cash-close-diff-") + code)),
            differenceThemeTone(CashDifferenceTone::even));
    dialog->grab().save(QStringLiteral("close_cash_dialog.png"));
    QTest::mouseClick(child<QPushButton>(dialog, QStringLiteral("pos-cash-close-submit")), Qt::LeftButton);
    const std::optional<CloseCashValues> values = awaitTask(std::move(asked));
    QVERIFY(values);
    QCOMPARE(values->countedByType, expected);
    QVERIFY(!values->notes);
    QVERIFY(values->printTicket);
}

// The expected CASH amount is 100, so the difference is the typed amount less 100: "100,5" gives
// 0,500 over, "99" gives -1,000 short, and a cleared field counts as zero and gives -100,000. The
// widths take the same arithmetic through the three layouts.
void TestCashDialogs::closeShowsDifferences_data()
{
    QTest::addColumn<int>("width"); // the window's: the dialog's mode follows it
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("difference");
    QTest::addColumn<int>("tone");
    QTest::newRow("more counted, expanded") << 1280 << "100,5"
                                            << "0,500" << int(CashDifferenceTone::over);
    QTest::newRow("less counted, expanded") << 1280 << "99"
                                            << "-1,000" << int(CashDifferenceTone::shortfall);
    QTest::newRow("cleared field, compact") << 500 << ""
                                            << "-100,000" << int(CashDifferenceTone::shortfall);
    QTest::newRow("more counted, medium") << 800 << "100,5"
                                          << "0,500" << int(CashDifferenceTone::over);
}

// Changes the CASH count only. CHECK stays at its expected 20 and adds no difference, so the total
// must show the same figure and tone as the CASH row.
void TestCashDialogs::closeShowsDifferences()
{
    QFETCH(int, width);
    QFETCH(QString, typed);
    QFETCH(QString, difference);
    QFETCH(int, tone);
    // Resized before asking, so that the dialog opens directly in the layout under test.
    window->resize(width, 800);
    const AmountsByType expected { { QStringLiteral("CASH"), 100 }, { QStringLiteral("CHECK"), 20 } };
    QCoro::Task<std::optional<CloseCashValues>> asked = CloseCashDialog::ask(preview(expected), window.get());
    QWidget* dialog = nullptr;
    QTRY_VERIFY((dialog = shownDialog(QStringLiteral("pos-cash-close-dialog"))));
    auto* field = child<QLineEdit>(dialog, QStringLiteral("pos-cash-close-field-CASH"));
    field->selectAll();
    // Typing an empty string sends no key and would leave the prefilled 100 in place, so the
    // selection is deleted instead.
    if (typed.isEmpty())
        QTest::keyClick(field, Qt::Key_Delete);
    else
        QTest::keyClicks(field, typed);
    const QLabel* row = child<QLabel>(dialog, QStringLiteral("pos-cash-close-diff-CASH"));
    // Only the end of the label is compared, as other text may come before the figure. "0,500"
    // would also match "-0,500"; the tone check that follows settles the sign.
    QVERIFY(row->text().endsWith(grouped(difference)));
    QCOMPARE(toneOf(row), differenceThemeTone(CashDifferenceTone(tone)));
    const QLabel* total = child<QLabel>(dialog, QStringLiteral("pos-cash-close-diff-total"));
    QVERIFY(total->text().endsWith(grouped(difference)));
    QCOMPARE(toneOf(total), differenceThemeTone(CashDifferenceTone(tone)));
    child<QCheckBox>(dialog, QStringLiteral("pos-cash-close-print"))->setChecked(false);
    child<QPlainTextEdit>(dialog, QStringLiteral("pos-cash-close-notes"))
        ->setPlainText(QStringLiteral(" écart "));
    QTest::mouseClick(child<QPushButton>(dialog, QStringLiteral("pos-cash-close-submit")), Qt::LeftButton);
    const std::optional<CloseCashValues> values = awaitTask(std::move(asked));
    QVERIFY(values);
    // The count sent must equal what readCashAmount makes of the same text, so the dialog and that
    // function have to agree, on the cleared field too.
    QCOMPARE(values->countedByType.value(QStringLiteral("CASH")), readCashAmount(typed));
    QCOMPARE(values->countedByType.value(QStringLiteral("CHECK")), 20.0);
    // Spaces around the notes are trimmed and the accent is kept.
    QCOMPARE(values->notes, std::optional(QStringLiteral("écart")));
    QVERIFY(!values->printTicket);
}

// Checks that a refused key or paste leaves the count and its difference unchanged, yet still
// blocks the close until the cashier starts the amount over.
void TestCashDialogs::closeCountsOnlyAmounts()
{
    const AmountsByType expected { { QStringLiteral("CASH"), 100 } };
    QCoro::Task<std::optional<CloseCashValues>> asked = CloseCashDialog::ask(preview(expected), window.get());
    QWidget* dialog = nullptr;
    QTRY_VERIFY((dialog = shownDialog(QStringLiteral("pos-cash-close-dialog"))));
    auto* field = child<QLineEdit>(dialog, QStringLiteral("pos-cash-close-field-CASH"));
    field->setFocus();
    field->selectAll();
    typeKeys(field, QStringLiteral("-9٥"));
    // The minus is dropped, "9" is kept and "٥" is shown as "5". The message about the minus stays
    // up although the two keys after it were accepted.
    QCOMPARE(field->text(), QStringLiteral("95"));
    QCOMPARE(bubbleText(dialog), QStringLiteral("Montant négatif refusé."));
    field->selectAll();
    QApplication::clipboard()->setText(QStringLiteral("1e9"));
    QTest::keySequence(field, QKeySequence::Paste);
    // The paste is refused although the whole text was selected, so "95" remains. The newer
    // message replaces the one about the minus, and the difference is still 95 - 100 = -5,000.
    QCOMPARE(field->text(), QStringLiteral("95"));
    QCOMPARE(bubbleText(dialog), QStringLiteral("Montant invalide : un seul nombre, en chiffres."));
    QVERIFY(child<QLabel>(dialog, QStringLiteral("pos-cash-close-diff-CASH"))
                ->text()
                .endsWith(grouped("-5,000")));
    // "95" is not what was typed ("-9٥"): nothing is closed until the cashier erases.
    QTest::mouseClick(child<QPushButton>(dialog, QStringLiteral("pos-cash-close-submit")), Qt::LeftButton);
    QVERIFY(dialog->isVisible());
    field->setFocus();
    field->selectAll();
    // Erasing is what lifts the block. The text typed next is the same "95" that was refused a
    // moment ago, which shows that the block depends on how the text came about and not on what it
    // says.
    QTest::keyClick(field, Qt::Key_Backspace);
    typeKeys(field, QStringLiteral("95"));
    QTest::mouseClick(child<QPushButton>(dialog, QStringLiteral("pos-cash-close-submit")), Qt::LeftButton);
    const std::optional<CloseCashValues> values = awaitTask(std::move(asked));
    QVERIFY(values);
    QCOMPARE(values->countedByType.value(QStringLiteral("CASH")), 95.0);
}

// Covers the ends of the type list: a known code in lower case still gets its French label, an
// unknown code is shown as it is, and a preview with no types still makes a dialog that can be
// submitted.
void TestCashDialogs::closeLabelsAndEmptyPreview()
{
    QCoro::Task<std::optional<CloseCashValues>> asked = CloseCashDialog::ask(
        preview({ { QStringLiteral("cash"), 10 }, { QStringLiteral("VOUCHER_X"), 5 } }), window.get());
    QWidget* dialog = nullptr;
    QTRY_VERIFY((dialog = shownDialog(QStringLiteral("pos-cash-close-dialog"))));
    QStringList labels;
    for (const QLabel* label : dialog->findChildren<QLabel*>())
        labels << label->text();
    QVERIFY(labels.contains(QStringLiteral("Espèces")));
    QVERIFY(labels.contains(QStringLiteral("VOUCHER_X")));
    QTest::mouseClick(child<QPushButton>(dialog, QStringLiteral("pos-cash-close-cancel")), Qt::LeftButton);
    QVERIFY(!awaitTask(std::move(asked)));

    QCoro::Task<std::optional<CloseCashValues>> empty = CloseCashDialog::ask(preview({}), window.get());
    QTRY_VERIFY((dialog = shownDialog(QStringLiteral("pos-cash-close-dialog"))));
    // Without types there is no amount field at all. The notes box is a QPlainTextEdit, so this
    // search does not find it.
    QVERIFY(dialog->findChildren<QLineEdit*>().isEmpty());
    QVERIFY(child<QLabel>(dialog, QStringLiteral("pos-cash-close-diff-total"))
                ->text()
                .endsWith(QStringLiteral("0,000")));
    QTest::mouseClick(child<QPushButton>(dialog, QStringLiteral("pos-cash-close-submit")), Qt::LeftButton);
    const std::optional<CloseCashValues> values = awaitTask(std::move(empty));
    // An empty count is still an answer: the optional is set and holds an empty map, unlike the
    // unset optional that the cancel above gave.
    QVERIFY(values);
    QVERIFY(values->countedByType.isEmpty());
}

// Narrows the window while a count is half done. The typed amount, its difference and the pending
// task must all survive the change of layout.
void TestCashDialogs::closeKeepsTypingAcrossModes()
{
    QCoro::Task<std::optional<CloseCashValues>> asked
        = CloseCashDialog::ask(preview({ { QStringLiteral("CASH"), 100 } }), window.get());
    QWidget* dialog = nullptr;
    QTRY_VERIFY((dialog = shownDialog(QStringLiteral("pos-cash-close-dialog"))));
    auto* field = child<QLineEdit>(dialog, QStringLiteral("pos-cash-close-field-CASH"));
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("90"));
    window->resize(500, 800);
    // Polled, because the layout may follow the resize only after the event loop has run.
    QTRY_VERIFY(dialog->findChild<QWidget*>(QStringLiteral("pos-responsive-dialog-compact")));
    // The field is looked up again, so the check does not depend on the earlier pointer still
    // being the field in use after the switch.
    QCOMPARE(
        child<QLineEdit>(dialog, QStringLiteral("pos-cash-close-field-CASH"))->text(), QStringLiteral("90"));
    QVERIFY(child<QLabel>(dialog, QStringLiteral("pos-cash-close-diff-CASH"))
                ->text()
                .endsWith(QStringLiteral("-10,000")));
    dialog->grab().save(QStringLiteral("close_cash_dialog_compact.png"));
    QTest::mouseClick(child<QPushButton>(dialog, QStringLiteral("pos-cash-close-submit")), Qt::LeftButton);
    QCOMPARE(awaitTask(std::move(asked))->countedByType.value(QStringLiteral("CASH")), 90.0);
}

// Over an opening or a close whose outcome is unknown, the dialog shows what was sent then: its
// float or its count, its notes, its choice of ticket, with the differences that count gives.
void TestCashDialogs::dialogsReopenedShowWhatWasSent()
{
    // The second argument fills the dialog in place of the default "0.000" and empty notes.
    // Submitting untouched must give the same values back.
    QCoro::Task<std::optional<OpenCashValues>> opening
        = OpenCashDialog::ask(window.get(), OpenCashValues { 150.5, QStringLiteral("matin") });
    QWidget* dialog = nullptr;
    QTRY_VERIFY((dialog = shownDialog(QStringLiteral("pos-cash-open-dialog"))));
    QCOMPARE(
        child<QLineEdit>(dialog, QStringLiteral("pos-cash-open-amount"))->text(), QStringLiteral("150.500"));
    QCOMPARE(child<QPlainTextEdit>(dialog, QStringLiteral("pos-cash-open-notes"))->toPlainText(),
        QStringLiteral("matin"));
    QTest::mouseClick(child<QPushButton>(dialog, QStringLiteral("pos-cash-open-submit")), Qt::LeftButton);
    const std::optional<OpenCashValues> opened = awaitTask(std::move(opening));
    QVERIFY(opened);
    QCOMPARE(opened->openingCash, 150.5);
    QCOMPARE(opened->notes, std::optional(QStringLiteral("matin")));

    const AmountsByType expected { { QStringLiteral("CASH"), 100 }, { QStringLiteral("CHECK"), 20 } };
    // The count differs from the expected amounts in CASH only: 99 - 100 = -1, and 20 - 20 = 0, so
    // the row and the total both read -1,000. The ticket is set to false because a fresh dialog
    // defaults to true; a lost choice would show.
    const CloseCashValues sent { { { QStringLiteral("CASH"), 99 }, { QStringLiteral("CHECK"), 20 } },
        QStringLiteral("recompté"), false };
    QCoro::Task<std::optional<CloseCashValues>> closing
        = CloseCashDialog::ask(preview(expected), window.get(), sent);
    QTRY_VERIFY((dialog = shownDialog(QStringLiteral("pos-cash-close-dialog"))));
    QCOMPARE(child<QLineEdit>(dialog, QStringLiteral("pos-cash-close-field-CASH"))->text(),
        QStringLiteral("99.000"));
    QVERIFY(child<QLabel>(dialog, QStringLiteral("pos-cash-close-diff-CASH"))
                ->text()
                .endsWith(grouped("-1,000")));
    QVERIFY(child<QLabel>(dialog, QStringLiteral("pos-cash-close-diff-total"))
                ->text()
                .endsWith(grouped("-1,000")));
    QCOMPARE(child<QPlainTextEdit>(dialog, QStringLiteral("pos-cash-close-notes"))->toPlainText(),
        QStringLiteral("recompté"));
    QVERIFY(!child<QCheckBox>(dialog, QStringLiteral("pos-cash-close-print"))->isChecked());
    QTest::mouseClick(child<QPushButton>(dialog, QStringLiteral("pos-cash-close-submit")), Qt::LeftButton);
    const std::optional<CloseCashValues> closed = awaitTask(std::move(closing));
    QVERIFY(closed);
    // Nothing was edited, so what is submitted must match what was sent, type by type, and not the
    // expected amounts.
    QCOMPARE(closed->countedByType, sent.countedByType);
    QCOMPARE(closed->notes, sent.notes);
    QVERIFY(!closed->printTicket);
}

// Checks the sheet's figures against preview(): thousands grouping, the signs of the summary lines
// and the order of the payment types. No CASH type is given, so the expected cash in the drawer is
// absent.
void TestCashDialogs::previewFigures()
{
    CashPreviewResponse p
        = preview({ { QStringLiteral("CREDIT_CARD"), 1500 }, { QStringLiteral("BANK_TRANSFER"), 20 } });
    // Lives on the stack although it has a parent: it is destroyed when the function returns,
    // before cleanup() deletes the window, so it is not deleted twice.
    PreviewSheet sheet(p, window.get());
    sheet.show();
    // Every row names its figure label "amount", so the row is found first and the label searched
    // for inside it. A missing row gives an empty string, which fails the comparison instead of
    // crashing.
    const auto amountOf = [&sheet](const QString& key) {
        const QWidget* row = sheet.findChild<QWidget*>(key);
        return row ? row->findChild<QLabel*>(QStringLiteral("amount"))->text() : QString();
    };
    // Without cash expected, the drawer holds the credit paid in.
    QCOMPARE(amountOf(QStringLiteral("pos-cash-preview-to-find")), QStringLiteral("7,500"));
    QCOMPARE(
        amountOf(QStringLiteral("pos-cash-preview-type-CREDIT_CARD")), grouped(QStringLiteral("1~500,000")));
    QCOMPARE(amountOf(QStringLiteral("pos-cash-preview-card-6")), QStringLiteral("7,500"));
    // The summary shows credit sales and refunds as money out: the positive 15 and 4 from
    // preview() appear with a minus sign.
    QCOMPARE(sheet.findChild<QLabel*>(QStringLiteral("pos-cash-preview-summary-Ventes à crédit"))->text(),
        QStringLiteral("-15,000"));
    QCOMPARE(sheet.findChild<QLabel*>(QStringLiteral("pos-cash-preview-summary-Retours"))->text(),
        QStringLiteral("-4,000"));
    // Codes in plain order.
    const QWidget* transfer
        = sheet.findChild<QWidget*>(QStringLiteral("pos-cash-preview-type-BANK_TRANSFER"));
    const QWidget* card = sheet.findChild<QWidget*>(QStringLiteral("pos-cash-preview-type-CREDIT_CARD"));
    // The types were passed with CREDIT_CARD first, so BANK_TRANSFER standing higher shows that
    // the rows are sorted by code. The positions mean something only because the sheet was shown
    // and laid out.
    QVERIFY(transfer->y() < card->y());
}

// Supplies main() with the QApplication that initTestCase() themes. The test class is declared in
// a .cpp, so its moc output has to be included after it for the slots to be found.
QTEST_MAIN(TestCashDialogs)
#include "test_cash_dialogs.moc"
