/*
 * Drives the kit's form widgets as a user would, with QTest key presses and clicks, then checks
 * what shows: the text held, the error line, the frame's border and fill, the focus. init() gives
 * each test a fresh window and column, and cleanup() destroys them. Tests that need layout, focus
 * or several fields use that window, while the others show a field on the stack. Data-driven tests
 * take their rows from the _data slot of the same name. The small lookup functions reach a field's
 * inner frame and error label through the widget tree.
 */
#include "common/money/text_input_formatters.h"
#include "common/widgets/custom_button.h"
#include "common/widgets/custom_form_text_field_form.h"
#include "common/widgets/custom_text_field.h"
#include "common/widgets/field_frame.h"

#include <QApplication>
#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <memory>

using zantiro::AppIcon;
using zantiro::CustomButton;
using zantiro::CustomFormTextFieldForm;
using zantiro::CustomTextField;
using zantiro::DecimalTextInputFormatter;
using zantiro::FieldFrame;
using zantiro::TextInputAction;

namespace {

// The contract of a validator: nullopt means the text is valid, a string is the message to show.
// The text is trimmed first, so three blanks fail just as an empty field does.
std::optional<QString> required(const QString& text)
{
    if (text.trimmed().isEmpty())
        return QStringLiteral("Champ requis");
    return std::nullopt;
}

// Searches all descendants and gives null when there is no frame. Callers dereference the result
// at once, so a field without one would crash the test, not fail it.
FieldFrame* frameOf(const QWidget& field) { return field.findChild<FieldFrame*>(); }

// Found by object name because a field can hold other labels, such as its prefix. The label is
// returned even while hidden, so tests check its text and its visibility separately.
QLabel* errorOf(const CustomFormTextFieldForm& field)
{
    return field.findChild<QLabel*>(QStringLiteral("formFieldError"));
}

} // namespace

class TestFormFields : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void validation_data();
    void validation();
    void formValidatesEveryFieldAndSaves();
    void readOnly_data();
    void readOnly();
    void repeatClickSelectsAll();
    void inputFormattersFilterTyping();
    void amountFieldKeepsItsValidationMessage();
    void aRefusedKeyStaysSaidAsTypingGoesOn_data();
    void aRefusedKeyStaysSaidAsTypingGoesOn();
    void helpIconShowsItsText();
    void focusWidensTheBorder();
    void prefixMirrors_data();
    void prefixMirrors();

    void plainFieldObscures();
    void enterAction_data();
    void enterAction();

    void buttonFollowsItsAction();

private:
    // Owns the widgets placed in m_column, since adding a widget to a window's layout makes it a
    // child of that window. Tests therefore never delete the fields they create with new.
    std::unique_ptr<QWidget> m_window;
    // Belongs to m_window as its layout. It dangles from cleanup() until the next init(), so use
    // it inside a test only.
    QVBoxLayout* m_column = nullptr;
};

void TestFormFields::init()
{
    m_window = std::make_unique<QWidget>();
    m_window->resize(420, 400);
    m_column = new QVBoxLayout(m_window.get());
}

void TestFormFields::cleanup()
{
    m_window.reset();
    // The direction is application-wide, so a right-to-left row would otherwise leak into the
    // tests that follow. QTest runs cleanup() after a failed test too, which makes this the right
    // place for the reset.
    QApplication::setLayoutDirection(Qt::LeftToRight);
}

void TestFormFields::validation_data()
{
    QTest::addColumn<QString>("text");
    // An empty error stands for "valid": the test derives the expected return of validate(), the
    // label's visibility and the frame's state from it.
    QTest::addColumn<QString>("error");
    QTest::newRow("empty") << QString() << QStringLiteral("Champ requis");
    QTest::newRow("blanks") << QStringLiteral("   ") << QStringLiteral("Champ requis");
    QTest::newRow("filled") << QStringLiteral("Boissons") << QString();
}

void TestFormFields::validation()
{
    QFETCH(QString, text);
    QFETCH(QString, error);

    CustomFormTextFieldForm field({ .label = QStringLiteral("Libellé"), .validator = required });
    field.show();
    // For the empty row this sends no key at all, so that field is validated untouched.
    QTest::keyClicks(field.lineEdit(), text);
    // Never while typing: only when the form asks.
    QVERIFY(!errorOf(field)->isVisible());

    QCOMPARE(field.validate(), error.isEmpty());
    QCOMPARE(field.errorText(), error);
    QCOMPARE(errorOf(field)->isVisible(), !error.isEmpty());
    QCOMPARE(errorOf(field)->text(), error);
    QCOMPARE(frameOf(field)->showsError(), !error.isEmpty());

    // A later valid text clears the message at the next validation.
    field.setText(QStringLiteral("Épicerie"));
    QVERIFY(field.validate());
    QVERIFY(!errorOf(field)->isVisible());
}

