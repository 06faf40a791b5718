// The project wizard's budget and planning steps: their figures, the steps against the stand-in,
// and the phase dialog.
#include "common/widgets/kit/day_picker_dialog.h"
#include "common/widgets/ui_locale.h"
#include "core/async/fire_and_forget.h"
#include "core/navigation/navigator.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "features/real_estate/controllers/real_estate_controller_providers.h"
#include "features/real_estate/presentation/project_create/budget_step.h"
#include "features/real_estate/presentation/project_create/budget_step_figures.h"
#include "features/real_estate/presentation/project_create/employee_picker_field.h"
#include "features/real_estate/presentation/project_create/planning_alerts.h"
#include "features/real_estate/presentation/project_create/planning_figures.h"
#include "features/real_estate/presentation/project_create/planning_step.h"
#include "features/real_estate/presentation/project_create/project_create_sidebar.h"
#include "features/real_estate/presentation/project_create/real_estate_project_create_page.h"
#include "features/real_estate/presentation/project_create/step_side_cards.h"
#include "features/real_estate/presentation/widgets/budget/budget_line_actions.h"
#include "features/real_estate/presentation/widgets/budget_costs_panel.h"
#include "features/real_estate/presentation/widgets/phase_form_dialog.h"
#include "features/real_estate/state/project_create_controller.h"
#include "standin/books/real_estate_book.h"
#include "standin/demo_data.h"
#include "standin/faults.h"
#include "support/app_fixture.h"
#include "support/list_probe.h"
#include "support/settled.h"
#include "support/snackbar_probe.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <algorithm>

using namespace zantiro;
using namespace zantiro::test;
using namespace zantiro::project_create;
using Line = RealEstateProjectBudgetLine;
using Phase = RealEstateProjectPhase;

namespace {

// A parent id turns the line into a sub-line. The id need not belong to a line in the same list:
// the figure tests pass 1 while the helper sets no id at all.
Line lineOf(const QString& category, double planned, std::optional<qint64> parent = std::nullopt,
    std::optional<QString> responsible = std::nullopt)
{
    Line line;
    line.category = category;
    line.plannedAmount = planned;
    line.parentLineId = parent;
    line.responsible = responsible;
    return line;
}

// Defaults to a phase that is neither started nor late, so a row spells out only what its rule
// depends on.
Phase phaseOf(const QString& label, const QString& status = QStringLiteral("TODO"), bool late = false)
{
    Phase phase;
    phase.label = label;
    phase.status = status;
    phase.late = late;
    return phase;
}

// Builds a local time, midnight unless hours are given. It takes its zone from the TZ value set in
// initTestCase, so it must not be used in static data built before that.
QDateTime at(int y, int m, int d, int h = 0, int min = 0) { return QDateTime(QDate(y, m, d), QTime(h, min)); }

// Returns null when nothing matches, so callers can poll it with QTRY_VERIFY while a dialog is
// still on its way. The visibility check matters: a closed dialog can stay among the top-level
// widgets until its deferred deletion runs, and would otherwise be taken for an open one.
QDialog* openDialog(const QString& name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible() && d->objectName() == name)
            return d;
    return nullptr;
}

// A label that is not in the list gives "?", which equals no expected status, so a renamed
// milestone fails the comparison with a readable value.
QString statusOf(const QList<Milestone>& list, const QString& label)
{
    for (const Milestone& m : list)
        if (m.label == label)
            return m.status;
    return QStringLiteral("?");
}

} // namespace

