// The list page's three layouts: which one a width gets, the columns each keeps, how cells and
// row actions are drawn, and the header's controls by width.
#include "common/paging/scripted_pages.h"

#include "common/widgets/generic_list/elided_label.h"
#include "common/widgets/generic_list/generic_list_page.h"
#include "common/widgets/ui_locale.h"
#include "core/platform/clock.h"
#include "core/theme/app_theme.h"
#include "support/layout_requests.h"
#include "support/time_budget.h"
#include "support/widget_probe.h"

#include <QBoxLayout>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <memory>
#include <utility>

using namespace zantiro;
using zantiro::test::ScriptedPages;
using zantiro::test::slicePage;
using Priority = GenericListColumnPriority;
using Mode = GenericListLayoutMode;

// Data columns hold their values through Qt's meta-type system, so a layout mode is registered
// with it before addColumn and QFETCH use one. The macro specialises a Qt template, which is why
// it stands at global scope with the full name.
Q_DECLARE_METATYPE(zantiro::GenericListLayoutMode)

namespace {

// A made-up record for the list. Price and stock are texts already, so a cell shows them exactly
// as makeProducts wrote them.
struct Product {
    int id = 0;
    QString reference;
    QString label;
    QString family;
    QString price;
    QString stock;
    bool active = true;
};

// Ids start at 1 and follow each other, so the record at index n has id n + 1 and a test can work
// out what any row holds. Index 1 gives id 2, "REF-2", "Article 2", "Famille 2", "2,500", a stock
// of "4", and is inactive, as only odd ids are active. A count of 0 gives an empty list.
QList<Product> makeProducts(int count)
{
    QList<Product> products;
    for (int i = 1; i <= count; ++i)
        products.append(Product { i, QStringLiteral("REF-%1").arg(i), QStringLiteral("Article %1").arg(i),
            QStringLiteral("Famille %1").arg(i % 3), QStringLiteral("%1,500").arg(i), QString::number(i * 2),
            i % 2 == 1 });
    return products;
}

using ProductList = GenericListPage<Product>;

// The order must match the cells params() returns, since titles and cells are paired by position
// only.
const QStringList kFiveTitles { "Référence", "Désignation", "Famille", "Prix", "Stock" };

// Everything one test needs: the page source, the list under test and what its callbacks recorded.
// The list is declared after the scheduler and the pages, so it is destroyed before them; its
// params point at both. Those params also hold the harness's own address, so it must stay where it
// is while the list lives.
struct Harness {
    ManualScheduler time;
    ScriptedPages<Product> pages;
    std::unique_ptr<ProductList> list;
    QList<int> edited, deleted, viewed;
    int added = 0;
    int filtersOpened = 0;

    Harness()
    {
        // Six records by default, few enough to be on screen together. A test that needs more
        // replaces this function before it calls open().
        pages.answerAtOnce
            = [](int page, int size, const QString&) { return slicePage(makeProducts(6), page, size); };
    }

    // Gives a new set of params at each call, with no callbacks and no row actions. A test adds
    // just what it checks, and noActionsNoActionColumn relies on nothing being there by default.
    ProductList::Params params()
    {
        ProductList::Params p;
        p.title = QStringLiteral("Articles");
        p.columns = kFiveTitles;
        // One cell for each title of kFiveTitles, in the same order; a plain text converts to a
        // text cell.
        p.rowCells = [](const Product& a) {
            return QList<GenericListCell> { a.reference, a.label, a.family, a.price, a.stock };
        };
        p.searchTextOf = [](const Product& a) { return a.label; };
        p.fetchPage = [this](int page, int size) { return pages.load(page, size); };
        // One object is both scheduler and clock, so delays and the current time cannot drift
        // apart.
        p.scheduler = &time;
        p.clock = &time;
        return p;
    }
    // The params are moved in, so a test sets them all before this call. The size is given before
    // show(), so the list is first shown at the tested width and not resized into it. A second
    // call would destroy the list of the first.
    ProductList& open(ProductList::Params p, int width)
    {
        list = std::make_unique<ProductList>(std::move(p));
        list->resize(width, 800);
        list->show();
        return *list;
    }
    // Asked again at each use, because the page may show another layout object once its width
    // crosses a threshold.
    GenericListLayoutView* layout() const { return list->shownLayout(); }
    // Only the rows on screen exist: the row of a record is scrolled into view.
    int rowCount() const { return layout()->rowCount(); }
    // This may scroll the list, so finish with one row's widget before asking for a row far from
    // it.
    QWidget* row(int index) const { return layout()->rowWidget(index); }
};

// The texts of the labels shown (a cell replaced or a line left out is hidden).
QStringList texts(const QList<ElidedLabel*>& labels)
{
    QStringList out;
    for (const ElidedLabel* label : labels) {
        // A widget counts as visible only when its window and every parent in between are shown,
        // so the result is meaningful only after open().
        if (label->isVisible())
            out.append(label->text());
    }
    return out;
}

// The column titles a layout shows: the table's heading, the medium header, a card's lines.
QStringList shownTitles(GenericListLayoutView* layout)
{
    // The three layouts keep their titles in different places, so the layout's real type decides
    // where to look. The labels share one object name in all of them.
    if (auto* table = qobject_cast<GenericListTable*>(layout))
        return texts(table->heading()->findChildren<ElidedLabel*>("generic_list_column_title"));
    if (auto* medium = qobject_cast<GenericListMedium*>(layout))
        return texts(medium->header()->findChildren<ElidedLabel*>("generic_list_column_title"));
    // Cards have no common header, so the first card stands for all. This needs at least one
    // record on the page.
    return texts(layout->rowWidget(0)->findChildren<ElidedLabel*>("generic_list_column_title"));
}

// Reads text cells only. A cell drawn by a caller's control is not counted, so a row of four
// columns with one chip gives three texts.
QStringList cellTexts(QWidget* row) { return texts(row->findChildren<ElidedLabel*>("generic_list_cell")); }

// One width from inside each range: 1280 is at least 1100, 800 lies between 600 and 1099, and 420
// is under 600. Tests that vary by nothing but the layout share these rows.
void addLayoutWidths()
{
    QTest::addColumn<int>("width");
    QTest::newRow("table") << 1280;
    QTest::newRow("medium list") << 800;
    QTest::newRow("cards") << 420;
}

} // namespace

