// The record-sheet kit: header folding, the tab scaffold's breakpoint, section card, status
// badge, workflow banner and linked documents, section navigation and stepper, the day picker and
// the bottom sheet; screenshots of each into the build folder.
#include "common/widgets/kit/adaptive_section_navigation.h"
#include "common/widgets/kit/app_stepper.h"
#include "common/widgets/kit/await_dialog.h"
#include "common/widgets/kit/bottom_sheet.h"
#include "common/widgets/kit/day_picker_dialog.h"
#include "common/widgets/kit/entity_header.h"
#include "common/widgets/kit/entity_info_banner.h"
#include "common/widgets/kit/entity_tab_scaffold.h"
#include "common/widgets/kit/section_card.h"
#include "common/widgets/kit/status_badge.h"
#include "common/widgets/kit/tab_selection.h"
#include "common/widgets/kit/workflow_progress_banner.h"
#include "core/async/widget_task.h"
#include "core/theme/app_theme.h"
#include "core/ui/elided_lines_label.h"
#include "support/test_output.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

using namespace zantiro;

namespace {

using Actions = QList<EntityHeaderAction>;

// The default callback does nothing but is not empty, which matters: an action given an empty
// function ({}) comes out as a disabled button, as headerKeepsDisabledActionsVisible checks.
EntityHeaderAction action(
    const QString& label, bool primary = false, std::function<void()> onPressed = [] {})
{
    // The empty second value is the icon name, so these test actions carry text alone.
    return { label, QString(), std::move(onPressed), primary };
}

// The labels shown as buttons and as menu entries.
struct Folded {
    QStringList buttons;
    QStringList entries;
    bool menuShown;
};

// Gives the header a width, lets it lay itself out and reports what can be seen. The header object
// holds all its buttons and entries whatever the width, so the visible flag is what tells the
// folded state.
Folded foldedAt(EntityHeader& header, int width)
{
    header.resize(width, header.height());
    // isVisible() is false for children of a hidden window, so the header has to be shown before
    // anything is read.
    header.show();
    // Runs the pending resize and layout events; reading before them could give the state of the
    // previous width.
    QApplication::processEvents();
    Folded out { {}, {}, header.moreButton()->isVisible() };
    for (QPushButton* button : header.buttons()) {
        if (button->isVisible())
            out.buttons.append(button->text());
    }
    for (QAction* entry : header.menu()->actions()) {
        if (entry->isVisible())
            out.entries.append(entry->text());
    }
    return out;
}

// Returns the path written, or an empty string when the window is not exposed in time or the image
// cannot be saved. Callers check for an empty result.
QString saveShot(QWidget& widget, const QString& name)
{
    // Laid out at its final size first: the layout runs from the event loop.
    if (!QTest::qWaitForWindowExposed(&widget))
        return QString();
    QApplication::processEvents();
    const QString path = QDir(zantiro::test::testOutputDir()).filePath(name);
    return widget.grab().save(path) ? path : QString();
}

// Three sections, so the valid indexes are 0 to 2; the navigation tests rely on that count.
QList<AdaptiveSectionDestination> sections()
{
    return { { QStringLiteral("Ventes"), QStringLiteral("bar_chart") },
        { QStringLiteral("Stock"), QStringLiteral("inventory") },
        { QStringLiteral("Clients"), QStringLiteral("group") } };
}

// The two optionals say different things: the outer one stays empty until the picker has finished,
// the inner one is empty when it finished without a day. The variable behind `out` must outlive
// the coroutine, which writes to it after being resumed.
QCoro::Task<> pickInto(QWidget* host, DayPickerOptions options, std::optional<std::optional<QDate>>* out)
{
    *out = co_await pickDay(host, std::move(options));
}

// As with pickInto, an empty optional means the wait is still running, and `out` has to stay valid
// until it ends.
QCoro::Task<> awaitInto(QDialog* dialog, std::optional<bool>* out) { *out = co_await awaitDialog(dialog); }

QList<WorkflowStepStatus> statusesOf(const QList<WorkflowStep>& steps)
{
    QList<WorkflowStepStatus> out;
    for (const WorkflowStep& step : steps)
        out.append(step.status);
    return out;
}

} // namespace

// Makes the list usable as a Qt Test column; the macro has to stand at global scope because it
// specialises a global template.
Q_DECLARE_METATYPE(Actions)

class TestRecordSheetKit : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this once before the other slots, so the colours and sizes compared below are
    // those of the applied theme.
    void initTestCase() { AppTheme::apply(*qApp); }

    void headerHeightFollowsTheSubtitle();
    void headerFoldsBelow600_data();
    void headerFoldsBelow600();
    void headerKeepsDisabledActionsVisible();
    void headerMenuEntryRunsItsAction();
    void headerDrawsADestructiveActionRed();
    void scaffoldPlacesTheSidePanelAtTheBreakpoint_data();
    void scaffoldPlacesTheSidePanelAtTheBreakpoint();
    void scaffoldSwitchesTabs();
    void scaffoldFollowsThePagesSelection();
    void sectionCardAndBadge();
    void badgeInAPageColourPaintsIt_data();
    void badgeInAPageColourPaintsIt();
    void workflowChains_data();
    void workflowChains();
    void workflowConnectorsAndTaps();
    void workflowBannerMovesInPlace();
    void bannerAndStepperAreWhiteStrips_data();
    void bannerAndStepperAreWhiteStrips();
    void linkedDocumentsShowOnlyNumberedOrTappable();
    void navigationClampsItsIndex_data();
    void navigationClampsItsIndex();
    void navigationSelectorCallsOnlyForAnotherSection();
    void navigationSelectorMarksTheCurrentEntry();
    void navigationSelectorsHighlightedEntryShowsItsGlyphs();
    void navigationExpandedCallsEvenForTheCurrent();
    void navigationWithoutSectionsShowsNothing();
    void stepperConnectorsAndSubtitles();
    void stepperScrollsInsteadOfWrapping();
    void stepperCaptionsReadWhole();
    void dayPickerGivesTheDayOrNone_data();
    void dayPickerGivesTheDayOrNone();
    void dialogWaitSaysWhetherTheDialogFinished_data();
    void dialogWaitSaysWhetherTheDialogFinished();
    void bottomSheetSitsAtTheWindowBottom();
    void screenshots();
};

void TestRecordSheetKit::headerHeightFollowsTheSubtitle()
{
    // A subtitle made of spaces counts as none: the header keeps its 56 px and no subtitle label
    // is created. A real subtitle raises it to 80 px.
    EntityHeader blank(QStringLiteral("Résidence Les Oliviers"), QStringLiteral("   "), {});
    QCOMPARE(blank.height(), 56);
    // The size hint has to agree with the height, or a layout would give the header another size
    // than it takes by itself.
    QCOMPARE(blank.sizeHint().height(), 56);
    QVERIFY(!blank.hasSubtitle());
    QVERIFY(!blank.findChild<QLabel*>(QStringLiteral("entity_header_subtitle")));
    EntityHeader full(QStringLiteral("Résidence Les Oliviers"), QStringLiteral("Sousse"), {});
    QCOMPARE(full.height(), 80);
    QCOMPARE(
        full.findChild<QLabel*>(QStringLiteral("entity_header_subtitle"))->text(), QStringLiteral("Sousse"));
}

