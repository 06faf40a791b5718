/*
 * Types and pastes into a line edit that has an AmountInput attached, then checks what the field
 * holds, which reason it gives and whether a submit would get a value. A refused key or paste
 * raises a bubble, a label in the same window, and also blocks the reading, so the digits left
 * behind are not sent as if the user had meant them. An erase or a text set by the program lifts
 * that block. The later tests follow the bubble as focus, layout and window size change. A fresh
 * window and field are made for every test row, and keys need that window active with the focus in
 * the field.
 */
#include "common/widgets/amount_input.h"

#include "support/test_output.h"

#include <QApplication>
#include <QBoxLayout>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <memory>
#include <optional>

using namespace zantiro;

namespace {

// How a row reaches the field.
enum class Input { keys, paste };

// What moves the field once its bubble shows.
enum class Move { formRelaidOut, panelMoved, panelWidened, windowShortened };

// Each character as its own key event, with the text an Arabic keyboard layout sends.
void typeKeys(QLineEdit* edit, const QString& text)
{
    // The key code says nothing; the line edit inserts the event's text. This lets the test send
    // digits and separators that have no key on the machine's own layout.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// The clipboard and Ctrl+V, as a user pastes.
void paste(QLineEdit* edit, const QString& text)
{
    // Replaces whatever the system clipboard held, and goes through the field's own paste shortcut
    // so that the text is judged as one piece.
    QApplication::clipboard()->setText(text);
    QTest::keySequence(edit, QKeySequence::Paste);
}

// Finds the bubble by its object name among the window's descendants, and gives null while there
// is no such label.
QLabel* bubbleOf(const QWidget* window)
{
    return window->findChild<QLabel*>(QStringLiteral("amountRefusal"));
}

const QString kInvalid = QStringLiteral("Montant invalide : un seul nombre, en chiffres.");
const QString kNegative = QStringLiteral("Montant négatif refusé.");
const QString kDecimals = QStringLiteral("Montant invalide : 3 décimales au plus.");
// The groups are joined by no-break spaces; ordinary spaces here would make the comparison fail
// although both texts look alike.
const QString kTooLarge = QStringLiteral("Montant trop élevé : 999\u00a0999\u00a0999\u00a0999,999 au plus.");

} // namespace

// Lets QTest carry the enum in a data column. The macro specialises a Qt template, so it stands
// outside the unnamed namespace, and before the first addColumn or QFETCH that uses the type.
Q_DECLARE_METATYPE(Input)
Q_DECLARE_METATYPE(Move)

class TestAmountField : public QObject {
    Q_OBJECT

private slots:
    // QTest calls this and cleanup() around every test function and every data row, so no refusal
    // or text carries over from one row to the next.
    void init();
    void cleanup();