void TestFormFields::formValidatesEveryFieldAndSaves()
{
    // The callbacks keep a reference to this local while the fields live on in m_window until
    // cleanup(), so saveForm has to be called before the test returns.
    QStringList saved;
    auto* code = new CustomFormTextFieldForm({ .label = QStringLiteral("Code"),
        .validator = required,
        .onSaved = [&](const QString& t) { saved << QStringLiteral("code=") + t; } });
    auto* name = new CustomFormTextFieldForm({ .label = QStringLiteral("Libellé"),
        .validator = required,
        .onSaved = [&](const QString& t) { saved << QStringLiteral("name=") + t; } });
    // Once in the column both fields are children of m_window, which is all that validateForm and
    // saveForm are given to find them.
    m_column->addWidget(code);
    m_column->addWidget(name);
    m_window->show();

    QVERIFY(!CustomFormTextFieldForm::validateForm(m_window.get()));
    QVERIFY(errorOf(*code)->isVisible());
    QVERIFY(errorOf(*name)->isVisible()); // the first failure does not hide the others

    code->setText(QStringLiteral("F01"));
    name->setText(QStringLiteral("Boissons"));
    QVERIFY(CustomFormTextFieldForm::validateForm(m_window.get()));
    CustomFormTextFieldForm::saveForm(m_window.get());
    // The list also fixes the order: fields are saved in the order they were added to the column,
    // code before name.
    QCOMPARE(saved, (QStringList { QStringLiteral("code=F01"), QStringLiteral("name=Boissons") }));
}

void TestFormFields::readOnly_data()
{
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<QStringList>("changes");
    // onChanged receives the whole text after each key, not the key alone: typing 1 then 2 gives
    // "1", then "12".
    QTest::newRow("editable") << false << QStringList { QStringLiteral("1"), QStringLiteral("12") };
    QTest::newRow("read-only") << true << QStringList();
}

void TestFormFields::readOnly()
{
    QFETCH(bool, readOnly);
    QFETCH(QStringList, changes);

    QStringList calls;
    CustomFormTextFieldForm field({ .label = QStringLiteral("Prix"),
        .onChanged = [&](const QString& t) { calls << t; },
        .readOnly = readOnly });
    field.show();
    QTest::keyClicks(field.lineEdit(), QStringLiteral("12"));
    field.setText(QStringLiteral("99")); // set by the program: not an edit
    // Compared after setText, so a callback fired by the program's own change would show up as an
    // extra "99".
    QCOMPARE(calls, changes);

    const QColor fill = frameOf(field)->fill();
    if (readOnly) {
        // 8 % of 255 is 20.4, held as 20 in an 8-bit alpha.
        QCOMPARE(fill.alpha(), 20); // the disabled colour at 8 %
    } else {
        QCOMPARE(fill, QColor(Qt::white));
    }
}

void TestFormFields::repeatClickSelectsAll()
{
    auto* other = new QLineEdit(m_window.get());
    auto* field = new CustomFormTextFieldForm(
        { .label = QStringLiteral("Quantité"), .selectAllOnRepeatClick = true });
    m_column->addWidget(other);
    m_column->addWidget(field);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    // The focus starts elsewhere, so that the first click below is the one that brings it to the
    // field.
    other->setFocus();
    field->setText(QStringLiteral("125"));
    QLineEdit* edit = field->lineEdit();

    // Four pixels from the right edge, well past the three digits, so a plain click puts the caret
    // after the last one, at position 3.
    const QPoint end(edit->width() - 4, edit->height() / 2);
    QTest::mouseClick(edit, Qt::LeftButton, {}, end);
    QTRY_VERIFY(edit->hasFocus());
    QVERIFY(!edit->hasSelectedText()); // the first click places the caret
    QCOMPARE(edit->cursorPosition(), 3);

    QTest::mouseClick(edit, Qt::LeftButton, {}, end);
    QCOMPARE(edit->selectedText(), QStringLiteral("125"));
    // The key replaces the selection. Had the second click merely moved the caret, the text would
    // read 1257.
    QTest::keyClicks(edit, QStringLiteral("7"));
    QCOMPARE(edit->text(), QStringLiteral("7"));
}