void TestRecordSheetKit::headerFoldsBelow600_data()
{
    QTest::addColumn<Actions>("actions");
    QTest::addColumn<int>("width");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<QStringList>("entries");
    const Actions firstPrimary { action("A", true), action("B"), action("C") };
    const Actions nonePrimary { action("A"), action("B"), action("C") };
    const Actions twoPrimary { action("A", true), action("B"), action("C", true) };
    // 600 of room inside the two 20-px margins is wide enough.
    QTest::newRow("wide at 640") << firstPrimary << 640 << QStringList { "A", "B", "C" } << QStringList();
    // One pixel less: 639 minus the two 20 px margins leaves 599, below the 600 needed, so the
    // actions fold and only the primary one stays a button.
    QTest::newRow("primary kept at 639")
        << firstPrimary << 639 << QStringList { "A" } << QStringList { "B", "C" };
    // With no primary action, the last in the list is the one that stays.
    QTest::newRow("none primary keeps the last")
        << nonePrimary << 400 << QStringList { "C" } << QStringList { "A", "B" };
    // A and C are both primary. The later one wins, and A goes into the menu despite its flag.
    QTest::newRow("last primary kept")
        << twoPrimary << 400 << QStringList { "C" } << QStringList { "A", "B" };
    // 300 leaves only 260 of room, but a lone action stays a button, since a menu would save
    // nothing.
    QTest::newRow("single action, no menu")
        << Actions { action("A") } << 300 << QStringList { "A" } << QStringList();
}

void TestRecordSheetKit::headerFoldsBelow600()
{
    QFETCH(Actions, actions);
    QFETCH(int, width);
    QFETCH(QStringList, buttons);
    QFETCH(QStringList, entries);
    EntityHeader header(QStringLiteral("Projet"), QString(), actions);
    const Folded folded = foldedAt(header, width);
    QCOMPARE(folded.buttons, buttons);
    QCOMPARE(folded.entries, entries);
    // The menu button must show exactly when there is something behind it, so both directions are
    // checked.
    QCOMPARE(folded.menuShown, !entries.isEmpty());
    if (folded.menuShown)
        QCOMPARE(header.moreButton()->toolTip(), QStringLiteral("Plus d'actions"));
}

void TestRecordSheetKit::headerKeepsDisabledActionsVisible()
{
    // The empty function makes "Modifier" unavailable. It has to stay in sight and greyed out,
    // first as a button, then as a menu entry once the header is narrow.
    EntityHeader header(QStringLiteral("Projet"), QString(),
        { action("Modifier", false, {}), action("Nouvelle unité", true) });
    QCOMPARE(foldedAt(header, 1000).buttons, (QStringList { "Modifier", "Nouvelle unité" }));
    QVERIFY(!header.buttons()[0]->isEnabled());
    QVERIFY(header.buttons()[1]->isEnabled());
    // 500 px leaves 460 of room: the primary "Nouvelle unité" stays a button and "Modifier" is the
    // single entry.
    QCOMPARE(foldedAt(header, 500).entries, QStringList { "Modifier" });
    QVERIFY(!header.menu()->actions()[0]->isEnabled());
}

void TestRecordSheetKit::headerMenuEntryRunsItsAction()
{
    int edits = 0;
    int units = 0;
    EntityHeader header(QStringLiteral("Projet"), QString(),
        { action("Modifier", false, [&] { ++edits; }), action("Nouvelle unité", true, [&] { ++units; }) });
    // Called for its effect alone: it folds the header so that the first action has to be reached
    // through the menu.
    foldedAt(header, 500);
    header.menu()->actions()[0]->trigger();
    QCOMPARE(edits, 1);
    // buttons() keeps the order of the actions even when folded, so index 1 is the primary action
    // that is still visible.
    QTest::mouseClick(header.buttons()[1], Qt::LeftButton);
    QCOMPARE(units, 1);
}

void TestRecordSheetKit::headerDrawsADestructiveActionRed()
{
    // The four actions cover both flags: plain, destructive, destructive and primary, and primary.
    // Their variants are expected in that same order.
    EntityHeaderAction cancel = action("Annuler le contrat");
    cancel.destructive = true;
    EntityHeaderAction remove = action("Supprimer", true);
    remove.destructive = true;
    EntityHeader header(QStringLiteral("Contrat"), QString(),
        { action("Modifier"), cancel, remove, action("Valider", true) });
    foldedAt(header, 1000);
    const QStringList variants { header.buttons()[0]->property("variant").toString(),
        header.buttons()[1]->property("variant").toString(),
        header.buttons()[2]->property("variant").toString(),
        header.buttons()[3]->property("variant").toString() };
    // The empty string stands for a plain primary button, which sets no variant property.
    QCOMPARE(variants, (QStringList { "outlined", "outlinedDanger", "destructive", QString() }));
    // Folded into the menu, it stays red there.
    foldedAt(header, 500);
    // At 500 px the last primary action, "Valider", stays a button, so the entries start with
    // "Modifier" at 0 and "Annuler le contrat" at 1.
    QCOMPARE(toneOf(header.menu()->actions()[1]), Tone::danger);
    QCOMPARE(toneOf(header.menu()->actions()[0]), Tone::neutral);
}

void TestRecordSheetKit::scaffoldPlacesTheSidePanelAtTheBreakpoint_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("beside");
    // The breakpoint belongs to the wide side: 900 puts the panel beside the tabs, 899 puts it
    // below.
    QTest::newRow("900") << 900 << true;
    QTest::newRow("899") << 899 << false;
}

void TestRecordSheetKit::scaffoldPlacesTheSidePanelAtTheBreakpoint()
{
    QFETCH(int, width);
    QFETCH(bool, beside);
    // Kept as plain pointers so that the test can measure where the scaffold places them.
    auto* view = new QLabel(QStringLiteral("Vue d'ensemble"));
    auto* panel = new QLabel(QStringLiteral("Actions rapides"));
    EntityTabScaffold scaffold({ .header = new EntityHeader(QStringLiteral("Projet"), QString(), {}),
        .tabLabels = { QStringLiteral("Vue d'ensemble") },
        .tabViews = { view },
        .sidePanel = panel });
    scaffold.resize(width, 700);
    scaffold.show();
    QVERIFY(QTest::qWaitForWindowExposed(&scaffold));
    QCOMPARE(scaffold.isSidePanelBeside(), beside);
    const QRect side = scaffold.sidePanelArea()->geometry();
    // The area compared is two parents above the tab's view. This depends on how the scaffold
    // wraps its views: one more or one fewer wrapper and another widget would be measured.
    const QRect tab = view->parentWidget()->parentWidget()->geometry();
    if (beside) {
        // The panel as wide as asked, the room from the window's edge beside it.
        QCOMPARE(panel->width(), 320);
        QVERIFY(side.left() >= tab.right());
        // The panel's right edge, in the scaffold's coordinates, has to stay at least 16 px away
        // from the window's edge.
        QVERIFY(panel->mapTo(&scaffold, QPoint(panel->width(), 0)).x() <= scaffold.width() - 16);
    } else {
        QVERIFY(side.top() >= tab.bottom());
        QCOMPARE(side.width(), width);
        // Three fifths above, two below (within a pixel or the rule's).
        QVERIFY(qAbs(tab.height() * 2 - side.height() * 3) <= 6);
    }
}

void TestRecordSheetKit::scaffoldSwitchesTabs()
{
    auto* first = new QLabel(QStringLiteral("Vue d'ensemble"));
    auto* second = new QLabel(QStringLiteral("Échéancier"));
    EntityTabScaffold scaffold(
        { .tabLabels = { QStringLiteral("Vue d'ensemble"), QStringLiteral("Échéancier") },
            .tabViews = { first, second },
            .sidePanel = new QLabel(QStringLiteral("Actions")) });
    // Without a show, isVisible() would be false for both views and the checks below would say
    // nothing about the tabs.
    scaffold.show();
    QCOMPARE(scaffold.tabBar()->count(), 2);
    QVERIFY(first->isVisible());
    // The change is made on the tab bar, as a click would make it, and the views have to follow.
    scaffold.tabBar()->setCurrentIndex(1);
    QVERIFY(second->isVisible());
    QVERIFY(!first->isVisible());
}

