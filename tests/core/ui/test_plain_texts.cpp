// Server and user texts show as the characters they hold: a label, a message box or a tooltip fed
// markup draws no image, no link and no bold; a label that asks for markup still draws it.
#include "core/theme/app_theme.h"
#include "core/ui/plain_texts.h"
#include "core/ui/unsaved_forms.h"
#include "core/util/joined_fields.h"

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QTest>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QToolTip>
#include <QVBoxLayout>

#include <memory>

using namespace zantiro;

namespace {

// Holds an image, bold text and a link. The checks compare it whole, so one tag that is
// interpreted is enough to fail them.
const QString kMarkup
    = QStringLiteral("<img src=file:///etc/hostname><b>Refus</b> <a href=\"https://x.example\">ici</a>");

// What a tooltip shows, read as the user sees it.
QString shownTip() { return QTextDocumentFragment::fromHtml(QToolTip::text()).toPlainText(); }

} // namespace

class TestPlainTexts : public QObject {
    Q_OBJECT

private slots:
    // The tests make no other call to set up plain texts, so the label, message box and tooltip
    // checks depend on the theme being applied first.
    void initTestCase() { AppTheme::apply(*qApp); }
    // Qt has a single tooltip for the whole application; one left open would satisfy the
    // visibility check of the next row.
    void cleanup() { QToolTip::hideText(); }

    void labelsShowTheirCharacters_data();
    void labelsShowTheirCharacters();
    void aMessageBoxShowsItsCharacters();
    void tooltipsShowTheirCharacters_data();
    void tooltipsShowTheirCharacters();
    void joinedFieldsKeepTheirOrder_data();
    void joinedFieldsKeepTheirOrder();
    void everyFormLostIsNamed_data();
    void everyFormLostIsNamed();
};

void TestPlainTexts::labelsShowTheirCharacters_data()
{
    // Held as an int so that -1 can stand for a label whose format is never set.
    QTest::addColumn<int>("format"); // set by the page before the text, -1 for none
    QTest::addColumn<bool>("plain");
    QTest::newRow("left to guess") << -1 << true;
    QTest::newRow("plain") << int(Qt::PlainText) << true;
    QTest::newRow("asked rich") << int(Qt::RichText) << false;
}

void TestPlainTexts::labelsShowTheirCharacters()
{
    QFETCH(int, format);
    QFETCH(bool, plain);
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* label = new QLabel(&window);
    if (format >= 0)
        label->setTextFormat(Qt::TextFormat(format));
    label->setText(kMarkup);
    column->addWidget(label);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Checked once the window is shown. A QLabel starts with Qt::AutoText, which would guess
    // markup here, so the first row passes only if the format has been changed to plain by then.
    QCOMPARE(label->textFormat() == Qt::PlainText, plain);
    // The characters take the room of the characters: far wider than "Refus ici".
    const int written = label->fontMetrics().horizontalAdvance(kMarkup);
    // Compared in both directions: a plain label must be at least as wide as the raw characters,
    // and the rich one must be narrower because its tags take no room.
    QCOMPARE(label->sizeHint().width() >= written, plain);
}

void TestPlainTexts::aMessageBoxShowsItsCharacters()
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Erreur"), kMarkup);
    // The text and the informative text are drawn by two separate labels, hence the two expected
    // below.
    box.setInformativeText(kMarkup);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    const QList<QLabel*> labels = box.findChildren<QLabel*>();
    int shown = 0;
    for (const QLabel* label : labels)
        if (label->text() == kMarkup) {
            ++shown;
            // text() returns the source string even when a label draws it as markup, so finding
            // the characters proves nothing by itself and the format decides.
            QCOMPARE(label->textFormat(), Qt::PlainText);
        }
    QCOMPARE(shown, 2);
}

void TestPlainTexts::tooltipsShowTheirCharacters_data()
{
    QTest::addColumn<bool>("inList"); // a list row's tooltip, else a widget's
    QTest::addColumn<bool>("rich"); // the widget asks for markup
    QTest::newRow("widget") << false << false;
    QTest::newRow("list row") << true << false;
    QTest::newRow("widget asking for markup") << false << true;
}