// Qt Test runs each private slot as a test, with init and cleanup around every data row, and pairs
// a slot with the one of the same name ending in _data. The helpers sit under plain private so
// that they are not run as tests.
class TestRealEstateWizardPlan : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Set before the first local date is built, so day counts and midnights do not depend on
        // the zone of the machine running the tests.
        qputenv("TZ", "Africa/Tunis");
        AppTheme::apply(*qApp);
        // The expected texts below, such as "29 jours" or "01/06/2026", are French, so the locale
        // is fixed for the whole run.
        applyUiLocale(QLocale(QLocale::French, QLocale::France));
    }
    void init()
    {
        // Each row gets its own server, container and clock, so request counts start from zero and
        // faults do not carry over. With the manual clock, "today" stays put between the moment a
        // test reads it and the moment a dialog does.
        m_f = std::make_unique<AppFixture>(AppFixtureOptions { .manualClock = true });
        m_f->storeDemoAdminToken();
    }
    void cleanup()
    {
        // A logged request keeps status 0 until it is answered. The outcome is only stored here
        // and checked at the end, because a failing QVERIFY returns at once and would skip the
        // teardown below.
        const bool settled = QTest::qWaitFor([&] {
            return std::ranges::all_of(m_f->server.requests(), [](const auto& r) { return r.status != 0; });
        });
        // Dialogs close first, while the window and the services they use still exist.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<QDialog*>(w) && w->isVisible())
                w->close();
        m_window.reset();
        // Objects released with deleteLater are destroyed here, before the fixture goes. The
        // wizard is built on the fixture's container, so anything outliving the fixture would hold
        // a dangling reference.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_f.reset();
        // Fails the test if a request was still unanswered after the wait, now that everything has
        // been torn down.
        QVERIFY(settled);
    }

    // ---- budget figures ----

    void categoryShares_data()
    {
        // The expected shares follow the fixed order of the cards, not the order of the lines:
        // LAND comes first, CONSTRUCTION second and OTHER seventh.
        QTest::addColumn<QList<Line>>("lines");
        QTest::addColumn<QStringList>("shares");
        QTest::newRow("60/40") << QList<Line> { lineOf("LAND", 600000), lineOf("CONSTRUCTION", 400000) }
                               << QStringList { "60%", "40%", "0%", "0%", "0%", "0%", "0%" };
        // A sub-line details its parent: it adds nothing to a card.
        QTest::newRow("sub-line out") << QList<Line> { lineOf("LAND", 600000), lineOf("CONSTRUCTION", 400000),
            lineOf("LAND", 500000, 1) }
                                      << QStringList { "60%", "40%", "0%", "0%", "0%", "0%", "0%" };
        // 1 of 8 is 12.5%, shown as 13%, and 7 of 8 is 87.5%, shown as 88%. Each share is rounded
        // by itself, so the cards can add up to 101%.
        QTest::newRow("halves away from zero") << QList<Line> { lineOf("LAND", 1), lineOf("OTHER", 7) }
                                               << QStringList { "13%", "0%", "0%", "0%", "0%", "0%", "88%" };
        // With a grand total of 0 the share must still read "0%" and not the result of a division
        // by zero.
        QTest::newRow("nothing") << QList<Line> {}
                                 << QStringList { "0%", "0%", "0%", "0%", "0%", "0%", "0%" };
        // An unrecognised category must neither fall into the OTHER card nor give any other card a
        // share.
        QTest::newRow("unknown code counts nowhere")
            << QList<Line> { lineOf("XYZ", 10) } << QStringList { "0%", "0%", "0%", "0%", "0%", "0%", "0%" };
    }
    void categoryShares()
    {
        QFETCH(QList<Line>, lines);
        QFETCH(QStringList, shares);
        // One pass over the lines yields a total for each card and the grand total. Each share is
        // then formatted from that pair, as the cards do it.
        const CategoryTotals totals = categoryTotals(lines);
        QStringList got;
        for (double t : totals.totals)
            got << categoryShare(t, totals.grand);
        QCOMPARE(got, shares);
    }

    void gapLine_data()
    {
        // The lines always add up to 1000000 here; only the first-step budget changes. An empty
        // gap means there is no gap to show.
        QTest::addColumn<std::optional<double>>("estimated");
        QTest::addColumn<std::optional<double>>("gap");
        QTest::newRow("equal") << std::optional<double>(1000000) << std::optional<double>();
        // A difference of exactly 1 still counts as equal, so the tolerance includes its bound:
        // 1000001 - 1000000 = 1 gives no gap, while 1000002 gives 2.
        QTest::newRow("difference 1") << std::optional<double>(1000001) << std::optional<double>();
        QTest::newRow("difference 2") << std::optional<double>(1000002) << std::optional<double>(2);
        // The gap is signed, first-step budget minus lines: 999000 - 1000000 = -1000. A negative
        // value means the lines exceed the budget.
        QTest::newRow("over the first step") << std::optional<double>(999000) << std::optional<double>(-1000);
        // Without a budget there is nothing to compare with, which must not be read as a budget of
        // 0 and a gap of -1000000.
        QTest::newRow("no first-step budget") << std::optional<double>() << std::optional<double>();
    }
    void gapLine()
    {
        QFETCH(std::optional<double>, estimated);
        QFETCH(std::optional<double>, gap);
        QCOMPARE(budgetGap(estimated, 1000000), gap);
    }

    void summaryAndProgress_data()
    {
        // Each row checks two functions on the same input: the five summary figures and the
        // progress percentage. In these rows progress moves in steps of 25%.
        QTest::addColumn<QList<Line>>("lines");
        QTest::addColumn<std::optional<double>>("estimated");
        QTest::addColumn<QList<double>>("summary"); // total, categories, lines, sub-lines, remaining
        QTest::addColumn<QString>("progress");
        QTest::newRow("empty") << QList<Line> {} << std::optional<double>() << QList<double> { 0, 0, 0, 0, 0 }
                               << "0%";
        // With no line yet, the whole first-step budget remains: 500 - 0 = 500.
        QTest::newRow("first-step budget only")
            << QList<Line> {} << std::optional<double>(500) << QList<double> { 0, 0, 0, 0, 500 } << "25%";
        // The line costs 300 and no budget is set, so the remaining amount is 0 and not -300.
        QTest::newRow("one line with a responsible")
            << QList<Line> { lineOf("LAND", 300, std::nullopt, QStringLiteral("Sami")) }
            << std::optional<double>() << QList<double> { 300, 1, 1, 0, 0 } << "75%";
        // A responsible made of one space gives the same 75% as a real name, so the value is
        // tested as it stands, without trimming.
        QTest::newRow("a blank responsible counts")
            << QList<Line> { lineOf("LAND", 300, std::nullopt, QStringLiteral(" ")) }
            << std::optional<double>() << QList<double> { 300, 1, 1, 0, 0 } << "75%";
        // The sub-line adds MARKETING to the categories, giving 2, and counts as 1 sub-line, but
        // its 900 stays out of the money: the total is 300 and 1000 - 300 leaves 700.
        QTest::newRow("sub-line: counts, never in the total")
            << QList<Line> { lineOf("LAND", 300), lineOf("MARKETING", 900, 1) } << std::optional<double>(1000)
            << QList<double> { 300, 2, 1, 1, 700 } << "75%";
        // 1000 - 3000 would be -2000; the remaining amount stops at 0. The overrun itself shows up
        // in the budget gap instead.
        QTest::newRow("over the first step: nothing left")
            << QList<Line> { lineOf("LAND", 3000) } << std::optional<double>(1000)
            << QList<double> { 3000, 1, 1, 0, 0 } << "50%";
    }
    void summaryAndProgress()
    {
        QFETCH(QList<Line>, lines);
        QFETCH(std::optional<double>, estimated);
        QFETCH(QList<double>, summary);
        QFETCH(QString, progress);
        const BudgetStepSummary s = budgetStepSummary(lines, estimated);
        // The counts are turned into doubles so that all five figures compare as one list, and a
        // failure points at the index that differs. The order is the one given beside the column.
        QCOMPARE((QList<double> {
                     s.total, double(s.categories), double(s.lines), double(s.subLines), s.remaining }),
            summary);
        QCOMPARE(budgetStepProgress(lines, estimated).percentText(), progress);
    }

    // ---- planning figures ----

    void days_data()
    {
        // The remaining time is counted in whole days of 24 hours with the fraction dropped
        // towards zero, not in calendar days. The rows sit on both sides of that cut.
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<std::optional<QDateTime>>("end");
        QTest::addColumn<QString>("remaining");
        // The end is midnight at the start of 10 June, so at 15:00 it is 15 hours past. That is
        // less than a full day and still reads as 0 days.
        QTest::newRow("end earlier today")
            << at(2026, 6, 10, 15) << std::optional(at(2026, 6, 10)) << "0 jours";
        // At 00:01 on 11 June the end is 24 hours and 1 minute past, the first full day, so the
        // text changes from a count to "Dépassé".
        QTest::newRow("a full day past")
            << at(2026, 6, 11, 0, 1) << std::optional(at(2026, 6, 10)) << "Dépassé";
        // From 1 June 09:00 to 30 June 00:00 is 28 days and 15 hours, which gives 28.
        QTest::newRow("ahead") << at(2026, 6, 1, 9) << std::optional(at(2026, 6, 30)) << "28 jours";
        QTest::newRow("no end") << at(2026, 6, 1) << std::optional<QDateTime>() << "—";
    }
    void days()
    {
        QFETCH(QDateTime, now);
        QFETCH(std::optional<QDateTime>, end);
        QFETCH(QString, remaining);
        ProjectCreateState state;
        state.plannedEndDate = end;
        QCOMPARE(remainingText(state, now), remaining);
        // The duration depends on the two dates and not on the current time, so it is the same for
        // every row: 1 to 30 June is 29 days, the last day not being counted.
        state.startDate = at(2026, 6, 1);
        state.plannedEndDate = at(2026, 6, 30);
        QCOMPARE(projectDurationText(state), QStringLiteral("29 jours"));
    }

    void milestoneRules_data()
    {
        // A milestone takes its status from a phase whose label matches. Without a match it falls
        // back on a date of the project if it has one, and otherwise stays "À faire".
        QTest::addColumn<QList<Phase>>("phases");
        QTest::addColumn<QString>("milestone");
        QTest::addColumn<QString>("status");
        // The "Gros œuvre" phase is first in the list and done, yet the "Structure" phase decides.
        // The keywords are tried in order over the whole list, so the order of the phases does not
        // settle it.
        QTest::newRow("structure tried first") << QList<Phase> { phaseOf("Gros œuvre bloc A", "DONE"),
            phaseOf("Structure métallique", "IN_PROGRESS") }
                                               << "Structure terminée"
                                               << "En cours";
        // The second keyword is used only when no phase matches the first one.
        QTest::newRow("gros when no structure")
            << QList<Phase> { phaseOf("Gros œuvre bloc A", "DONE") } << "Structure terminée"
            << "Terminé";
        // "Reception" without its accent does not match "Réception", so the finished phase is
        // ignored and the milestone stays to be done.
        QTest::newRow("accents as written")
            << QList<Phase> { phaseOf("Reception provisoire", "DONE") } << "Réception provisoire"
            << "À faire";
        QTest::newRow("accent matched")
            << QList<Phase> { phaseOf("Réception provisoire", "DONE") } << "Réception provisoire"
            << "Terminé";
        // Lateness is looked at before the status: a phase that is DONE and late still shows as
        // late.
        QTest::newRow("late whatever its status")
            << QList<Phase> { phaseOf("Permis modificatif", "DONE", true) } << "Permis obtenu"
            << "En retard";
        // No phase matches, so the date set in the test body decides: 9 June is before the current
        // time of 10 June at noon, hence finished.
        QTest::newRow("second-works end yesterday") << QList<Phase> {} << "Second œuvre terminé"
                                                    << "Terminé";
        // The same fallback the other way round: 1 July is still ahead of 10 June.
        QTest::newRow("planned end ahead") << QList<Phase> {} << "Livraison"
                                           << "À faire";
        // Neither a phase nor a date speaks for this milestone, so it gets the default status.
        QTest::newRow("no fallback date") << QList<Phase> {} << "Fondations terminées"
                                          << "À faire";
    }
    void milestoneRules()
    {
        QFETCH(QList<Phase>, phases);
        QFETCH(QString, milestone);
        QFETCH(QString, status);
        ProjectCreateState state;
        // Every row gets both dates, including the rows with phases. A matching phase must
        // therefore win over the date.
        state.secondWorkEndDate = at(2026, 6, 9);
        state.plannedEndDate = at(2026, 7, 1);
        const QList<Milestone> list = milestones(phases, state, at(2026, 6, 10, 12));
        // The list has seven entries whatever the phases are. The sidebar tests below rely on the
        // same number.
        QCOMPARE(list.size(), 7);
        QCOMPARE(statusOf(list, milestone), status);
    }

    void alerts_data()
    {
        // The positions in this list are read by index in the test body, so the two orders must
        // stay the same.
        QTest::addColumn<QList<std::optional<QDateTime>>>("dates"); // permit, start, 2nd start, 2nd end,
                                                                    // structure end, planned end, keys
        QTest::addColumn<QStringList>("alerts");
        const std::optional<QDateTime> none;
        // A day of June 2026 at midnight, already wrapped as an optional so that it can stand
        // beside the unset dates.
        const auto d = [](int day) { return std::optional(at(2026, 6, day)); };
        // An unset date raises no alert, since each check needs both of its dates.
        QTest::newRow("none set") << QList { none, none, none, none, none, none, none } << QStringList();
        QTest::newRow("permit after start")
            << QList { d(5), d(4), none, none, none, none, none }
            << QStringList { "Le permis de construire est obtenu après le début du "
                             "chantier." };
        // Only a permit strictly later than the start is an inconsistency; 5 June against 5 June
        // passes.
        QTest::newRow("same day is no alert")
            << QList { d(5), d(5), none, none, none, none, none } << QStringList();
        // Permit 9 is after start 1, the second works end on 10 before they start on 20, delivery
        // on 15 precedes the structural end on 25, and the keys on 14 precede delivery. The second
        // works end before delivery, so that message is absent. The expected list also fixes the
        // order of the messages.
        QTest::newRow("all five in order")
            << QList { d(9), d(1), d(20), d(10), d(25), d(15), d(14) }
            << QStringList { "Le permis de construire est obtenu après le début du chantier.",
                   "La date de fin du second œuvre est antérieure à sa date de début.",
                   "La livraison prévisionnelle est antérieure à la fin du gros œuvre.",
                   "La remise des clés est antérieure à la date de livraison prévisionnelle." };
        // Delivery on 15 June precedes the second-works end on 20 June. The other dates are unset,
        // which shows that this check stands on its own.
        QTest::newRow("second end after delivery")
            << QList { none, none, none, d(20), none, d(15), none }
            << QStringList { "La livraison prévisionnelle est antérieure à "
                             "la fin du second œuvre." };
    }
    void alerts()
    {
        QFETCH(QList<std::optional<QDateTime>>, dates);
        QFETCH(QStringList, alerts);
        ProjectCreateState s;
        s.buildingPermitDate = dates[0];
        s.startDate = dates[1];
        s.secondWorkStartDate = dates[2];
        s.secondWorkEndDate = dates[3];
        s.structuralWorkEndDate = dates[4];
        s.plannedEndDate = dates[5];
        s.keyHandoverDate = dates[6];
        QCOMPARE(planningAlerts(s), alerts);
    }

    // ---- the steps against the stand-in ----

    void budgetStepLoadsOnceAfterTheDraft();
    void budgetStepRetriesAFailedLoad();
    void categoryCardTaps();
    void planningStepPhases();
    void aLostPhaseAnswerWritesOnce_data();
    void aLostPhaseAnswerWritesOnce();
    void planningDatesAndAlerts();

    // ---- the phase dialog ----

    void phaseDialogChecks_data();
    void phaseDialogChecks();
    void phaseDialogKeepsThePhase();