// Qt Test runs each private slot as a test and calls the slot of the same name ending in _data
// first, to fill its table; the test then runs once for each row. Each test builds its own
// Harness, so lists and recorded calls are not shared. The application's layout direction is
// shared, so a test that changes it has to put it back.
class TestGenericListLayouts : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this by its name, once, before the first test, so the theme and the language
    // are in place before any list is built. The control texts expected below, such as "Modifier"
    // and "Nouveau", are French.
    void initTestCase()
    {
        AppTheme::apply(*qApp); // the app's fonts, whatever the computer has
        applyUiLocale(QLocale(QLocale::French, QLocale::France));
    }
    void resolvesTheLayoutByWidth_data();
    void resolvesTheLayoutByWidth();
    void showsTheLayoutOfItsWidth_data();
    void showsTheLayoutOfItsWidth();
    void visibleColumnIndexes_data();
    void visibleColumnIndexes();
    void aNarrowListKeepsStatusAndActions_data();
    void aNarrowListKeepsStatusAndActions();
    void figuresAndTitlesStayWhole_data();
    void figuresAndTitlesStayWhole();
    void shortTextsLeaveTheirRoom_data();
    void shortTextsLeaveTheirRoom();
    void columnsKeptByEachLayout_data();
    void columnsKeptByEachLayout();
    void cellsAreDrawnByKind_data();
    void cellsAreDrawnByKind();
    void rowActions_data();
    void rowActions();
    void rowsAreRefilledForAnotherPage_data();
    void rowsAreRefilledForAnotherPage();
    void noActionsNoActionColumn();
    void aFrenchCellKeepsItsOrderRightToLeft_data();
    void aFrenchCellKeepsItsOrderRightToLeft();
    void openingARecord_data();
    void openingARecord();
    void headerAndSearchCardFollowTheWidth();
    void inlineFiltersWithoutASheetStayReachable();
    void manyRecordsCostAScreenfulOfWidgets_data();
    void manyRecordsCostAScreenfulOfWidgets();
    void aSettledListDoesNoLayoutWork_data();
    void aSettledListDoesNoLayoutWork();
};

// Takes the last width of one layout and the first of the next, 599 with 600 and 1099 with 1100,
// so a threshold moved by one pixel either way fails a row.
void TestGenericListLayouts::resolvesTheLayoutByWidth_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<Mode>("mode");
    QTest::newRow("0") << 0.0 << Mode::compact;
    QTest::newRow("599") << 599.0 << Mode::compact;
    QTest::newRow("600") << 600.0 << Mode::medium;
    QTest::newRow("1099") << 1099.0 << Mode::medium;
    QTest::newRow("1100") << 1100.0 << Mode::expanded;
    // Every ordered comparison with a NaN is false, so what it gives depends on how the function
    // arranges its tests. The expected answer is the full table, not the cards.
    QTest::newRow("undefined") << std::numeric_limits<double>::quiet_NaN() << Mode::expanded;
}

// Checks the rule alone, without a widget; showsTheLayoutOfItsWidth checks that the page applies
// it to its real width.
void TestGenericListLayouts::resolvesTheLayoutByWidth()
{
    QFETCH(double, width);
    QFETCH(Mode, mode);
    QCOMPARE(resolveGenericListLayoutMode(width), mode);
}

// The same edges as in the test of the rule, now named by the object name of the layout that must
// appear.
void TestGenericListLayouts::showsTheLayoutOfItsWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("key");
    QTest::newRow("599") << 599 << "generic_list_compact";
    QTest::newRow("600") << 600 << "generic_list_medium";
    QTest::newRow("1099") << 1099 << "generic_list_medium";
    QTest::newRow("1100") << 1100 << "generic_list_expanded";
}

void TestGenericListLayouts::showsTheLayoutOfItsWidth()
{
    QFETCH(int, width);
    QFETCH(QString, key);
    Harness h;
    // Opened wide on purpose: for the three narrower rows the resize below must then replace a
    // layout already on screen, which opening at the final width would not exercise.
    h.open(h.params(), 1280);
    h.list->resize(width, 700); // measured again when the width changes
    QCOMPARE(h.layout()->objectName(), key);
    QVERIFY(h.layout()->isVisible());
    // All six records must still be there after the change of layout.
    QCOMPARE(h.rowCount(), 6);
    // Compares two yes-or-no answers, so it checks both ways: the medium list must have its
    // header, and the other two must not contain one.
    QCOMPARE(h.layout()->findChild<QWidget*>("generic_list_medium_header") != nullptr,
        key == QStringLiteral("generic_list_medium"));
}

