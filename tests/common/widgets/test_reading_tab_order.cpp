/*
 * Checks that tabInReadingOrder makes Tab follow the places that layouts give the stops, using
 * widget trees in which creation order and layout order differ. Qt appends a new widget to the end
 * of its window's focus chain, so without a reordering Tab would follow creation. Builder
 * functions lay out the trees, data functions pair them with expected name lists, and the test
 * bodies walk nextInFocusChain() and compare the names they meet. Object names identify the stops,
 * so a stop left unnamed is skipped or read as an empty string, depending on the walker.
 */
#include "common/widgets/kit/reading_tab_order.h"
#include "common/widgets/kit/tap_area.h"
#include "common/widgets/layout_mode_area.h"
#include "core/theme/app_theme.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStringList>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>
#include <memory>

using namespace zantiro;

namespace {

// Lays its parts into `form`, each made before the place it is given.
using Build = void (*)(QWidget* form);

// A part that takes Tab itself and paints its own field, as a date field does.
QFrame* tabbedFrame(const QString& name, QWidget* parent)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(name);
    // A plain QFrame takes no focus by default. StrongFocus includes Qt::TabFocus, the bit the
    // chain walkers test for, so without it the frame would not be listed.
    frame->setFocusPolicy(Qt::StrongFocus);
    // An empty frame has next to no size of its own, so a fixed one gives it a real place in a
    // row.
    frame->setFixedSize(60, 30);
    return frame;
}

QLineEdit* field(const QString& name, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    return edit;
}

void twoFieldsMadeBackwards(QWidget* form)
{
    // Made in the order Nom, Prénom but laid out as Prénom, Nom, so the creation chain is the
    // reverse of the expected one.
    QLineEdit* second = field(QStringLiteral("Nom"), form);
    QLineEdit* first = field(QStringLiteral("Prénom"), form);
    auto* row = new QHBoxLayout(form);
    row->addWidget(first);
    row->addWidget(second);
}

void paintedFieldMadeFirst(QWidget* form)
{
    // The frame enters the focus chain ahead of the field that stands to its left in the row:
    // created Du, Statut, Masquer annulés; read Statut, Du, Masquer annulés.
    QFrame* day = tabbedFrame(QStringLiteral("Du"), form);
    QLineEdit* status = field(QStringLiteral("Statut"), form);
    auto* hide = new QPushButton(QStringLiteral("Masquer annulés"), form);
    hide->setObjectName(QStringLiteral("Masquer annulés"));
    auto* row = new QHBoxLayout(form);
    row->addWidget(status);
    row->addWidget(day);
    row->addWidget(hide);
}

void rowThatOpensWithItsButton(QWidget* form)
{
    // The frame is a stop and also holds one. Created as Ligne, Voir, Recherche, it must be read
    // as Recherche, Ligne, Voir: the container moves below the search field and its button stays
    // right behind it.
    QFrame* line = tabbedFrame(QStringLiteral("Ligne"), form);
    // Undoes the 60 by 30 of tabbedFrame. setFixedSize sets both the minimum and the maximum, so
    // both go back to Qt's defaults before the frame gets a layout that has to fit a button.
    line->setMinimumSize(0, 0);
    line->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    auto* inLine = new QHBoxLayout(line);
    auto* view = new QPushButton(QStringLiteral("Voir"), line);
    view->setObjectName(QStringLiteral("Voir"));
    inLine->addWidget(view);
    QLineEdit* search = field(QStringLiteral("Recherche"), form);
    auto* column = new QVBoxLayout(form);
    column->addWidget(search);
    column->addWidget(line);
}

// The named stops of `form` in the order Tab meets them.
QStringList tabChain(QWidget* form)
{
    QStringList names;
    // The focus chain is a ring through the whole window, so the walk ends when it comes back to
    // the form, and isAncestorOf drops the stops that stand outside it.
    for (QWidget* next = form->nextInFocusChain(); next && next != form; next = next->nextInFocusChain()) {
        if (form->isAncestorOf(next) && (next->focusPolicy() & Qt::TabFocus) && !next->objectName().isEmpty())
            names << next->objectName();
    }
    return names;
}

QPushButton* button(const QString& name, QWidget* parent)
{
    auto* made = new QPushButton(name, parent);
    made->setObjectName(name);
    return made;
}

