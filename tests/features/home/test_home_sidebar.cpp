/*
 * Drives the home sidebar through its real widgets and checks what a user would see: which rows
 * exist, which groups stand open, what a click or key reports, and how labels are laid out. A test
 * makes its own fixture, hands a menu tree and the key of the page shown to build(), finds rows by
 * object name, sends them input, then compares the reported keys or the state of the content.
 * Building again replaces the rows, and parts of the work finish in the event loop, so checks that
 * depend on it use the QTRY macros. Icon names and label wrapping are plain functions, tested from
 * data tables without a window.
 */
#include "common/widgets/ui_locale.h"
#include "core/state/provider_container.h"
#include "features/app_context/public/providers.h"
#include "features/app_version/public/providers.h"
#include "features/home/presentation/home_sidebar_content.h"
#include "features/home/presentation/sidebar_icons.h"
#include "features/home/presentation/sidebar_rows.h"
#include "support/time_budget.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace zantiro;

namespace {

// The visible title is the code in lower case, so DASH gives "dash", the text that the rail tests
// expect as tool tip or menu entry. An empty key means an entry without a page.
AppMenuItem leaf(const QString& code, std::optional<QString> key, std::optional<QString> icon = std::nullopt)
{
    return AppMenuItem { code, code.toLower(), std::move(icon), std::move(key), std::nullopt, {} };
}

// Without a key the group is only a heading; with one, its title also leads to a page.
AppMenuItem group(const QString& code, QList<AppMenuItem> children, std::optional<QString> key = std::nullopt)
{
    return AppMenuItem { code, code.toLower(), QStringLiteral("inventory"), std::move(key), std::nullopt,
        std::move(children) };
}

// A sidebar in a window, with the keys it reports.
struct Sidebar {
    // Declared before the window so that it is destroyed after it: the content holds on to the
    // container and is deleted along with the window.
    ProviderContainer container;
    QWidget window;
    // Owned by the window as its child, so it is not deleted by hand.
    HomeSidebarContent* content = new HomeSidebarContent(container, &window);
    // Grows with each reported key and is not reset by build(); a test that checks a second action
    // on its own clears it first.
    QStringList selected;

    // The member initializers have run by now, so the content already exists when the overrides
    // are set. They still come before the first build().
    Sidebar()
    {
        // The footer's version check and user, without a server.
        container.overrideWithValue(appVersionProvider,
            AppVersionStatus { .status = AppUpdateStatus::upToDate,
                .currentVersion = QStringLiteral("1.0.0"),
                .latestVersion = QStringLiteral("1.0.0"),
                .downloadUrl = std::nullopt,
                .mandatoryAfter = std::nullopt });
        container.overrideWithValue(currentUserProvider, CurrentUser::empty());
        // The window has no layout, so the content is given the same size by hand. Fixed sizes
        // keep the number of rows in view and the positions steady.
        window.resize(260, 700);
        content->resize(260, 700);
        window.show();
    }
    // May be called repeatedly on one fixture to test a rebuild. Collapsible with expanded false
    // gives the icon rail; the other combinations used here give the full list.
    void build(
        const QList<AppMenuItem>& items, const QString& shown, bool collapsible = true, bool expanded = true)
    {
        // The callback captures this, so the fixture must not be copied or moved once built.
        content->build(
            items, [this](const QString& key) { selected << key; }, shown, collapsible, expanded);
    }
    // Searches the whole tree below the content and returns null when nothing matches, which some
    // tests use to show that a row was not made.
    template <class T> T* find(const QString& name) const { return content->findChild<T*>(name); }
    SidebarGroupRow* groupRow(const QString& code) const
    {
        return find<SidebarGroupRow>(QStringLiteral("sidebar-group-") + code);
    }
};

// Small tree holding the cases the tests need: a plain page, a heading without a page that nests a
// second group (STOCK, MORE, DEPOTS), a group with a page of its own (SALES, "selling"), and a
// leaf with no page (SOON).
const QList<AppMenuItem> kMenu {
    leaf(QStringLiteral("DASH"), QStringLiteral("dashboard"), QStringLiteral("dashboard")),
    group(QStringLiteral("STOCK"),
        { leaf(QStringLiteral("ARTICLES"), QStringLiteral("articles")),
            group(QStringLiteral("MORE"), { leaf(QStringLiteral("DEPOTS"), QStringLiteral("depots")) }) }),
    group(QStringLiteral("SALES"), { leaf(QStringLiteral("POS"), QStringLiteral("pos")) },
        QStringLiteral("selling")),
    leaf(QStringLiteral("SOON"), std::nullopt),
};

} // namespace