private:
    // Opens the wizard for a new project, with no draft yet. The returned pointer is not owned by
    // the caller and is valid until cleanup resets m_window.
    RealEstateProjectCreatePage* openWizard()
    {
        m_window = std::make_unique<NavigatorWindow>(std::make_unique<QWidget>(), 1366);
        m_window->navigator.resize(1366, 768);
        auto wizard = std::make_unique<RealEstateProjectCreatePage>(*m_f->container, std::nullopt);
        // Taken before the move below, which leaves the unique_ptr empty.
        RealEstateProjectCreatePage* page = wizard.get();
        m_window->navigator.push(std::move(wizard));
        m_window->navigator.show();
        // Lets the pending show and layout events run, so tests can rely on visibility and focus.
        QCoreApplication::processEvents();
        return page;
    }
    // The wizard with a saved draft named "Les Pins", on `step`.
    RealEstateProjectCreatePage* savedWizard(int step)
    {
        RealEstateProjectCreatePage* page = openWizard();
        // mutate hands over a copy of the state and takes back the changed one, so the edit is
        // made on the copy and returned.
        page->controller()->mutate([](ProjectCreateState s) {
            s.name = QStringLiteral("Les Pins");
            return s;
        });
        page->draftButton()->click();
        // On failure QTRY_VERIFY executes a bare return, which does not compile in a function
        // returning a pointer. The lambda takes that return; the failure is recorded, and the
        // function still goes on to return the page.
        [&] { QTRY_VERIFY(page->controller()->state().draftProjectId.has_value()); }();
        // The step is opened only once the draft has an id, because the step's data is requested
        // for that project.
        page->setCurrentStep(step);
        QCoreApplication::processEvents();
        return page;
    }
    // Counts logged requests whose path contains the given part, so "/phases" also counts
    // "/phases/5". The method must match exactly, so by default reads are counted and writes are
    // not.
    int requestsTo(const QString& pathPart, const QByteArray& method = "GET") const
    {
        return int(std::ranges::count_if(m_f->server.requests(),
            [&](const auto& r) { return r.method == method && r.path.contains(pathPart); }));
    }

    // Members are destroyed in reverse order, so the window goes before the fixture it depends on,
    // the same order cleanup uses.
    std::unique_ptr<AppFixture> m_f;
    std::unique_ptr<NavigatorWindow> m_window;
};