// The names of what Tab meets from the page on, once round.
QStringList tabWalk(QWidget* page)
{
    QStringList names;
    // Unlike tabChain, this keeps unnamed stops as empty strings, so an unexpected one makes the
    // comparison fail. Widgets with a focus proxy are left out because they hand their focus to
    // another widget.
    for (QWidget* next = page->nextInFocusChain(); next != page; next = next->nextInFocusChain()) {
        if ((next->focusPolicy() & Qt::TabFocus) && !next->focusProxy())
            names << next->objectName();
    }
    return names;
}

// A bar whose action was made before it and its way back, as a page passes its actions to its bar;
// the page is still its own window, as while it is being made.
void barMadeAfterItsAction(QWidget* page)
{
    auto* column = new QVBoxLayout(page);
    // Parented to the page at first; adding it to the bar's row further down moves it under the
    // bar. The chain starts as refresh, back, while the row reads back, refresh.
    QPushButton* action = button(QStringLiteral("refresh"), page);
    auto* bar = new QWidget(page);
    auto* row = new QHBoxLayout(bar);
    row->addWidget(button(QStringLiteral("back"), bar));
    row->addWidget(action);
    column->addWidget(bar);
    // Only the bar is put in order here, not the page around it.
    tabInReadingOrder(bar);
}

// A section made after what stands below it, put in reading order, then making a button again as
// its answer comes: the button goes where the section stands.
void sectionMadeAgain(QWidget* page)
{
    auto* column = new QVBoxLayout(page);
    column->addWidget(button(QStringLiteral("above"), page));
    column->addWidget(button(QStringLiteral("below"), page));
    auto* section = new QWidget(page);
    auto* inside = new QVBoxLayout(section);
    // Index 1 puts the section between "above" and "below", although it was created after both.
    column->insertWidget(1, section);
    // The section is still empty at this point, so this call cannot place the button that comes
    // next.
    tabInReadingOrder(page);
    inside->addWidget(button(QStringLiteral("answer"), section));
    // "answer" joined the chain last, behind "below". Ordering the section alone has to bring it
    // back between "above" and "below", without touching the page's other stops.
    tabInReadingOrder(section);
}

// A tile that opens is a stop itself, before the button it holds.
void tileThatOpens(QWidget* page)
{
    auto* column = new QVBoxLayout(page);
    auto* tile = new QFrame(page);
    tile->setObjectName(QStringLiteral("tile"));
    tile->setFocusPolicy(Qt::StrongFocus);
    auto* inside = new QHBoxLayout(tile);
    QPushButton* first = button(QStringLiteral("first"), page);
    inside->addWidget(button(QStringLiteral("more"), tile));
    column->addWidget(first);
    // Inserting at 0 puts the tile above "first". The creation order tile, first, more has to
    // become tile, more, first, so that the tile's content is not cut off from it.
    column->insertWidget(0, tile);
    tabInReadingOrder(page);
}

// The names of the stops Tab walks through from the window on, once round.
QStringList windowChain(QWidget* window)
{
    QStringList names;
    for (QWidget* next = window->nextInFocusChain(); next && next != window;
         next = next->nextInFocusChain()) {
        // Names matter here: a table or a scroll area brings inner widgets of its own, and a stop
        // without a name is left out of the list.
        if (next->window() == window && (next->focusPolicy() & Qt::TabFocus) && !next->objectName().isEmpty())
            names << next->objectName();
    }
    return names;
}

// The parent may be left null when the button goes straight into a table cell or a layout, which
// then takes it over.
QPushButton* named(const char* name, QWidget* parent = nullptr)
{
    auto* button = new QPushButton(QString::fromLatin1(name), parent);
    button->setObjectName(QLatin1StringView(name));
    return button;
}

// The form's stops in Tab's order, by name.
QStringList tabNames(const QWidget* form)
{
    QStringList names;
    // Unlike tabChain, this lists unnamed stops too, as empty strings, so a test using it must
    // name or unfocus each stop inside the form.
    for (QWidget* next = form->nextInFocusChain(); next && next != form; next = next->nextInFocusChain())
        if (form->isAncestorOf(next) && (next->focusPolicy() & Qt::TabFocus))
            names.append(next->objectName());
    return names;
}