// Each row gives a mode, the titles, the declared priorities and the indexes expected to stay. The
// titles matter as well as the priorities, because when no priorities are declared a status column
// is recognised by its title.
void TestGenericListLayouts::visibleColumnIndexes_data()
{
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<QList<Priority>>("priorities");
    QTest::addColumn<QList<int>>("visible");
    const QList<Priority> mixed { Priority::secondary, Priority::essential, Priority::secondary,
        Priority::essential, Priority::secondary };
    const QStringList five = kFiveTitles;
    // No priorities and no status among the titles: the medium list keeps the first four, so
    // "Stock" at index 4 goes.
    QTest::newRow("none, medium") << Mode::medium << five << QList<Priority> {} << QList<int> { 0, 1, 2, 3 };
    QTest::newRow("none, medium, four")
        << Mode::medium << five.mid(0, 4) << QList<Priority> {} << QList<int> { 0, 1, 2, 3 };
    // Cards without priorities keep every column, since each value has its own line there.
    QTest::newRow("none, compact") << Mode::compact << five << QList<Priority> {}
                                   << QList<int> { 0, 1, 2, 3, 4 };
    // The essential columns are at 1 and 3, and the cards keep those alone. The next row shows
    // that the medium list keeps the secondary ones too.
    QTest::newRow("mixed, compact") << Mode::compact << five << mixed << QList<int> { 1, 3 };
    QTest::newRow("mixed, medium") << Mode::medium << five << mixed << QList<int> { 0, 1, 2, 3, 4 };
    QTest::newRow("four for five, medium")
        << Mode::medium << five << mixed.mid(0, 4) << QList<int> { 0, 1, 2, 3 };
    // Four priorities for five titles count as none. Had they been applied, the cards would show
    // only 1 and 3; instead all five columns stay, and the medium row above falls back to the
    // first four.
    QTest::newRow("four for five, compact")
        << Mode::compact << five << mixed.mid(0, 4) << QList<int> { 0, 1, 2, 3, 4 };
    // Index 1 is for the table only, so the medium list keeps 0 and 2. The cards drop the
    // secondary column at 2 as well and keep 0.
    const QList<Priority> wideOnly { Priority::essential, Priority::expandedOnly, Priority::secondary };
    QTest::newRow("expandedOnly, medium")
        << Mode::medium << five.mid(0, 3) << wideOnly << QList<int> { 0, 2 };
    QTest::newRow("expandedOnly, compact") << Mode::compact << five.mid(0, 3) << wideOnly << QList<int> { 0 };
    QTest::newRow("expandedOnly, expanded")
        << Mode::expanded << five.mid(0, 3) << wideOnly << QList<int> { 0, 1, 2 };

    // Without priorities the medium list keeps the status too: stock exits, projects, orders.
    const QStringList exits { "Date", "N° BS", "Total", "Dépôt", "Motif", "Statut" };
    // "Motif" at index 4 goes while "Statut" at index 5 stays, so the result has a gap: the status
    // is added to the first four, it does not stretch the range up to itself.
    QTest::newRow("status sixth, medium")
        << Mode::medium << exits << QList<Priority> {} << QList<int> { 0, 1, 2, 3, 5 };
    QTest::newRow("status sixth, compact")
        << Mode::compact << exits << QList<Priority> {} << QList<int> { 0, 1, 2, 3, 4, 5 };
    const QStringList orders { "N° OF", "Produit", "Dépôt", "À produire", "Fabriqué", "Coût total HT",
        "Statut" };
    // Here two columns, 4 and 5, are left out between the first four and the status at 6.
    QTest::newRow("status seventh, medium")
        << Mode::medium << orders << QList<Priority> {} << QList<int> { 0, 1, 2, 3, 6 };
    const QStringList sales { "Date", "N°", "Client", "Total", "Statut doc", "Statut paiement" };
    // A title counts when it begins with the word, as in "Statut doc", and every such column is
    // kept, not just the first one found.
    QTest::newRow("two statuses, medium")
        << Mode::medium << sales << QList<Priority> {} << QList<int> { 0, 1, 2, 3, 4, 5 };
    const QStringList early { "Statut", "Nom", "Code", "Ville", "Pays" };
    // The status is already among the first four, so it is neither listed twice nor does it make
    // room for a fifth column.
    QTest::newRow("status among the first four")
        << Mode::medium << early << QList<Priority> {} << QList<int> { 0, 1, 2, 3 };
    const QStringList counts { "Nom", "Code", "Ville", "Pays", "État" };
    // "État" is accepted as a status title too, so index 4 stays, unlike "Stock" at the same index
    // above.
    QTest::newRow("État, medium") << Mode::medium << counts << QList<Priority> {}
                                  << QList<int> { 0, 1, 2, 3, 4 };
    // A word that only begins like one is not a status.
    const QStringList statute { "Nom", "Code", "Ville", "Pays", "Statutaire" };
    QTest::newRow("not a status word")
        << Mode::medium << statute << QList<Priority> {} << QList<int> { 0, 1, 2, 3 };
    // What a page declares holds, even when it leaves the status to the table.
    const QList<Priority> declared { Priority::essential, Priority::essential, Priority::essential,
        Priority::essential, Priority::essential, Priority::expandedOnly };
    QTest::newRow("declared, status in the table only")
        << Mode::medium << exits << declared << QList<int> { 0, 1, 2, 3, 4 };
}

void TestGenericListLayouts::visibleColumnIndexes()
{
    QFETCH(Mode, mode);
    QFETCH(QStringList, columns);
    QFETCH(QList<Priority>, priorities);
    QFETCH(QList<int>, visible);
    // The namespace is written out because this test method has the same name and would hide the
    // function inside the class.
    QCOMPARE(zantiro::visibleColumnIndexes(mode, columns, priorities), visible);
}

void TestGenericListLayouts::aNarrowListKeepsStatusAndActions_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("actionButtons");
    // 1366 with the sidebar open leaves the list about 1070: the medium list.
    QTest::newRow("sidebar open, four actions") << 1070 << 4;
    QTest::newRow("sidebar open, six actions") << 1070 << 6;
    QTest::newRow("800, four actions") << 800 << 4;
    // The tightest medium case: six buttons of 32 pixels already take 192 of the 650, before any
    // spacing between them.
    QTest::newRow("650, six actions") << 650 << 6;
    QTest::newRow("cards, six actions") << 420 << 6;
    QTest::newRow("table, six actions") << 1280 << 6;
}

// Every row says where it stands and offers every action, whole, at every width.
void TestGenericListLayouts::aNarrowListKeepsStatusAndActions()
{
    QFETCH(int, width);
    QFETCH(int, actionButtons);
    Harness h;
    ProductList::Params p = h.params();
    p.columns = QStringList { "Date", "N° BS", "Total", "Dépôt", "Motif", "Statut" };
    // The status is the sixth cell, beyond the four a medium list keeps by default. Row 0 is
    // record 1, which is active, so its status reads "Validé".
    p.rowCells = [](const Product& a) {
        return QList<GenericListCell> { QStringLiteral("2025-12-16T10:30:00"), a.reference, a.price, a.family,
            a.label, a.active ? QStringLiteral("Validé") : QStringLiteral("Brouillon") };
    };
    // The number of buttons is captured by value, as the list keeps this function and calls it
    // while it fills its rows.
    p.rowActionsBuilder = [actionButtons](QWidget* parent, const Product&) -> QWidget* {
        auto* actions = new QWidget(parent);
        auto* line = new QHBoxLayout(actions);
        line->setContentsMargins(0, 0, 0, 0);
        for (int i = 0; i < actionButtons; ++i) {
            auto* button = new QToolButton(actions);
            button->setObjectName(QStringLiteral("rowAction"));
            // With a fixed size a button cannot shrink, so a lack of room must show up as a button
            // that sticks out, which the checks below can measure.
            button->setFixedSize(32, 32);
            line->addWidget(button);
        }
        return actions;
    };
    h.open(std::move(p), width);
    QVERIFY(shownTitles(h.layout()).contains(QStringLiteral("Statut")));
    QWidget* row = h.row(0);
    // Tried again until it holds, with events handled in between, so a layout still under way does
    // not fail the test.
    QTRY_VERIFY(cellTexts(row).contains(QStringLiteral("Validé")));
    const QList<QToolButton*> buttons = row->findChildren<QToolButton*>("rowAction");
    QCOMPARE(buttons.size(), actionButtons);
    for (QToolButton* button : buttons) {
        QVERIFY(button->isVisible());
        // Whole inside the row, and inside every area that holds it (none cuts it).
        const QRect inRow(button->mapTo(row, QPoint(0, 0)), button->size());
        QVERIFY2(row->rect().contains(inRow), qPrintable(QStringLiteral("button at %1").arg(inRow.x())));
        // Each parent clips its children, so being inside the row is not enough. A button at x 160
        // in a holder 180 wide would reach 192 and lose 12 pixels, though the row itself may be
        // far wider. The walk ends because the row is an ancestor of every button found in it.
        for (QWidget* up = button->parentWidget(); up != row; up = up->parentWidget()) {
            const QRect inUp(button->mapTo(up, QPoint(0, 0)), button->size());
            QVERIFY2(up->rect().contains(inUp), qPrintable(up->metaObject()->className()));
        }
    }
}