void TestRecordSheetKit::scaffoldFollowsThePagesSelection()
{
    // Declared before the scaffold, so it is destroyed after it: the scaffold holds a pointer to
    // it for its whole life.
    TabSelection selection(3);
    QList<QWidget*> views { new QLabel(QStringLiteral("a")), new QLabel(QStringLiteral("b")),
        new QLabel(QStringLiteral("c")) };
    EntityTabScaffold scaffold(
        { .tabLabels = { QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C") },
            .tabViews = views,
            .sidePanel = new QLabel(QStringLiteral("Actions")),
            .controller = &selection });
    scaffold.show();
    QCOMPARE(scaffold.controller(), &selection);
    // Both directions are checked: the selection moves the bar and the view here, and the bar
    // moves the selection below.
    selection.setIndex(2);
    QCOMPARE(scaffold.tabBar()->currentIndex(), 2);
    QVERIFY(views[2]->isVisible());
    scaffold.tabBar()->setCurrentIndex(0);
    QCOMPARE(selection.index(), 0);
    // Index 9 is past the three tabs and is brought back to the last one, 2, in the selection as
    // well as in the bar.
    selection.setIndex(9);
    QCOMPARE(selection.index(), 2);
    QCOMPARE(scaffold.tabBar()->currentIndex(), 2);

    // Without the page's own, the sheet keeps one with a tab per label.
    EntityTabScaffold own({ .tabLabels = { QStringLiteral("A"), QStringLiteral("B") },
        .tabViews = { new QLabel(QStringLiteral("a")), new QLabel(QStringLiteral("b")) } });
    QCOMPARE(own.controller()->count(), 2);
    own.controller()->setIndex(1);
    QCOMPARE(own.tabBar()->currentIndex(), 1);
}

void TestRecordSheetKit::sectionCardAndBadge()
{
    // As in the header, a subtitle of spaces is treated as missing, and no label is created for
    // it.
    SectionCard blank(QStringLiteral("apartment"), QColor(0x2563EB), QStringLiteral("1. Type de programme"),
        QStringLiteral("  "), new QLabel(QStringLiteral("contenu")));
    QVERIFY(!blank.hasSubtitle());
    QVERIFY(!blank.findChild<QLabel*>(QStringLiteral("section_card_subtitle")));
    QCOMPARE(blank.findChild<QLabel*>(QStringLiteral("section_card_title"))->text(),
        QStringLiteral("1. Type de programme"));
    // This card gets a null content widget, so the card has to accept being built from its heading
    // alone.
    SectionCard full(QStringLiteral("apartment"), QColor(0x2563EB), QStringLiteral("2. Surfaces"),
        QStringLiteral("En m²"), nullptr);
    QCOMPARE(
        full.findChild<QLabel*>(QStringLiteral("section_card_subtitle"))->text(), QStringLiteral("En m²"));

    StatusBadge badge(QStringLiteral("Signé"), QColor(0x16A34A));
    QCOMPARE(badge.text(), QStringLiteral("Signé"));
    QCOMPARE(badge.color(), QColor(0x16A34A));
}

void TestRecordSheetKit::workflowChains_data()
{
    using S = WorkflowStepStatus;
    QTest::addColumn<QList<WorkflowStep>>("steps");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QList<WorkflowStepStatus>>("statuses");
    const QStringList direct { "Devis", "Livraison", "Facture", "Paiement" };
    const QStringList made { "Devis", "Fabrication", "Livraison", "Facture", "Paiement" };
    // The argument is the index of the current step: steps before it are done, those after it
    // pending.
    QTest::newRow("direct at 0") << WorkflowProgressBanner::direct(0) << direct
                                 << QList<S> { S::current, S::pending, S::pending, S::pending };
    // Index 3 is "Facture" in this chain, which has "Fabrication" as an extra second step; the
    // same index in the direct chain would be "Paiement".
    QTest::newRow("manufacturing at 3") << WorkflowProgressBanner::manufacturing(3) << made
                                        << QList<S> { S::done, S::done, S::done, S::current, S::pending };
    // An index past the end is not clamped to the last step: all four are done and none is
    // current.
    QTest::newRow("beyond the last") << WorkflowProgressBanner::direct(9) << direct
                                     << QList<S> { S::done, S::done, S::done, S::done };
    // A negative index means the chain has not started, so there is no current step either.
    QTest::newRow("negative") << WorkflowProgressBanner::manufacturing(-1) << made
                              << QList<S> { S::pending, S::pending, S::pending, S::pending, S::pending };
}

void TestRecordSheetKit::workflowChains()
{
    QFETCH(QList<WorkflowStep>, steps);
    QFETCH(QStringList, labels);
    QFETCH(QList<WorkflowStepStatus>, statuses);
    QStringList shown;
    for (const WorkflowStep& step : steps)
        shown.append(step.label);
    QCOMPARE(shown, labels);
    QCOMPARE(statusesOf(steps), statuses);
}

void TestRecordSheetKit::workflowConnectorsAndTaps()
{
    const QColor green(0x2E, 0x7D, 0x32);
    QColor faded(0xB0, 0xBE, 0xC5);
    // QCOMPARE compares colours exactly, alpha included, so the expected colour needs the same 40
    // % opacity as the one drawn.
    faded.setAlphaF(0.40f);
    const QList<WorkflowStep> direct = WorkflowProgressBanner::direct(0);
    // Connectors are numbered after the step they lead to, hence the start at 1. With step 0 still
    // current nothing is done yet, so all three are faded.
    for (int i = 1; i < direct.size(); ++i)
        QCOMPARE(WorkflowProgressBanner::connectorColor(direct, i), faded);

    int opened = 0;
    WorkflowProgressBanner banner(WorkflowProgressBanner::manufacturing(3, [&] { ++opened; }));
    // With step 3 current, connectors 1 to 3 follow a done step and are green; connector 4 follows
    // the current step and stays faded.
    for (int i = 1; i <= 3; ++i)
        QCOMPARE(banner.findChild<QWidget*>(QStringLiteral("workflow_connector_%1").arg(i))
                     ->property("color")
                     .value<QColor>(),
            green);
    QCOMPARE(
        banner.findChild<QWidget*>(QStringLiteral("workflow_connector_4"))->property("color").value<QColor>(),
        faded);
    // The callback given to manufacturing() goes to step 1, "Fabrication", and to no other step.
    for (int i = 0; i < banner.steps().size(); ++i)
        QCOMPARE(bool(banner.steps()[i].onTap), i == 1);

    banner.show();
    QWidget* fabrication = banner.findChild<QWidget*>(QStringLiteral("workflow_step_1"));
    QVERIFY(fabrication->findChild<QLabel*>(QStringLiteral("workflow_step_open")));
    // The click lands near the corner of the step, away from its centre, so the step's whole area
    // has to react and not just its disc or label.
    QTest::mouseClick(fabrication, Qt::LeftButton, {}, QPoint(4, 4));
    QCOMPARE(opened, 1);
    // "Devis" has no action, so clicking it must leave the count at 1.
    QTest::mouseClick(
        banner.findChild<QWidget*>(QStringLiteral("workflow_step_0")), Qt::LeftButton, {}, QPoint(4, 4));
    QCOMPARE(opened, 1);

    // A pending step with a tap action runs it, but shows no "open" mark.
    WorkflowProgressBanner early(WorkflowProgressBanner::manufacturing(0, [&] { ++opened; }));
    early.show();
    QWidget* pending = early.findChild<QWidget*>(QStringLiteral("workflow_step_1"));
    QVERIFY(pending->findChild<QLabel*>(QStringLiteral("workflow_step_open"))->isHidden());
    QTest::mouseClick(pending, Qt::LeftButton, {}, QPoint(4, 4));
    QCOMPARE(opened, 2);
}

void TestRecordSheetKit::workflowBannerMovesInPlace()
{
    const QColor green(0x2E, 0x7D, 0x32);
    WorkflowProgressBanner banner(WorkflowProgressBanner::direct(0));
    banner.show();
    // This pointer is kept to prove that the update below reuses the node instead of creating
    // another one under the same name.
    QWidget* livraison = banner.findChild<QWidget*>(QStringLiteral("workflow_step_1"));
    // Looks the disc up by name at each call, so it does not hold on to a widget that an update
    // may have replaced.
    auto discOf = [&](int i) {
        return banner.findChild<QWidget*>(QStringLiteral("workflow_step_%1").arg(i))
            ->findChild<QWidget*>(QStringLiteral("workflow_disc"));
    };
    // A pending step has a 32 px disc filled with white; the disc grows to 38 px only while its
    // step is current.
    QCOMPARE(discOf(1)->property("diameter").toDouble(), 32.0);
    QCOMPARE(discOf(1)->property("fill").value<QColor>(), QColor(Qt::white));

    // The same chain one step further: the same nodes, now drawn for their new status.
    banner.setSteps(WorkflowProgressBanner::direct(1));
    QCOMPARE(banner.findChild<QWidget*>(QStringLiteral("workflow_step_1")), livraison);
    QCOMPARE(livraison->property("status").toInt(), int(WorkflowStepStatus::current));
    QCOMPARE(discOf(1)->property("diameter").toDouble(), 38.0);
    QCOMPARE(discOf(1)->property("fill").value<QColor>(), AppTheme::colors().primary);
    // Step 0 has moved from current to done, so it must turn green and shrink back to 32 px.
    QCOMPARE(discOf(0)->property("fill").value<QColor>(), green);
    QCOMPARE(discOf(0)->property("diameter").toDouble(), 32.0);
    QCOMPARE(
        banner.findChild<QWidget*>(QStringLiteral("workflow_connector_1"))->property("color").value<QColor>(),
        green);
    // Drawn bold now that it is current.
    QVERIFY(livraison->findChild<QLabel*>(QStringLiteral("workflow_step_label"))->font().bold());

    // Another chain is drawn anew.
    int opened = 0;
    // The labels differ from those of the direct chain, so the nodes cannot be reused. Widgets
    // found before this call are not used after it; "Fabrication" is looked up afresh.
    banner.setSteps(WorkflowProgressBanner::manufacturing(2, [&] { ++opened; }));
    // Index 4 exists in the five-step chain only, so finding it proves that the new chain is
    // drawn.
    QVERIFY(banner.findChild<QWidget*>(QStringLiteral("workflow_step_4")));
    QWidget* fabrication = banner.findChild<QWidget*>(QStringLiteral("workflow_step_1"));
    // With index 2 the "Fabrication" step is done, and a done step with an action shows the open
    // mark, unlike a pending one.
    QVERIFY(!fabrication->findChild<QLabel*>(QStringLiteral("workflow_step_open"))->isHidden());
    QTest::mouseClick(fabrication, Qt::LeftButton, {}, QPoint(4, 4));
    QCOMPARE(opened, 1);
}

void TestRecordSheetKit::linkedDocumentsShowOnlyNumberedOrTappable()
{
    // The one document has neither a number nor an action, so there is nothing to show. The
    // maximum height of 0 keeps the card from taking room in a layout.
    LinkedDocumentsCard empty(
        { { QStringLiteral("Devis"), std::nullopt, QStringLiteral("description"), {} } });
    QVERIFY(empty.isEmpty());
    QVERIFY(empty.isHidden());
    QCOMPARE(empty.maximumHeight(), 0);

    int opened = 0;
    // Four documents that cover the cases: number only, neither, action only, number only. The
    // second is dropped and the other three become chips.
    LinkedDocumentsCard card(
        { { QStringLiteral("Devis"), QStringLiteral("#7"), QStringLiteral("description"), {} },
            { QStringLiteral("OF"), std::nullopt, QStringLiteral("factory"), {} },
            { QStringLiteral("BL"), std::nullopt, QStringLiteral("local_shipping"), [&] { ++opened; } },
            { QStringLiteral("OF"), QStringLiteral("#12"), QStringLiteral("factory"), {} } });
    QVERIFY(!card.isEmpty());
    card.show();
    QStringList chips;
    for (QLabel* text : card.findChildren<QLabel*>(QStringLiteral("linked_doc_text")))
        chips.append(text->text());
    // The label is followed by the number when there is one; "BL" has none and is kept for its
    // action alone.
    QCOMPARE(chips, (QStringList { "Devis #7", "BL", "OF #12" }));
    QVERIFY(!card.findChild<QWidget*>(QStringLiteral("linked_doc_0"))
                 ->findChild<QLabel*>(QStringLiteral("linked_doc_open")));
    // Chips are numbered after the empty ones are dropped, so "BL", third in the list given, is
    // linked_doc_1.
    QWidget* delivery = card.findChild<QWidget*>(QStringLiteral("linked_doc_1"));
    QVERIFY(delivery->findChild<QLabel*>(QStringLiteral("linked_doc_open")));
    QTest::mouseClick(delivery, Qt::LeftButton, {}, QPoint(3, 3));
    QCOMPARE(opened, 1);
    // The "Devis" chip has a number but no action: a click on it must not run the action of its
    // neighbour.
    QTest::mouseClick(
        card.findChild<QWidget*>(QStringLiteral("linked_doc_0")), Qt::LeftButton, {}, QPoint(3, 3));
    QCOMPARE(opened, 1);
}

void TestRecordSheetKit::navigationClampsItsIndex_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("safe");
    // Without any section there is no valid index; 0 is returned whatever was asked for.
    QTest::newRow("empty") << 0 << 2 << 0;
    QTest::newRow("negative") << 3 << -1 << 0;
    QTest::newRow("inside") << 3 << 1 << 1;
    QTest::newRow("last") << 3 << 2 << 2;
    // Clamped to the last section: with a count of 3, index 7 becomes 2.
    QTest::newRow("beyond") << 3 << 7 << 2;
}