    void typedAndPasted_data();
    void typedAndPasted();
    void pasteIntoTextKeepsItOnRefusal();
    void programTextIsTakenAsItIs();
    void bubbleSaysWhyAndLeaves();
    void anEraseEndsTheBubble();
    void aRefusedTypingBlocksTheSubmit_data();
    void aRefusedTypingBlocksTheSubmit();
    void bubbleFollowsTheField_data();
    void bubbleFollowsTheField();
    void bubbleScreenshots();

private:
    std::unique_ptr<QWidget> m_window;
    // Owned by `m_window`, so it is valid only between init() and cleanup().
    QLineEdit* m_edit = nullptr;
};

void TestAmountField::init()
{
    m_window = std::make_unique<QWidget>();
    m_window->resize(420, 200);
    auto* column = new QVBoxLayout(m_window.get());
    m_edit = new QLineEdit(m_window.get());
    m_edit->setObjectName(QStringLiteral("amount"));
    column->addWidget(m_edit);
    column->addStretch();
    m_window->show();
    // The focus, and with it the paste shortcut, reaches the field only in an active window.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    m_edit->setFocus();
}

void TestAmountField::cleanup() { m_window.reset(); }

void TestAmountField::typedAndPasted_data()
{
    QTest::addColumn<bool>("negatives"); // the rule takes a minus
    QTest::addColumn<Input>("input");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("held"); // what the field then shows
    QTest::addColumn<QStringList>("said"); // every reason it gave, in order, repeats left out
    QTest::addColumn<bool>("sends"); // a submit reads a value: never one the user did not type
    QTest::addColumn<double>("value");

    const QStringList none;
    QTest::newRow("arabic-indic keys") << false << Input::keys << "١٢٣"
                                       << "123" << none << true << 123.0;
    // The Arabic decimal separator is turned into a comma along with the digits, so the field
    // holds "12,5" and not a mix of scripts.
    QTest::newRow("eastern digits and arabic separator") << false << Input::keys << "۱۲٫۵"
                                                         << "12,5" << none << true << 12.5;
    QTest::newRow("arabic-indic paste") << false << Input::paste << "١٢٫٥"
                                        << "12,5" << none << true << 12.5;
    QTest::newRow("decimal comma") << false << Input::keys << "12,5"
                                   << "12,5" << none << true << 12.5;
    // A point is kept as typed and reads the same as a comma; the field does not rewrite it.
    QTest::newRow("decimal point") << false << Input::keys << "12.5"
                                   << "12.5" << none << true << 12.5;
    // A paste is taken or refused whole, so nothing of it stays. Typing is judged key by key and
    // leaves the keys that were accepted.
    QTest::newRow("two lines pasted") << false << Input::paste << "10\n20"
                                      << "" << QStringList { kInvalid } << false << 0.0;
    QTest::newRow("escape codes and a tab pasted") << false << Input::paste << "12\u001b[3~\t5"
                                                   << "" << QStringList { kInvalid } << false << 0.0;
    // The blank does not count as grouping because only two digits follow it. Joining the parts
    // would make 1020 out of two amounts.
    QTest::newRow("two numbers pasted") << false << Input::paste << "10 20"
                                        << "" << QStringList { kInvalid } << false << 0.0;
    // A narrow no-break space followed by exactly three digits is a grouping mark, so it is
    // dropped and the number reads 1234,5.
    QTest::newRow("grouped by threes pasted") << false << Input::paste << "1\u202f234,5"
                                              << "1234,5" << none << true << 1234.5;
    QTest::newRow("blanks around pasted") << false << Input::paste << "  3 "
                                          << "3" << none << true << 3.0;
    QTest::newRow("blanks around typed") << false << Input::keys << "  3 "
                                         << "3" << none << true << 3.0;
    // The minus is refused and the 5 still enters, but the field sends nothing: the user meant -5
    // and not 5.
    QTest::newRow("minus typed") << false << Input::keys << "-5"
                                 << "5" << QStringList { kNegative } << false << 0.0;
    QTest::newRow("minus pasted") << false << Input::paste << "-5"
                                  << "" << QStringList { kNegative } << false << 0.0;
    QTest::newRow("minus where allowed") << true << Input::keys << "-5"
                                         << "-5" << none << true << -5.0;
    // The text keeps its minus while the value read is a plain zero; the sign bit check in
    // typedAndPasted tells the two zeros apart.
    QTest::newRow("minus zero where allowed") << true << Input::paste << "-0"
                                              << "-0" << none << true << 0.0;
    QTest::newRow("minus zero refused") << false << Input::paste << "-0"
                                        << "" << QStringList { kNegative } << false << 0.0;
    // The fourth digit after the comma is refused, which leaves "0,000". Sending that would turn
    // 0,0001 into zero.
    QTest::newRow("fourth decimal") << false << Input::keys << "0,0001"
                                    << "0,000" << QStringList { kDecimals } << false << 0.0;
    // Twelve digits fit before the separator. The other 38 keys are each refused for the same
    // reason, which shows once here since repeats are folded.
    QTest::newRow("50 digits typed") << false << Input::keys << QString(50, u'9') << "999999999999"
                                     << QStringList { kTooLarge } << false << 0.0;
    QTest::newRow("400 digits pasted")
        << false << Input::paste << QString(400, u'7') << "" << QStringList { kTooLarge } << false << 0.0;
    QTest::newRow("inf typed") << false << Input::keys << "inf"
                               << "" << QStringList { kInvalid } << false << 0.0;
    QTest::newRow("nan pasted") << false << Input::paste << "nan"
                                << "" << QStringList { kInvalid } << false << 0.0;
    QTest::newRow("1e400 pasted") << false << Input::paste << "1e400"
                                  << "" << QStringList { kInvalid } << false << 0.0;
    QTest::newRow("1e9 pasted") << false << Input::paste << "1e9"
                                << "" << QStringList { kInvalid } << false << 0.0;
    // Only the "e" is refused, so the 1 and the 9 come together as "19". This is why a refusal has
    // to block the reading.
    QTest::newRow("1e9 typed") << false << Input::keys << "1e9"
                               << "19" << QStringList { kInvalid } << false << 0.0;
    // The second comma is dropped and the 4 moves up to the 3, giving "12,34", a number the user
    // never typed.
    QTest::newRow("two separators typed") << false << Input::keys << "12,3,4"
                                          << "12,34" << QStringList { kInvalid } << false << 0.0;
    // The thirteenth digit is refused, leaving a tenth of the amount typed.
    QTest::newRow("13 digits typed") << false << Input::keys << "1000000000000"
                                     << "100000000000" << QStringList { kTooLarge } << false << 0.0;
    QTest::newRow("two separators pasted") << false << Input::paste << "12,3,4"
                                           << "" << QStringList { kInvalid } << false << 0.0;
    // A separator alone may be the start of ",5", so it is not refused, yet it gives no value to
    // send.
    QTest::newRow("lone separator") << false << Input::keys << ","
                                    << "," << none << false << 0.0;
    // An empty field is no error to announce, but it does not read as zero either.
    QTest::newRow("nothing") << false << Input::keys << ""
                             << "" << none << false << 0.0;
}

void TestAmountField::typedAndPasted()
{
    QFETCH(bool, negatives);
    QFETCH(Input, input);
    QFETCH(QString, text);
    QFETCH(QString, held);
    QFETCH(QStringList, said);
    QFETCH(bool, sends);
    QFETCH(double, value);

    // Attached before any input, because it judges keys and pastes as they arrive.
    AmountInput* amount
        = AmountInput::attach(m_edit, AmountRule { .decimals = 3, .allowNegative = negatives });
    QSignalSpy refused(amount, &AmountInput::refused);
    if (input == Input::keys)
        typeKeys(m_edit, text);
    else
        paste(m_edit, text);

    QCOMPARE(m_edit->text(), held);
    QStringList reasons;
    // Folds neighbouring repeats only: reasons A, A, B become A, B, while A, B, A would stay
    // three.
    for (const QList<QVariant>& call : refused) {
        if (reasons.isEmpty() || reasons.last() != call.at(0).toString())
            reasons << call.at(0).toString();
    }
    QCOMPARE(reasons, said);
    if (!said.isEmpty()) {
        QVERIFY(bubbleOf(m_window.get()) && bubbleOf(m_window.get())->isVisible());
        // With several refusals the bubble carries the latest one.
        QCOMPARE(bubbleOf(m_window.get())->text(), said.last());
    }
    const AmountReading reading = amount->reading();
    QCOMPARE(reading.ok(), sends);
    if (sends) {
        QVERIFY(reading.value);
        QCOMPARE(*reading.value, value);
        QVERIFY(std::isfinite(*reading.value));
        // -0.0 equals 0.0 in a comparison, so QCOMPARE above cannot see a negative zero. This
        // fails for -0.0 and passes for 0.0 and -5.0.
        QVERIFY(!std::signbit(*reading.value) || *reading.value < 0);
    }
}

// A paste inside a text is judged with what surrounds it: it never joins two numbers.
void TestAmountField::pasteIntoTextKeepsItOnRefusal()
{
    AmountInput::attach(m_edit);
    typeKeys(m_edit, QStringLiteral("12,5"));
    // Between the 12 and the comma, so pasted digits would become part of the whole number.
    m_edit->setCursorPosition(2);
    paste(m_edit, QStringLiteral("3\n4"));
    // A refused paste leaves both the text and the cursor as they were, so the user can go on from
    // the same place.
    QCOMPARE(m_edit->text(), QStringLiteral("12,5"));
    QCOMPARE(m_edit->cursorPosition(), 2);
    // A cell copied from a sheet ends with a line break: one number, taken where the cursor is.
    paste(m_edit, QStringLiteral("3\n"));
    // The trailing break is dropped and the 3 goes in at position 2: "12" + "3" + ",5".
    QCOMPARE(m_edit->text(), QStringLiteral("123,5"));
    QCOMPARE(m_edit->cursorPosition(), 3);

    // A selection replaced by a clean paste: the cursor lands after it.
    m_edit->setSelection(0, 3);
    paste(m_edit, QStringLiteral(" ٤٥ "));
    // "123" is replaced by the trimmed and converted "45", and the ",5" outside the selection
    // stays. The cursor stands at 2, after the two digits pasted.
    QCOMPARE(m_edit->text(), QStringLiteral("45,5"));
    QCOMPARE(m_edit->cursorPosition(), 2);
}

// Text set by the program bypasses the judging that keys and pastes go through, even where the
// rule would refuse it.
void TestAmountField::programTextIsTakenAsItIs()
{
    AmountInput* amount = AmountInput::attach(m_edit);
    QSignalSpy refused(amount, &AmountInput::refused);
    // A refund's amount shown by its sheet: the field shows it, says nothing and still judges keys.
    m_edit->setText(QStringLiteral("-12,500"));
    QCOMPARE(m_edit->text(), QStringLiteral("-12,500"));
    QCOMPARE(refused.count(), 0);
    // The selection makes the first key replace the whole text, so the refused minus sign is gone
    // before "x" is judged.
    m_edit->selectAll();
    typeKeys(m_edit, QStringLiteral("7x"));
    QCOMPARE(m_edit->text(), QStringLiteral("7"));
    // One refusal, for the "x" alone; the text set by the program earlier added none.
    QCOMPARE(refused.count(), 1);
    // "7x" is not a number: the "7" left is not taken until a text of the program's replaces it.
    QCOMPARE(amount->reading().value, std::nullopt);
    m_edit->setText(QStringLiteral("8"));
    QCOMPARE(amount->reading().value, std::optional(8.0));
}

void TestAmountField::bubbleSaysWhyAndLeaves()
{
    // A second field, so that the focus has somewhere to go.
    auto* other = new QLineEdit(m_window.get());
    m_window->layout()->addWidget(other);
    AmountInput* amount = AmountInput::attach(m_edit);
    // One refused key is enough to raise the bubble, even though the field is still empty.
    typeKeys(m_edit, QStringLiteral("-"));
    QLabel* bubble = bubbleOf(m_window.get());
    QVERIFY(bubble && bubble->isVisible());
    QCOMPARE(amount->refusal(), kNegative);
    // Under the field, inside the window.
    QVERIFY(bubble->geometry().top() >= m_edit->mapTo(m_window.get(), QPoint(0, m_edit->height())).y());
    // The bubble's geometry is in the window's coordinates, like the field's position mapped
    // above, so the two can be compared directly.
    QVERIFY(m_window->rect().contains(bubble->geometry()));

    // It stays while the cashier types on, and goes when the focus leaves the field.
    typeKeys(m_edit, QStringLiteral("5"));
    QVERIFY(bubble->isVisible());
    // The bubble and its text go with the focus. The block on the reading does not, as
    // aRefusedTypingBlocksTheSubmit shows.
    other->setFocus();
    QTRY_VERIFY(!bubble->isVisible());
    QVERIFY(amount->refusal().isEmpty());
}

// A key typed after a refused one keeps the bubble; an erase is the correction that ends it.
void TestAmountField::anEraseEndsTheBubble()
{
    AmountInput* amount = AmountInput::attach(m_edit);
    typeKeys(m_edit, QStringLiteral("1e9"));
    QCOMPARE(m_edit->text(), QStringLiteral("19"));
    QLabel* bubble = bubbleOf(m_window.get());
    QVERIFY(bubble && bubble->isVisible());
    QCOMPARE(amount->refusal(), kInvalid);
    // Takes the 9 out of "19". Any accepted key would have kept the bubble, as the 9 itself did
    // after the refused "e".
    QTest::keyClick(m_edit, Qt::Key_Backspace);
    QCOMPARE(m_edit->text(), QStringLiteral("1"));
    QVERIFY(!bubble->isVisible());
    QVERIFY(amount->refusal().isEmpty());
}

void TestAmountField::aRefusedTypingBlocksTheSubmit_data()
{
    QTest::addColumn<Input>("input");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("leaves"); // the focus goes to another field before Enter
    QTest::addColumn<QString>("said");

    // Runs every input twice, with the focus kept in the field and with it moved away, since
    // losing the focus hides the bubble and must not free the amount.
    for (const bool leaves : { false, true }) {
        // Added to the row's name so that the two passes can be told apart in the results.
        const QString where = leaves ? QStringLiteral(", focus elsewhere") : QString();
        QTest::newRow(qPrintable(QStringLiteral("-5 typed") + where))
            << Input::keys << QStringLiteral("-5") << leaves << kNegative;
        QTest::newRow(qPrintable(QStringLiteral("1e9 typed") + where))
            << Input::keys << QStringLiteral("1e9") << leaves << kInvalid;
        QTest::newRow(qPrintable(QStringLiteral("-5 pasted over 12") + where))
            << Input::paste << QStringLiteral("-5") << leaves << kNegative;
        QTest::newRow(qPrintable(QStringLiteral("0,0001 typed") + where))
            << Input::keys << QStringLiteral("0,0001") << leaves << kDecimals;
    }
}

// A dialog whose default button takes Enter: a refused typing submits nothing, whether the focus
// stayed in the field or went elsewhere, until the user erases.
void TestAmountField::aRefusedTypingBlocksTheSubmit()
{
    QFETCH(Input, input);
    QFETCH(QString, text);
    QFETCH(bool, leaves);
    QFETCH(QString, said);

    QDialog dialog(m_window.get());
    auto* column = new QVBoxLayout(&dialog);
    auto* edit = new QLineEdit(&dialog);
    auto* other = new QLineEdit(&dialog);
    auto* save = new QPushButton(QStringLiteral("Enregistrer"), &dialog);
    // In a QDialog, Enter in a line edit clicks the default button, and this is the path the
    // refused typing has to stop.
    save->setDefault(true);
    column->addWidget(edit);
    column->addWidget(other);
    column->addWidget(save);
    AmountInput* amount = AmountInput::attach(edit);
    // Overwritten by every click with what the field then gives; nullopt after a click means that
    // the submit found no amount to send.
    std::optional<double> sent;
    int submits = 0;
    connect(save, &QPushButton::clicked, &dialog, [&] {
        ++submits;
        sent = amount->reading().value;
    });
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    edit->setFocus();
    // A valid amount to start from: it is selected and pasted over in one branch, and cleared
    // before typing in the other.
    edit->setText(QStringLiteral("12"));
    if (input == Input::keys) {
        edit->clear();
        typeKeys(edit, text);
    } else {
        edit->selectAll();
        paste(edit, text);
    }
    // A click on the button does go through when the focus is elsewhere, so here the guard is the
    // reading: the submit happens but gets no value.
    if (leaves) {
        other->setFocus();
        QTest::mouseClick(save, Qt::LeftButton);
        QCOMPARE(submits, 1);
        QCOMPARE(sent, std::nullopt);
        // The static read has to agree with the attached input, so code that holds only the line
        // edit does not get the leftover digits.
        QCOMPARE(AmountInput::read(edit, amount->rule()).value, std::nullopt);
        // Enter has to be pressed in the field itself for the check below.
        edit->setFocus();
    }
    // Drops the click counted in the branch above, so that what follows counts Enter alone.
    submits = 0;
    QTest::keyClick(edit, Qt::Key_Return);
    // Enter stops at the field: the button is not clicked and the dialog stays open.
    QCOMPARE(submits, 0);
    QVERIFY(dialog.isVisible());
    // The reason stands again after Enter, also where leaving the field had cleared it, so the
    // user learns why nothing was sent.
    QCOMPARE(amount->refusal(), said);
    QCOMPARE(amount->reading().problem == AmountProblem::none, false);

    // An erase is the correction: what the field then holds is the user's.
    QTest::keyClick(edit, Qt::Key_Backspace);
    QVERIFY(amount->standingRefusal().isEmpty());
    // Whatever the erase left is replaced, so the amount sent is exactly the 7 typed after the
    // correction.
    edit->selectAll();
    typeKeys(edit, QStringLiteral("7"));
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(submits, 1);
    QCOMPARE(sent, std::optional(7.0));
}

// The bubble stays under the field when the field moves without being typed in: the form laid
// out again, the panel holding it moved or resized, the window made shorter.
void TestAmountField::bubbleFollowsTheField_data()
{
    QTest::addColumn<Move>("move");
    QTest::addColumn<bool>("below"); // under the field, or over it when the window has no room

    QTest::newRow("the form laid out again") << Move::formRelaidOut << true;
    QTest::newRow("the panel moved") << Move::panelMoved << true;
    QTest::newRow("the panel widened") << Move::panelWidened << true;
    // The only row in which the field itself stays where it is and the room under it goes.
    QTest::newRow("the window shortened") << Move::windowShortened << false;
}

void TestAmountField::bubbleFollowsTheField()
{
    QFETCH(Move, move);
    QFETCH(bool, below);

    QWidget window;
    window.resize(480, 320);
    auto* panel = new QWidget(&window);
    // Placed by hand and not by a layout, so the moves and sizes set below are not undone when the
    // window lays itself out.
    panel->setGeometry(10, 60, 300, 200);
    auto* column = new QVBoxLayout(panel);
    auto* above = new QWidget(panel);
    // Sets the field's height in the form: going from 40 to 20 later moves the field up without
    // touching it.
    above->setFixedHeight(40);
    column->addWidget(above);
    auto* edit = new QLineEdit(panel);
    column->addWidget(edit);
    column->addStretch();
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    edit->setFocus();
    AmountInput::attach(edit);
    typeKeys(edit, QStringLiteral("-"));
    QLabel* bubble = bubbleOf(&window);
    QVERIFY(bubble && bubble->isVisible());

    // Where the bubble stands from the field, as it was placed.
    const auto fieldIn = [&] { return QRect(edit->mapTo(&window, QPoint(0, 0)), edit->size()); };
    // Measured from the field's corner, so the value stays the same as long as the bubble moves
    // along with it.
    const auto offset = [&] { return bubble->geometry().topLeft() - fieldIn().topLeft(); };
    const auto widthOver = [&] { return bubble->width() - edit->width(); };
    const QPoint placed = offset();
    // The bubble may be wider or narrower than the field. What has to survive a widening is the
    // difference between the two widths.
    const int over = widthOver();
    QVERIFY(bubble->geometry().top() >= fieldIn().bottom());
    const QRect before = fieldIn();

    switch (move) {
    case Move::formRelaidOut:
        above->setFixedHeight(20);
        break;
    case Move::panelMoved:
        // 30 px to the right and 40 px up; the field keeps its place inside the panel, so only a
        // parent of the field moves.
        panel->move(40, 20);
        break;
    case Move::panelWidened:
        panel->resize(440, 200);
        // The layout stretches the field with the panel. At x = 10 and 440 wide it still fits in
        // the 480 px window.
        break;
    case Move::windowShortened:
        // Leaves just 7 rows of pixels under the field, since QRect::bottom() is the field's last
        // row. That is too little for the bubble.
        window.resize(480, before.bottom() + 8);
        break;
    }
    // Layout changes arrive through events, so the change is waited for before the bubble is
    // judged. Shortening the window does not move the field, so there the window's height is
    // watched instead.
    if (move != Move::windowShortened)
        QTRY_VERIFY(fieldIn() != before);
    else
        QTRY_COMPARE(window.height(), before.bottom() + 8);

    QVERIFY(bubble->isVisible());
    if (below) {
        // Retried, because the bubble may follow the field an event later.
        QTRY_COMPARE(offset(), placed);
        QCOMPARE(widthOver(), over);
    } else {
        // With no room below, the bubble changes to the other side of the field and keeps its left
        // edge on the field's.
        QTRY_VERIFY(bubble->geometry().bottom() < fieldIn().top());
        QCOMPARE(bubble->geometry().left(), fieldIn().left());
    }
    QVERIFY(window.rect().contains(bubble->geometry()));
}

void TestAmountField::bubbleScreenshots()
{
    const QDir out(test::testOutputDir());
    AmountInput::attach(m_edit);
    m_window->resize(360, 160);
    // A refused paste raises the bubble for the first picture, in the left to right layout.
    paste(m_edit, QStringLiteral("10\n20"));
    QVERIFY(bubbleOf(m_window.get())->isVisible());
    m_window->grab().save(out.filePath(QStringLiteral("amount_field_refusal.png")));

    m_window->setLayoutDirection(Qt::RightToLeft);
    m_window->setLocale(QLocale(QLocale::Arabic, QLocale::Tunisia));
    // A new refusal raises the bubble again once the window runs from right to left, so it is
    // placed by the new direction.
    typeKeys(m_edit, QStringLiteral("-"));
    QLabel* bubble = bubbleOf(m_window.get());
    QVERIFY(bubble->isVisible());
    // Its start edge on the field's, on the right.
    QCOMPARE(bubble->geometry().right(), m_edit->mapTo(m_window.get(), QPoint(m_edit->width() - 1, 0)).x());
    // Taken after the alignment check, so the picture shows a bubble already known to be on the
    // right.
    m_window->grab().save(out.filePath(QStringLiteral("amount_field_refusal_rtl.png")));
}

QTEST_MAIN(TestAmountField)
#include "test_amount_field.moc"
