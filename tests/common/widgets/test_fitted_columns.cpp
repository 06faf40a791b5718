/*
 * Checks how FittedColumns shares a view's width among a table's columns: which ones it hides,
 * narrows or widens, and when the table still has to scroll. A table of equal columns serves the
 * tests of hiding, and one measured from its content serves those of narrowing. The tests install
 * the fit first, show the table, then compare widths with the room in the viewport. A table is
 * sized as that room plus its frame on both sides, and checks that depend on layout wait for it to
 * settle. The theme is applied before the tests, so widths are measured under it.
 */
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
// A title's place is its column's logical index. The fits below name columns by it (4 is the
// surface, 1 and 2 the details), so reordering the titles means changing those numbers too.
const QStringList kTitles { QStringLiteral("Nom"), QStringLiteral("Bloc"), QStringLiteral("Étage"),
    QStringLiteral("Statut"), QStringLiteral("Surface"), QStringLiteral("Actions") };

QTableWidget* sixColumns(QWidget* parent)
{
    auto* table = new QTableWidget(3, int(kTitles.size()), parent);
    table->setHorizontalHeaderLabels(kTitles);
    table->verticalHeader()->hide();
    // A stretched last section would take the spare room itself, and the actions would no longer
    // measure kColumn.
    table->horizontalHeader()->setStretchLastSection(false);
    for (int c = 0; c < kTitles.size(); ++c)
        table->setColumnWidth(c, kColumn);
    return table;
}

// Hidden columns still count in columnCount(), so the index goes on matching kTitles whatever is
// hidden.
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

// A reference, a long name that narrows before anything else, and two figures, each as wide as its
// content and set apart by a gap.
constexpr int kGap = 20;
constexpr int kLeastGap = 4;
constexpr int kNameLeast = 60;

struct NarrowingTable {
    QTableWidget table { 2, 4 };
    QList<int> natural;
    NarrowingTable()
    {
        table.setHorizontalHeaderLabels({ "BE", "Produit", "Qté", "Total HT" });
        const QStringList first { "BE-2026-0113", "ART-0190 - Concentré de tomate 400 g", "31.000",
            "730.250" };
        const QStringList second { "BE-2026-0108", "ART-0078 - Sucre 1 kg", "2.000", "12 345.678" };
        for (int c = 0; c < 4; ++c) {
            table.setItem(0, c, new QTableWidgetItem(first.at(c)));
            table.setItem(1, c, new QTableWidgetItem(second.at(c)));
        }
        // Measured before the fit is installed, so that natural holds the width of the content
        // alone, without any gap.
        table.resizeColumnsToContents();
        for (int c = 0; c < 4; ++c)
            natural << table.columnWidth(c);
        table.setWordWrap(true);
        // Rows must be measured again after each fit: a name made narrower wraps onto more lines,
        // and one given its room back needs fewer.
        FittedColumns::install(&table,
            { .narrowFirst = { { 1, kNameLeast } }, .gap = kGap, .leastGap = kLeastGap, .fitted = [this] {
                 table.resizeRowsToContents();
             } });
    }
    int naturalSum() const { return natural[0] + natural[1] + natural[2] + natural[3]; }
    // The table's width for a view of `room`.
    int outer(int room) const { return room + 2 * table.frameWidth(); }
};

} // namespace

class TestFittedColumns : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { zantiro::AppTheme::apply(*qApp); }
    void theKeptColumnsFitTheView_data();
    void theKeptColumnsFitTheView();
    void aWiderViewTakesTheColumnsBack();
    void namesNarrowBeforeAnythingScrolls_data();
    void namesNarrowBeforeAnythingScrolls();
    void aWiderViewGivesTheNameItsRoomBack();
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
    // The six columns take 600 of the 800 px; the name, which stretches, gets the other 200 and
    // ends at 300.
    QTest::newRow("room for all: the name takes the rest") << 800 << Qt::LeftToRight << all << false;
    // Without the surface five columns take 500 px, and the name grows by the 50 left over.
    QTest::newRow("one column short: the first named goes") << 550 << Qt::LeftToRight << noSurface << false;
    // Hiding columns 4 and 1 still leaves 400 px, so column 2 goes as well; the remaining 300 fit
    // in 320.
    QTest::newRow("narrow: status and actions stay") << 320 << Qt::LeftToRight << kept << false;
    QTest::newRow("narrow, right to left") << 320 << Qt::RightToLeft << kept << false;
    // The name narrows to its title before anything scrolls.
    QTest::newRow("narrower than the kept columns") << 260 << Qt::LeftToRight << kept << false;
    // Status and actions alone need 200 px, so no narrowing of the name can avoid the scroll bar.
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
    // The checks below count from the viewport, so it must first have exactly the room asked for,
    // with nothing taken by a vertical scroll bar.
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
        // This is the section's left edge in the viewport in both directions, so the same two
        // bounds serve right to left.
        const int start = header->sectionViewportPosition(c);
        QVERIFY2(start >= 0 && start + header->sectionSize(c) <= room, qPrintable(kTitles.at(c)));
        // Only the name may change width; the others keep theirs or are hidden.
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
    // Waiting for three columns proves that some were hidden before the wider view brings them
    // back.
    QTRY_COMPARE(shownTitles(table).size(), 3);
    table->resize(700 + 2 * table->frameWidth(), 200);
    QTRY_COMPARE(shownTitles(table), kTitles);
    QCOMPARE(table->columnWidth(4), kColumn);
    // At least one fit for each of the two sizes; showing the table may add more, hence no exact
    // count.
    QVERIFY(fits >= 2); // the page heard of each new fit
}