void TestGenericListLayouts::figuresAndTitlesStayWhole_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::addColumn<QList<Priority>>("priorities");
    QTest::addColumn<int>("records");
    // One priority for each of the eight columns. With all of them essential no layout may drop a
    // column to gain room.
    const QList<Priority> all(8, Priority::essential);
    // Narrower, the page leaves the paid and remaining amounts and the payment to the table.
    const QList<Priority> fewer { Priority::essential, Priority::essential, Priority::essential,
        Priority::expandedOnly, Priority::expandedOnly, Priority::essential, Priority::essential,
        Priority::expandedOnly };
    QTest::newRow("table") << 1280 << Qt::LeftToRight << all << 6;
    QTest::newRow("table, sidebar open") << 1100 << Qt::LeftToRight << all << 6;
    QTest::newRow("table, right to left") << 1100 << Qt::RightToLeft << all << 6;
    // Enough rows for the scroll bar, which stands on the left in right to left.
    QTest::newRow("table, scrolling") << 1100 << Qt::LeftToRight << all << 30;
    QTest::newRow("table, scrolling, right to left") << 1100 << Qt::RightToLeft << all << 30;
    QTest::newRow("medium") << 1070 << Qt::LeftToRight << all << 6;
    QTest::newRow("medium, right to left") << 1070 << Qt::RightToLeft << all << 6;
    QTest::newRow("medium, narrower") << 900 << Qt::LeftToRight << fewer << 6;
}

// A date as the server sends it, amounts and a reference read whole in every row, the titles above
// too (on two lines if they must); a supplier's name gives way instead. Titles stand over their
// cells in both directions.
void TestGenericListLayouts::figuresAndTitlesStayWhole()
{
    QFETCH(int, width);
    QFETCH(Qt::LayoutDirection, direction);
    QFETCH(QList<Priority>, priorities);
    QFETCH(int, records);
    // Set before the list is built, so its widgets start in the tested direction and are not
    // turned round later.
    QGuiApplication::setLayoutDirection(direction);
    Harness h;
    h.pages.answerAtOnce = [records](int page, int size, const QString&) {
        return slicePage(makeProducts(records), page, size);
    };
    ProductList::Params p = h.params();
    p.columns = QStringList { "Date", "N° BE", "Net à payer", "Réglé", "Reste", "Fournisseur", "Statut",
        "Paiement" };
    p.columnPriorities = priorities;
    p.rowCells = [](const Product& a) {
        // For record 1 the amounts read "1111.111" and "999.500", and the reference
        // "BE-2025-00REF-1". The supplier's name is long on purpose, so the columns compete for
        // the width.
        return QList<GenericListCell> { QStringLiteral("2025-09-11T14:10:00.000"),
            QStringLiteral("BE-2025-00") + a.reference, QString::number(a.id * 1111.111, 'f', 3),
            QStringLiteral("0.000"), QString::number(a.id * 999.5, 'f', 3),
            QStringLiteral("Société Tunisienne des Fournitures Industrielles"),
            GenericListCell::control(
                [](QWidget* parent) { return new QLabel(QStringLiteral("Partiellement réglé"), parent); }),
            QStringLiteral("Non réglé") };
    };
    p.rowActionsBuilder = [](QWidget* parent, const Product&) -> QWidget* {
        return new QPushButton(QStringLiteral("Voir"), parent);
    };
    h.open(std::move(p), width);
    // Six records show whole; more fill the screen and scroll.
    QTRY_VERIFY(h.rowCount() >= 6);
    if (records > 6) {
        // Makes sure the vertical scroll bar really is on screen. Without it the scrolling rows
        // would only repeat the cases with six records.
        QTRY_VERIFY(std::ranges::any_of(h.layout()->findChildren<QScrollBar*>(),
            [](const QScrollBar* bar) { return bar->orientation() == Qt::Vertical && bar->isVisible(); }));
    }
    // Handles the pending layout events, so the positions and widths read below are the final
    // ones.
    QCoreApplication::processEvents();
    // The first six rows, on screen in every case.
    for (int r = 0; r < 6; ++r) {
        QWidget* row = h.row(r);
        for (ElidedLabel* cell : row->findChildren<ElidedLabel*>("generic_list_cell")) {
            // Only texts recognised as figures must be whole; the supplier's name may be cut
            // without failing the test.
            if (isFigureText(cell->text()))
                QVERIFY2(!cell->isElided(), qPrintable(cell->text()));
        }
        auto* chip = row->findChild<QLabel*>();
        QVERIFY(chip);
        // The size hint is the width the chip asks for to show its whole text, so anything
        // narrower would cut it.
        QVERIFY2(chip->width() >= chip->sizeHint().width(), qPrintable(QString::number(chip->width())));
        QVERIFY(row->findChild<QPushButton*>()->isVisible());
        const QRect button(
            row->findChild<QPushButton*>()->mapTo(row, QPoint(0, 0)), row->findChild<QPushButton*>()->size());
        QVERIFY(row->rect().contains(button));
    }
    const QList<ElidedLabel*> titles = h.layout()->findChildren<ElidedLabel*>("generic_list_column_title");
    for (ElidedLabel* title : titles)
        QVERIFY2(!title->isElided(), qPrintable(title->text()));
    // Each title over its column: the same start in the heading as the first row's cell.
    QWidget* first = h.row(0);
    const QList<ElidedLabel*> cells = first->findChildren<ElidedLabel*>("generic_list_cell");
    // The title and the cell have different parents, so both positions are turned into the
    // layout's coordinates before they are compared. A heading that took no account of a scroll
    // bar on the left would be off by that bar's width; one pixel is allowed for rounding.
    const int dateTitle = titles.first()->mapTo(h.layout(), QPoint(0, 0)).x();
    const int dateCell = cells.first()->mapTo(h.layout(), QPoint(0, 0)).x();
    QVERIFY2(
        qAbs(dateTitle - dateCell) <= 1, qPrintable(QStringLiteral("%1 %2").arg(dateTitle).arg(dateCell)));
    // The direction belongs to the whole application, so it is put back for the tests that follow.
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
}

