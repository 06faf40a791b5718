// A search field over its results, worked by keys alone: Down goes into the results, Enter takes
// the highlighted row once, Up comes back; the highlight reads whether the list has the keyboard.
#include "common/widgets/picker/search_results_keys.h"
#include "core/theme/app_theme.h"

#include <QApplication>
#include <QBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace zantiro;

namespace {

struct Picker {
    QWidget window;
    QLineEdit* field = new QLineEdit(&window);
    QListWidget* results = new QListWidget(&window);
    QList<int> taken;

    explicit Picker(int rows)
    {
        auto* column = new QVBoxLayout(&window);
        column->addWidget(field);
        column->addWidget(results);
        for (int i = 0; i < rows; ++i)
            results->addItem(QStringLiteral("Produit %1").arg(i + 1));
        // As the sheets do: a click or an activation takes the row too.
        QObject::connect(results, &QListWidget::itemActivated, results,
            [this](QListWidgetItem* item) { taken.append(results->row(item)); });
        SearchResultsKeys::attach(field, results, [this](int row) { taken.append(row); });
        window.show();
        QApplication::setActiveWindow(&window);
        field->setFocus();
    }
};

} // namespace

class TestSearchResultsKeys : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { AppTheme::apply(*qApp); }
    void keys_data();
    void keys();
    void enterWithoutAHighlightIsTheField();
    void theHighlightReadsWithoutTheKeyboard();
};

void TestSearchResultsKeys::keys_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QList<int>>("taken");
    QTest::addColumn<bool>("inField");
    using K = QList<int>;
    QTest::newRow("Down, Enter: the first") << 3 << K { Qt::Key_Down, Qt::Key_Return } << K { 0 } << false;
    QTest::newRow("Down, Down, Enter: the second")
        << 3 << K { Qt::Key_Down, Qt::Key_Down, Qt::Key_Enter } << K { 1 } << false;
    QTest::newRow("one result, Down, Enter") << 1 << K { Qt::Key_Down, Qt::Key_Return } << K { 0 } << false;
    QTest::newRow("Down, Up: back in the field") << 3 << K { Qt::Key_Down, Qt::Key_Up } << K {} << true;
    QTest::newRow("back in the field, Enter takes the highlight")
        << 3 << K { Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_Up, Qt::Key_Return } << K { 0 } << false;
    QTest::newRow("no result: Down stays") << 0 << K { Qt::Key_Down, Qt::Key_Return } << K {} << true;
}

void TestSearchResultsKeys::keys()
{
    QFETCH(int, rows);
    QFETCH(QList<int>, keys);
    QFETCH(QList<int>, taken);
    QFETCH(bool, inField);
    Picker picker(rows);
    for (const int key : keys)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    // Once: the list's own activation on Enter does not take it a second time.
    QCOMPARE(picker.taken, taken);
    if (inField)
        QCOMPARE(QApplication::focusWidget(), picker.field);
}

// Enter before any row is highlighted runs the field's own search.
void TestSearchResultsKeys::enterWithoutAHighlightIsTheField()
{
    Picker picker(3);
    QSignalSpy entered(picker.field, &QLineEdit::returnPressed);
    QTest::keyClick(picker.field, Qt::Key_Return);
    QCOMPARE(entered.size(), 1);
    QVERIFY(picker.taken.isEmpty());
}

// Even on a list whose rows a page draws with a style sheet of its own (the portal's picking sheet
// drew an empty light-blue bar), the highlight is the theme's, its text white on it.
void TestSearchResultsKeys::theHighlightReadsWithoutTheKeyboard()
{
    Picker picker(3);
    picker.results->setStyleSheet(
        QStringLiteral("QListWidget::item { border-bottom: 1px solid #E2E8F0; padding: 10px 8px; }"));
    QTest::keyClick(picker.field, Qt::Key_Down);
    const QColor primary = AppTheme::colors().primary;
    for (const QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive }) {
        QCOMPARE(picker.results->palette().color(group, QPalette::Highlight), primary);
        QCOMPARE(
            picker.results->palette().color(group, QPalette::HighlightedText), AppTheme::colors().onPrimary);
    }
    // Drawn: the highlighted row's middle is the primary colour, not the list's white.
    const QRect row = picker.results->visualItemRect(picker.results->item(0));
    const QImage shot = picker.results->viewport()->grab().toImage();
    const QColor at = shot.pixelColor(row.right() - 8, row.center().y()); // past the text
    QVERIFY2(
        qAbs(at.blue() - primary.blue()) < 30 && qAbs(at.red() - primary.red()) < 30, qPrintable(at.name()));
    int light = 0;
    for (int x = row.left(); x < row.center().x(); ++x)
        light += shot.pixelColor(x, row.center().y()).lightness() > 200 ? 1 : 0;
    QVERIFY2(light > 0, "the row's text shows on the highlight");
}

QTEST_MAIN(TestSearchResultsKeys)
#include "test_search_results_keys.moc"