// Qt Test runs the private slots in the order declared here, and a slot ending in _data fills the
// table for the slot of the same name, which then runs once per row.
class TestHomeSidebar : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the tests. The empty-menu test compares French text, so the locale must not
    // depend on the machine.
    void initTestCase() { applyUiLocale(QLocale(QLocale::French, QLocale::France)); }
    void iconTable_data();
    void iconTable();
    void leafWithoutPageIsInert();
    void groupsHoldingTheSelectionStartOpen();
    void openStateIsRememberedByCode();
    void parentTitleOpensItsPage();
    void railShowsIconsAndTheActiveBar();
    void railPopupListsTheGroup();
    void railPopupOfHeadingsOnly();
    void emptyMenu();
    void bigMenusStayWithinAFrameBudget_data();
    void bigMenusStayWithinAFrameBudget();
    void rowsLineUpWithAndWithoutChildren();
    void groupsOpenAndPagesOpenFromTheKeyboard_data();
    void groupsOpenAndPagesOpenFromTheKeyboard();
    void theFocusedRowShowsIt();
    void longLabelsTakeASecondLine_data();
    void longLabelsTakeASecondLine();
};

void TestHomeSidebar::iconTable_data()
{
    QTest::addColumn<std::optional<QString>>("key");
    QTest::addColumn<QString>("glyph");
    // The value is wrapped in std::optional because the type of a cell must match the type of its
    // column.
    QTest::newRow("same name") << std::optional(QStringLiteral("point_of_sale"))
                               << QStringLiteral("point_of_sale");
    QTest::newRow("last of the list")
        << std::optional(QStringLiteral("home_work")) << QStringLiteral("home_work");
    QTest::newRow("store") << std::optional(QStringLiteral("store"))
                           << QStringLiteral("store_mall_directory");
    QTest::newRow("pie chart") << std::optional(QStringLiteral("pie_chart"))
                               << QStringLiteral("pie_chart_outline");
    QTest::newRow("help") << std::optional(QStringLiteral("help")) << QStringLiteral("help_outline");
    // The lookup is case-sensitive: "Dashboard" is not found and falls back to the circle, the
    // same as an unknown or absent key.
    QTest::newRow("case counts") << std::optional(QStringLiteral("Dashboard")) << QStringLiteral("circle");
    QTest::newRow("unknown") << std::optional(QStringLiteral("rocket")) << QStringLiteral("circle");
    QTest::newRow("none") << std::optional<QString>() << QStringLiteral("circle");
}

void TestHomeSidebar::iconTable()
{
    QFETCH(std::optional<QString>, key);
    QFETCH(QString, glyph);
    QCOMPARE(sidebarIconName(key), glyph);
    // Every glyph of the table is bundled.
    QVERIFY(QFile::exists(QStringLiteral(":/assets/icons/material/%1.svg").arg(glyph)));
}

void TestHomeSidebar::leafWithoutPageIsInert()
{
    Sidebar s;
    s.build(kMenu, QStringLiteral("dashboard"));
    auto* soon = s.find<SidebarLeafRow>(QStringLiteral("sidebar-item-SOON"));
    QVERIFY(soon);
    QVERIFY(!soon->isEnabled());
    QTest::mouseClick(soon, Qt::LeftButton);
    QVERIFY(s.selected.isEmpty());

    // A click on a working row shows that the list stayed empty above because the row was
    // disabled, not because the callback was never connected. It also shows that the page already
    // shown is reported again.
    auto* dash = s.find<SidebarLeafRow>(QStringLiteral("sidebar-item-DASH"));
    QVERIFY(dash->isSelected());
    QTest::mouseClick(dash, Qt::LeftButton);
    QCOMPARE(s.selected, QStringList { QStringLiteral("dashboard") });
}

