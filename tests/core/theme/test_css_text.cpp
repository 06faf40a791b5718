/*
 * Checks compactCss in two ways: by the exact text it returns, and by the pixels of a window
 * styled with the written and then the compacted sheet. Each test slot runs once per row of the
 * slot with the same name plus _data, fetching the row's columns by name. The text rows fix which
 * spaces go and which stay, while the pixel rows catch a shorter sheet that selects or draws
 * something else. Rows share no window, since each rendering builds its own.
 */
#include "core/theme/css_text.h"

#include <QBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using zantiro::compactCss;

namespace {

// A small window styled by `sheet`: a plain label, a label inside a named frame, a button with a
// property, so that descendant, attribute and state selectors all show in its pixels.
QImage styledBy(const QString& sheet)
{
    QWidget window;
    window.setObjectName(QStringLiteral("outer"));
    window.setAttribute(Qt::WA_StyledBackground);
    auto* column = new QVBoxLayout(&window);
    column->addWidget(new QLabel(QStringLiteral("plain"), &window));
    auto* frame = new QWidget(&window);
    frame->setObjectName(QStringLiteral("frame"));
    auto* inside = new QVBoxLayout(frame);
    inside->addWidget(new QLabel(QStringLiteral("inside"), frame));
    column->addWidget(frame);
    auto* button = new QPushButton(QStringLiteral("button"), &window);
    // The value holds a space, so a compaction that dropped spaces inside quotes would leave the
    // variant selector matching nothing. It is set before the sheet, because a later property
    // change does not restyle the button by itself.
    button->setProperty("variant", QStringLiteral("two words"));
    column->addWidget(button);
    window.setStyleSheet(sheet);
    // A fixed size gives the images equal dimensions, so they differ only by what the sheet draws.
    window.resize(160, 120);
    return window.grab().toImage();
}

} // namespace

class TestCssText : public QObject {
    Q_OBJECT

private slots:
    void compactsWhatSeparatesNothing_data();
    void compactsWhatSeparatesNothing();
    void aCompactedSheetStylesAsWritten_data();
    void aCompactedSheetStylesAsWritten();
};

void TestCssText::compactsWhatSeparatesNothing_data()
{
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QString>("compact");
    QTest::newRow("around braces, semicolons, after colons")
        << "QPushButton { color: red; padding: 4px  8px; }\n"
        << "QPushButton{color:red;padding:4px 8px;}";
    // Removing the whole run would yield QWidget#frameQLabel, a single selector with another id.
    QTest::newRow("a descendant's space is one space")
        << "QWidget#frame \n\t QLabel { border: 1px   solid #fff; }"
        << "QWidget#frame QLabel{border:1px solid #fff;}";
    QTest::newRow("selector lists") << "QLabel,\n  QLineEdit , QComboBox {}"
                                    << "QLabel,QLineEdit,QComboBox{}";
    // With the space, the state belongs to a descendant; without it, to the QWidget itself. So a
    // colon loses only the space after it.
    QTest::newRow("a space before a state is kept") << "QWidget :hover { color: red; }"
                                                    << "QWidget :hover{color:red;}";
    QTest::newRow("quoted texts as they stand") << "QLabel[text=\"a  b\"] { font-family: 'Noto  Sans'; }"
                                                << "QLabel[text=\"a  b\"]{font-family:'Noto  Sans';}";
    QTest::newRow("an escaped quote stays inside its text") << "QLabel[text=\"a\\\"  b\"] { }"
                                                            << "QLabel[text=\"a\\\"  b\"]{}";
    QTest::newRow("a file's path as it stands")
        << "QComboBox::down-arrow { image: url(C:/Users/Ann  Lee/a b.svg); }"
        << "QComboBox::down-arrow{image:url(C:/Users/Ann  Lee/a b.svg);}";
    // The name matches in either case but only as a whole word: URL( keeps both spaces, Xurl( is
    // left with one.
    QTest::newRow("url in capitals, a word holding url")
        << "QLabel { image: URL(a  b.svg); } QMenu::item, Xurl(a  b) { }"
        << "QLabel{image:URL(a  b.svg);}QMenu::item,Xurl(a  b){}";
    // The final slash is the last character, so the check for a following star also meets the end
    // of the input.
    QTest::newRow("a slash that starts no comment") << "QLabel { font: 12px/ 14px  a; } /"
                                                    << "QLabel{font:12px/ 14px a;}/";
    QTest::newRow("comments as they stand") << "/* a  ; b */ QLabel { }"
                                            << "/* a  ; b */ QLabel{}";
    QTest::newRow("nothing but spaces") << " \n\t "
                                        << "";
    QTest::newRow("an unclosed text runs to the end") << "QLabel[text=\"a  b"
                                                      << "QLabel[text=\"a  b";
}

void TestCssText::compactsWhatSeparatesNothing()
{
    QFETCH(QString, sheet);
    QFETCH(QString, compact);
    QCOMPARE(compactCss(sheet), compact);
}

void TestCssText::aCompactedSheetStylesAsWritten_data()
{
    QTest::addColumn<QString>("sheet");
    QTest::newRow("descendant and attribute selectors")
        << "QWidget#outer { background: #ffffff; }\n"
           "QWidget#frame  QLabel { background: #00ff00;  color: #000000; }\n"
           "QPushButton[variant=\"two words\"] { background: #0000ff; border: 2px  solid  #ff0000; }\n";
    QTest::newRow("a state after a space applies to every descendant")
        << "QWidget#outer { background: #ffffff; }\n"
           "QWidget#outer :enabled { background: #ff00ff; }\n";
}

void TestCssText::aCompactedSheetStylesAsWritten()
{
    QFETCH(QString, sheet);
    const QImage written = styledBy(sheet);
    QCOMPARE(styledBy(compactCss(sheet)), written);
    // The sheet does show: unstyled, the window looks otherwise.
    QVERIFY(styledBy(QString()) != written);
}

// The generated main creates the application object that must exist before styledBy builds a
// widget.
QTEST_MAIN(TestCssText)
#include "test_css_text.moc"