void TestGenericListLayouts::shortTextsLeaveTheirRoom_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("nameWhole");
    const QString name = QStringLiteral("Eau minérale gazeuse naturelle en bouteille de verre consignée 1 L");
    // The name has 66 characters, and the comma and space make it 68, so four copies give 272.
    const QString endless = QString(name + QStringLiteral(", ")).repeated(4);
    QTest::newRow("table") << 1100 << Qt::LeftToRight << name << true;
    QTest::newRow("table, right to left") << 1100 << Qt::RightToLeft << name << true;
    QTest::newRow("medium") << 1070 << Qt::LeftToRight << name << true;
    // Too long for any room: the name is cut, the short texts beside it stay whole.
    QTest::newRow("table, a name longer than the row") << 1100 << Qt::LeftToRight << endless << false;
}

// A column of short texts (a dash, a brand, a status in words) takes the width its texts need and
// leaves the rest to a name that would be cut in an even share, as the reference catalogue's
// empty selection column beside its product names.
void TestGenericListLayouts::shortTextsLeaveTheirRoom()
{
    QFETCH(int, width);
    QFETCH(Qt::LayoutDirection, direction);
    QFETCH(QString, name);
    QFETCH(bool, nameWhole);
    QGuiApplication::setLayoutDirection(direction);
    // A failed check returns from the test at once; the guard puts the direction back on that path
    // as well.
    const auto restore = qScopeGuard([] { QGuiApplication::setLayoutDirection(Qt::LeftToRight); });
    Harness h;
    ProductList::Params p = h.params();
    // The first column has no title and just a dash in each row. Shared evenly, 1100 pixels give
    // each of the five columns 220 at most, which is what the name must be able to exceed.
    p.columns = QStringList { QString(), QStringLiteral("Nom"), QStringLiteral("Marque"),
        QStringLiteral("Catégorie"), QStringLiteral("Statut") };
    // The reference is added after the name, so the rows differ while each name cell still starts
    // with the text searched for below.
    p.rowCells = [name](const Product& a) {
        return QList<GenericListCell> { QStringLiteral("-"), name + QStringLiteral(" ") + a.reference,
            QStringLiteral("Source Bleue"), QStringLiteral("Boissons"), QStringLiteral("À vérifier") };
    };
    p.rowActionsBuilder = [](QWidget* parent, const Product&) -> QWidget* {
        return new QPushButton(QStringLiteral("Voir"), parent);
    };
    h.open(std::move(p), width);
    QTRY_VERIFY(h.rowCount() >= 6);
    QCoreApplication::processEvents();
    for (int r = 0; r < 6; ++r) {
        const QList<ElidedLabel*> cells = h.row(r)->findChildren<ElidedLabel*>("generic_list_cell");
        // All five values are plain texts, so each must have its label; a missing one would
        // otherwise pass the loop unseen.
        QCOMPARE(cells.size(), 5);
        for (ElidedLabel* cell : cells) {
            const bool isName = cell->text().startsWith(name);
            // A name too long for the row must be cut, which proves that the short columns did not
            // give way to it. In the other cases no cell may be cut, the name included.
            if (isName && !nameWhole)
                QVERIFY2(cell->isElided(), "a name longer than the row is cut");
            else
                QVERIFY2(!cell->isElided(),
                    qPrintable(QStringLiteral("%1 cut in %2 px").arg(cell->text()).arg(cell->width())));
        }
        auto* button = h.row(r)->findChild<QPushButton*>();
        // The action must not be pushed out of the row by the wide name.
        QVERIFY(h.row(r)->rect().contains(QRect(button->mapTo(h.row(r), QPoint()), button->size())));
    }
}

void TestGenericListLayouts::columnsKeptByEachLayout_data()
{
    QTest::addColumn<QList<Priority>>("priorities");
    QTest::addColumn<int>("width");
    QTest::addColumn<QStringList>("titles");
    const QList<Priority> mixed { Priority::secondary, Priority::essential, Priority::secondary,
        Priority::essential, Priority::secondary };
    QTest::newRow("none, table") << QList<Priority> {} << 1280 << kFiveTitles;
    // Without priorities and without a status title, "Stock" is the fifth column and is left out.
    QTest::newRow("none, medium") << QList<Priority> {} << 800 << kFiveTitles.mid(0, 4);
    QTest::newRow("none, cards") << QList<Priority> {} << 420 << kFiveTitles;
    QTest::newRow("mixed, table") << mixed << 1280 << kFiveTitles;
    QTest::newRow("mixed, medium") << mixed << 800 << kFiveTitles;
    // The cards keep the essential columns, those at 1 and 3, in the order they were declared.
    QTest::newRow("mixed, cards") << mixed << 420 << QStringList { "Désignation", "Prix" };
    const QList<Priority> wideOnlyFamily { Priority::essential, Priority::essential, Priority::expandedOnly,
        Priority::essential, Priority::essential };
    QTest::newRow("expandedOnly, table") << wideOnlyFamily << 1280 << kFiveTitles;
    QTest::newRow("expandedOnly, medium")
        << wideOnlyFamily << 800 << QStringList { "Référence", "Désignation", "Prix", "Stock" };
}

// Checks on the page itself what visibleColumnIndexes checks on the function alone.
void TestGenericListLayouts::columnsKeptByEachLayout()
{
    QFETCH(QList<Priority>, priorities);
    QFETCH(int, width);
    QFETCH(QStringList, titles);
    Harness h;
    ProductList::Params p = h.params();
    p.columnPriorities = priorities;
    h.open(std::move(p), width);
    QCOMPARE(shownTitles(h.layout()), titles);
    // The number of cells is compared as well, so the rows must drop the same number of columns as
    // the titles do.
    QCOMPARE(cellTexts(h.row(0)).size(), titles.size());
}

void TestGenericListLayouts::cellsAreDrawnByKind_data() { addLayoutWidths(); }