void TestHomeSidebar::groupsHoldingTheSelectionStartOpen()
{
    {
        // A fresh sidebar per block, because the content remembers open groups between builds and
        // one case would colour the next.
        Sidebar s;
        // DEPOTS lies two levels down, so both STOCK and MORE must open for it to be seen, while
        // SALES stays closed.
        s.build(kMenu, QStringLiteral("depots"));
        QVERIFY(s.groupRow(QStringLiteral("STOCK"))->isOpen());
        QVERIFY(s.groupRow(QStringLiteral("MORE"))->isOpen());
        QVERIFY(!s.groupRow(QStringLiteral("SALES"))->isOpen());
        QTRY_VERIFY(s.find<SidebarLeafRow>(QStringLiteral("sidebar-item-DEPOTS"))->isVisible());
    }
    {
        // The group's own page counts as holding the selection.
        Sidebar s;
        s.build(kMenu, QStringLiteral("selling"));
        QVERIFY(s.groupRow(QStringLiteral("SALES"))->isOpen());
        QVERIFY(!s.groupRow(QStringLiteral("STOCK"))->isOpen());
    }
    {
        Sidebar s;
        // No entry of the menu has this key, so nothing is selected and no group has a reason to
        // open.
        s.build(kMenu, QStringLiteral("negativeStock"));
        // MORE, inside the closed STOCK, is not even built.
        for (const char* code : { "STOCK", "MORE", "SALES" })
            QVERIFY2(!s.content->isGroupOpen(QString::fromLatin1(code)).value_or(false), code);
        QVERIFY(!s.find<SidebarLeafRow>(QStringLiteral("sidebar-item-DASH"))->isSelected());
    }
}

void TestHomeSidebar::openStateIsRememberedByCode()
{
    Sidebar s;
    s.build(kMenu, QStringLiteral("articles"));
    // Kept so that the row made by the second build can be told apart from this one.
    SidebarGroupRow* stock = s.groupRow(QStringLiteral("STOCK"));
    QVERIFY(stock->isOpen());
    QWidget* header = s.find<QWidget>(QStringLiteral("sidebar-group-header-STOCK"));
    // Clicks near the left edge at half height. STOCK has no page, so the click can only toggle
    // it.
    QTest::mouseClick(header, Qt::LeftButton, {}, QPoint(4, header->height() / 2));
    QVERIFY(!stock->isOpen());

    // The same page is shown again, which by itself would open STOCK. The state chosen by the user
    // must win over that rule.
    s.build(kMenu, QStringLiteral("articles"));
    // Waits until the lookup yields the new row; checking the old one would prove nothing about
    // the rebuild.
    QTRY_VERIFY(s.groupRow(QStringLiteral("STOCK")) != stock);
    QVERIFY(!s.groupRow(QStringLiteral("STOCK"))->isOpen());
    QCOMPARE(s.content->isGroupOpen(QStringLiteral("STOCK")), std::optional(false));
    // Toggling a group is not navigation and reports no key.
    QVERIFY(s.selected.isEmpty());
}

void TestHomeSidebar::parentTitleOpensItsPage()
{
    Sidebar s;
    s.build(kMenu, QStringLiteral("dashboard"));
    SidebarGroupRow* sales = s.groupRow(QStringLiteral("SALES"));
    QVERIFY(!sales->isOpen());
    auto* title = s.find<SidebarGroupTitle>(QStringLiteral("sidebar-parent-destination-SALES"));
    QVERIFY(title);
    // With no position given, the click lands in the middle of the title. It must open the page
    // and leave the group closed.
    QTest::mouseClick(title, Qt::LeftButton);
    QCOMPARE(s.selected, QStringList { QStringLiteral("selling") });
    QVERIFY(!sales->isOpen());
    // A group without a page has no title button: its title opens the group.
    QVERIFY(!s.find<SidebarGroupTitle>(QStringLiteral("sidebar-parent-destination-STOCK")));
}

