/*
 * Checks how a label breaks a text into at most two lines at 120 pixels and reports whether
 * something was cut. Each data row gives a text with its expected line count and elision, and the
 * test reads the lines back from the label.
 */
#include "core/ui/elided_lines_label.h"

#include <QFontMetrics>
#include <QTest>

using namespace zantiro;

class TestElidedLinesLabel : public QObject {
    Q_OBJECT

private slots:
    void linesAndEllipsis_data();
    void linesAndEllipsis();
};

void TestElidedLinesLabel::linesAndEllipsis_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("lines"); // shown at 120 pixels, at most two
    QTest::addColumn<bool>("elided");
    QTest::newRow("short") << "Coca Cola" << 1 << false;
    QTest::newRow("two lines") << "Coca Cola petit format" << 2 << false;
    QTest::newRow("longer than two") << "Eau minérale naturelle gazeuse en bouteille de verre consignée" << 2
                                     << true;
    // A word longer than the width wraps anywhere.
    QTest::newRow("one long word") << QString(60, QLatin1Char('x')) << 2 << true;
}

void TestElidedLinesLabel::linesAndEllipsis()
{
    QFETCH(QString, text);
    QFETCH(int, lines);
    QFETCH(bool, elided);
    ElidedLinesLabel label(2);
    label.setFullText(text);
    label.resize(120, label.heightForWidth(120));
    label.show(); // a hidden widget hears of its new size only once shown
    // The label's own text holds the lines as laid out, separated by newlines, while fullText()
    // keeps the text as given.
    const QStringList shown = label.text().split(QLatin1Char('\n'));
    const QFontMetrics metrics(label.font());
    QCOMPARE(int(shown.size()), lines);
    for (const QString& line : shown)
        QVERIFY2(metrics.horizontalAdvance(line) <= 120, qPrintable(line));
    QCOMPARE(label.isElided(), elided);
    // The height follows the lines in use, not the maximum: "Coca Cola" asks for one line spacing.
    QCOMPARE(label.heightForWidth(120), int(shown.size()) * metrics.lineSpacing());
    QCOMPARE(label.fullText(), text);
}

QTEST_MAIN(TestElidedLinesLabel)
#include "test_elided_lines_label.moc"