void TestGenericListLayouts::cellsAreDrawnByKind()
{
    QFETCH(int, width);
    Harness h;
    ProductList::Params p = h.params();
    p.columns = QStringList { "Référence", "Statut", "Famille", "Prix" };
    // A chip, nothing, a text; the fourth value is missing.
    p.rowCells = [](const Product& a) {
        // Only three cells for four titles. The list must tell an empty value, which was given,
        // from a fourth that was not.
        return QList<GenericListCell> { GenericListCell::control([](QWidget* parent) {
                                           auto* chip = new QLabel(QStringLiteral("Actif"), parent);
                                           chip->setObjectName(QStringLiteral("statusChip"));
                                           return chip;
                                       }),
            GenericListCell(), a.family };
    };
    h.open(std::move(p), width);
    QWidget* row = h.row(0);
    QVERIFY(row->findChild<QLabel*>("statusChip"));
    QCOMPARE(row->findChild<QLabel*>("statusChip")->text(), QStringLiteral("Actif"));
    // The chip is a control and does not appear among the cell texts. That leaves the dash of the
    // empty value and "Famille 1"; the table and the medium list add a second dash for the missing
    // "Prix", so their columns still line up.
    if (width < 600) // the cards leave the missing value's line out
        QCOMPARE(cellTexts(row), (QStringList { "-", "Famille 1" }));
    else
        QCOMPARE(cellTexts(row), (QStringList { "-", "Famille 1", "-" }));
}

void TestGenericListLayouts::rowActions_data() { addLayoutWidths(); }

void TestGenericListLayouts::rowActions()
{
    QFETCH(int, width);
    Harness h;
    ProductList::Params p = h.params();
    p.onEdit = [&h](const Product& a) { h.edited.append(a.id); };
    p.onDelete = [&h](const Product& a) { h.deleted.append(a.id); };
    // Active records get the caller's own button; the others fall back on edit and delete.
    p.rowActionsBuilder = [](QWidget* parent, const Product& a) -> QWidget* {
        // Returning null asks for the standard buttons. Records 1, 3 and 5 get "Archiver"; 2, 4
        // and 6 get edit and delete.
        if (!a.active)
            return nullptr;
        auto* archive = new QPushButton(QStringLiteral("Archiver"), parent);
        archive->setObjectName(QStringLiteral("archive"));
        return archive;
    };
    h.open(std::move(p), width);

    // Row 0 is record 1, active: its own button replaces both standard ones and is not added to
    // them. Row 1 is record 2 and must show the reverse.
    QVERIFY(h.row(0)->findChild<QPushButton*>("archive"));
    QVERIFY(!h.row(0)->findChild<QToolButton*>("generic_row_edit"));
    QVERIFY(!h.row(0)->findChild<QToolButton*>("generic_row_delete"));
    QVERIFY(!h.row(1)->findChild<QPushButton*>("archive"));
    auto* edit = h.row(1)->findChild<QToolButton*>("generic_row_edit");
    auto* remove = h.row(1)->findChild<QToolButton*>("generic_row_delete");
    QVERIFY(edit && remove);
    QVERIFY(edit->isVisible() && remove->isVisible());
    QCOMPARE(edit->toolTip(), QStringLiteral("Modifier"));
    QCOMPARE(remove->toolTip(), QStringLiteral("Supprimer"));
    // The edit is muted, the deletion red.
    QVERIFY(test::drawnIn(edit->icon(), AppTheme::colors().textSecondary));
    QVERIFY(test::drawnIn(remove->icon(), AppTheme::colors().error));

    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::mouseClick(h.row(3)->findChild<QToolButton*>("generic_row_delete"), Qt::LeftButton);
    // Row 1 is record 2 and row 3 is record 4. Comparing the whole lists also proves that one
    // click makes one call, and that neither button sets off the other's action.
    QCOMPARE(h.edited, QList<int> { 2 });
    QCOMPARE(h.deleted, QList<int> { 4 });
}

void TestGenericListLayouts::rowsAreRefilledForAnotherPage_data() { addLayoutWidths(); }

// Goes through three pages of 45 records: 20, then 20, then 5. A row must drop what the previous
// record left in it and serve the new one.
void TestGenericListLayouts::rowsAreRefilledForAnotherPage()
{
    QFETCH(int, width);
    Harness h;
    h.pages.answerAtOnce
        = [](int page, int size, const QString&) { return slicePage(makeProducts(45), page, size); };
    ProductList::Params p = h.params();
    p.onEdit = [&h](const Product& a) { h.edited.append(a.id); };
    // Only the first page's records have the caller's own action.
    p.rowActionsBuilder = [](QWidget* parent, const Product& a) -> QWidget* {
        // The boundary is the size of the first page, so every row changes from the caller's
        // button to the standard ones when the second page comes.
        return a.id <= 20 ? new QPushButton(QStringLiteral("Archiver"), parent) : nullptr;
    };
    h.open(std::move(p), width);
    // Looks at what is shown rather than at what exists, since a row may hold a hidden button from
    // another record.
    const auto visibleOf = [](QWidget* row, const char* name) {
        QList<QWidget*> shown;
        for (QWidget* w : row->findChildren<QWidget*>(name)) {
            if (w->isVisible())
                shown.append(w);
        }
        return shown;
    };
    QCOMPARE(h.rowCount(), 20);
    QVERIFY(visibleOf(h.row(0), "generic_row_edit").isEmpty());

    QTest::mouseClick(h.list->findChild<QToolButton*>("generic_list_next"), Qt::LeftButton);
    // The row is asked for again after the click, so the test does not depend on the widget being
    // reused or replaced. The second page starts at record 21.
    QWidget* first = h.row(0);
    QCOMPARE(cellTexts(first).first(), QStringLiteral("REF-21"));
    QTRY_COMPARE(first->findChildren<QPushButton*>().size(), 0); // the old control went
    // Exactly one: filling the row again must not add a second button beside an earlier one.
    QCOMPARE(visibleOf(first, "generic_row_edit").size(), 1);
    QTest::mouseClick(visibleOf(first, "generic_row_edit").first(), Qt::LeftButton);
    // The click must report the record now in the row; a callback still tied to the old one would
    // give 1.
    QCOMPARE(h.edited, QList<int> { 21 });

    QTest::mouseClick(h.list->findChild<QToolButton*>("generic_list_next"), Qt::LeftButton);
    // The last page is shorter, 45 less 40, so the count must fall to 5 and the rows of the full
    // page must not linger. Index 4 is record 45.
    QCOMPARE(h.rowCount(), 5);
    QCOMPARE(cellTexts(h.row(4)).first(), QStringLiteral("REF-45"));
}

void TestGenericListLayouts::noActionsNoActionColumn()
{
    Harness h;
    h.open(h.params(), 1280);
    // At 1280 the layout is the table, the one that has a heading to count. A column for row
    // actions would show there as an extra item.
    auto* table = qobject_cast<GenericListTable*>(h.layout());
    // One heading cell per title and nothing else.
    QCOMPARE(qsizetype(table->heading()->layout()->count()), kFiveTitles.size());
    QVERIFY(!h.row(0)->findChild<QToolButton*>());
}