void TestRecordSheetKit::navigationClampsItsIndex()
{
    QFETCH(int, count);
    QFETCH(int, selected);
    QFETCH(int, safe);
    QCOMPARE(AdaptiveSectionNavigation::safeIndex(count, selected), safe);
    // sections() has three entries, so the empty count can be checked on safeIndex alone. The
    // other rows use a count of 3, which matches.
    if (count == 0)
        return;
    // The two modes present the selection in different widgets: a drop-down selector in compact
    // mode, a row of checkable buttons in expanded mode. The same clamped index has to reach both.
    for (AppLayoutMode mode : { AppLayoutMode::compact, AppLayoutMode::expanded }) {
        AdaptiveSectionNavigation navigation(
            sections(), selected, {}, mode, QStringLiteral("Section Analytics"));
        if (mode == AppLayoutMode::compact) {
            QCOMPARE(navigation.selector()->currentIndex(), safe);
        } else {
            for (int i = 0; i < navigation.buttons().size(); ++i)
                QCOMPARE(navigation.buttons()[i]->isChecked(), i == safe);
        }
    }
}

void TestRecordSheetKit::navigationSelectorCallsOnlyForAnotherSection()
{
    QList<int> picked;
    AdaptiveSectionNavigation navigation(
        sections(), 1, [&](int index) { picked.append(index); }, AppLayoutMode::medium,
        QStringLiteral("Section Finance"));
    QCOMPARE(navigation.objectName(), QStringLiteral("adaptive_section_navigation_medium"));
    QCOMPARE(navigation.findChild<QLabel*>(QStringLiteral("adaptive_section_label"))->text(),
        QStringLiteral("Section Finance"));
    // The activated signal is emitted by hand, as QComboBox does when the user picks an entry.
    // Entry 1 is already selected, so the host must not be called; entry 2 is another section and
    // is reported once.
    emit navigation.selector()->activated(1);
    QCOMPARE(picked, QList<int>());
    emit navigation.selector()->activated(2);
    QCOMPARE(picked, QList<int> { 2 });

    // The host's own change shows at once.
    navigation.setSelectedIndex(0);
    QCOMPARE(navigation.selector()->currentIndex(), 0);
    // Changing the mode has to keep the selection the host set. The selector is fetched again
    // afterwards rather than kept in a variable, since the mode decides which widgets exist.
    navigation.setLayoutMode(AppLayoutMode::compact);
    QCOMPARE(navigation.objectName(), QStringLiteral("adaptive_section_navigation_compact"));
    QCOMPARE(navigation.selector()->currentIndex(), 0);
}