void TestRealEstateWizardPlan::budgetStepLoadsOnceAfterTheDraft()
{
    RealEstateProjectCreatePage* page = openWizard();
    // The budget step is opened before any draft exists. Budget data belongs to a saved project,
    // so only a placeholder can be shown at this point.
    page->setCurrentStep(2);
    ProjectBudgetStep* step = page->budgetStep();
    QCOMPARE(step->shownState(), QStringLiteral("placeholder"));
    page->controller()->mutate([](ProjectCreateState s) {
        s.name = QStringLiteral("Les Pins");
        return s;
    });
    // The button inside the placeholder saves the draft, and the step must then load by itself,
    // without being opened again.
    QPushButton* now = step->findChild<QPushButton*>(QStringLiteral("projectCreateSaveNow"));
    QVERIFY(now);
    now->click();
    QTRY_COMPARE(step->shownState(), QStringLiteral("content"));
    // Reading the optional directly is fine here: the step reached "content", which it does only
    // once the draft is saved.
    const qint64 id = *page->controller()->state().draftProjectId;
    // The closing slash keeps project 1 from matching the paths of project 12.
    const QString project = QStringLiteral("/projects/%1/").arg(id);
    QCOMPARE(requestsTo(project + QStringLiteral("overview")), 1);
    QCOMPARE(requestsTo(project + QStringLiteral("financial-evolution")), 1);
    QCOMPARE(requestsTo(QStringLiteral("service-expenses")), 1);
    QCOMPARE(requestsTo(QStringLiteral("stock-allocations")), 1);
    QCOMPARE(requestsTo(project + QStringLiteral("budget-lines")), 1);
    // Leaving and coming back, and later changes of the working copy, ask nothing again.
    page->setCurrentStep(1);
    page->setCurrentStep(2);
    page->controller()->mutate([](ProjectCreateState s) {
        s.city = QStringLiteral("Sousse");
        return s;
    });
    // A repeated request could leave a little later. Waiting until traffic has settled gives it
    // time to show up in the counts below.
    QVERIFY(requestsSettled(*m_f));
    QCOMPARE(requestsTo(project + QStringLiteral("overview")), 1);
    QCOMPARE(requestsTo(project + QStringLiteral("budget-lines")), 1);
    auto* side = qobject_cast<BudgetStepSideCards*>(page->sidebarCards(2));
    QVERIFY(side);
    // The draft has no line and no first-step budget, the same case as the "empty" row of the
    // progress test.
    QCOMPARE(side->progressText()->text(), QStringLiteral("0%"));
}