void TestFittedColumns::namesNarrowBeforeAnythingScrolls_data()
{
    // The view's width over the columns' content with their full gaps: what is left or missing.
    QTest::addColumn<int>("spare");
    QTest::addColumn<bool>("nameNarrowed");
    QTest::addColumn<bool>("scrolls");
    QTest::newRow("room to spare") << 200 << false << false;
    // Four gaps can each shrink from 20 to 4 px, which frees 64: enough for the 40 missing, so the
    // name stays whole.
    QTest::newRow("the gaps narrow") << -40 << false << false;
    // That is 104 px missing: the gaps give 64 and the name has to give the other 40.
    QTest::newRow("the name gives way") << -(4 * (kGap - kLeastGap) + 40) << true << false;
    QTest::newRow("nothing holds: it scrolls") << -1000 << true << true;
}

void TestFittedColumns::namesNarrowBeforeAnythingScrolls()
{
    QFETCH(int, spare);
    QFETCH(bool, nameNarrowed);
    QFETCH(bool, scrolls);
    NarrowingTable f;
    // The floor of 120 keeps the width usable when the spare takes away more than the columns add
    // up to.
    f.table.resize(std::max(120, f.outer(f.naturalSum() + 4 * kGap + spare)), 400);
    f.table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.table));
    QTRY_COMPARE(f.table.horizontalScrollBar()->isVisible(), scrolls);
    if (!scrolls)
        QTRY_COMPARE(f.table.horizontalHeader()->length(), f.table.viewport()->width());
    // The reference and the figures never narrow below their content.
    for (int c : { 0, 2, 3 })
        QVERIFY2(f.table.columnWidth(c) >= f.natural[c],
            qPrintable(
                QStringLiteral("column %1: %2 < %3").arg(c).arg(f.table.columnWidth(c)).arg(f.natural[c])));
    // A name that lost only part of its gap is still at least as wide as its content, so it does
    // not count as narrowed.
    QCOMPARE(f.table.columnWidth(1) < f.natural[1], nameNarrowed);
    QVERIFY(f.table.columnWidth(1) >= kNameLeast);
    // A narrowed name takes more lines instead of being cut.
    if (nameNarrowed)
        QVERIFY(f.table.rowHeight(0) > f.table.rowHeight(1));
    if (spare > 0) // the room to spare went to the columns that do not narrow
        QCOMPARE(f.table.columnWidth(1), f.natural[1] + kGap);
}

void TestFittedColumns::aWiderViewGivesTheNameItsRoomBack()
{
    NarrowingTable f;
    // Even with no gaps at all the name would have to give up half its width, so it is sure to
    // narrow.
    f.table.resize(f.outer(f.naturalSum() - f.natural[1] / 2), 400);
    f.table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.table));
    QTRY_VERIFY(f.table.columnWidth(1) < f.natural[1]);
    const int tall = f.table.rowHeight(0);
    f.table.resize(f.outer(f.naturalSum() + 4 * kGap + 300), 400);
    // The name regains its content and full gap but no more: the 300 px to spare go to the other
    // columns.
    QTRY_COMPARE(f.table.columnWidth(1), f.natural[1] + kGap);
    QVERIFY(f.table.rowHeight(0) < tall);
    QVERIFY(!f.table.horizontalScrollBar()->isVisible());
}

QTEST_MAIN(TestFittedColumns)
#include "test_fitted_columns.moc"
