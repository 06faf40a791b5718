#include "common/widgets/kit/reading_tab_order.h"
#include "common/widgets/layout_mode_area.h"
#include "core/theme/app_theme.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using namespace zantiro;

namespace {

// The names of the stops Tab walks through from the window on, once round.
QStringList tabChain(QWidget* window)
{
    QStringList names;
    for (QWidget* next = window->nextInFocusChain(); next && next != window; next = next->nextInFocusChain()) {
        if (next->window() == window && (next->focusPolicy() & Qt::TabFocus) && !next->objectName().isEmpty())
            names << next->objectName();
    }
    return names;
}

QPushButton* named(const char* name, QWidget* parent = nullptr)
{
    auto* button = new QPushButton(QString::fromLatin1(name), parent);
    button->setObjectName(QLatin1StringView(name));
    return button;
}

} // namespace

// Parts of a page made after it, or in another order than they read, walked by Tab as they read.
class TestReadingTabOrder : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void theButtonsOfATablesCellsFollowItByRows_data();
    void theButtonsOfATablesCellsFollowItByRows();
    void aListRebuiltLaterTakesTabWhereItStands();
};

void TestReadingTabOrder::initTestCase() { AppTheme::apply(*qApp); }

void TestReadingTabOrder::theButtonsOfATablesCellsFollowItByRows_data()
{
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::addColumn<bool>("movedColumn");
    QTest::addColumn<QStringList>("expected");
    const QStringList byRows { QStringLiteral("search"), QStringLiteral("table"), QStringLiteral("open0"),
        QStringLiteral("remove0"), QStringLiteral("open1"), QStringLiteral("remove1"), QStringLiteral("next") };
    QTest::newRow("left to right") << Qt::LeftToRight << false << byRows;
    QTest::newRow("right to left") << Qt::RightToLeft << false << byRows;
    QTest::newRow("the last column shown first")
        << Qt::LeftToRight << true
        << QStringList { QStringLiteral("search"), QStringLiteral("table"), QStringLiteral("remove0"),
               QStringLiteral("open0"), QStringLiteral("remove1"), QStringLiteral("open1"),
               QStringLiteral("next") };
}

void TestReadingTabOrder::theButtonsOfATablesCellsFollowItByRows()
{
    QFETCH(Qt::LayoutDirection, direction);
    QFETCH(bool, movedColumn);
    QFETCH(QStringList, expected);
    QWidget window;
    window.setLayoutDirection(direction);
    auto* column = new QVBoxLayout(&window);
    auto* search = new QLineEdit(&window);
    search->setObjectName(QStringLiteral("search"));
    // The pager made before the table, and the rows' buttons from the last row up.
    QPushButton* next = named("next", &window);
    auto* table = new QTableWidget(2, 3, &window);
    table->setObjectName(QStringLiteral("table"));
    for (int row = 1; row >= 0; --row) {
        table->setItem(row, 0, new QTableWidgetItem(QStringLiteral("Ligne %1").arg(row)));
        table->setCellWidget(row, 2, named(qPrintable(QStringLiteral("remove%1").arg(row))));
        table->setCellWidget(row, 1, named(qPrintable(QStringLiteral("open%1").arg(row))));
    }
    if (movedColumn)
        table->horizontalHeader()->moveSection(2, 0);
    column->addWidget(search);
    column->addWidget(table);
    column->addWidget(next);

    tabInReadingOrder(&window);

    QCOMPARE(tabChain(&window), expected);
}

void TestReadingTabOrder::aListRebuiltLaterTakesTabWhereItStands()
{
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* search = new QLineEdit(&window);
    search->setObjectName(QStringLiteral("search"));
    int built = 0;
    auto* list = new LayoutModeArea([&built](AppLayoutMode) {
        ++built;
        auto* rows = new QWidget;
        auto* rowColumn = new QVBoxLayout(rows);
        // The second row's button made in the rows before the first.
        QPushButton* second = named("second", rows);
        rowColumn->addWidget(named("first"));
        rowColumn->addWidget(second);
        return rows;
    });
    column->addWidget(search);
    column->addWidget(list);
    column->addWidget(named("pager"));
    const QStringList reading { QStringLiteral("search"), QStringLiteral("first"), QStringLiteral("second"),
        QStringLiteral("pager") };

    // Built once the page is made, as a list is when its answer comes, then again for another page.
    list->rebuild();
    QCOMPARE(tabChain(&window), reading);
    list->rebuild();
    QCOMPARE(built, 2);
    QCOMPARE(tabChain(&window), reading);
}

QTEST_MAIN(TestReadingTabOrder)
#include "test_reading_tab_order.moc"