void TestFormFields::inputFormattersFilterTyping()
{
    CustomFormTextFieldForm field({ .label = QStringLiteral("Montant"),
        .keyboardType = zantiro::FieldKeyboard::decimal,
        .textAlign = Qt::AlignRight,
        .inputFormatters = { std::make_shared<DecimalTextInputFormatter>(3, false) } });
    field.show();
    QTest::keyClicks(field.lineEdit(), QStringLiteral("-12,34567"));
    // The minus is refused at once, "12,345" uses up the three decimals, then 6 and 7 are refused.
    // The message checked next is about decimals, not the sign, because the last refusal wins.
    QCOMPARE(field.text(), QStringLiteral("12,345"));
    QVERIFY(field.lineEdit()->alignment() & Qt::AlignRight);
    // The last key refused says why in the error line, until the next accepted edit.
    QCOMPARE(errorOf(field)->text(), QStringLiteral("Montant invalide : 3 décimales au plus."));
    QVERIFY(errorOf(field)->isVisibleTo(&field));
    QVERIFY(frameOf(field)->showsError());
    QVERIFY(field.errorText().isEmpty()); // not a validation message
    // Erasing leaves "12,34", an accepted edit, which clears both the message and the frame's
    // error state.
    QTest::keyClick(field.lineEdit(), Qt::Key_Backspace);
    QVERIFY(!errorOf(field)->isVisibleTo(&field));
    QVERIFY(!frameOf(field)->showsError());
}

void TestFormFields::amountFieldKeepsItsValidationMessage()
{
    CustomFormTextFieldForm field({ .label = QStringLiteral("Plafond"),
        .validator = [](const QString& text) -> std::optional<QString> {
            if (!zantiro::readAmount(text).ok())
                return QStringLiteral("Plafond invalide");
            return std::nullopt;
        },
        .amount = zantiro::AmountRule { .decimals = 3 } });
    field.show();
    // Nothing has been typed, and the validator rejects an empty text. This puts a validation
    // message in place for the refusals below to cover and then give back.
    QVERIFY(!field.validate());
    QCOMPARE(errorOf(field)->text(), QStringLiteral("Plafond invalide"));
    // A refused paste says why; the next accepted edit brings the validation message back.
    field.lineEdit()->insert(QStringLiteral("inf"));
    // The insertion is refused whole: none of its letters stays in the field.
    QCOMPARE(field.text(), QString());
    QCOMPARE(errorOf(field)->text(), QStringLiteral("Montant invalide : un seul nombre, en chiffres."));
    // The event carries the Arabic-Indic digit three as its text, with no key code of its own. The
    // field takes it and holds the ASCII digit 3.
    QTest::sendKeyEvent(QTest::Click, field.lineEdit(), Qt::Key_unknown, QStringLiteral("٣"), Qt::NoModifier);
    QCOMPARE(field.text(), QStringLiteral("3"));
    // The refusal stays said while typing goes on; an erase brings the validation message back.
    QCOMPARE(errorOf(field)->text(), QStringLiteral("Montant invalide : un seul nombre, en chiffres."));
    QTest::keyClick(field.lineEdit(), Qt::Key_Backspace);
    // The field is empty again and validate() has not been called since, so this is the earlier
    // message restored, not a new verdict.
    QCOMPARE(errorOf(field)->text(), QStringLiteral("Plafond invalide"));
    QTest::keyClicks(field.lineEdit(), QStringLiteral("3"));
    QVERIFY(field.validate());
    QVERIFY(!errorOf(field)->isVisibleTo(&field));
}

void TestFormFields::aRefusedKeyStaysSaidAsTypingGoesOn_data()
{
    // "keys" is typed one by one, "held" is what remains, "said" is the refusal expected in the
    // error line, empty when no key is refused.
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("held");
    QTest::addColumn<QString>("said");
    const QString invalid = QStringLiteral("Montant invalide : un seul nombre, en chiffres.");
    // The e is refused but the 9 after it is taken, so the field holds 19 where the user meant a
    // thousand million. That gap is why the message has to stay.
    QTest::newRow("an exponent") << "1e9"
                                 << "19" << invalid;
    QTest::newRow("a minus") << "-5"
                             << "5" << QStringLiteral("Montant négatif refusé.");
    QTest::newRow("a second separator") << "12,3,4"
                                        << "12,34" << invalid;
    // A 1 and twelve zeros: the twelfth zero would be the thirteenth digit, past the largest
    // amount, 999 999 999 999,999, so twelve digits stay. The groups in the message are split by
    // no-break spaces, and a comparison with plain spaces would fail.
    QTest::newRow("a thirteenth digit")
        << "1000000000000"
        << "100000000000"
        << QStringLiteral("Montant trop élevé : 999\u00a0999\u00a0999\u00a0999,999 au plus.");
    QTest::newRow("nothing refused") << "12,5"
                                     << "12,5" << QString();
}