// Hands back the same pointer with its own type, so a widget can be created, named and passed to a
// layout in one expression.
template <class W> W* called(W* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace

// Lets the function pointer be stored as a Qt Test column value. The macro specialises a global
// template, so it stands outside the anonymous namespace.
Q_DECLARE_METATYPE(Build)

// Tab goes through a form or a page as its layouts place the stops, whatever order they were made
// in.
class TestReadingTabOrder : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void tabFollowsThePlaces_data();
    void tabFollowsThePlaces();
    void tabFollowsThePage_data();
    void tabFollowsThePage();
    void theButtonsOfATablesCellsFollowItByRows_data();
    void theButtonsOfATablesCellsFollowItByRows();
    void aListRebuiltLaterTakesTabWhereItStands();
    void followsThePlaces_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("a pair made second first") << "pair" << QStringList { "bloc", "etage", "surface" };
        QTest::newRow("a card pressed by Enter, made last")
            << "card" << QStringList { "bloc", "card", "open", "surface" };
        QTest::newRow("a scroll area's content made again")
            << "scroll" << QStringList { "bloc", "row", "surface" };
    }
    void followsThePlaces()
    {
        QFETCH(QString, form);
        QFETCH(QStringList, order);
        QWidget page;
        auto* column = new QVBoxLayout(&page);
        auto* grid = new QGridLayout;
        column->addLayout(grid);
        // The form name picks the branch, and the last else takes whatever is neither "pair" nor
        // "card", so a new row needs its own branch or it runs the scroll case.
        if (form == u"pair") {
            // Created in column 1 first, then column 0: the grid cell decides the order, not the
            // order of the addWidget calls.
            grid->addWidget(called(new QLineEdit(&page), "etage"), 0, 1);
            grid->addWidget(called(new QLineEdit(&page), "bloc"), 0, 0);
            column->addWidget(called(new QLineEdit(&page), "surface"));
            tabInReadingOrder(&page);
        } else if (form == u"card") {
            grid->addWidget(called(new QLineEdit(&page), "bloc"), 0, 0);
            auto* surface = called(new QLineEdit(&page), "surface");
            auto* card = called(new TapArea([] {}, &page), "card");
            card->setFocusPolicy(Qt::StrongFocus);
            auto* inCard = new QVBoxLayout(card);
            inCard->addWidget(called(new QPushButton(QStringLiteral("Ouvrir"), card), "open"));
            column->addWidget(card);
            column->addWidget(surface);
            tabInReadingOrder(&page);
        } else {
            grid->addWidget(called(new QLineEdit(&page), "bloc"), 0, 0);
            auto* scroll = new QScrollArea(&page);
            // A QScrollArea accepts Tab by default and this one has no name, so tabNames would
            // list it as an empty string between "bloc" and "surface".
            scroll->setFocusPolicy(Qt::NoFocus);
            column->addWidget(scroll);
            column->addWidget(called(new QLineEdit(&page), "surface"));
            tabInReadingOrder(&page);
            // Loaded: the rows come after everything the page made.
            auto* content = new QWidget;
            auto* rows = new QVBoxLayout(content);
            rows->addWidget(called(new QPushButton(QStringLiteral("Voir"), content), "row"));
            // The content was made without a parent; setWidget takes it over, and its button joins
            // the window's chain behind "surface".
            scroll->setWidget(content);
            // Only the scroll area is ordered again, yet "row" must land between two stops that
            // lie outside it.
            tabInReadingOrder(scroll);
        }
        QCOMPARE(tabNames(&page), order);
    }
};

void TestReadingTabOrder::tabFollowsThePlaces_data()
{
    QTest::addColumn<Build>("build");
    QTest::addColumn<bool>("rightToLeft");
    QTest::addColumn<QStringList>("chain");

    const QStringList pair { QStringLiteral("Prénom"), QStringLiteral("Nom") };
    QTest::newRow("a pair of fields made backwards") << Build(&twoFieldsMadeBackwards) << false << pair;
    // Mirroring puts Prénom on the right, where right-to-left reading starts, so the expected
    // chain stays the same.
    QTest::newRow("a pair of fields made backwards, mirrored")
        << Build(&twoFieldsMadeBackwards) << true << pair;
    const QStringList painted { QStringLiteral("Statut"), QStringLiteral("Du"),
        QStringLiteral("Masquer annulés") };
    QTest::newRow("a painted field made before its row") << Build(&paintedFieldMadeFirst) << false << painted;
    QTest::newRow("a painted field made before its row, mirrored")
        << Build(&paintedFieldMadeFirst) << true << painted;
    QTest::newRow("a row that opens, then its button")
        << Build(&rowThatOpensWithItsButton) << false
        << QStringList { QStringLiteral("Recherche"), QStringLiteral("Ligne"), QStringLiteral("Voir") };
}