void TestPlainTexts::tooltipsShowTheirCharacters()
{
    QFETCH(bool, inList);
    QFETCH(bool, rich);
    QWidget window;
    window.resize(300, 200);
    auto* column = new QVBoxLayout(&window);
    auto* list = new QListWidget(&window);
    auto* item = new QListWidgetItem(QStringLiteral("Ligne"), list);
    item->setToolTip(kMarkup);
    auto* plain = new QLabel(QStringLiteral("Client"), &window);
    plain->setToolTip(kMarkup);
    // A dynamic property looked up by its name, which has to stay the same here and where it is
    // read. It is set before the help event asks for the tip.
    plain->setProperty("richToolTip", rich);
    column->addWidget(list);
    column->addWidget(plain);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // An item view receives tooltip events on its viewport, and visualItemRect is in viewport
    // coordinates, so the event has to be sent there for the position to fall on the row.
    QWidget* target = inList ? list->viewport() : static_cast<QWidget*>(plain);
    const QPoint at = inList ? list->visualItemRect(item).center() : plain->rect().center();
    QHelpEvent help(QEvent::ToolTip, at, target->mapToGlobal(at));
    QApplication::sendEvent(target, &help);
    QTRY_VERIFY(QToolTip::isVisible());
    // shownTip() renders the tooltip's text as HTML. Escaped markup comes back as the characters
    // of kMarkup, while markup that is drawn loses its tags and differs.
    QCOMPARE(shownTip() == kMarkup, !rich);
}

void TestPlainTexts::joinedFieldsKeepTheirOrder_data()
{
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("joined");
    QTest::newRow("plain names") << QStringList { QStringLiteral("Mehdi"), QStringLiteral("Hammami") }
                                 << QStringLiteral("Mehdi Hammami");
    // U+202E reverses the text after it until it is closed. Left in the first field it would also
    // turn the second one around, so the join has to drop it.
    QTest::newRow("an override left open") << QStringList { QStringLiteral("Mehdi\u202e"),
        QStringLiteral("Hammami") } << QStringLiteral("Mehdi Hammami");
    // The controls go even when they are properly closed, as the embedding around the second name
    // is.
    QTest::newRow("an isolate and an embedding") << QStringList { QStringLiteral("\u2067Mehdi"),
        QStringLiteral("\u202bHammami\u202c") } << QStringLiteral("Mehdi Hammami");
    QTest::newRow("an Arabic name keeps its letters")
        << QStringList { QStringLiteral("مهدي"), QStringLiteral("همامي") } << QStringLiteral("مهدي همامي");
    // An empty field brings no separator either, so the result has no leading space.
    QTest::newRow("an empty field left out")
        << QStringList { QString(), QStringLiteral("Hammami") } << QStringLiteral("Hammami");
}

void TestPlainTexts::joinedFieldsKeepTheirOrder()
{
    QFETCH(QStringList, fields);
    QFETCH(QString, joined);
    QCOMPARE(joinedFields(fields), joined);
}

void TestPlainTexts::everyFormLostIsNamed_data()
{
    QTest::addColumn<QStringList>("forms");
    QTest::addColumn<QString>("named");
    QTest::newRow("one titled") << QStringList { QStringLiteral("Nouveau client") }
                                << QStringLiteral("« Nouveau client »");
    // A form without a title is still named, never as « ».
    QTest::newRow("one without a title") << QStringList { QString() } << QStringLiteral("un formulaire");
    // A title made only of a space counts as no title. The names are joined by "et", and only the
    // real title gets the quotation marks.
    QTest::newRow("both") << QStringList { QStringLiteral("Encaisser — F-12"), QStringLiteral(" ") }
                          << QStringLiteral("« Encaisser — F-12 » et un formulaire");
}

void TestPlainTexts::everyFormLostIsNamed()
{
    QFETCH(QStringList, forms);
    QFETCH(QString, named);
    // Only the list of forms varies; the rest of the sentence is compared word for word.
    QCOMPARE(notSavedWords(forms),
        QStringLiteral("Ce que vous aviez saisi dans %1 n'a pas été enregistré : la session a pris fin. "
                       "Saisissez-le à nouveau une fois reconnecté.")
            .arg(named));
}

QTEST_MAIN(TestPlainTexts)
#include "test_plain_texts.moc"