// Typed key by key, the field says it did not take a key until the user erases, as
// a refused paste says it: the text left is not the number typed.
void TestFormFields::aRefusedKeyStaysSaidAsTypingGoesOn()
{
    QFETCH(QString, keys);
    QFETCH(QString, held);
    QFETCH(QString, said);
    auto* field = new CustomFormTextFieldForm(
        { .label = QStringLiteral("Montant"), .amount = zantiro::AmountRule { .decimals = 3 } });
    auto* other = new QLineEdit(m_window.get());
    m_column->addWidget(field);
    m_column->addWidget(other);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    field->lineEdit()->setFocus();
    QTest::keyClicks(field->lineEdit(), keys);
    QCOMPARE(field->text(), held);
    QCOMPARE(errorOf(*field)->isVisibleTo(field), !said.isEmpty());
    // With no refusal there is no message to follow through the focus changes below.
    if (said.isEmpty())
        return;
    QCOMPARE(errorOf(*field)->text(), said);
    QVERIFY(frameOf(*field)->showsError());
    // Leaving the field keeps it said, since the text is still not the number typed (a submit
    // then would take it); coming back and erasing leaves nothing said.
    other->setFocus();
    QTRY_VERIFY(!field->lineEdit()->hasFocus());
    QVERIFY(errorOf(*field)->isVisibleTo(field));
    // The field has no validator of its own, so it is the standing refusal alone that makes
    // validation fail. This is what keeps a form from submitting 19 for 1e9.
    QVERIFY(!field->validate());
    QCOMPARE(errorOf(*field)->text(), said);
    field->lineEdit()->setFocus();
    // Another refused key after the return: neither regaining the focus nor a key that changes
    // nothing may clear the message.
    QTest::keyClicks(field->lineEdit(), QStringLiteral("x"));
    QVERIFY(errorOf(*field)->isVisibleTo(field));
    // End puts the caret after the last character and drops any selection, so Backspace erases
    // exactly one character.
    QTest::keyClick(field->lineEdit(), Qt::Key_End);
    QTest::keyClick(field->lineEdit(), Qt::Key_Backspace);
    QVERIFY(!errorOf(*field)->isVisibleTo(field));
    QVERIFY(!frameOf(*field)->showsError());
}

void TestFormFields::helpIconShowsItsText()
{
    CustomFormTextFieldForm field({ .label = QStringLiteral("Prix de revient"),
        .helpText = QStringLiteral("Coût moyen pondéré du stock") });
    field.show();
    auto* help = field.findChild<QToolButton*>(QStringLiteral("formFieldHelp"));
    QVERIFY(help);
    QCOMPARE(help->toolTip(), QStringLiteral("Coût moyen pondéré du stock"));
    // At least 40 pixels each way, so the icon is large enough to hit with a finger.
    QVERIFY(help->width() >= 40 && help->height() >= 40);
    QCOMPARE(help->focusPolicy(), Qt::NoFocus); // Tab goes from field to field
}

void TestFormFields::focusWidensTheBorder()
{
    auto* other = new QLineEdit(m_window.get());
    auto* field = new CustomFormTextFieldForm({ .label = QStringLiteral("Code") });
    m_column->addWidget(field);
    m_column->addWidget(other);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    // Gives the focus to the other edit first, so the width of 1 is read on a field that surely
    // lacks it.
    other->setFocus();
    QCOMPARE(frameOf(*field)->borderWidth(), 1);
    // Taken before the focus arrives: the wider border must not shift or shrink the edit inside
    // the frame.
    const QRect before = field->lineEdit()->geometry();
    field->lineEdit()->setFocus();
    QTRY_COMPARE(frameOf(*field)->borderWidth(), 2);
    QCOMPARE(field->lineEdit()->geometry(), before); // the text does not jump
    other->setFocus();
    QTRY_COMPARE(frameOf(*field)->borderWidth(), 1);
}

void TestFormFields::prefixMirrors_data()
{
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::newRow("left to right") << Qt::LeftToRight;
    QTest::newRow("right to left") << Qt::RightToLeft;
}

