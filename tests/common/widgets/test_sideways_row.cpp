#include "common/widgets/labelled_field.h"
#include "common/widgets/sideways_row.h"
#include "core/theme/app_theme.h"

#include <QApplication>
#include <QBoxLayout>
#include <QFrame>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

using namespace zantiro;

// A quick-add row as the documents' editors make it: labelled fields in a row that may have an
// edge of its own, fitted to the room it is given.
class TestSidewaysRow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void theFieldsShowWholeAndTheBarOnlyWhenItScrolls_data();
    void theFieldsShowWholeAndTheBarOnlyWhenItScrolls();
    void tabGoesFromFieldToFieldAndScrollsToIt();
};

void TestSidewaysRow::initTestCase() { AppTheme::apply(*qApp); }

void TestSidewaysRow::theFieldsShowWholeAndTheBarOnlyWhenItScrolls_data()
{
    QTest::addColumn<bool>("edged");
    QTest::addColumn<int>("rowWidth");
    QTest::newRow("a plain row within its room") << false << 600;
    QTest::newRow("an edged row within its room") << true << 600;
    QTest::newRow("an edged row wider than its room") << true << 900;
}

void TestSidewaysRow::theFieldsShowWholeAndTheBarOnlyWhenItScrolls()
{
    QFETCH(bool, edged);
    QFETCH(int, rowWidth);
    constexpr int kRoom = 600;
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    auto* row = new QFrame;
    if (edged)
        setRole(row, Role::panel);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(12, 7, 12, 7);
    auto* article = new QLineEdit;
    article->setFixedHeight(44);
    QWidget* articleCell = labelledField(QStringLiteral("Article"), article, row);
    line->addWidget(articleCell);
    auto* quantity = new QLineEdit;
    quantity->setFixedHeight(44);
    QWidget* quantityCell = labelledField(QStringLiteral("Qté"), quantity, row);
    quantityCell->setFixedWidth(72);
    line->addWidget(quantityCell);
    auto* sideways = new SidewaysRow(row);
    column->addWidget(sideways);
    column->addStretch(1);
    window.resize(kRoom, 300);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    sideways->fit(articleCell, rowWidth - 72 - 24, rowWidth, kRoom);
    QCOMPARE(row->width(), rowWidth);
    QCOMPARE(articleCell->width(), rowWidth - 72 - 24);
    const bool scrolls = rowWidth > kRoom;
    const int bar = scrolls ? sideways->horizontalScrollBar()->sizeHint().height() : 0;
    QTRY_COMPARE(sideways->height(), row->height() + bar);
    QCOMPARE(sideways->horizontalScrollBar()->maximum() > 0, scrolls);
    // Each field whole from top to bottom: neither its cell, nor the row within its edge, nor the
    // area cuts it (scrolled sideways, a field may stand beyond the area's width).
    const auto within = [](QRect shown, const QRect& bounds) {
        return shown.intersected(QRect(shown.left(), bounds.top(), shown.width(), bounds.height()));
    };
    for (QLineEdit* field : { article, quantity }) {
        QWidget* cell = field->parentWidget();
        QVERIFY(cell->height() >= cell->sizeHint().height());
        QRect shown = within(field->geometry(), cell->rect());
        shown = within(shown.translated(cell->pos()), row->contentsRect());
        shown = within(shown.translated(row->pos()), sideways->viewport()->rect());
        QCOMPARE(shown.height(), field->height());
    }
}

void TestSidewaysRow::tabGoesFromFieldToFieldAndScrollsToIt()
{
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* before = new QLineEdit(&window);
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    auto* article = new QLineEdit;
    auto* quantity = new QLineEdit;
    quantity->setFixedWidth(72);
    line->addWidget(article);
    line->addWidget(quantity);
    line->addStretch(1);
    auto* sideways = new SidewaysRow(row);
    column->addWidget(before);
    column->addWidget(sideways);
    constexpr int kRoom = 300;
    window.resize(kRoom, 200);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    sideways->fit(article, 500, 1000, kRoom);

    before->setFocus(Qt::TabFocusReason);
    QVERIFY(before->hasFocus());
    // Tab leaves the field before the row for the row's first field, with no stop on the row itself.
    QTest::keyClick(before, Qt::Key_Tab);
    QVERIFY(article->hasFocus());
    QTest::keyClick(article, Qt::Key_Tab);
    QVERIFY(quantity->hasFocus());
    // The field beyond the room is scrolled into view.
    const QRect shown(quantity->mapTo(sideways->viewport(), QPoint(0, 0)), quantity->size());
    QVERIFY(sideways->viewport()->rect().contains(shown));
}

QTEST_MAIN(TestSidewaysRow)
#include "test_sideways_row.moc"