void TestHomeSidebar::railShowsIconsAndTheActiveBar()
{
    Sidebar s;
    // POS sits inside SALES, so on the rail the group's button carries the active bar for its
    // hidden child.
    s.build(kMenu, QStringLiteral("pos"), true, false);
    QVERIFY(s.content->isRail());
    // The rail has buttons in place of group rows, so the lookup finds none.
    QVERIFY(!s.groupRow(QStringLiteral("STOCK")));
    auto* sales = s.find<SidebarRailGroupButton>(QStringLiteral("sidebar-rail-group-SALES"));
    QVERIFY(sales);
    QCOMPARE(sales->toolTip(), QStringLiteral("sales"));
    QVERIFY(sales->findChild<QWidget*>(QStringLiteral("sidebarRailActiveIndicator")));
    QVERIFY(!s.find<SidebarRailGroupButton>(QStringLiteral("sidebar-rail-group-STOCK"))
                 ->findChild<QWidget*>(QStringLiteral("sidebarRailActiveIndicator")));
    auto* dash = s.find<SidebarLeafRow>(QStringLiteral("sidebar-item-DASH"));
    QCOMPARE(dash->toolTip(), QStringLiteral("dash"));
    QVERIFY(!dash->findChild<QWidget*>(QStringLiteral("sidebarRailActiveIndicator")));

    // Drawer and sliding panel are never rails.
    s.build(kMenu, QStringLiteral("pos"), false, true);
    QVERIFY(!s.content->isRail());
}

void TestHomeSidebar::railPopupListsTheGroup()
{
    Sidebar s;
    s.build(kMenu, QStringLiteral("depots"), true, false);
    auto* stock = s.find<SidebarRailGroupButton>(QStringLiteral("sidebar-rail-group-STOCK"));
    QTest::mouseClick(stock, Qt::LeftButton);
    // The click returns while the menu is open, which lets the test inspect it. Opening it in a
    // blocking call would hang here.
    QMenu* menu = stock->popupMenu();
    QVERIFY(menu);
    QTRY_VERIFY(menu->isVisible());
    const QList<QAction*> entries = menu->actions();
    QStringList texts;
    // Marks disabled entries in the text, so one comparison covers order, titles and which entries
    // are headings. Nested groups are flattened in depth-first order.
    for (QAction* action : entries)
        texts << action->text() + (action->isEnabled() ? QString() : QStringLiteral(" (titre)"));
    QCOMPARE(texts,
        (QStringList { QStringLiteral("stock (titre)"), QStringLiteral("articles"),
            QStringLiteral("more (titre)"), QStringLiteral("depots") }));
    // Beside the rail, 8 px to the right of the row, level with its top.
    QCOMPARE(menu->pos(), stock->mapToGlobal(QPoint(stock->width() + 8, 0)));

    // Picking the page already shown still reports it.
    entries[3]->trigger();
    QCOMPARE(s.selected, QStringList { QStringLiteral("depots") });

    // A group with its own page starts with its own entry; dismissing reports nothing.
    s.selected.clear();
    // Cleared first, since "depots" from the step above would hide whether closing the menu
    // reports something.
    auto* sales = s.find<SidebarRailGroupButton>(QStringLiteral("sidebar-rail-group-SALES"));
    QTest::mouseClick(sales, Qt::LeftButton);
    QMenu* salesMenu = sales->popupMenu();
    // An entry carries its page key as data, apart from its visible text. Here the first entry is
    // a page, where STOCK began with a disabled heading.
    QCOMPARE(salesMenu->actions().first()->data().toString(), QStringLiteral("selling"));
    salesMenu->close();
    QVERIFY(s.selected.isEmpty());
}

void TestHomeSidebar::railPopupOfHeadingsOnly()
{
    Sidebar s;
    const QList<AppMenuItem> menu { group(
        QStringLiteral("G"), { group(QStringLiteral("H"), { leaf(QStringLiteral("L"), std::nullopt) }) }) };
    s.build(menu, QStringLiteral("dashboard"), true, false);
    auto* button = s.find<SidebarRailGroupButton>(QStringLiteral("sidebar-rail-group-G"));
    QTest::mouseClick(button, Qt::LeftButton);
    const QList<QAction*> entries = button->popupMenu()->actions();
    // The headings of G and H make two; L has no page and adds no entry. The menu still opens,
    // with nothing to pick.
    QCOMPARE(entries.size(), 2);
    for (QAction* entry : entries)
        QVERIFY(!entry->isEnabled());
}

void TestHomeSidebar::emptyMenu()
{
    Sidebar s;
    s.build({}, QStringLiteral("dashboard"));
    auto* empty = s.find<QLabel>(QStringLiteral("sidebarEmptyMenu"));
    QCOMPARE(empty->text(), QStringLiteral("Aucun module activé"));
    QVERIFY(s.find<QWidget>(QStringLiteral("appVersionFooter")));

    s.build({}, QStringLiteral("dashboard"), true, false);
    // The label of the first build may live until the event loop runs. Waiting for exactly one
    // makes sure the next lookup returns the rail's label.
    QTRY_COMPARE(s.content->findChildren<QLabel*>(QStringLiteral("sidebarEmptyMenu")).size(), 1);
    empty = s.find<QLabel>(QStringLiteral("sidebarEmptyMenu"));
    // The narrow rail has no room for the sentence, so it moves to the tool tip.
    QVERIFY(empty->text().isEmpty());
    QCOMPARE(empty->toolTip(), QStringLiteral("Aucun module activé"));
    QVERIFY(s.find<QWidget>(QStringLiteral("appVersionStatusIcon")));
}