void TestRealEstateWizardPlan::budgetStepRetriesAFailedLoad()
{
    // Added before the wizard opens, because the load starts as soon as the step is shown with a
    // saved draft.
    m_f->server.faults().add(standin::Fault { .method = "GET",
        .path = QStringLiteral("/api/real-estate/projects/*/overview"),
        .kind = standin::FaultKind::status,
        .status = 500 });
    RealEstateProjectCreatePage* page = savedWizard(2);
    ProjectBudgetStep* step = page->budgetStep();
    // One failed request of the bundle is enough to put the whole step in its error state.
    QTRY_COMPARE(step->shownState(), QStringLiteral("bundle_error"));
    QVERIFY(step->errorLabel()->text().startsWith(QStringLiteral("Erreur : ")));
    QCOMPARE(requestsTo(QStringLiteral("/overview")), 1);
    // Not asked again by itself.
    page->setCurrentStep(3);
    page->setCurrentStep(2);
    // Without this wait the count could be read before a wrongly repeated request had been logged.
    QVERIFY(requestsSettled(*m_f));
    QCOMPARE(requestsTo(QStringLiteral("/overview")), 1);
    QPushButton* retry = step->findChild<QPushButton*>(QStringLiteral("budgetStepRetry"));
    QVERIFY(retry && retry->isVisible());
    // The fault is not removed, yet the second load succeeds: it applies to one request only. That
    // is why the retry reaches "content" and the overview count ends at exactly 2.
    retry->click();
    QTRY_COMPARE(step->shownState(), QStringLiteral("content"));
    QCOMPARE(requestsTo(QStringLiteral("/overview")), 2);
}

// What a tap does depends on the lines passed in: none opens the creation dialog, one opens its
// edition, and two or more only give a message. The test then goes through a refused change and
// the partial reload it offers.
void TestRealEstateWizardPlan::categoryCardTaps()
{
    RealEstateProjectCreatePage* page = savedWizard(2);
    ProjectBudgetStep* step = page->budgetStep();
    QTRY_COMPARE(step->shownState(), QStringLiteral("content"));
    const qint64 id = *page->controller()->state().draftProjectId;
    const QString lines = QStringLiteral("/projects/%1/budget-lines").arg(id);

    // No line: the dialog with that category and 0, then the line is created.
    fireAndForget(step->onCategoryCardTap(QStringLiteral("MARKETING"), {}, id));
    QDialog* dialog = nullptr;
    // The inner parentheses hold an assignment: each poll looks for the dialog again, and the
    // pointer is kept once it is found.
    QTRY_VERIFY((dialog = openDialog(QStringLiteral("budget_line_form_dialog"))));
    QCOMPARE(dialog->findChild<QComboBox*>(QStringLiteral("budget_category"))->currentData().toString(),
        QStringLiteral("MARKETING"));
    auto* label = dialog->findChild<QLineEdit*>(QStringLiteral("budget_label"));
    QVERIFY(label);
    label->setText(QStringLiteral("Campagne"));
    dialog->findChild<QLineEdit*>(QStringLiteral("budget_planned"))->setText(QStringLiteral("5000"));
    dialog->findChild<QPushButton*>(QStringLiteral("budget_line_save"))->click();
    // First the write has left, then the step's own list has grown, and last the panel has
    // received it. Each wait covers one stage, so a failure shows where the chain stopped.
    QTRY_COMPARE(requestsTo(lines, "POST"), 1);
    QTRY_COMPARE(step->allBudgetLines().size(), 1);
    // The panel shows the new list too.
    QTRY_COMPARE(step->panel()->inputs().lines.size(), 1);

    // Two lines: said, nothing opened.
    const QList<Line> two { step->allBudgetLines().first(), step->allBudgetLines().first() };
    fireAndForget(step->onCategoryCardTap(QStringLiteral("CONSTRUCTION"), two, id));
    QTRY_COMPARE(shownSnackbar(step),
        QStringLiteral("Construction contient déjà 2 postes détaillés — modifiez-les "
                       "dans le tableau ci-dessous."));
    // Checked after the message has appeared, so the tap has already been dealt with and a dialog
    // would be visible by now.
    QVERIFY(!openDialog(QStringLiteral("budget_line_form_dialog")));

    // One line: its edition.
    fireAndForget(
        step->onCategoryCardTap(QStringLiteral("MARKETING"), { step->allBudgetLines().first() }, id));
    QTRY_VERIFY((dialog = openDialog(QStringLiteral("budget_line_form_dialog"))));
    // The title tells the edition from the creation dialog, as both share one object name.
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Modifier le poste"));
    dialog->close();

    // A 409 on a change offers "Actualiser", which reloads the lines and not the rest.
    m_f->server.faults().add(standin::Fault { .method = "*",
        .path = QStringLiteral("/api/real-estate/projects/*/budget-lines/**"),
        .kind = standin::FaultKind::status,
        .status = 409 });
    // Earlier steps have already loaded lines and overview, so the check is on the increase from
    // here. Only reads are counted, which keeps a refused write out of the figure.
    const int loads = requestsTo(lines);
    const int overviews = requestsTo(QStringLiteral("/overview"));
    fireAndForget(
        step->actions()->transitionBudgetLine(step->allBudgetLines().first(), QStringLiteral("LOCKED")));
    QTRY_COMPARE(shownSnackbar(step),
        QStringLiteral(
            "Le budget a été modifié par un autre utilisateur. Actualisez les données avant de réessayer."));
    QPushButton* refresh = nullptr;
    // The search covers the whole window, and buttons of earlier messages may still exist there,
    // so the visible one is picked.
    for (QPushButton* b : step->window()->findChildren<QPushButton*>(QStringLiteral("snackbarAction")))
        if (b->isVisible())
            refresh = b;
    QVERIFY(refresh);
    QCOMPARE(refresh->text(), QStringLiteral("Actualiser"));
    refresh->click();
    QTRY_COMPARE(requestsTo(lines), loads + 1);
    // An unchanged overview count shows that refreshing after a conflict reloads the lines alone
    // and not the whole bundle.
    QCOMPARE(requestsTo(QStringLiteral("/overview")), overviews);

    auto* side = qobject_cast<BudgetStepSideCards*>(page->sidebarCards(2));
    // The refused change neither added nor removed a line, so the sidebar still counts the one
    // created above.
    QTRY_COMPARE(side->row(QStringLiteral("Nombre de postes"))->value(), QStringLiteral("1"));
}