void TestRecordSheetKit::navigationSelectorMarksTheCurrentEntry()
{
    AdaptiveSectionNavigation navigation(
        sections(), 1, [](int) {}, AppLayoutMode::compact, QStringLiteral("Section Finance"));
    // The entry is painted straight through the delegate, which avoids opening the popup.
    QAbstractItemDelegate* delegate = navigation.selector()->itemDelegate();
    QAbstractItemModel* model = navigation.selector()->model();
    // Whether the entry's last 30 pixels hold the check mark's colour.
    auto marked = [&](int row) {
        // The image stands for one entry of 240 by 40 px; the check mark is looked for in columns
        // 210 to 239.
        QImage image(240, 40, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        QStyleOptionViewItem option;
        option.rect = image.rect();
        option.palette = navigation.palette();
        option.state = QStyle::State_Enabled;
        delegate->paint(&painter, option, model->index(row, 0));
        // Painting has to be finished before the pixels are read.
        painter.end();
        const QColor primary = AppTheme::colors().primary;
        for (int x = image.width() - 30; x < image.width(); ++x) {
            for (int y = 0; y < image.height(); ++y) {
                const QColor pixel = image.pixelColor(x, y);
                // Each channel may differ by up to 39, so that slightly blended pixels at the
                // edges of the mark still count. One matching pixel is enough.
                if (qAbs(pixel.red() - primary.red()) < 40 && qAbs(pixel.green() - primary.green()) < 40
                    && qAbs(pixel.blue() - primary.blue()) < 40)
                    return true;
            }
        }
        return false;
    };
    QVERIFY(marked(1));
    QVERIFY(!marked(0));
    QVERIFY(!marked(2));
    navigation.setSelectedIndex(2);
    // The lambda captures both variables by reference, so assigning them here makes it use the
    // selector's present delegate and model.
    delegate = navigation.selector()->itemDelegate();
    model = navigation.selector()->model();
    QVERIFY(marked(2));
    QVERIFY(!marked(1));
}

// Blue glyphs on the blue highlight did not show: on it, the icon and the check mark are white.
void TestRecordSheetKit::navigationSelectorsHighlightedEntryShowsItsGlyphs()
{
    // Entry 1 is both the current section and, further down, the highlighted one, so its icon and
    // its check mark have to stand out against the highlight at the same time.
    AdaptiveSectionNavigation navigation(
        sections(), 1, [](int) {}, AppLayoutMode::medium, QStringLiteral("Section Analytics"));
    navigation.show();
    QVERIFY(QTest::qWaitForWindowExposed(&navigation));
    QComboBox* selector = navigation.selector();
    QImage image(240, 40, QImage::Format_ARGB32);
    const QColor highlight = selector->view()->palette().color(QPalette::Highlight);
    // The delegate gets the highlight colour as its background, so a glyph painted in that colour
    // would leave no trace.
    image.fill(highlight);
    QPainter painter(&image);
    QStyleOptionViewItem option;
    // No view is painting here, so the option that a view would normally fill in is set by hand:
    // palette and font from the view, then rectangle, icon and text. The state comes after
    // initFrom, which would otherwise overwrite it.
    option.initFrom(selector->view());
    option.rect = image.rect();
    option.state = QStyle::State_Enabled | QStyle::State_Selected;
    option.features |= QStyleOptionViewItem::HasDecoration | QStyleOptionViewItem::HasDisplay;
    option.decorationSize = selector->iconSize();
    option.icon = selector->itemIcon(1);
    option.text = selector->itemText(1);
    option.widget = selector->view();
    selector->itemDelegate()->paint(&painter, option, selector->model()->index(1, 0));
    painter.end();
    // Counts the pixels within 29 of the wanted colour on each channel. A count is used instead of
    // a single hit because a few stray light pixels at an edge should not pass for a glyph.
    const auto countNear = [&image](const QRect& area, const QColor& wanted) {
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (qAbs(c.red() - wanted.red()) < 30 && qAbs(c.green() - wanted.green()) < 30
                    && qAbs(c.blue() - wanted.blue()) < 30)
                    ++count;
            }
        return count;
    };
    const QColor white = AppTheme::colors().onPrimary;
    // The first 40 columns and the last 30 are examined apart, so a white icon cannot make up for
    // a missing check mark, and the entry's text between them is left out.
    const QRect icon(0, 0, 40, image.height()); // the entry's icon, at its start
    const QRect check(image.width() - 30, 0, 30, image.height()); // the current entry's mark
    QVERIFY2(countNear(icon, white) > 10, "the icon on the highlight");
    QVERIFY2(countNear(check, white) > 10, "the check mark on the highlight");
}

void TestRecordSheetKit::navigationExpandedCallsEvenForTheCurrent()
{
    QList<int> picked;
    AdaptiveSectionNavigation navigation(
        sections(), 1, [&](int index) { picked.append(index); }, AppLayoutMode::expanded,
        QStringLiteral("Section Analytics"));
    navigation.show();
    QCOMPARE(navigation.objectName(), QStringLiteral("adaptive_section_navigation_expanded"));
    // Expanded mode has no drop-down, so selector() is null; code that works in all modes has to
    // test it first.
    QVERIFY(!navigation.selector());
    QCOMPARE(navigation.buttons().size(), 3);
    QCOMPARE(navigation.buttons()[0]->objectName(), QStringLiteral("adaptive_section_destination_0"));
    QCOMPARE(navigation.buttons()[0]->height(), 48);
    // Button 1 is already selected and is still reported, unlike in the selector modes, which stay
    // silent when the same section is picked again.
    QTest::mouseClick(navigation.buttons()[1], Qt::LeftButton);
    QTest::mouseClick(navigation.buttons()[2], Qt::LeftButton);
    QCOMPARE(picked, (QList<int> { 1, 2 }));
    // Still selected as the host left it: the button's own toggling does not move the selection.
    QVERIFY(navigation.buttons()[1]->isChecked());
    QVERIFY(!navigation.buttons()[2]->isChecked());
}

void TestRecordSheetKit::navigationWithoutSectionsShowsNothing()
{
    QWidget host;
    auto* column = new QVBoxLayout(&host);
    auto* navigation
        = new AdaptiveSectionNavigation({}, 0, {}, AppLayoutMode::expanded, QStringLiteral("Section"), &host);
    column->addWidget(navigation);
    host.show();
    // The host is shown and would show its children too, so an invisible navigation has hidden
    // itself.
    QVERIFY(!navigation->isVisible());
    QVERIFY(navigation->buttons().isEmpty());
    QVERIFY(!navigation->selector());
}