void TestHomeSidebar::bigMenusStayWithinAFrameBudget_data()
{
    QTest::addColumn<QString>("shape");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("listed");
    // Listed is the expected row count, not the number of widgets: 50 000 leaves at the top level.
    QTest::newRow("50 000 entries") << QStringLiteral("flat") << QStringLiteral("page0") << 50000;
    // The heading of BIG adds one to its 50 000 children. Showing the last page makes the group
    // start open; closed, it would list only its heading.
    QTest::newRow("50 000 in an open group")
        << QStringLiteral("group") << QStringLiteral("page49999") << 50001;
    // The page shown at the bottom: only the first levels are listed.
    QTest::newRow("500 levels") << QStringLiteral("deep") << QStringLiteral("deepest")
                                << HomeSidebarContent::kMaxDepth;
}

void TestHomeSidebar::bigMenusStayWithinAFrameBudget()
{
    QFETCH(QString, shape);
    QFETCH(QString, shown);
    QFETCH(int, listed);
    QList<AppMenuItem> flat;
    for (int i = 0; i < 50000; ++i)
        flat << leaf(QStringLiteral("E%1").arg(i), QStringLiteral("page%1").arg(i));
    // Built from the inside out: the leaf L500 is wrapped by L499, then L498, up to L1, which
    // gives 499 groups and one leaf.
    AppMenuItem deep = leaf(QStringLiteral("L500"), QStringLiteral("deepest"));
    for (int level = 499; level >= 1; --level)
        deep = group(QStringLiteral("L%1").arg(level), { deep });
    const QList<AppMenuItem> menu = shape == QLatin1String("flat") ? flat
        : shape == QLatin1String("group") ? QList<AppMenuItem> { group(QStringLiteral("BIG"), flat) }
                                          : QList<AppMenuItem> { deep };

    // Well above a frame, far below the minutes such a menu took with a widget per entry.
    constexpr qint64 kBudgetMs = 250;
    Sidebar s;
    QElapsedTimer clock;
    // Started after the menu and the window exist, so only the sidebar's own work is measured.
    clock.start();
    s.build(menu, shown);
    // Kept inside the measured time, so that work the build leaves to the event loop counts too.
    QCoreApplication::processEvents();
    QVERIFY2(clock.elapsed() < zantiro::test::timeBudgetMs(kBudgetMs),
        qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(s.content->rowCount(), listed);
    // The list knows all its rows but makes widgets only for a few. This holds the bound that
    // keeps the build quick, whatever the speed of the machine.
    QVERIFY(s.content->builtRowCount() < 100);

    // Scrolling builds the rows it reaches, and a rebuild stays as quick.
    QScrollBar* bar = s.find<QScrollArea>(QStringLiteral("sidebarMenuArea"))->verticalScrollBar();
    const int builtBefore = s.content->builtRowCount();
    // A short list may fit the 700 px and have no scroll range, so fewer than 20 rows are excused
    // from the wait.
    QTRY_VERIFY(bar->maximum() > 0 || listed < 20);
    bar->setValue(bar->maximum());
    // Equality is allowed because a list that cannot scroll reaches no new rows.
    QVERIFY(s.content->builtRowCount() >= builtBefore);
    clock.restart();
    // Rebuilds with the bar at the bottom, so the scrolled position must not cost more than the
    // first build.
    s.build(menu, shown);
    QCoreApplication::processEvents();
    QVERIFY2(clock.elapsed() < zantiro::test::timeBudgetMs(kBudgetMs),
        qPrintable(QString::number(clock.elapsed())));
}

void TestHomeSidebar::rowsLineUpWithAndWithoutChildren()
{
    Sidebar s;
    s.build(kMenu, QStringLiteral("articles"));
    auto* dash = s.find<SidebarLeafRow>(QStringLiteral("sidebar-item-DASH"));
    SidebarGroupRow* stock = s.groupRow(QStringLiteral("STOCK"));
    QTRY_VERIFY(dash->isVisible() && stock->isVisible());
    // The group's title starts where the leaf's label does: past the same indent, icon and gap.
    const int labelX = dash->mapTo(s.content, QPoint(sidebarRowIndent(0) + 24 + 10, 0)).x();
    // Both points are mapped to the content, since the two rows have different origins.
    QCOMPARE(stock->title()->mapTo(s.content, QPoint(0, 0)).x(), labelX);

    // Children inherit the direction from the window. The rows are built and looked up again, as
    // the earlier pointers belong to the first build.
    s.window.setLayoutDirection(Qt::RightToLeft);
    s.build(kMenu, QStringLiteral("articles"));
    dash = s.find<SidebarLeafRow>(QStringLiteral("sidebar-item-DASH"));
    stock = s.groupRow(QStringLiteral("STOCK"));
    QTRY_VERIFY(dash->isVisible() && stock->isVisible());
    // The mirror image of labelX: where that is the indent plus 34 px from the left, this is the
    // row's width less the indent and the same 34 px.
    const int labelRight
        = dash->mapTo(s.content, QPoint(dash->width() - sidebarRowIndent(0) - 24 - 10, 0)).x();
    // Compares the title's right edge, where its text starts in this direction, and waits for the
    // new layout to settle.
    QTRY_COMPARE(stock->title()->mapTo(s.content, QPoint(stock->title()->width(), 0)).x(), labelRight);
}

// Each row: a key on the heading of the closed group STOCK, and whether it opens it.
void TestHomeSidebar::groupsOpenAndPagesOpenFromTheKeyboard_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("rightToLeft");
    QTest::addColumn<bool>("opens");
    QTest::newRow("Enter") << int(Qt::Key_Return) << false << true;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << false << true;
    QTest::newRow("Space") << int(Qt::Key_Space) << false << true;
    QTest::newRow("Right") << int(Qt::Key_Right) << false << true;
    // Left points towards closing when reading left to right, so on a closed group it changes
    // nothing. The two rows below swap the arrows.
    QTest::newRow("Left") << int(Qt::Key_Left) << false << false;
    QTest::newRow("Left, right to left") << int(Qt::Key_Left) << true << true;
    QTest::newRow("Right, right to left") << int(Qt::Key_Right) << true << false;
    QTest::newRow("a letter") << int(Qt::Key_A) << false << false;
}