void TestRealEstateWizardPlan::planningStepPhases()
{
    RealEstateProjectCreatePage* page = savedWizard(3);
    ProjectPlanningStep* step = page->planningStep();
    // The content pointer stays null until the step has something to show, so it has to be polled
    // before anything is looked up inside it.
    QTRY_VERIFY(step->content());
    const qint64 id = *page->controller()->state().draftProjectId;
    const QString phases = QStringLiteral("/projects/%1/phases").arg(id);

    fireAndForget(step->openAddPhase(id));
    QDialog* dialog = nullptr;
    QTRY_VERIFY((dialog = openDialog(QStringLiteral("phase_form_dialog"))));
    dialog->findChild<QLineEdit*>(QStringLiteral("phase_label"))
        ->setText(QStringLiteral("Gros œuvre bloc A"));
    dialog->findChild<QPushButton*>(QStringLiteral("phase_save"))->click();
    QTRY_COMPARE(requestsTo(phases, "POST"), 1);
    // The new phase must come back into the step's list, and from there reach the sidebar count
    // checked below.
    QTRY_COMPARE(step->phases().size(), 1);
    auto* side = qobject_cast<PlanningStepSideCards*>(page->sidebarCards(3));
    QTRY_COMPARE(side->row(QStringLiteral("Nombre de phases"))->value(), QStringLiteral("1"));
    // Milestones are a fixed set, so adding a phase does not change their number.
    QCOMPARE(side->row(QStringLiteral("Nombre de jalons"))->value(), QStringLiteral("7"));

    // The question names the phase; "Annuler" sends nothing.
    QToolButton* remove = nullptr;
    // The button belongs to a row that appears with the refreshed content, hence the polling.
    QTRY_VERIFY((remove = step->content()->findChild<QToolButton*>(QStringLiteral("planningPhaseDelete"))));
    remove->click();
    QDialog* asked = nullptr;
    QTRY_VERIFY((asked = openDialog(QStringLiteral("phase_delete_confirmation"))));
    QVERIFY(std::ranges::any_of(asked->findChildren<QLabel*>(),
        [](const QLabel* l) { return l->text() == u"Supprimer la phase \"Gros œuvre bloc A\" ?"; }));
    asked->findChild<QPushButton*>(QStringLiteral("phase_delete_confirmation_cancel"))->click();
    QTRY_VERIFY(!openDialog(QStringLiteral("phase_delete_confirmation")));
    // A count of zero proves something only after traffic has settled; before that, a deletion
    // could still be on its way.
    QVERIFY(requestsSettled(*m_f));
    QCOMPARE(requestsTo(phases, "DELETE"), 0);

    // A failed deletion is said; the list stays.
    m_f->server.faults().add(standin::Fault { .method = "DELETE",
        .path = QStringLiteral("/api/real-estate/projects/*/phases/*"),
        .kind = standin::FaultKind::status,
        .status = 500 });
    // The button is looked up again and not reused, because a rebuilt list would have destroyed
    // the earlier one.
    QTRY_VERIFY((remove = step->content()->findChild<QToolButton*>(QStringLiteral("planningPhaseDelete"))));
    remove->click();
    QTRY_VERIFY((asked = openDialog(QStringLiteral("phase_delete_confirmation"))));
    asked->findChild<QPushButton*>(QStringLiteral("phase_delete_confirmation_confirm"))->click();
    QTRY_VERIFY(!shownSnackbar(step).isEmpty());
    // The row leaves the list only after a successful deletion, so after the 500 the phase is
    // still there.
    QCOMPARE(step->phases().size(), 1);
}

void TestRealEstateWizardPlan::aLostPhaseAnswerWritesOnce_data()
{
    QTest::addColumn<QString>("write"); // "add" or "delete"
    // The fault kind travels as an int, which a test column holds without registering the enum as
    // a metatype, and is cast back in the test body.
    QTest::addColumn<int>("fault");
    QTest::newRow("add, carried out, answer lost: read back") << "add" << int(standin::FaultKind::reset);
    QTest::newRow("add, refused with 503 before the write: typed again, sent once")
        << "add" << int(standin::FaultKind::status);
    QTest::newRow("delete, carried out, answer lost: read back")
        << "delete" << int(standin::FaultKind::reset);
}