void TestRecordSheetKit::stepperConnectorsAndSubtitles()
{
    QCOMPARE(toString(AppStepStatus::completed), QStringLiteral("AppStepStatus.completed"));
    QCOMPARE(toString(AppStepStatus::active), QStringLiteral("AppStepStatus.active"));
    QCOMPARE(toString(AppStepStatus::upcoming), QStringLiteral("AppStepStatus.upcoming"));

    // A single step has no predecessor and so no connector, and its subtitle of spaces creates no
    // label.
    AppStepper single(
        { { QStringLiteral("Qui suis-je ?"), QStringLiteral("   "), AppStepStatus::active, {} } });
    QVERIFY(!single.findChild<QWidget*>(QStringLiteral("stepper_connector_1")));
    QVERIFY(!single.findChild<QLabel*>(QStringLiteral("stepper_subtitle")));

    int tapped = 0;
    // Only the first step has an action, and only the last lacks a subtitle; the checks on taps
    // and label counts below depend on both.
    AppStepper four({ { QStringLiteral("Qui suis-je ?"), QStringLiteral("Informations générales"),
                          AppStepStatus::completed, [&] { ++tapped; } },
        { QStringLiteral("Quoi ?"), QStringLiteral("Composition"), AppStepStatus::completed, {} },
        { QStringLiteral("Où ?"), QStringLiteral("Terrain"), AppStepStatus::active, {} },
        { QStringLiteral("Combien ?"), QString(), AppStepStatus::upcoming, {} } });
    const QColor primary = AppTheme::colors().primary;
    const auto colorOf = [&four](int i) {
        return four.findChild<QWidget*>(QStringLiteral("stepper_connector_%1").arg(i))
            ->property("color")
            .value<QColor>();
    };
    // Connector i leads to step i. The first two lead to a completed and to the active step and
    // take the primary colour; the third leads to an upcoming step and stays grey.
    QCOMPARE(colorOf(1), primary);
    QCOMPARE(colorOf(2), primary);
    QCOMPARE(colorOf(3), QColor(0xE2, 0xE8, 0xF0));
    QCOMPARE(four.findChildren<QLabel*>(QStringLiteral("stepper_subtitle")).size(), 3);
    four.show();
    QTest::mouseClick(
        four.findChild<QWidget*>(QStringLiteral("stepper_step_0")), Qt::LeftButton, {}, QPoint(4, 4));
    // This step is completed but has no action, so the count must stay at 1: its status alone does
    // not make it clickable.
    QTest::mouseClick(
        four.findChild<QWidget*>(QStringLiteral("stepper_step_1")), Qt::LeftButton, {}, QPoint(4, 4));
    QCOMPARE(tapped, 1);
}

void TestRecordSheetKit::stepperScrollsInsteadOfWrapping()
{
    QList<AppStepData> steps;
    // Steps 0 to 2 are completed, 3 is active and 4 to 9 are upcoming: ten in all, more than 600
    // px can hold.
    for (int i = 0; i < 10; ++i)
        steps.append({ QStringLiteral("Étape %1").arg(i + 1), QString(),
            i < 3 ? AppStepStatus::completed : (i == 3 ? AppStepStatus::active : AppStepStatus::upcoming),
            {} });
    AppStepper stepper(steps);
    stepper.resize(600, stepper.sizeHint().height());
    stepper.show();
    QVERIFY(QTest::qWaitForWindowExposed(&stepper));
    // Equal vertical positions for the first and the last step mean a single row.
    const int top = stepper.findChild<QWidget*>(QStringLiteral("stepper_step_0"))->y();
    QCOMPARE(stepper.findChild<QWidget*>(QStringLiteral("stepper_step_9"))->y(), top);
    // A maximum above 0 means that the content is wider than the visible part, so the steps were
    // neither squeezed nor cut to fit.
    QVERIFY(
        stepper.findChild<QScrollArea*>(QStringLiteral("stepper_scroll"))->horizontalScrollBar()->maximum()
        > 0);
}

// The wizard's six steps: no title nor caption cut ("Caractéristiq…" was).
void TestRecordSheetKit::stepperCaptionsReadWhole()
{
    const QList<std::pair<QString, QString>> texts { { "Qui suis-je ?", "Informations générales" },
        { "Que vais-je construire ?", "Caractéristiques du projet" },
        { "Combien cela va coûter ?", "Budget prévisionnel" },
        { "Quand vais-je le construire ?", "Planning" }, { "Quels documents le décrivent ?", "Documents" },
        { "Tout est-il cohérent ?", "Validation" } };
    QList<AppStepData> steps;
    for (qsizetype i = 0; i < texts.size(); ++i)
        steps.append({ texts[i].first, texts[i].second,
            i < 1 ? AppStepStatus::completed : (i == 1 ? AppStepStatus::active : AppStepStatus::upcoming),
            {} });
    AppStepper stepper(steps);
    stepper.resize(1100, stepper.sizeHint().height());
    stepper.show();
    QVERIFY(QTest::qWaitForWindowExposed(&stepper));
    // Titles and subtitles use the same label class under different object names, so one loop
    // checks both.
    for (const char* name : { "stepper_title", "stepper_subtitle" }) {
        const QList<ElidedLinesLabel*> labels
            = stepper.findChildren<ElidedLinesLabel*>(QString::fromLatin1(name));
        // Checking the count first keeps the inner loop from passing for lack of labels.
        QCOMPARE(labels.size(), 6);
        for (const ElidedLinesLabel* label : labels) {
            QVERIFY2(!label->isElided(), qPrintable(label->text()));
            // A label can hold its full text and still be cut by a widget that is too low, so its
            // height is compared with what the text needs at that width.
            QVERIFY2(label->height() >= label->heightForWidth(label->width()), qPrintable(label->fullText()));
        }
    }
}