void TestGenericListLayouts::aFrenchCellKeepsItsOrderRightToLeft_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("an amount and its currency") << QStringLiteral("240 000,000 TND");
    QTest::newRow("a sentence and its full stop") << QStringLiteral("Cliquez une ligne.");
}

void TestGenericListLayouts::aFrenchCellKeepsItsOrderRightToLeft()
{
    QFETCH(QString, text);
    // In an Arabic layout a French text keeps its own order, against the end of the cell: drawn
    // in the layout's direction it read "TND 240 000,000".
    const auto drawn = [&text](Qt::LayoutDirection direction, Qt::Alignment logical) {
        // Draws the text alone in a label wider than it needs, so the side it is set against can
        // be seen in the picture.
        ElidedLabel label(text);
        label.setLayoutDirection(direction);
        label.setAlignment(logical);
        label.resize(300, 24);
        label.show();
        // A window that never appears gives a null image. Its ink is then an empty box, which the
        // check on the left-to-right drawing refuses.
        if (!QTest::qWaitForWindowExposed(&label))
            return QImage();
        return label.grab().toImage();
    };
    const QImage leftToRight = drawn(Qt::LeftToRight, Qt::AlignRight);
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    // Qt mirrors left and right alignment in a right-to-left layout, so AlignLeft here and
    // AlignRight above both mean the right-hand side, and the two drawings should match.
    const QImage rightToLeft = drawn(Qt::RightToLeft, Qt::AlignLeft);
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    // The same ink at the same side; the isolating marks may move the baseline by a pixel.
    const auto ink = [](const QImage& image) {
        QRect box;
        // The corner pixel is taken as the background, which holds because the text is kept away
        // from the top left.
        const QRgb background = image.pixel(0, 0);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != background)
                    box |= QRect(x, y, 1, 1);
        return box;
    };
    const QRect drawnRightToLeft = ink(rightToLeft);
    const QRect drawnLeftToRight = ink(leftToRight);
    QVERIFY(!drawnLeftToRight.isEmpty());
    QCOMPARE(drawnRightToLeft.left(), drawnLeftToRight.left());
    QVERIFY(qAbs(drawnRightToLeft.top() - drawnLeftToRight.top()) <= 1);
    // Only the inked boxes are compared, so a shift of one pixel in height does no harm. The same
    // letters in another order would give other pixels, even at an equal width.
    QCOMPARE(rightToLeft.copy(drawnRightToLeft), leftToRight.copy(drawnLeftToRight));
}

void TestGenericListLayouts::openingARecord_data() { addLayoutWidths(); }

void TestGenericListLayouts::openingARecord()
{
    QFETCH(int, width);
    Harness h;
    ProductList::Params p = h.params();
    p.onView = [&h](const Product& a) { h.viewed.append(a.id); };
    p.onEdit = [&h](const Product& a) { h.edited.append(a.id); };
    h.open(std::move(p), width);

    // A value cell, then the "Voir" link or chevron.
    QTest::mouseClick(h.row(1)->findChildren<ElidedLabel*>("generic_list_cell").last(), Qt::LeftButton);
    QWidget* view = h.row(2)->findChild<QWidget*>("generic_row_view");
    QVERIFY(view && view->isVisible());
    // The layouts draw this control in two ways: a tool button that has its text in the tooltip,
    // or a widget with the text in a label. Both must say "Voir".
    if (auto* chevron = qobject_cast<QToolButton*>(view))
        QCOMPARE(chevron->toolTip(), QStringLiteral("Voir"));
    else
        QCOMPARE(view->findChild<ElidedLabel*>()->text(), QStringLiteral("Voir"));
    QTest::mouseClick(view, Qt::LeftButton);
    // The row actions do not open the record.
    QTest::mouseClick(h.row(3)->findChild<QToolButton*>("generic_row_edit"), Qt::LeftButton);
    // Row 1 is record 2 and row 2 is record 3. If the click on the edit button in row 3 also
    // reached the row, a 4 would follow here.
    QCOMPARE(h.viewed, (QList<int> { 2, 3 }));
    QCOMPARE(h.edited, QList<int> { 4 });
}

void TestGenericListLayouts::headerAndSearchCardFollowTheWidth()
{
    Harness h;
    ProductList::Params p = h.params();
    p.onAdd = [&h] { ++h.added; };
    p.onOpenFilters = [&h] { ++h.filtersOpened; };
    p.hasActiveFilters = true;
    p.inlineFilters = new QLabel(QStringLiteral("Famille : toutes"));
    p.filterChips = { new QLabel(QStringLiteral("Stock positif")) };
    h.open(std::move(p), 1280);
    // Looked up once and used through the resize and the new params, so the page has to keep the
    // same controls and only change how they look.
    auto* add = h.list->findChild<QPushButton*>("generic_list_add");
    auto* filters = h.list->findChild<QPushButton*>("generic_list_filters");
    auto* inlineFilters = h.list->findChild<QWidget*>("generic_list_inline_filters");
    auto* chips = h.list->findChild<QWidget*>("generic_list_chips");

    QCOMPARE(add->text(), QStringLiteral("Nouveau"));
    QVERIFY(add->isVisible());
    // There is room for the inline filters here, so the button that opens the sheet stays hidden.
    // At 500 the two change places, while the chips stay in both.
    QVERIFY(!filters->isVisible());
    QVERIFY(inlineFilters->isVisible());
    QVERIFY(chips->isVisible());
    QCOMPARE(h.list->findChild<QWidget*>("generic_search_field")->width(), 340);
    QTest::mouseClick(add, Qt::LeftButton);

    h.list->resize(500, 800);
    // The text gives way to a tooltip, so the button still says what it does.
    QCOMPARE(add->text(), QString());
    QCOMPARE(add->toolTip(), QStringLiteral("Ajouter"));
    QVERIFY(filters->isVisible());
    QCOMPARE(filters->text(), QStringLiteral("Filtres"));
    QVERIFY(h.list->findChild<QWidget*>("generic_list_filters_dot")->isVisible());
    QVERIFY(!inlineFilters->isVisible());
    QVERIFY(chips->isVisible());
    // The compact bar has the arrows and the page, not the total and the size choice.
    QVERIFY(!h.list->findChild<QWidget*>("generic_list_total")->isVisible());
    QVERIFY(!h.list->findChild<QWidget*>("generic_list_page_size")->isVisible());
    QTest::mouseClick(add, Qt::LeftButton);
    QTest::mouseClick(filters, Qt::LeftButton);
    // The add button was clicked once at each width, so it has to work in both of its forms.
    QCOMPARE(h.added, 2);
    QCOMPARE(h.filtersOpened, 1);

    ProductList::Params plain = h.params();
    // These params have no add callback, no filter sheet and no chips. The controls that depend on
    // them must disappear from a page already open, not just be absent from a new one.
    h.list->setParams(plain);
    QVERIFY(!add->isVisible());
    QVERIFY(!filters->isVisible());
    QVERIFY(!chips->isVisible());
}

