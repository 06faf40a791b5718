/*
 * Checks which edits a number field accepts, what it reports and where its prefix and suffix sit.
 * The tests act on the inner QLineEdit: key presses stand for typing, insert for a paste and
 * setText for the program. They then compare the text, the cursor and the reports, which come both
 * through the onChanged callback and through the changed signal. An edit is judged by the whole
 * text it would give, and a refused one leaves the old text and reports nothing. The placement
 * tests show the field at a fixed width first, since they read geometry and text margins.
 */
#include "common/widgets/number_field.h"

#include "support/test_output.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>

using zantiro::NumberField;

class TestNumberField : public QObject {
    Q_OBJECT

private slots:
    void typing_data();
    void typing();
    void refusedEditKeepsCursorAndSelection();
    void pasteIsTakenWholeOrRefused();
    void programTextIsNotReported();
    void prefixAndSuffixSitInsideTheField();
    void suffixFollowsAChoice();
};

void TestNumberField::typing_data()
{
    QTest::addColumn<bool>("isDecimal");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("shown");
    // Holds the text after each accepted key, in order; a refused key adds nothing. For "1.,5" the
    // comma would give "1.," and is refused, then the 5 follows the point, so the reports are "1",
    // "1." and "1.5".
    QTest::addColumn<QStringList>("reported");

    QTest::newRow("whole: comma dropped") << false << QStringLiteral("1,5") << QStringLiteral("15")
                                          << QStringList { QStringLiteral("1"), QStringLiteral("15") };
    QTest::newRow("whole: minus dropped")
        << false << QStringLiteral("-1") << QStringLiteral("1") << QStringList { QStringLiteral("1") };
    QTest::newRow("whole: point dropped")
        << false << QStringLiteral("2.") << QStringLiteral("2") << QStringList { QStringLiteral("2") };
    QTest::newRow("decimal: comma kept")
        << true << QStringLiteral("3,5") << QStringLiteral("3,5")
        << QStringList { QStringLiteral("3"), QStringLiteral("3,"), QStringLiteral("3,5") };
    QTest::newRow("decimal: third decimal refused")
        << true << QStringLiteral("1.234") << QStringLiteral("1.23")
        << QStringList { QStringLiteral("1"), QStringLiteral("1."), QStringLiteral("1.2"),
               QStringLiteral("1.23") };
    QTest::newRow("decimal: second separator refused")
        << true << QStringLiteral("1.,5") << QStringLiteral("1.5")
        << QStringList { QStringLiteral("1"), QStringLiteral("1."), QStringLiteral("1.5") };
    // A separator may come first, so "," alone is accepted and reported before a digit follows.
    QTest::newRow("decimal: no sign") << true << QStringLiteral("-,5") << QStringLiteral(",5")
                                      << QStringList { QStringLiteral(","), QStringLiteral(",5") };
    QTest::newRow("decimal: letters dropped")
        << true << QStringLiteral("a1b") << QStringLiteral("1") << QStringList { QStringLiteral("1") };
}

void TestNumberField::typing()
{
    QFETCH(bool, isDecimal);
    QFETCH(QString, keys);
    QFETCH(QString, shown);
    QFETCH(QStringList, reported);

    QStringList calls;
    // Designated initialisers must follow the order in which the members are declared. The
    // callback holds a reference to calls, which is declared first and so outlives the field.
    NumberField field({ .label = QStringLiteral("Surface"),
        .isDecimal = isDecimal,
        .onChanged = [&calls](const QString& text) { calls << text; } });
    QSignalSpy changed(&field, &NumberField::changed);
    field.show();

    QTest::keyClicks(field.lineEdit(), keys);

    QCOMPARE(field.lineEdit()->text(), shown);
    QCOMPARE(calls, reported);
    QCOMPARE(changed.count(), reported.size());
    // last() needs at least one report, so a row in which every key is refused would not fit this
    // test.
    QCOMPARE(changed.last().at(0).toString(), shown);
}