void TestRecordSheetKit::screenshots()
{
    QList<EntityHeaderAction> actions { { QStringLiteral("Modifier"), QStringLiteral("tune"), [] {}, false },
        { QStringLiteral("Nouvelle unité"), QStringLiteral("apartment"), [] {}, true } };
    // This header also gets a tool button as an extra widget, and 1000 px keeps its actions
    // unfolded. The narrow one below, with 380 px of room, shows the folded state.
    EntityHeader wide(QStringLiteral("Résidence Les Oliviers"),
        QStringLiteral("Avenue Habib Bourguiba, Sousse"), actions, new QToolButton);
    wide.resize(1000, wide.height());
    wide.show();
    QVERIFY(!saveShot(wide, QStringLiteral("kit_entity_header.png")).isEmpty());
    EntityHeader narrow(QStringLiteral("Résidence Les Oliviers"), QStringLiteral("Sousse"), actions);
    narrow.resize(420, narrow.height());
    narrow.show();
    QVERIFY(!saveShot(narrow, QStringLiteral("kit_entity_header_narrow.png")).isEmpty());

    // A lambda, because each banner needs a badge widget of its own: a widget has one parent, so
    // the same instance could not stand in several banners.
    const auto bannerItems = [] {
        auto* badgeHolder = new QWidget;
        auto* badgeRow = new QHBoxLayout(badgeHolder);
        badgeRow->setContentsMargins(0, 0, 0, 0);
        badgeRow->addWidget(new StatusBadge(QStringLiteral("En cours"), QColor(0xF59E0B)));
        return QList<InfoBadgeItem> { InfoBadgeItem::text(
                                          QStringLiteral("apartment"), QStringLiteral("Unités"), "48"),
            InfoBadgeItem::text(
                QStringLiteral("payments"), QStringLiteral("Chiffre d'affaires"), "3 250 000,000 DT"),
            InfoBadgeItem::text(QStringLiteral("calendar_today"), QStringLiteral("Livraison"), "12/2027"),
            { QStringLiteral("info"), QStringLiteral("Statut"), badgeHolder } };
    };
    EntityInfoBanner banner(bannerItems());
    // QWidget::heightForWidth returns -1 when the height does not depend on the width; 70 px is
    // used in that case.
    banner.resize(900, banner.heightForWidth(900) > 0 ? banner.heightForWidth(900) : 70);
    banner.show();
    QVERIFY(!saveShot(banner, QStringLiteral("kit_entity_info_banner.png")).isEmpty());

    // One width on each side of the 900 px breakpoint, so the pictures show the panel beside the
    // tabs and below them. The width goes into the file name, which keeps the second picture from
    // overwriting the first.
    for (int width : { 1200, 700 }) {
        auto* overview = new QWidget;
        auto* overviewColumn = new QVBoxLayout(overview);
        overviewColumn->addWidget(new SectionCard(QStringLiteral("apartment"), QColor(0x2563EB),
            QStringLiteral("1. Type de programme"), QStringLiteral("Résidentiel, commercial ou mixte"),
            new QLabel(QStringLiteral("Résidentiel"))));
        overviewColumn->addStretch(1);
        auto* side = new QWidget;
        auto* sideColumn = new QVBoxLayout(side);
        sideColumn->addWidget(new QPushButton(QStringLiteral("Nouvelle réservation")));
        sideColumn->addWidget(new QPushButton(QStringLiteral("Encaisser")));
        sideColumn->addStretch(1);
        EntityTabScaffold scaffold({ .header
            = new EntityHeader(QStringLiteral("Résidence Les Oliviers"), QStringLiteral("Sousse"), actions),
            .banner = new EntityInfoBanner(bannerItems()),
            .tabLabels = { QStringLiteral("Vue d'ensemble"), QStringLiteral("Budget"),
                QStringLiteral("Unités"), QStringLiteral("Documents") },
            .tabViews = { overview, new QLabel(QStringLiteral("Budget")),
                new QLabel(QStringLiteral("Unités")), new QLabel(QStringLiteral("Documents")) },
            .sidePanel = side });
        scaffold.resize(width, 640);
        scaffold.show();
        QVERIFY(QTest::qWaitForWindowExposed(&scaffold));
        QVERIFY(!saveShot(scaffold, QStringLiteral("kit_entity_tab_scaffold_%1.png").arg(width)).isEmpty());
    }

    AppStepper stepper({ { QStringLiteral("Qui suis-je ?"), QStringLiteral("Informations générales"),
                             AppStepStatus::completed, {} },
        { QStringLiteral("Quoi ?"), QStringLiteral("Composition du projet"), AppStepStatus::completed, {} },
        { QStringLiteral("Combien ?"), QStringLiteral("Surfaces"), AppStepStatus::active, {} },
        { QStringLiteral("Quand ?"), QStringLiteral("Planning"), AppStepStatus::upcoming, {} },
        { QStringLiteral("Avec quoi ?"), QStringLiteral("Documents"), AppStepStatus::upcoming, {} } });
    stepper.resize(900, stepper.sizeHint().height());
    stepper.show();
    QVERIFY(!saveShot(stepper, QStringLiteral("kit_app_stepper.png")).isEmpty());

    QWidget workflows;
    auto* column = new QVBoxLayout(&workflows);
    column->addWidget(new WorkflowProgressBanner(WorkflowProgressBanner::manufacturing(1, [] {})));
    column->addWidget(new WorkflowProgressBanner(WorkflowProgressBanner::direct(2)));
    column->addWidget(new LinkedDocumentsCard({ { QStringLiteral("Devis"), QStringLiteral("#7"),
                                                    QStringLiteral("description"), {} },
        { QStringLiteral("BL"), QStringLiteral("BL-2026-0012"), QStringLiteral("local_shipping"), [] {} } }));
    column->addWidget(new AdaptiveSectionNavigation(
        sections(), 1, {}, AppLayoutMode::expanded, QStringLiteral("Section Analytics")));
    column->addWidget(new AdaptiveSectionNavigation(
        sections(), 1, {}, AppLayoutMode::compact, QStringLiteral("Section Analytics")));
    // The height comes from the layout's size hint, so the picture holds all the stacked parts
    // without cutting the last ones.
    workflows.resize(800, workflows.sizeHint().height());
    workflows.show();
    QVERIFY(!saveShot(workflows, QStringLiteral("kit_workflow_banner.png")).isEmpty());
}

void TestRecordSheetKit::dayPickerGivesTheDayOrNone_data()
{
    QTest::addColumn<QDate>("initial");
    QTest::addColumn<QString>("close"); // "ok", "cancel" or "window"
    QTest::addColumn<QDate>("shown");
    // An empty optional is the expected answer when no day was chosen, whether the dialog was
    // cancelled or destroyed.
    QTest::addColumn<std::optional<QDate>>("result");
    const QDate day(2024, 3, 7);
    QTest::newRow("OK") << day << "ok" << day << std::optional<QDate>(day);
    QTest::newRow("Annuler") << day << "cancel" << day << std::optional<QDate>();
    QTest::newRow("the window goes") << day << "window" << day << std::optional<QDate>();
    // A date before the allowed range opens on the first allowed day, 1 January 2000, and that is
    // also the day OK returns.
    QTest::newRow("before the first day")
        << QDate(1990, 1, 1) << "ok" << QDate(2000, 1, 1) << std::optional<QDate>(QDate(2000, 1, 1));
    // An invalid date makes the calendar open on today.
    QTest::newRow("no day: today") << QDate() << "ok" << QDate::currentDate()
                                   << std::optional<QDate>(QDate::currentDate());
}

void TestRecordSheetKit::dayPickerGivesTheDayOrNone()
{
    QFETCH(QDate, initial);
    QFETCH(QString, close);
    // On the heap so that the "window" row can destroy it while the picker is still open.
    auto host = std::make_unique<QWidget>();
    host->show();
    std::optional<std::optional<QDate>> result;
    // The coroutine runs on its own from here and fills `result` when the picker ends. The dialog
    // must already be there when the call returns, since it is looked up right after without
    // running the event loop.
    fireAndForget(pickInto(host.get(),
        { .initial = initial,
            .first = QDate(2000, 1, 1),
            .last = QDate(2100, 1, 1),
            .helpText = QStringLiteral("Date") },
        &result));
    auto* dialog = host->findChild<DayPickerDialog*>();
    QVERIFY(dialog && dialog->isVisible());
    // QTEST compares with the named column of the current data row.
    QTEST(dialog->calendar()->selectedDate(), "shown");
    QCOMPARE(dialog->findChild<QLabel*>("date_pick_help")->text(), QStringLiteral("Date"));
    if (close == u"ok")
        QTest::mouseClick(dialog->findChild<QPushButton*>("date_pick_ok"), Qt::LeftButton);
    else if (close == u"cancel")
        QTest::mouseClick(dialog->findChild<QPushButton*>("date_pick_cancel"), Qt::LeftButton);
    else
        host.reset();
    // The answer may arrive through the event loop, which QTRY_VERIFY keeps running while it
    // waits. In the "window" row this also checks that the coroutine does not stay suspended for
    // good once its dialog is gone.
    QTRY_VERIFY(result.has_value());
    QTEST(*result, "result");
}

void TestRecordSheetKit::dialogWaitSaysWhetherTheDialogFinished_data()
{
    QTest::addColumn<QString>("close");
    QTest::addColumn<bool>("finished");
    QTest::newRow("accepted") << "accept" << true;
    // Rejecting counts as finished too: the value tells whether the dialog came to an end by
    // itself, not whether it was accepted.
    QTest::newRow("rejected") << "reject" << true;
    // Its window goes, taking it along: a QPointer to it is still set when it says destroyed().
    QTest::newRow("destroyed with its window") << "destroy" << false;
}