// A page with inline filters and no sheet keeps them reachable in the narrower layouts, under
// the field, and puts them back beside it when the page widens.
void TestGenericListLayouts::inlineFiltersWithoutASheetStayReachable()
{
    // The params have no onOpenFilters, so there is no sheet to hold the filters when the page is
    // narrow.
    Harness h;
    ProductList::Params p = h.params();
    auto* status = new QPushButton(QStringLiteral("État : tous"));
    p.inlineFilters = status;
    h.open(std::move(p), 500);
    auto* inlineFilters = h.list->findChild<QWidget*>("generic_list_inline_filters");
    auto* field = h.list->findChild<QWidget*>("generic_search_field");
    QVERIFY(!h.list->findChild<QPushButton*>("generic_list_filters")->isVisible());
    QVERIFY(inlineFilters->isVisible());
    QTRY_VERIFY(status->isVisible());
    // Compares the top of the filters with the bottom of the field, both in the list's
    // coordinates, as the two may have different parents.
    QVERIFY(inlineFilters->mapTo(h.list.get(), QPoint()).y()
        >= field->mapTo(h.list.get(), QPoint(0, field->height())).y());
    // The filters must have real room under the field, not just a sliver that still counts as
    // visible.
    QVERIFY(inlineFilters->width() > field->width() / 2);

    h.list->resize(1280, 800);
    // The field goes back to its fixed width once the wide arrangement is in place, so waiting for
    // it also waits for the new layout.
    QTRY_COMPARE(field->width(), 340);
    QVERIFY(inlineFilters->isVisible());
    // Beside it: on the field's line, centred with it (in the app's look they differ in height).
    const auto middle
        = [&h](const QWidget* w) { return w->mapTo(h.list.get(), QPoint(0, w->height() / 2)).y(); };
    QTRY_VERIFY2(qAbs(middle(inlineFilters) - middle(field)) <= 1,
        qPrintable(QStringLiteral("filters centred at %1, field at %2")
                       .arg(middle(inlineFilters))
                       .arg(middle(field))));
}

void TestGenericListLayouts::manyRecordsCostAScreenfulOfWidgets_data() { addLayoutWidths(); }

// A page answered with 100 000 records shows its first frame at once, with the row widgets of one
// screen; the last record is reached by scrolling.
void TestGenericListLayouts::manyRecordsCostAScreenfulOfWidgets()
{
    QFETCH(int, width);
    constexpr int kRecords = 100000;
    // Made before the clock starts and declared before the harness, which uses it by reference
    // until it is destroyed.
    const QList<Product> products = makeProducts(kRecords);
    Harness h;
    // The page and size asked for are ignored: all the records come in a single answer, so paging
    // cannot hide the cost of a long list.
    h.pages.answerAtOnce = [&products](int, int, const QString&) { return slicePage(products, 0, kRecords); };
    ProductList::Params p = h.params();
    p.onEdit = [&h](const Product& a) { h.edited.append(a.id); };

    QElapsedTimer firstFrame;
    firstFrame.start();
    h.open(std::move(p), width);
    // Paints at once instead of waiting for the event loop, so the time measured includes the
    // first drawing as well as building and loading.
    h.list->repaint();
    QVERIFY2(firstFrame.elapsed() < zantiro::test::timeBudgetMs(1500),
        qPrintable(QStringLiteral("%1 ms").arg(firstFrame.elapsed())));

    // The count is of records, not of widgets; the next lines check that the widgets are far
    // fewer.
    QCOMPARE(h.rowCount(), kRecords);
    const int made = int(h.list->findChildren<QWidget*>("generic_list_row").size());
    QVERIFY2(made > 0 && made <= 40, qPrintable(QString::number(made)));
    // The layout's own count must agree with the row widgets really found under the list.
    QCOMPARE(h.layout()->rowWidgetCount(), made);

    QElapsedTimer scrolling;
    scrolling.start();
    // Index 99999 is the last record, id 100000. It must come on screen within the time budget,
    // though it had no widget until now.
    QWidget* last = h.row(kRecords - 1);
    QVERIFY(scrolling.elapsed() < zantiro::test::timeBudgetMs(500));
    QCOMPARE(cellTexts(last).first(), QStringLiteral("REF-100000"));
    QTest::mouseClick(last->findChild<QToolButton*>("generic_row_edit"), Qt::LeftButton);
    // The button must act on the record the row shows after the jump, not on one it showed before.
    QCOMPARE(h.edited, QList<int> { kRecords });
    QCOMPARE(cellTexts(h.row(kRecords / 2)).first(), QStringLiteral("REF-50001"));
    // After jumps to the end and to the middle there may be two more row widgets at most, so rows
    // have to be reused rather than made anew for each place visited.
    QVERIFY(h.list->findChildren<QWidget*>("generic_list_row").size() <= made + 2);
}

void TestGenericListLayouts::aSettledListDoesNoLayoutWork_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("records");
    const std::initializer_list<std::pair<const char*, int>> layouts { { "table", 1280 },
        { "medium list", 800 }, { "cards", 420 } };
    for (const int records : { 50, 100000 }) {
        for (const auto& [name, width] : layouts)
            QTest::addRow("%s, %d records", name, records) << width << records;
    }
}

// A list left on screen once its rows are placed handles no more layout requests: rows that
// asked for their own layout again kept a core busy for as long as the page was open.
void TestGenericListLayouts::aSettledListDoesNoLayoutWork()
{
    QFETCH(int, width);
    QFETCH(int, records);
    const QList<Product> products = makeProducts(records);
    Harness h;
    h.pages.answerAtOnce
        = [&products, records](int, int, const QString&) { return slicePage(products, 0, records); };
    h.open(h.params(), width);
    QTRY_COMPARE(h.rowCount(), records);
    // Asks for the first row, so at least one row widget exists; a list with no rows made would
    // pass the check below without proving anything.
    QVERIFY(h.row(0));

    // Zero is the only right answer: even one request that keeps coming back would mean work
    // without end on an idle page.
    QCOMPARE(zantiro::test::layoutRequestsOnceSettled(h.list.get()), 0);
}

QTEST_MAIN(TestGenericListLayouts)
#include "test_generic_list_layouts.moc"