void TestNumberField::refusedEditKeepsCursorAndSelection()
{
    NumberField field({ .label = QStringLiteral("Prix"), .isDecimal = true });
    QSignalSpy changed(&field, &NumberField::changed);
    QLineEdit* edit = field.lineEdit();
    field.show();
    QTest::keyClicks(edit, QStringLiteral("12,34"));
    // Forgets the reports of the typing above, so the count at the end covers the refused keys
    // only.
    changed.clear();

    edit->setCursorPosition(1);
    QTest::keyClick(edit, Qt::Key_Period); // "1.2,34": two separators
    QCOMPARE(edit->text(), QStringLiteral("12,34"));
    QCOMPARE(edit->cursorPosition(), 1);

    // The key would replace the selected "12". The refusal has to bring back the selection as well
    // as the text, or the user's next key would insert instead of replace.
    edit->setSelection(0, 2);
    QTest::keyClick(edit, Qt::Key_Period); // ".,34"
    QCOMPARE(edit->text(), QStringLiteral("12,34"));
    QCOMPARE(edit->selectedText(), QStringLiteral("12"));

    // End drops the selection first. Otherwise the 5 would replace "12" and give "5,34", a valid
    // number, instead of "12,345".
    QTest::keyClick(edit, Qt::Key_End);
    QTest::keyClick(edit, Qt::Key_5); // a third decimal
    QCOMPARE(edit->text(), QStringLiteral("12,34"));
    QCOMPARE(edit->cursorPosition(), 5);
    QCOMPARE(changed.count(), 0);

    // The field still takes edits afterwards.
    QTest::keyClick(edit, Qt::Key_Backspace);
    // Backspace leaves "12,3", so there is room for a second decimal again.
    QTest::keyClick(edit, Qt::Key_9);
    QCOMPARE(edit->text(), QStringLiteral("12,39"));
}

void TestNumberField::pasteIsTakenWholeOrRefused()
{
    NumberField whole({ .label = QStringLiteral("Étages") });
    // Never the digits of a text that is no number joined together.
    whole.lineEdit()->insert(QStringLiteral("1 2a3"));
    QCOMPARE(whole.lineEdit()->text(), QString());
    // Spaces around a number are taken off before the text is judged, and the cursor ends after
    // the 3 digits that were kept.
    whole.lineEdit()->insert(QStringLiteral(" 123 "));
    QCOMPARE(whole.lineEdit()->text(), QStringLiteral("123"));
    QCOMPARE(whole.lineEdit()->cursorPosition(), 3);

    NumberField decimal({ .label = QStringLiteral("Prix"), .isDecimal = true });
    // The paste is one edit and is not cut down to "12,34". Typed key by key, the same text would
    // keep its first two decimals, because each key is judged alone.
    decimal.lineEdit()->insert(QStringLiteral("12,345"));
    QCOMPARE(decimal.lineEdit()->text(), QString());
}

void TestNumberField::programTextIsNotReported()
{
    int calls = 0;
    NumberField field({ .label = QStringLiteral("Prix"),
        .isDecimal = true,
        .onChanged = [&calls](const QString&) { ++calls; } });
    // QLineEdit sends textEdited for edits by the user and not for setText, the difference the
    // field's reports must keep.
    field.lineEdit()->setText(QStringLiteral("7,5"));
    QCOMPARE(field.lineEdit()->text(), QStringLiteral("7,5"));
    QCOMPARE(calls, 0);

    // The next user edit is checked against the text the program set.
    field.show();
    field.lineEdit()->end(false);
    // The first 5 gives "7,55" and is reported; the second would be a third decimal and is
    // refused, hence a single call.
    QTest::keyClicks(field.lineEdit(), QStringLiteral("55"));
    QCOMPARE(field.lineEdit()->text(), QStringLiteral("7,55"));
    QCOMPARE(calls, 1);
}