void TestReadingTabOrder::tabFollowsThePlaces()
{
    QFETCH(Build, build);
    QFETCH(bool, rightToLeft);
    QFETCH(QStringList, chain);

    auto window = std::make_unique<QWidget>();
    // The direction is inherited by child widgets, so setting it on the window mirrors the rows of
    // the form.
    window->setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    auto* form = new QWidget(window.get());
    build(form);
    new QVBoxLayout(window.get());
    window->layout()->addWidget(form);

    // The window is not shown in this test, so the order has to come out right before any show.
    tabInReadingOrder(form);

    QCOMPARE(tabChain(form), chain);
}

void TestReadingTabOrder::tabFollowsThePage_data()
{
    QTest::addColumn<std::function<void(QWidget*)>>("make");
    QTest::addColumn<QStringList>("walk");

    // Each value is wrapped in the column's exact type, because Qt Test rejects a row whose value
    // type differs from the one given to addColumn.
    QTest::newRow("a bar's way back before its action") << std::function<void(QWidget*)>(
        barMadeAfterItsAction) << QStringList { QStringLiteral("back"), QStringLiteral("refresh") };
    QTest::newRow("a section made again keeps its place")
        << std::function<void(QWidget*)>(sectionMadeAgain)
        << QStringList { QStringLiteral("above"), QStringLiteral("answer"), QStringLiteral("below") };
    QTest::newRow("a tile that opens before what it holds")
        << std::function<void(QWidget*)>(tileThatOpens)
        << QStringList { QStringLiteral("tile"), QStringLiteral("more"), QStringLiteral("first") };
}

void TestReadingTabOrder::tabFollowsThePage()
{
    QFETCH(std::function<void(QWidget*)>, make);
    QFETCH(QStringList, walk);
    auto page = std::make_unique<QWidget>();
    make(page.get());
    QCOMPARE(tabWalk(page.get()), walk);
    // Once the page stands in a window, as the navigator shows it.
    QWidget window;
    auto* holder = new QVBoxLayout(&window);
    holder->addWidget(button(QStringLiteral("before"), &window));
    // The layout reparents the page to the window, which deletes it later. Releasing the
    // unique_ptr prevents a second delete. The page's own order must survive this move from one
    // window to another.
    holder->addWidget(page.release());
    QCOMPARE(tabWalk(&window), QStringList { QStringLiteral("before") } + walk);
}

void TestReadingTabOrder::initTestCase() { AppTheme::apply(*qApp); }

void TestReadingTabOrder::theButtonsOfATablesCellsFollowItByRows_data()
{
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::addColumn<bool>("movedColumn");
    QTest::addColumn<QStringList>("expected");
    // The table is itself a stop, followed by its cells row by row; column 0 holds plain items and
    // adds none.
    const QStringList byRows { QStringLiteral("search"), QStringLiteral("table"), QStringLiteral("open0"),
        QStringLiteral("remove0"), QStringLiteral("open1"), QStringLiteral("remove1"),
        QStringLiteral("next") };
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
    // The resulting creation order is remove1, open1, remove0, open0, the opposite of the expected
    // one within rows and across them.
    for (int row = 1; row >= 0; --row) {
        table->setItem(row, 0, new QTableWidgetItem(QStringLiteral("Ligne %1").arg(row)));
        table->setCellWidget(row, 2, named(qPrintable(QStringLiteral("remove%1").arg(row))));
        table->setCellWidget(row, 1, named(qPrintable(QStringLiteral("open%1").arg(row))));
    }
    // moveSection works on visual positions: the columns are then shown as 2, 0, 1, which puts
    // "remove" before "open" while the logical column numbers stay as they were.
    if (movedColumn)
        table->horizontalHeader()->moveSection(2, 0);
    column->addWidget(search);
    column->addWidget(table);
    column->addWidget(next);

    tabInReadingOrder(&window);

    QCOMPARE(windowChain(&window), expected);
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
    QCOMPARE(windowChain(&window), reading);
    list->rebuild();
    // Two calls for two rebuilds also shows that creating the area and placing it built nothing.
    QCOMPARE(built, 2);
    QCOMPARE(windowChain(&window), reading);
}

// Supplies a main() with a QApplication. The moc output is included below because the Q_OBJECT
// class is defined in a .cpp file.
QTEST_MAIN(TestReadingTabOrder)
#include "test_reading_tab_order.moc"