void TestRecordSheetKit::dialogWaitSaysWhetherTheDialogFinished()
{
    QFETCH(QString, close);
    auto host = std::make_unique<QWidget>();
    host->show();
    // A child of the host, so that resetting the host deletes the dialog while it is being
    // awaited.
    auto* dialog = new QDialog(host.get());
    std::optional<bool> result;
    fireAndForget(awaitInto(dialog, &result));
    // The test does not show the dialog itself, so awaitDialog has to have done it before
    // suspending.
    QVERIFY(dialog->isVisible());
    if (close == u"accept")
        dialog->accept();
    else if (close == u"reject")
        dialog->reject();
    else
        host.reset();
    QTRY_VERIFY(result.has_value());
    QTEST(*result, "finished");
}

void TestRecordSheetKit::bottomSheetSitsAtTheWindowBottom()
{
    QWidget window;
    window.resize(900, 600);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The sheet may take half of the window: 0.5 of 600 px gives the limit of 300 checked below.
    auto* sheet = new BottomSheet(&window, 0.5);
    auto* column = new QVBoxLayout(sheet);
    auto* content = new QLabel(QStringLiteral("Contenu"), sheet);
    content->setMinimumHeight(120);
    column->addWidget(content);
    bool closed = false;
    // The callback runs once the sheet's task has ended, which lets the test see that closing the
    // sheet ends the wait.
    startTask(&window, BottomSheet::openUntilClosed(sheet), [&closed] { closed = true; });
    QTRY_VERIFY(sheet->isVisible());
    QCOMPARE(sheet->width(), window.width());
    QCOMPARE(sheet->geometry().bottom(), window.geometry().bottom());
    QVERIFY(sheet->height() <= 300);
    // Content that would like more than its share is bounded (a list scrolls within).
    auto* list = new QScrollArea(sheet);
    auto* tall = new QWidget;
    // 2000 px is far beyond the 300 allowed. The scroll area keeps this widget at its own size and
    // scrolls it, so the limit falls on the sheet and not on the content.
    tall->resize(400, 2000);
    list->setWidget(tall);
    column->addWidget(list);
    // The new content changes the layout through the event loop, so the height is polled instead
    // of read once.
    QTRY_COMPARE(sheet->height(), sheet->maxSheetHeight());
    sheet->reject();
    QTRY_VERIFY(closed);
}

void TestRecordSheetKit::bannerAndStepperAreWhiteStrips_data()
{
    QTest::addColumn<bool>("stepper");
    QTest::newRow("workflow banner") << false;
    QTest::newRow("stepper") << true;
}

// Their scroll area covered them with the window's grey, hiding the strip's white and its rule.
void TestRecordSheetKit::bannerAndStepperAreWhiteStrips()
{
    QFETCH(bool, stepper);
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    // The cast gives both arms of the conditional a common type; the two classes are otherwise
    // unrelated pointers to the compiler.
    QWidget* strip = stepper
        ? static_cast<QWidget*>(new AppStepper(
            { { QStringLiteral("Qui suis-je ?"), QString(), AppStepStatus::active, {} } }, &window))
        : new WorkflowProgressBanner(WorkflowProgressBanner::direct(1), &window);
    column->addWidget(strip);
    column->addStretch(1);
    window.resize(700, 300);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Grabs the window rather than the strip itself, so the picture shows what really ends up on
    // screen there, including whatever lies behind or over the strip.
    const QImage image = window.grab(strip->geometry()).toImage();
    // Right of the last step, where nothing is drawn but the strip.
    const int x = image.width() - 30;
    QCOMPARE(image.pixelColor(x, image.height() / 2).rgb(), AppTheme::colors().surface.rgb());
    // The last pixel row is the line that closes the banner; the stepper is checked for its
    // background only.
    if (!stepper)
        QCOMPARE(image.pixelColor(x, image.height() - 1).rgb(), AppTheme::colors().rule.rgb());
}

void TestRecordSheetKit::badgeInAPageColourPaintsIt_data()
{
    QTest::addColumn<bool>("bordered");
    QTest::newRow("plain") << false;
    QTest::newRow("bordered") << true;
}

// A badge in a colour its page chose: its text in that colour on a 12 % tint of it, edged when
// asked, in the shape and the type of the theme's badges; a tone set later gives it the theme's look.
void TestRecordSheetKit::badgeInAPageColourPaintsIt()
{
    QFETCH(bool, bordered);
    const QColor green(0x16A34A);
    const QColor white = AppTheme::colors().surface;
    QWidget host;
    // Gives the host the surface colour, the one the expected tints are mixed with.
    setRole(&host, Role::surface);
    auto* row = new QHBoxLayout(&host);
    auto* badge = new StatusBadge(QStringLiteral("Signé"), green, &host,
        bordered ? StatusBadge::Edge::bordered : StatusBadge::Edge::none);
    row->addWidget(badge);
    // A badge with the same text and edge in one of the theme's own tones, used as the reference
    // for size and type.
    auto* toned = new StatusBadge(QStringLiteral("Signé"), Tone::success, &host,
        bordered ? StatusBadge::Edge::bordered : StatusBadge::Edge::none);
    row->addWidget(toned);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    // Reads one pixel from the host's picture at a point given in the widget's coordinates, so a
    // translucent fill is seen already blended with the background.
    const auto pixel = [&host](const QWidget* widget, QPoint at) {
        return host.grab(QRect(widget->mapTo(&host, at), QSize(1, 1))).toImage().pixelColor(0, 0);
    };
    const auto tinted = [&white](const QColor& ink) {
        // 30 out of 255 is the 12 % of the tint. On a white of 255, green's red channel of 22
        // gives 255 - 233 * 30 / 255, about 227.6, rounded to 228.
        const auto mix = [](int from, int to) { return qRound(from + (to - from) * 30 / 255.0); };
        return QColor(
            mix(white.red(), ink.red()), mix(white.green(), ink.green()), mix(white.blue(), ink.blue()));
    };
    // Two steps per channel are allowed for rounding in the blending.
    const auto near = [](const QColor& a, const QColor& b) {
        return qAbs(a.red() - b.red()) <= 2 && qAbs(a.green() - b.green()) <= 2
            && qAbs(a.blue() - b.blue()) <= 2;
    };
    // Three pixels from the left at mid-height lies within the fill, past the edge and before the
    // text.
    const QPoint inside(3, badge->height() / 2);
    QVERIFY2(near(pixel(badge, inside), tinted(green)), qPrintable(pixel(badge, inside).name()));
    // The middle of the topmost row is where an edge would be drawn, clear of the corners. With an
    // edge it must be clearly darker than the tint, by more than 30 on Qt's 0 to 255 lightness
    // scale; without one it is the tint itself.
    const QColor top = pixel(badge, QPoint(badge->width() / 2, 0));
    if (bordered)
        QVERIFY2(top.lightness() < tinted(green).lightness() - 30, qPrintable(top.name()));
    else
        QVERIFY2(near(top, tinted(green)), qPrintable(top.name()));
    QCOMPARE(badge->palette().color(QPalette::WindowText), green);
    // The theme's badge, in another colour: the same size and type.
    QCOMPARE(badge->font().pixelSize(), toned->font().pixelSize());
    QCOMPARE(badge->font().weight(), toned->font().weight());
    QCOMPARE(badge->height(), toned->height());

    // Setting a tone has to drop the page's own colour for both the text and the fill. The new
    // look may take an event loop pass to arrive, hence the retrying checks.
    badge->setTone(Tone::danger);
    const QColor danger = AppTheme::toneColor(Tone::danger);
    QTRY_COMPARE(badge->palette().color(QPalette::WindowText), danger);
    QTRY_VERIFY2(near(pixel(badge, inside), tinted(danger)), qPrintable(pixel(badge, inside).name()));
}

// Generates the main() that creates the QApplication needed by widgets; the moc file has to be
// included because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestRecordSheetKit)
#include "test_record_sheet_kit.moc"