void TestHomeSidebar::groupsOpenAndPagesOpenFromTheKeyboard()
{
    QFETCH(int, key);
    QFETCH(bool, rightToLeft);
    QFETCH(bool, opens);
    Sidebar s;
    if (rightToLeft)
        s.window.setLayoutDirection(Qt::RightToLeft);
    s.build(kMenu, QStringLiteral("dashboard"));
    // Focus belongs to the active window; without this wait there might be no focus widget to send
    // the keys to.
    QVERIFY(QTest::qWaitForWindowActive(&s.window));
    QVERIFY(!s.groupRow(QStringLiteral("STOCK"))->isOpen());
    // Reached with Tab from the row above it.
    s.find<QWidget>(QStringLiteral("sidebar-item-DASH"))->setFocus();
    // Keys go to whatever holds the focus instead of a stored pointer, because the heading is made
    // again when its group is toggled.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("sidebar-group-header-STOCK"));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    // An absent state counts as closed, so the keys that must not open the group pass with either
    // answer.
    QTRY_COMPARE(s.content->isGroupOpen(QStringLiteral("STOCK")).value_or(false), opens);
    // The steps below start from an open group, so they apply only to the keys that open it.
    if (!opens)
        return;
    // Made again, the heading keeps the focus; the arrow back closes the group.
    QTRY_VERIFY(s.find<SidebarLeafRow>(QStringLiteral("sidebar-item-ARTICLES")));
    QTRY_COMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("sidebar-group-header-STOCK"));
    QTest::keyClick(QApplication::focusWidget(), rightToLeft ? Qt::Key_Right : Qt::Key_Left);
    // The default is true here, so that a missing state cannot pass for a closed group.
    QTRY_VERIFY(!s.content->isGroupOpen(QStringLiteral("STOCK")).value_or(true));
    QTRY_COMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("sidebar-group-header-STOCK"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QTRY_VERIFY(s.content->isGroupOpen(QStringLiteral("STOCK")).value_or(false));
    // Tab goes on to the group's first page, which Enter opens.
    QTRY_VERIFY(s.find<SidebarLeafRow>(QStringLiteral("sidebar-item-ARTICLES")));
    // Tab moves on from the current focus, so the new heading must have it back before the key is
    // sent.
    QTRY_COMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("sidebar-group-header-STOCK"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("sidebar-item-ARTICLES"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // Exactly one key in the list also proves that none of the presses on the heading opened a
    // page.
    QCOMPARE(s.selected, QStringList { QStringLiteral("articles") });
}

// The row, the group heading and the parent title look different with the focus than without.
void TestHomeSidebar::theFocusedRowShowsIt()
{
    Sidebar s;
    s.build(kMenu, QStringLiteral("selling"));
    QVERIFY(QTest::qWaitForWindowActive(&s.window));
    for (const char* name :
        { "sidebar-item-DASH", "sidebar-group-header-STOCK", "sidebar-parent-destination-SALES" }) {
        auto* widget = s.find<QWidget>(QString::fromLatin1(name));
        QVERIFY2(widget, name);
        QTRY_VERIFY(widget->isVisible());
        // Takes the focus away first, so the first picture is certain to show the unfocused look,
        // also for the second and third widget.
        s.window.setFocus();
        QTRY_VERIFY(!widget->hasFocus());
        const QImage without = widget->grab().toImage();
        // Given as a Tab focus because a style may draw its focus frame only when the focus came
        // from the keyboard.
        widget->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(widget->hasFocus());
        const QImage with = widget->grab().toImage();
        // Any differing pixel is enough; the test does not fix what the mark looks like.
        QVERIFY2(with != without, name);
    }
}

void TestHomeSidebar::longLabelsTakeASecondLine_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("fits"); // the part the width must hold
    // Widths are given as text, not pixels, so the cases hold with whatever font the machine has.
    QTest::addColumn<QStringList>("lines"); // empty: one elided line
    QTest::newRow("fits") << QStringLiteral("Stock") << QStringLiteral("Stock") << QStringList { "Stock" };
    QTest::newRow("two words") << QStringLiteral("Commandes fournisseurs") << QStringLiteral("fournisseurs")
                               << QStringList { "Commandes", "fournisseurs" };
    // The width holds "Retenues à la", so the break comes after "la" and not at the earlier blank
    // after "Retenues".
    QTest::newRow("breaks at the last blank that fits")
        << QStringLiteral("Retenues à la source") << QStringLiteral("Retenues à la")
        << QStringList { "Retenues à la", "source" };
    // With no blank to break at, a second line cannot help and the word is elided.
    QTest::newRow("one long word") << QStringLiteral("Caissesenregistreuses") << QStringLiteral("Caisses")
                                   << QStringList {};
    // The first line could hold "Demandes des", but the remaining "fournisseurs du portail B2B" is
    // wider than that, so the label falls back to one elided line.
    QTest::newRow("too long for two lines") << QStringLiteral("Demandes des fournisseurs du portail B2B")
                                            << QStringLiteral("Demandes des") << QStringList {};
}

// A menu label is cut only where two lines cannot hold it.
void TestHomeSidebar::longLabelsTakeASecondLine()
{
    QFETCH(QString, label);
    QFETCH(QString, fits);
    QFETCH(QStringList, lines);
    const QFontMetrics metrics(QApplication::font());
    // Two pixels of slack, so that the text meant to fit is not refused at the exact limit.
    const int width = metrics.horizontalAdvance(fits) + 2;
    const QStringList drawn = sidebarLabelLines(metrics, label, width);
    if (lines.isEmpty()) {
        QCOMPARE(drawn.size(), 1);
        // U+2026 is the single ellipsis character, not three dots.
        QVERIFY(drawn.first().endsWith(QChar(0x2026)));
    } else {
        QCOMPARE(drawn, lines);
    }
    // Holds for the elided line too: the ellipsis has to fit within the width along with the text.
    for (const QString& line : drawn)
        QVERIFY(metrics.horizontalAdvance(line) <= width);
}

// Supplies main() with the application object that widgets need. The moc file is included below
// because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(TestHomeSidebar)
#include "test_home_sidebar.moc"
