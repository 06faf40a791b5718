#include "common/widgets/kit/fitted_columns.h"
#include "core/theme/app_theme.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>

using zantiro::FittedColumns;

namespace {

// Six columns of 100 px: a name (it narrows), two details that may go, a status, a figure that may
// go, and the row's actions.
constexpr int kColumn = 100;
const QStringList kTitles { QStringLiteral("Nom"), QStringLiteral("Bloc"), QStringLiteral("Étage"),
    QStringLiteral("Statut"), QStringLiteral("Surface"), QStringLiteral("Actions") };

QTableWidget* sixColumns(QWidget* parent)
{
    auto* table = new QTableWidget(3, int(kTitles.size()), parent);
    table->setHorizontalHeaderLabels(kTitles);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(false);
    for (int c = 0; c < kTitles.size(); ++c)
        table->setColumnWidth(c, kColumn);
    return table;
}

QStringList shownTitles(const QTableWidget* table)
{
    QStringList shown;
    for (int c = 0; c < table->columnCount(); ++c)
        if (!table->horizontalHeader()->isSectionHidden(c))
            shown << kTitles.at(c);
    return shown;
}

int columnsWidth(const QTableWidget* table)
{
    int total = 0;
    for (int c = 0; c < table->columnCount(); ++c)
        if (!table->horizontalHeader()->isSectionHidden(c))
            total += table->columnWidth(c);
    return total;
}

} // namespace

class TestFittedColumns : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { zantiro::AppTheme::apply(*qApp); }
    void theKeptColumnsFitTheView_data();
    void theKeptColumnsFitTheView();
    void aWiderViewTakesTheColumnsBack();
};

void TestFittedColumns::theKeptColumnsFitTheView_data()
{
    QTest::addColumn<int>("room");
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<bool>("scrolls");
    const QStringList all = kTitles;
    const QStringList noSurface { kTitles[0], kTitles[1], kTitles[2], kTitles[3], kTitles[5] };
    const QStringList kept { kTitles[0], kTitles[3], kTitles[5] };
    QTest::newRow("room for all: the name takes the rest") << 800 << Qt::LeftToRight << all << false;
    QTest::newRow("one column short: the first named goes") << 550 << Qt::LeftToRight << noSurface << false;
    QTest::newRow("narrow: status and actions stay") << 320 << Qt::LeftToRight << kept << false;
    QTest::newRow("narrow, right to left") << 320 << Qt::RightToLeft << kept << false;
    // The name narrows to its title before anything scrolls.
    QTest::newRow("narrower than the kept columns") << 260 << Qt::LeftToRight << kept << false;
    QTest::newRow("narrower than their titles: it scrolls") << 120 << Qt::LeftToRight << kept << true;
}

void TestFittedColumns::theKeptColumnsFitTheView()
{
    QFETCH(int, room);
    QFETCH(Qt::LayoutDirection, direction);
    QFETCH(QStringList, shown);
    QFETCH(bool, scrolls);
    QWidget window;
    window.setLayoutDirection(direction);
    QTableWidget* table = sixColumns(&window);
    FittedColumns::install(table, { .dropFirst = { 4, 1, 2 }, .stretch = 0 });
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    table->resize(room + 2 * table->frameWidth(), 200);
    QTRY_COMPARE(table->viewport()->width(), room);
    QCOMPARE(shownTitles(table), shown);
    QTRY_COMPARE(table->horizontalScrollBar()->isVisible(), scrolls);
    if (scrolls)
        return;
    QVERIFY2(columnsWidth(table) <= room, qPrintable(QString::number(columnsWidth(table))));
    // Every kept column stands whole within the view, whatever the direction.
    QHeaderView* header = table->horizontalHeader();
    for (int c = 0; c < table->columnCount(); ++c) {
        if (header->isSectionHidden(c))
            continue;
        const int start = header->sectionViewportPosition(c);
        QVERIFY2(start >= 0 && start + header->sectionSize(c) <= room, qPrintable(kTitles.at(c)));
        if (c != 0)
            QCOMPARE(header->sectionSize(c), kColumn);
    }
    if (room >= 5 * kColumn)
        QCOMPARE(columnsWidth(table), room); // no gap at the end
}

void TestFittedColumns::aWiderViewTakesTheColumnsBack()
{
    QWidget window;
    QTableWidget* table = sixColumns(&window);
    int fits = 0;
    FittedColumns::install(table, { .dropFirst = { 4, 1, 2 }, .stretch = 0, .fitted = [&fits] { ++fits; } });
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    table->resize(320 + 2 * table->frameWidth(), 200);
    QTRY_COMPARE(shownTitles(table).size(), 3);
    table->resize(700 + 2 * table->frameWidth(), 200);
    QTRY_COMPARE(shownTitles(table), kTitles);
    QCOMPARE(table->columnWidth(4), kColumn);
    QVERIFY(fits >= 2); // the page heard of each new fit
}

QTEST_MAIN(TestFittedColumns)
#include "test_fitted_columns.moc"