void TestNumberField::prefixAndSuffixSitInsideTheField()
{
    NumberField field({ .label = QStringLiteral("Surface"),
        .suffixText = QStringLiteral("m²"),
        .prefixText = QStringLiteral("R+"),
        .isDecimal = true });
    field.resize(240, field.sizeHint().height());
    field.show();
    QVERIFY(QTest::qWaitForWindowExposed(&field));
    QLineEdit* edit = field.lineEdit();
    edit->setText(QStringLiteral("120,5"));

    QCOMPARE(field.labelWidget()->text(), QStringLiteral("Surface"));
    QLabel* prefix = field.prefixWidget();
    QLabel* suffix = field.suffixWidget();
    QVERIFY(prefix && suffix);
    QCOMPARE(prefix->text(), QStringLiteral("R+"));
    QCOMPARE(suffix->text(), QStringLiteral("m²"));
    // With the edit as parent, the label's geometry is in the edit's own coordinates, so it can be
    // compared with the edit's rect directly.
    QCOMPARE(prefix->parentWidget(), edit);
    QVERIFY(edit->rect().contains(prefix->geometry()));
    QVERIFY(edit->rect().contains(suffix->geometry()));
    QVERIFY(prefix->geometry().right() < suffix->geometry().left());
    // The value starts after the prefix and stops before the suffix.
    QVERIFY(edit->textMargins().left() >= edit->fontMetrics().horizontalAdvance(prefix->text()));
    QVERIFY(edit->textMargins().right() >= edit->fontMetrics().horizontalAdvance(suffix->text()));
    QVERIFY(edit->text().startsWith(QStringLiteral("120"))); // the adornments are not part of the text

    field.grab().save(QDir(zantiro::test::testOutputDir()).filePath(QStringLiteral("number_field.png")));

    // Under right-to-left the prefix moves to the right, and the margins with it.
    field.setLayoutDirection(Qt::RightToLeft);
    // The labels may be placed again only once events are handled, so this waits for the sides to
    // change before the margins are read.
    QTRY_VERIFY(prefix->geometry().left() > suffix->geometry().right());
    QVERIFY(edit->textMargins().right() >= edit->fontMetrics().horizontalAdvance(prefix->text()));
}

// A field built without suffix takes one later (a unit that follows the chosen article), changes
// it, and makes room for it only while it shows.
void TestNumberField::suffixFollowsAChoice()
{
    NumberField field({ .label = QStringLiteral("Quantité"), .isDecimal = true });
    field.resize(240, field.sizeHint().height());
    field.show();
    QVERIFY(QTest::qWaitForWindowExposed(&field));
    QLineEdit* edit = field.lineEdit();
    QVERIFY(!field.suffixWidget());
    // An empty suffix on a field that has none creates no label.
    field.setSuffixText(QString());
    QVERIFY(!field.suffixWidget());

    field.setSuffixText(QStringLiteral("sac"));
    QLabel* suffix = field.suffixWidget();
    QVERIFY(suffix);
    QCOMPARE(suffix->parentWidget(), edit);
    QTRY_VERIFY(suffix->isVisible() && edit->rect().contains(suffix->geometry()));
    QVERIFY(edit->textMargins().right() >= edit->fontMetrics().horizontalAdvance(QStringLiteral("sac")));
    // The label already made is reused and its text changed, so a pointer to it stays valid, and
    // the margin must grow for the longer word.
    field.setSuffixText(QStringLiteral("palette"));
    QCOMPARE(field.suffixWidget(), suffix);
    QVERIFY(edit->textMargins().right() >= edit->fontMetrics().horizontalAdvance(QStringLiteral("palette")));
    field.setSuffixText(QString());
    // Clearing the suffix hides the label rather than deleting it, and the right margin goes back
    // to 0 so the value can use the full width.
    QVERIFY(!suffix->isVisible());
    QCOMPARE(edit->textMargins().right(), 0);
}

QTEST_MAIN(TestNumberField)
#include "test_number_field.moc"