void TestFormFields::prefixMirrors()
{
    QFETCH(Qt::LayoutDirection, direction);
    // Set before the field is built, so that it is laid out in this direction from the start.
    QApplication::setLayoutDirection(direction);
    CustomFormTextFieldForm field({ .label = QStringLiteral("Code-barres"),
        .prefixIcon = AppIcon::search,
        .helpText = QStringLiteral("EAN-13") });
    field.resize(300, 80);
    field.show();
    const QWidget* prefix = field.findChild<QLabel*>(QStringLiteral("formFieldPrefix"));
    const QWidget* help = field.findChild<QToolButton*>(QStringLiteral("formFieldHelp"));
    // geometry() is relative to the parent, so comparing these centres relies on the three widgets
    // sharing one. The order expected is prefix, text, help from left to right, and exactly the
    // reverse in the other direction.
    const int prefixX = prefix->geometry().center().x();
    const int editX = field.lineEdit()->geometry().center().x();
    const int helpX = help->geometry().center().x();
    QVERIFY(prefix->width() >= 40 && prefix->height() >= 40);
    if (direction == Qt::LeftToRight)
        QVERIFY(prefixX < editX && editX < helpX);
    else
        QVERIFY(prefixX > editX && editX > helpX);
}

void TestFormFields::plainFieldObscures()
{
    CustomTextField field({ .label = QStringLiteral("Mot de passe"), .obscureText = true });
    field.show();
    QTest::keyClicks(field.lineEdit(), QStringLiteral("s3cret!"));
    QCOMPARE(field.text(), QStringLiteral("s3cret!"));
    // "s3cret!" has seven characters, so seven bullets (U+2022) are displayed while text() still
    // returns what was typed.
    QCOMPARE(field.lineEdit()->displayText(), QString(7, QChar(0x2022)));
    // Both hints speak to input methods: do not predict from this text, and do not store it.
    QVERIFY(field.lineEdit()->inputMethodHints() & Qt::ImhNoPredictiveText);
    QVERIFY(field.lineEdit()->inputMethodHints() & Qt::ImhSensitiveData);
}

void TestFormFields::enterAction_data()
{
    QTest::addColumn<TextInputAction>("action");
    // Enter submits in both rows; the action only decides whether the focus then goes to the
    // second field.
    QTest::addColumn<bool>("movesOn");
    QTest::newRow("next") << TextInputAction::next << true;
    QTest::newRow("done") << TextInputAction::done << false;
}

void TestFormFields::enterAction()
{
    QFETCH(TextInputAction, action);
    QFETCH(bool, movesOn);

    QStringList submitted;
    auto* first = new CustomTextField({ .label = QStringLiteral("Identifiant"),
        .onSubmitted = [&](const QString& t) { submitted << t; },
        .textInputAction = action });
    auto* second = new CustomTextField({ .label = QStringLiteral("Mot de passe"), .obscureText = true });
    m_column->addWidget(first);
    m_column->addWidget(second);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    first->lineEdit()->setFocus();
    QTRY_VERIFY(first->lineEdit()->hasFocus());

    QTest::keyClicks(first->lineEdit(), QStringLiteral("caisse1"));
    QTest::keyClick(first->lineEdit(), Qt::Key_Return);
    QCOMPARE(submitted, QStringList { QStringLiteral("caisse1") });
    // Checked without waiting, so the focus has to move while the key is being handled.
    QCOMPARE(second->lineEdit()->hasFocus(), movesOn);
    QCOMPARE(first->lineEdit()->hasFocus(), !movesOn);
}

void TestFormFields::buttonFollowsItsAction()
{
    int saves = 0;
    CustomButton button(QStringLiteral("Sauvegarder"));
    button.show();
    // Without an action the button is disabled, so a click on it does nothing.
    QVERIFY(!button.isEnabled());
    QVERIFY(!button.icon().isNull());
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(saves, 0);

    button.setOnPressed([&] { ++saves; });
    QVERIFY(button.isEnabled());
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(saves, 1);

    button.setText(QStringLiteral("Enregistrement..."));
    // An empty function takes the action away and disables the button again, whatever its label
    // says. This is how a button is made busy.
    button.setOnPressed({});
    QVERIFY(!button.isEnabled());
}

// Generates main() with a QApplication. The moc output is included below it because the Q_OBJECT
// class is declared in this source and not in a header.
QTEST_MAIN(TestFormFields)
#include "test_form_fields.moc"