// One phase added or removed however the answer is lost: read back, or retried under its key.
void TestRealEstateWizardPlan::aLostPhaseAnswerWritesOnce()
{
    QFETCH(QString, write);
    QFETCH(int, fault);
    RealEstateProjectCreatePage* page = savedWizard(3);
    ProjectPlanningStep* step = page->planningStep();
    QTRY_VERIFY(step->content());
    const qint64 id = *page->controller()->state().draftProjectId;
    const QString phases = QStringLiteral("/api/real-estate/projects/%1/phases").arg(id);
    // A failing QTRY_VERIFY leaves only this lambda and not the test. The checks after the call
    // are what stop the test in that case.
    const auto add = [&] {
        fireAndForget(step->openAddPhase(id));
        QDialog* dialog = nullptr;
        QTRY_VERIFY((dialog = openDialog(QStringLiteral("phase_form_dialog"))));
        dialog->findChild<QLineEdit*>(QStringLiteral("phase_label"))
            ->setText(QStringLiteral("Gros œuvre bloc A"));
        dialog->findChild<QPushButton*>(QStringLiteral("phase_save"))->click();
    };
    const auto remove = [&] {
        QToolButton* button = nullptr;
        QTRY_VERIFY(
            (button = step->content()->findChild<QToolButton*>(QStringLiteral("planningPhaseDelete"))));
        button->click();
        QDialog* asked = nullptr;
        QTRY_VERIFY((asked = openDialog(QStringLiteral("phase_delete_confirmation"))));
        asked->findChild<QPushButton*>(QStringLiteral("phase_delete_confirmation_confirm"))->click();
    };
    // The deletion row needs a phase to remove. It is created before the fault is set, so the
    // creation goes through undisturbed.
    if (write == u"delete") {
        add();
        QTRY_COMPARE(step->phases().size(), 1);
    }
    // A creation goes to the collection and a deletion to the phase itself, so the fault and the
    // count below aim at that one address.
    const QString path
        = write == u"add" ? phases : phases + QStringLiteral("/%1").arg(*step->phases().first().id);
    const QByteArray method = write == u"add" ? "POST" : "DELETE";
    m_f->server.faults().add(
        standin::Fault { .method = method, .path = path, .kind = standin::FaultKind(fault), .status = 503 });
    // The requests themselves are returned, not just their number, because their headers are
    // compared further down.
    const auto sent = [&] { return m_f->server.requestsTo(path, method); };
    write == u"add" ? add() : remove();
    QTRY_COMPARE(sent().size(), 1);
    // After a 503 the page cannot tell whether the write took place and says so. Typing the same
    // phase again must reuse the first Idempotency-Key, so that a server which had already carried
    // out the first attempt could recognise the second as the same write.
    if (fault == int(standin::FaultKind::status)) {
        QTRY_VERIFY(shownSnackbar(step).contains(QStringLiteral("n'est pas confirmé")));
        add();
        QTRY_COMPARE(sent().size(), 2);
        QCOMPARE(sent().last().header("Idempotency-Key"), sent().first().header("Idempotency-Key"));
    }
    const qsizetype stored = m_f->server.book<standin::RealEstateBook>()
                                 .where(standin::demo::companyCode.toString(),
                                     standin::RealEstateBook::Kind::phase, QStringLiteral("projectId"), id)
                                 .size();
    QCOMPARE(stored, write == u"add" ? 1 : 0);
    QTRY_COMPARE(step->phases().size(), write == u"add" ? 1 : 0);
    // After a cut connection the page finds the outcome by reading the phases again, so it must
    // not claim that the result is unconfirmed. Only the 503 row may show that message.
    QVERIFY(!shownSnackbar(step).contains(QStringLiteral("confirmé"))
        || fault == int(standin::FaultKind::status));
    // A cut request never gets a status.
    m_f->server.clearLog();
}

void TestRealEstateWizardPlan::planningDatesAndAlerts()
{
    RealEstateProjectCreatePage* page = savedWizard(3);
    ProjectPlanningStep* step = page->planningStep();
    QTRY_VERIFY(step->content());
    // All date cards share one object name, so they are told apart by their "label" property. Null
    // means there is no such card.
    const auto card = [&](const QString& label) -> QWidget* {
        for (QWidget* w : step->content()->findChildren<QWidget*>(QStringLiteral("planningDateCard")))
            if (w->property("label").toString() == label)
                return w;
        return nullptr;
    };
    // Picks a day through the real dialog and first checks the day it opens on, which is today for
    // an unset date.
    const auto pick = [&](const QString& label, QDate day, QDate shownFirst) {
        QWidget* target = card(label);
        QVERIFY2(target, qPrintable(label));
        // From the keyboard, as from a click.
        target->setFocus();
        QTest::keyClick(target, Qt::Key_Return);
        DayPickerDialog* picker = nullptr;
        QTRY_VERIFY((picker = step->findChild<DayPickerDialog*>()));
        QCOMPARE(picker->calendar()->selectedDate(), shownFirst);
        // The picker's range is fixed, whatever dates are already set.
        QCOMPARE(picker->calendar()->minimumDate(), QDate(2000, 1, 1));
        QCOMPARE(picker->calendar()->maximumDate(), QDate(2100, 1, 1));
        picker->calendar()->setSelectedDate(day);
        picker->accept();
        // The old dialog must be gone before the next pick, or findChild would return it again and
        // the new day would go to the wrong picker.
        QTRY_VERIFY(!step->findChild<DayPickerDialog*>());
    };
    // Read from the fixture's clock, which the test does not move, so the value cannot change at
    // midnight.
    const QDate today = m_f->scheduler.now().date();
    pick(QStringLiteral("Début chantier"), QDate(2026, 6, 1), today);
    pick(QStringLiteral("Livraison prévisionnelle"), QDate(2026, 6, 30), today);
    // The permit on 5 June is later than the start on 1 June, on purpose: this pair produces the
    // alert checked below.
    pick(QStringLiteral("Permis de construire"), QDate(2026, 6, 5), today);
    const ProjectCreateState& state = page->controller()->state();
    // A picked day is stored as midnight local time.
    QCOMPARE(state.startDate, std::optional(at(2026, 6, 1)));
    QCOMPARE(state.plannedEndDate, std::optional(at(2026, 6, 30)));
    // A set date opens on itself; dismissing keeps it.
    card(QStringLiteral("Début chantier"))->setFocus();
    // Space must open the picker just as Return does in the helper above.
    QTest::keyClick(card(QStringLiteral("Début chantier")), Qt::Key_Space);
    DayPickerDialog* picker = nullptr;
    QTRY_VERIFY((picker = step->findChild<DayPickerDialog*>()));
    QCOMPARE(picker->calendar()->selectedDate(), QDate(2026, 6, 1));
    picker->reject();
    QTRY_VERIFY(!step->findChild<DayPickerDialog*>());
    // The state is read again after the rejection, to show that the earlier date was left alone.
    QCOMPARE(page->controller()->state().startDate, std::optional(at(2026, 6, 1)));

    QStringList cards;
    // The alert cards are rebuilt after the state changes, so they are awaited before being read.
    QTRY_VERIFY(!step->content()->findChildren<QWidget*>(QStringLiteral("planningAlert")).isEmpty());
    for (QWidget* w : step->content()->findChildren<QWidget*>(QStringLiteral("planningAlert")))
        cards << w->property("title").toString() + QStringLiteral(": ") + w->property("text").toString();
    // The inconsistency comes before the duration. The duration is 29 days, from 1 to 30 June, the
    // figure the sidebar must repeat.
    QCOMPARE(cards,
        (QStringList { "Incohérence détectée: Le permis de construire est obtenu après le début du chantier.",
            "Durée totale du projet: 29 jours (du 01/06/2026 au 30/06/2026)" }));
    auto* side = qobject_cast<PlanningStepSideCards*>(page->sidebarCards(3));
    QCOMPARE(side->row(QStringLiteral("Durée totale du projet"))->value(), QStringLiteral("29 jours"));
    QCOMPARE(side->row(QStringLiteral("Date de livraison"))->value(), QStringLiteral("30/06/2026"));
    QCOMPARE(side->row(QStringLiteral("Nombre de jalons"))->value(), QStringLiteral("7"));
    // The nodes of the set dates are filled; the connectors after them too.
    QList<bool> nodes;
    for (QWidget* w : step->content()->findChildren<QWidget*>(QStringLiteral("planningNode")))
        nodes << w->property("set").toBool();
    // Eight nodes, three of them set, one for each date picked above. Seven connectors join the
    // eight nodes.
    QCOMPARE(nodes, (QList<bool> { false, true, true, false, false, false, true, false }));
    QCOMPARE(step->content()->findChildren<QWidget*>(QStringLiteral("planningConnector")).size(), 7);
}

void TestRealEstateWizardPlan::phaseDialogChecks_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("endOffset"); // days after the start; -100: no dates
    QTest::addColumn<QString>("refusal"); // empty: accepted
    // A label of spaces only counts as missing, so the required check looks past the blanks.
    QTest::newRow("spaces") << "   " << -100 << "Le nom de la phase est obligatoire.";
    QTest::newRow("end a day before")
        << "Fondations" << -1 << "La date de fin ne peut pas être antérieure à la date de début.";
    // A phase may start and end on the same day; only an end strictly before the start is refused.
    QTest::newRow("same day") << "Fondations" << 0 << "";
    // Both dates are optional, and leaving them out must not set off the order check.
    QTest::newRow("only a label") << "Fondations" << -100 << "";
}

void TestRealEstateWizardPlan::phaseDialogChecks()
{
    QFETCH(QString, label);
    QFETCH(int, endOffset);
    QFETCH(QString, refusal);
    QWidget host;
    host.resize(800, 600);
    host.show();
    // The dialog is declared after its host and so is destroyed first. Passing no phase makes it a
    // creation for project 7.
    PhaseFormDialog dialog(*m_f->container, 7, std::nullopt, &host);
    dialog.show();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Nouvelle phase"));
    dialog.labelField()->setText(label);
    if (endOffset != -100) {
        dialog.setStartDate(QDate(2026, 6, 10));
        dialog.setEndDate(QDate(2026, 6, 10).addDays(endOffset));
    }
    // Called directly instead of through the button, so the checks run without depending on a
    // click.
    dialog.save();
    if (!refusal.isEmpty()) {
        // A refusal leaves no result, keeps the dialog open and leaves the typed text as it was,
        // spaces included, so the user can correct it.
        QVERIFY(!dialog.result());
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.labelField()->text(), label);
        QTRY_COMPARE(shownSnackbar(&dialog), refusal);
        return;
    }
    QVERIFY(dialog.result());
    const Phase& phase = *dialog.result();
    // The project id comes from the constructor. The rest are the defaults of a new phase, and its
    // id stays empty because the dialog only describes the phase.
    QCOMPARE(phase.projectId, 7);
    QCOMPARE(phase.label, label);
    QCOMPARE(phase.status, QStringLiteral("TODO"));
    QCOMPARE(phase.position, 0);
    QVERIFY(!phase.id && !phase.responsible && !phase.comments && !phase.late);
    // With no date picked the start stays empty and is not filled in with today.
    QCOMPARE(phase.startDate.has_value(), endOffset != -100);
}

// Saving without a change must hand back the fields the dialog was given, including the id and the
// position, or an edit would lose them. The exception is the late flag.
void TestRealEstateWizardPlan::phaseDialogKeepsThePhase()
{
    QWidget host;
    host.show();
    Phase phase = phaseOf(QStringLiteral("Structure"), QStringLiteral("IN_PROGRESS"), true);
    phase.id = 42;
    phase.projectId = 7;
    phase.position = 3;
    phase.responsible = QStringLiteral("Entreprise Ben Salah");
    {
        // This block destroys the first dialog before a second one opens on the same host and the
        // same phase.
        PhaseFormDialog dialog(*m_f->container, 7, phase, &host);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Modifier la phase"));
        QCOMPARE(dialog.responsibleField()->value(), QStringLiteral("Entreprise Ben Salah"));
        dialog.save();
        QVERIFY(dialog.result());
        QCOMPARE(dialog.result()->id, std::optional<qint64>(42));
        QCOMPARE(dialog.result()->position, 3);
        QCOMPARE(dialog.result()->status, QStringLiteral("IN_PROGRESS"));
        QCOMPARE(
            dialog.result()->responsible, std::optional<QString>(QStringLiteral("Entreprise Ben Salah")));
        // The phase went in as late and comes out not late: the flag is not carried over from the
        // input into the saved phase.
        QVERIFY(!dialog.result()->late);
    }
    PhaseFormDialog dialog(*m_f->container, 7, phase, &host);
    dialog.show();
    // Clearing the field must produce an absent responsible and not an empty text, since the
    // figures elsewhere treat any value present as filled in.
    dialog.responsibleField()->clearButton()->click();
    dialog.save();
    QVERIFY(dialog.result());
    QVERIFY(!dialog.result()->responsible);
}

// Creates the QApplication that the widgets need and runs the class. The include after it brings
// in the code moc generates for a Q_OBJECT class defined in a .cpp file.
QTEST_MAIN(TestRealEstateWizardPlan)
#include "test_real_estate_wizard_plan.moc"
