// A project's budget: the panel's figures, table, overview and real costs over small line sets; the
// line dialog's checks, live alert and result; the sheet's budget tab, history and activities tabs
// against the stand-in (adding, editing, deleting, moving a line, the conflict of the shared line).
#include "common/money/parse_amount.h"
#include "common/widgets/generic_list/elided_label.h"
#include "common/widgets/ui_locale.h"
#include "core/navigation/feature_context.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "features/analytics/presentation/public/analytics_charts.h"
#include "features/real_estate/controllers/real_estate_controller_providers.h"
#include "features/real_estate/data/real_estate_project_model.h"
#include "features/real_estate/presentation/pages/project_budget_tab.h"
#include "features/real_estate/presentation/pages/project_history_tabs.h"
#include "features/real_estate/presentation/pages/real_estate_project_detail_page.h"
#include "features/real_estate/presentation/project_create/employee_picker_field.h"
#include "features/real_estate/presentation/public/real_estate_feature.h"
#include "features/real_estate/presentation/widgets/budget/budget_line_table.h"
#include "features/real_estate/presentation/widgets/budget/budget_overview_sub_tab.h"
#include "features/real_estate/presentation/widgets/budget_costs_panel.h"
#include "features/real_estate/presentation/widgets/budget_line_form_dialog.h"
#include "features/real_estate/presentation/widgets/overview_tiles.h"
#include "features/real_estate/presentation/widgets/responsive_rows.h"
#include "standin/books/real_estate_book.h"
#include "standin/demo_data.h"
#include "standin/faults.h"
#include "support/app_fixture.h"
#include "support/list_probe.h"
#include "support/snackbar_probe.h"
#include "support/test_output.h"
#include "support/widget_probe.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <memory>
#include <stdexcept>

using namespace zantiro;
using namespace zantiro::test;
using Line = RealEstateProjectBudgetLine;
using Kind = standin::RealEstateBook::Kind;

namespace {

constexpr qint64 kJasmins = standin::RealEstateBook::kJasmins;
constexpr qint64 kCarthage = standin::RealEstateBook::kCarthage;
const QString kApi = QStringLiteral("/api/real-estate");
const QString kConflictText = QStringLiteral(
    "Le budget a été modifié par un autre utilisateur. Actualisez les données avant de réessayer.");

using Amount = std::optional<double>;

Line lineOf(qint64 id, const QString& category, double planned, Amount actual = {}, Amount committed = {},
    const char* status = "ACTIVE", std::optional<qint64> parent = {})
{
    Line l;
    l.id = id;
    l.projectId = kJasmins;
    l.category = category;
    l.label = QStringLiteral("Poste %1").arg(id);
    l.plannedAmount = planned;
    l.actualAmount = actual;
    l.committedAmount = committed;
    // A null status leaves the lifecycle unset, a case of its own in the row actions: the line can
    // be edited but its menu holds no transition.
    if (status)
        l.lifecycleStatus = QString::fromLatin1(status);
    l.parentLineId = parent;
    return l;
}

const QString kBuild = QStringLiteral("CONSTRUCTION");
const QString kLand = QStringLiteral("LAND");

// Amounts formatted for French carry a narrow no-break space or a no-break space where the
// expected texts have a typed space. Both are turned into ordinary spaces, so "1 000,000 TND" can
// be compared as written here.
QString plain(QString text)
{
    text.replace(QChar(0x202F), QLatin1Char(' '));
    text.replace(QChar(0x00A0), QLatin1Char(' '));
    return text;
}

// Finds a figure by its exact French label anywhere under root, or gives null. The label has to
// match the locale set in initTestCase.
KpiTile* tileOf(QWidget* root, const QString& label)
{
    for (KpiTile* tile : root->findChildren<KpiTile*>())
        if (tile->params().label == label)
            return tile;
    return nullptr;
}

QString valueOf(QWidget* root, const QString& label)
{
    KpiTile* tile = tileOf(root, label);
    return tile ? plain(tile->params().value) : QStringLiteral("<none>");
}

// Gives an empty string both for a tile without a detail and for no tile at all. Compare the value
// as well, as keyFigures does, to tell the two apart.
QString detailOf(QWidget* root, const QString& label)
{
    KpiTile* tile = tileOf(root, label);
    return tile && tile->params().detail ? plain(*tile->params().detail) : QString();
}

// The rows of that name the table shows (archived lines have a row kept hidden while the switch
// is off).
QList<QWidget*> shownRows(QWidget* root, const QString& name)
{
    // Visibility is asked relative to root, so a row counts as shown even when root itself is not
    // on screen, while a row hidden by the archived switch does not. A null name matches every
    // descendant widget, which tableTexts relies on.
    QList<QWidget*> out;
    for (QWidget* row : root->findChildren<QWidget*>(name))
        if (row->isVisibleTo(root))
            out.append(row);
    return out;
}

// The row of the table shown for the line with that id.
QWidget* rowOf(QWidget* root, qint64 id)
{
    // Goes through shownRows, so null means "no such line on show": the row of an archived line
    // may exist and still not be found. Tests use that null to check that a line is hidden.
    for (QWidget* row : shownRows(root, QStringLiteral("budget_line_row")))
        if (row->property("lineId").toLongLong() == id)
            return row;
    return nullptr;
}

QWidget* rowLabelled(QWidget* root, const QString& label)
{
    for (QWidget* row : shownRows(root, QStringLiteral("budget_line_row")))
        if (auto* name = row->findChild<ElidedLabel*>(QStringLiteral("budget_line_label"));
            name && name->text() == label)
            return row;
    return nullptr;
}

// Reads the transitions without opening the menu. A row with no menu button gives an empty list,
// so an archived line and a line without status compare equal to "no entries".
QStringList menuEntries(QWidget* row)
{
    QStringList out;
    if (auto* more = row->findChild<QToolButton*>(QStringLiteral("budget_status_menu")))
        for (QAction* a : more->menu()->actions())
            out << a->text();
    return out;
}

// Triggers the menu's action directly, with no popup to open or close. QVERIFY here leaves this
// helper and not the calling test, and a text matching no entry triggers nothing, so callers check
// the effect that follows.
void chooseEntry(QWidget* row, const QString& text)
{
    auto* more = row->findChild<QToolButton*>(QStringLiteral("budget_status_menu"));
    QVERIFY(more);
    for (QAction* a : more->menu()->actions())
        if (a->text() == text)
            a->trigger();
}

// Returns the category codes, such as "LAND", and not the translated titles, in the order the rows
// are found under root.
QStringList categoryRows(QWidget* root)
{
    QStringList out;
    for (QWidget* row : shownRows(root, QStringLiteral("budget_category_row")))
        out << row->property("category").toString();
    return out;
}

// Finds a visible dialog by object name among the application's windows, since dialogs are windows
// even when they have a parent. A closed dialog may live on until its deferred deletion, hence the
// visibility check. Null while there is none lets callers poll it inside QTRY_VERIFY.
QDialog* openDialog(const char* name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QDialog*>(w);
            d && d->isVisible() && d->objectName() == QLatin1StringView(name))
            return d;
    return nullptr;
}

// A budget panel on its own, with a host that only records what the panel asks for. The callbacks
// capture this struct's address, so an instance has to stay where it was built; the tests keep it
// as a local variable.
struct Panel {
    std::unique_ptr<BudgetCostsPanel> panel;
    QList<Line> added, edited, deleted, subLines;
    // The line's id and the status it is asked to move to, in the order of the requests.
    QList<QPair<qint64, QString>> moves;

    explicit Panel(BudgetPanelInputs inputs, int width = 1200)
    {
        // Adding carries no line, so an empty one is recorded just to be counted. The other
        // callbacks keep the line they are given, and the transition reads its id, so lines put in
        // a Panel must be numbered.
        BudgetPanelActions actions {
            .onAddLine = [this] { added.append(Line {}); },
            .onEditLine = [this](const Line& l) { edited.append(l); },
            .onDeleteLine = [this](const Line& l) { deleted.append(l); },
            .onAddSubLine = [this](const Line& l) { subLines.append(l); },
            .onTransition =
                [this](const Line& l, const QString& t) {
                    moves.append({ *l.id, t });
                },
        };
        panel = std::make_unique<BudgetCostsPanel>(std::move(inputs), std::move(actions));
        panel->resize(width, 700);
        panel->show();
        // Lets the show and first layout events run, so sizes and visibility can be read as soon
        // as the constructor returns.
        QCoreApplication::processEvents();
    }
    // Switches to the sub-tab first, then hands out its content, with a turn of the event loop
    // between the two so the page is laid out. Tests ask for the content again after giving the
    // panel new inputs.
    QWidget* page(int tab)
    {
        panel->setSubTab(tab);
        QCoreApplication::processEvents();
        return panel->subTabContent(tab);
    }
};

// Leaving the overview out stands for "not loaded yet": the margin then shows a dash and the
// summary its loading text. The other inputs keep their defaults.
BudgetPanelInputs inputsOf(QList<Line> lines, std::optional<RealEstateProjectOverview> overview = {})
{
    BudgetPanelInputs in;
    in.lines = std::move(lines);
    in.overview = overview;
    return in;
}

} // namespace

class TestRealEstateBudget : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs initTestCase ahead of the test functions whatever the order of the slots, so
    // this test finds the theme and the locale in place although it is declared first.
    void theLineFormRefusesWithATextButton();
    void initTestCase()
    {
        // Set once for the whole run. Texts and amounts are compared in French, so a test that
        // changes the application's locale or layout direction has to put it back.
        AppTheme::apply(*qApp);
        applyUiLocale(QLocale(QLocale::French, QLocale::France));
    }
    void init();
    void cleanup();

    // The figures of a line and of the panel.
    void forecastAtCompletion_data();
    void forecastAtCompletion();
    void health_data();
    void health();
    void keyFigures_data();
    void keyFigures();
    void keyFiguresFlowInRows_data();
    void keyFiguresFlowInRows();
    void draftsAndArchivedLines();
    void theArchivedSwitchLeavesNoRowStale();
    void theArchivedSwitchKeepsTheKeyboardPlace();
    void archivedRowsShownAreDrawn();
    void subTabAndArchivedSurviveNewInputs();

    // The table.
    void rowActionsFollowTheLifecycle_data();
    void rowActionsFollowTheLifecycle();
    void actionsReachTheHost();
    void theTableFitsItsCard_data();
    void theTableFitsItsCard();
    void hierarchyBadge_data();
    void hierarchyBadge();

    // Overview, alerts, real costs, placeholders.
    void alerts_data();
    void alerts();
    void overviewSummaryAndDonut();
    void overviewColumnsFrom980();
    void realCostsNewestFirst();
    void placeholders();

    // The line dialog.
    void dialogRefusesInOrder_data();
    void dialogRefusesInOrder();
    void dialogStartsFromTheLine();
    void dialogParentsAndTitle();
    void liveAlert_data();
    void liveAlert();
    void overQuestion();
    void responsibleAsksTheEmployeesAtEachOpening();

    // The sheet's tabs against the stand-in.
    void emptyBudgetOffersTheFirstLine();
    void addsALineUnderTheSheetsProject();
    void editsUnderTheLinesProject();
    void readOnlyLinesAreNotEditedNorDeleted();
    void unlockAsksFirst_data();
    void unlockAsksFirst();
    void sharedLineShowsTheConflict();
    void deletion();
    void lostAnswersWriteOnce_data();
    void lostAnswersWriteOnce();
    void aLostLineAnswerKeepsTheDialogAsTyped_data();
    void aLostLineAnswerKeepsTheDialogAsTyped();
    void historyAndActivitiesShareOneRequest();
    void activityViewsShowTheirState_data();
    void activityViewsShowTheirState();
    void aFailedLoadIsSaidInTheTab();
    void screenshots();

private:
    RealEstateProject projectOf(qint64 id) const;
    RealEstateProjectDetailPage* openSheet(qint64 id, int tab);
    // Null until the page has a budget tab. Tests call this again after a write or a reload
    // instead of holding on to the earlier pointer.
    BudgetCostsPanel* panelOf(RealEstateProjectDetailPage* page) const
    {
        return page->budgetTab() ? page->budgetTab()->panel() : nullptr;
    }
    // Counts the logged requests for one path and method since the log was last empty. Tests take
    // the count before an action and compare it afterwards; the cast to int gives QCOMPARE two
    // operands of the same type.
    int requestsTo(const QString& path, QByteArrayView method) const
    {
        return int(m_f->server.requestsTo(path, method).size());
    }

    // The context refers to the fixture's container and navigation, and the window holds pages
    // built on that container. Declared in this order they would be destroyed in the reverse one,
    // which cleanup also follows by hand.
    std::unique_ptr<AppFixture> m_f;
    std::unique_ptr<FeatureContext> m_context;
    std::unique_ptr<NavigatorWindow> m_window;
};

// The clock is manual, so anything timed by the scheduler waits for a test to advance it. The demo
// token is stored before any page is opened, and the feature is registered on the new context.
void TestRealEstateBudget::init()
{
    m_f = std::make_unique<AppFixture>(AppFixtureOptions { .manualClock = true });
    m_f->storeDemoAdminToken();
    m_context = std::make_unique<FeatureContext>(*m_f->container, m_f->navigation);
    registerRealEstateFeature(*m_context);
}

void TestRealEstateBudget::cleanup()
{
    // Waits until every logged request has a status, 0 meaning unanswered, so no answer comes back
    // to objects already destroyed. A request cut on purpose keeps status 0 for good, which is why
    // tests using such a fault empty the log at their end.
    const bool settled = QTest::qWaitFor([&] {
        return std::ranges::all_of(m_f->server.requests(), [](const auto& r) { return r.status != 0; });
    });
    // A test that stopped at a failed check may leave its dialog open. It is closed here so that
    // openDialog does not find it in the next test.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QDialog*>(w) && w->isVisible())
            w->close();
    // The navigation points to the navigator inside m_window, so it is cleared before that window
    // is destroyed.
    m_f->navigation.setNavigator(nullptr);
    m_window.reset();
    // Widgets released with deleteLater wait for the event loop. Delivering those deletions now
    // destroys them while the context and the container still exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_context.reset();
    m_f.reset();
    // Checked last because QVERIFY returns from the function on failure: any earlier, an
    // unanswered request would leave the window and fixture in place for the next test.
    QVERIFY(settled);
}

RealEstateProject TestRealEstateBudget::projectOf(qint64 id) const
{
    const std::optional<QJsonObject> record = m_f->server.book<standin::RealEstateBook>().find(
        standin::demo::companyCode.toString(), Kind::project, id);
    return RealEstateProjectModel::fromJson(*record);
}

// Returns at once, before the page's data has arrived, so callers wait on shownState first. The
// window owns the page, so the pointer is good until cleanup or another openSheet, which replaces
// the window.
RealEstateProjectDetailPage* TestRealEstateBudget::openSheet(qint64 id, int tab)
{
    auto* page = new RealEstateProjectDetailPage(*m_f->container, projectOf(id), tab);
    m_window = std::make_unique<NavigatorWindow>(std::unique_ptr<QWidget>(page), 1366);
    m_window->navigator.resize(1366, 768);
    m_f->navigation.setNavigator(&m_window->navigator);
    return page;
}

// --- Figures -------------------------------------------------------------------------------------

void TestRealEstateBudget::forecastAtCompletion_data()
{
    // The rule behind the rows: with an actual or a committed amount present, the forecast is
    // their sum, a missing one counting for 0. With neither, it is the planned amount, 400 in the
    // test. Presence decides and not value, so an actual of 0 gives 0 and not 400.
    QTest::addColumn<Amount>("actual");
    QTest::addColumn<Amount>("committed");
    QTest::addColumn<double>("forecast");
    QTest::newRow("actual only") << Amount(100) << Amount() << 100.0;
    QTest::newRow("committed only") << Amount() << Amount(50) << 50.0;
    QTest::newRow("both") << Amount(100) << Amount(50) << 150.0;
    QTest::newRow("neither: the planned amount") << Amount() << Amount() << 400.0;
    QTest::newRow("actual 0 counts as tracked") << Amount(0) << Amount() << 0.0;
}

void TestRealEstateBudget::forecastAtCompletion()
{
    QFETCH(Amount, actual);
    QFETCH(Amount, committed);
    QFETCH(double, forecast);
    const Line l = lineOf(1, kBuild, 400, actual, committed);
    QCOMPARE(budget::forecastAtCompletion(l), forecast);
    // Variance is planned minus forecast. With 100 spent and 50 committed it is 400 - 150 = 250;
    // with nothing tracked it is 0.
    QCOMPARE(budget::varianceAtCompletion(l), 400 - forecast);
}

void TestRealEstateBudget::health_data()
{
    // Health follows forecast divided by planned: good below 0.8, warning from 0.8 up to and
    // including 1, critical above 1. No committed amount is given here, so the forecast is the
    // actual amount, or the plan when there is none.
    QTest::addColumn<double>("planned");
    QTest::addColumn<Amount>("actual");
    QTest::addColumn<int>("health");
    QTest::addColumn<double>("bar");
    using H = budget::Health;
    // A planned amount of 0 gives no ratio, so the line stays pending with an empty bar even with
    // 500 spent.
    QTest::newRow("planned 0, spent") << 0.0 << Amount(500) << int(H::pending) << 0.0;
    QTest::newRow("80 % exactly") << 1000.0 << Amount(800) << int(H::warning) << 0.8;
    QTest::newRow("100 %") << 1000.0 << Amount(1000) << int(H::warning) << 1.0;
    // 1000.01 / 1000 = 1.00001: a single hundredth over the plan is enough for critical, because
    // the ratio is not rounded first.
    QTest::newRow("just above") << 1000.0 << Amount(1000.01) << int(H::critical) << 1.00001;
    QTest::newRow("nothing tracked: its plan") << 1000.0 << Amount() << int(H::warning) << 1.0;
    QTest::newRow("below 80 %") << 1000.0 << Amount(799.99) << int(H::good) << 0.79999;
    // The ratio is 2, but the bar's value stops at 1.5. The colour still comes from the health, so
    // the cap hides nothing of the state.
    QTest::newRow("twice the plan: bar held at 1.5") << 1000.0 << Amount(2000) << int(H::critical) << 1.5;
    // 50 / -100 = -0.5, which is below 0.8 and therefore good; the bar is held at 0 from below as
    // well.
    QTest::newRow("negative plan: no bar") << -100.0 << Amount(50) << int(H::good) << 0.0;
}

void TestRealEstateBudget::health()
{
    QFETCH(double, planned);
    QFETCH(Amount, actual);
    QFETCH(int, health);
    QFETCH(double, bar);
    const Line l = lineOf(7, kBuild, planned, actual);
    // Read through the rendered row and not from a helper, so the test covers the property, the
    // bar's value and its colour together.
    Panel p(inputsOf({ l }));
    QWidget* row = rowOf(p.page(BudgetCostsPanel::tableTab), 7);
    QVERIFY(row);
    QCOMPARE(row->property("health").toInt(), health);
    auto* shown = row->findChild<BudgetBar*>();
    QVERIFY(shown);
    // The bar's value comes from a division, so it is compared within a small tolerance instead of
    // exactly.
    QVERIFY(qAbs(shown->value() - bar) < 1e-9);
    QCOMPARE(shown->color(), budget::healthColor(budget::Health(health)));
}

void TestRealEstateBudget::keyFigures_data()
{
    // Each row gives the six tiles in the order of the test's labels. Percentages are shares of
    // the budget total, except the margin's, which is a share of sales.
    QTest::addColumn<QList<Line>>("lines");
    QTest::addColumn<std::optional<double>>("sales");
    QTest::addColumn<QStringList>("values"); // budget, actual, gap, committed, forecast, margin
    QTest::addColumn<QStringList>("details");
    using Sales = std::optional<double>;
    // A budget of 0 gives no percentage, so the details stay empty. Actual, committed and forecast
    // read 0, while the gap shows a dash because nothing is tracked and the margin because sales
    // are unknown.
    QTest::newRow("no line") << QList<Line> {} << Sales()
                             << QStringList { "0,000 TND", "0,000 TND", "—", "0,000 TND", "0,000 TND", "—" }
                             << QStringList { "", "", "", "", "", "" };
    // Without any actual or committed amount the forecast falls back on the plan, so it shows
    // 100.0%. The gap would then be a meaningless 0, and a dash is shown instead.
    QTest::newRow("nothing tracked: no gap, forecast = budget")
        << QList<Line> { lineOf(1, kBuild, 1000) } << Sales()
        << QStringList { "1 000,000 TND", "0,000 TND", "—", "0,000 TND", "1 000,000 TND", "—" }
        << QStringList { "", "0.0%", "", "0.0%", "100.0%", "" };
    QTest::newRow("tracked, with sales")
        << QList<Line> { lineOf(1, kBuild, 1000, 600, 200), lineOf(2, kLand, 1000, 1200) } << Sales(4000)
        << QStringList { "2 000,000 TND", "1 800,000 TND", "0,000 TND", "200,000 TND", "2 000,000 TND",
               "2 000,000 TND" }
        << QStringList { "", "90.0%", "0.0%", "10.0%", "100.0%", "50.0% du CA" };
    // Sales known to be 0 still give a margin, 0 - 1100 = -1100, but no share of turnover, which
    // would divide by 0. Known and 0 therefore differs from absent, which shows a dash.
    QTest::newRow("sales of 0: no share of turnover")
        << QList<Line> { lineOf(1, kBuild, 1000, 1100) } << Sales(0)
        << QStringList { "1 000,000 TND", "1 100,000 TND", "-100,000 TND", "0,000 TND", "1 100,000 TND",
               "-1 100,000 TND" }
        << QStringList { "", "110.0%", "-10.0%", "0.0%", "110.0%", "" };
    // A parent's planned amount is not taken to contain its sub-lines: 1000 + 500 = 1500 planned
    // and 100 + 50 = 150 spent, which leaves a gap of 1350, or 90%.
    QTest::newRow("sub-lines add like their parents")
        << QList<Line> { lineOf(1, kBuild, 1000, 100), lineOf(2, kBuild, 500, 50, {}, "ACTIVE", 1) }
        << Sales()
        << QStringList { "1 500,000 TND", "150,000 TND", "1 350,000 TND", "0,000 TND", "150,000 TND", "—" }
        << QStringList { "", "10.0%", "90.0%", "0.0%", "10.0%", "" };
}

void TestRealEstateBudget::keyFigures()
{
    QFETCH(QList<Line>, lines);
    QFETCH(std::optional<double>, sales);
    QFETCH(QStringList, values);
    QFETCH(QStringList, details);
    std::optional<RealEstateProjectOverview> overview;
    // Without sales the overview itself is left out, as it is before the sheet has loaded it, and
    // not given with sales of 0.
    if (sales) {
        overview.emplace();
        overview->salesTotal = *sales;
    }
    Panel p(inputsOf(lines, overview));
    const QStringList labels { "Budget total", "Coût réel total", "Écart", "Engagé",
        "Prévision à terminaison", "Marge prévisionnelle" };
    QStringList shown, shownDetails;
    // Values and details are gathered for all six tiles before comparing, so a failure shows the
    // whole line of figures and not just the first wrong one.
    for (const QString& label : labels) {
        shown << valueOf(p.panel.get(), label);
        shownDetails << detailOf(p.panel.get(), label);
    }
    QCOMPARE(shown, values);
    QCOMPARE(shownDetails, details);
    KpiTile* gap = tileOf(p.panel.get(), QStringLiteral("Écart"));
    // The gap is coloured only when something is tracked, and the margin only when sales are
    // known, even at 0. A dash keeps the neutral colour.
    QCOMPARE(gap->params().color.has_value(), p.panel->totals().hasAnyTracking);
    KpiTile* margin = tileOf(p.panel.get(), QStringLiteral("Marge prévisionnelle"));
    QCOMPARE(margin->params().color.has_value(), sales.has_value());
}

void TestRealEstateBudget::keyFiguresFlowInRows_data()
{
    // The strip goes from six columns to three just below 900 pixels, and to two just below 560.
    // Each limit is tested on both sides, since an off-by-one shows nowhere else.
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("columns");
    QTest::newRow("900") << 900 << 6;
    QTest::newRow("899") << 899 << 3;
    QTest::newRow("560, the wizard's box") << 560 << 3;
    QTest::newRow("559") << 559 << 2;
}

void TestRealEstateBudget::keyFiguresFlowInRows()
{
    QFETCH(int, width);
    QFETCH(int, columns);
    Panel p(inputsOf({ lineOf(1, kBuild, 1000) }), width);
    // The strip must be exactly as wide as the panel, since the limits are about that width.
    // Waiting for it also makes sure the layout has run before the columns are counted.
    QTRY_COMPARE(p.panel->kpiStrip()->width(), width);
    QCOMPARE(p.panel->kpiStrip()->columnCount(), columns);
}

void TestRealEstateBudget::draftsAndArchivedLines()
{
    // One line per status, each in its own category, with amounts that cannot be confused in a
    // sum: 1000 active, 500 draft, 300 archived.
    const QList<Line> lines { lineOf(1, kBuild, 1000, 100), lineOf(2, kLand, 500, 50, {}, "DRAFT"),
        lineOf(3, QStringLiteral("FINANCIAL"), 300, 30, {}, "ARCHIVED") };
    Panel p(inputsOf(lines));
    // Drafts are out of the totals, in the category rows and in the donut.
    QCOMPARE(valueOf(p.panel.get(), QStringLiteral("Budget total")), QStringLiteral("1 000,000 TND"));
    QWidget* table = p.page(BudgetCostsPanel::tableTab);
    // LAND comes first although its line is second in the input: categories follow an order of
    // their own and not that of the lines. The archived line's category is missing while the
    // switch is off.
    QCOMPARE(categoryRows(table), (QStringList { "LAND", "CONSTRUCTION" }));
    QVERIFY(!rowOf(table, 3));
    // The second label of the totals row is the planned amount; the first is its title. Inserting
    // a label before it would shift this index.
    auto* total = table->findChild<QWidget*>(QStringLiteral("budget_total_row"));
    QVERIFY(plain(total->findChildren<QLabel*>().at(1)->text()) == u"1 000,000 TND");
    QWidget* overview = p.page(BudgetCostsPanel::overviewTab);
    auto* donut = overview->findChild<AnalyticsDonutChart*>();
    QCOMPARE(donut->legendLabels(), (QStringList { "Terrain", "Construction" }));
    // The rings are scaled to the largest category and are not shares of the whole: 500 / 1000
    // gives 50% for land and 1000 / 1000 gives 100% for construction, where shares of 1500 would
    // be about 33% and 67%.
    QCOMPARE(donut->ringLabels(), (QStringList { "50%", "100%" }));
    const auto distribution = overview->findChildren<QWidget*>(QStringLiteral("budget_distribution_block"));
    QCOMPARE(distribution.size(), 2);

    // Ticking the box brings the archived line into the table and every figure.
    table = p.page(BudgetCostsPanel::tableTab);
    auto* box = table->findChild<QCheckBox*>(QStringLiteral("budget_show_archived"));
    QVERIFY(box);
    box->click();
    QVERIFY(p.panel->showArchived());
    // 1000 + 300 = 1300: the archived line joins the total, while the draft's 500 stays out
    // whichever way the box is set.
    QCOMPARE(valueOf(p.panel.get(), QStringLiteral("Budget total")), QStringLiteral("1 300,000 TND"));
    table = p.panel->subTabContent(BudgetCostsPanel::tableTab);
    QWidget* archived = rowOf(table, 3);
    QVERIFY(archived);
    QCOMPARE(archived->findChild<QLabel*>(QStringLiteral("budget_status_chip"))->text(),
        QStringLiteral("Archivé"));
    QVERIFY(table->findChild<QCheckBox*>(QStringLiteral("budget_show_archived"))->isChecked());
    // The read-only copy keeps the box but offers no action.
    QWidget* copy = p.page(BudgetCostsPanel::overviewTab);
    QVERIFY(copy->findChild<QCheckBox*>(QStringLiteral("budget_show_archived")));
    QVERIFY(!copy->findChild<QPushButton*>(QStringLiteral("budget_add_line")));
    QVERIFY(!copy->findChild<QWidget*>(QStringLiteral("budget_line_actions")));
}

// What the table shows, row after row: each row's texts, badge and status chip.
QStringList tableTexts(QWidget* table)
{
    // Turns a table into one string per shown row, such as the row's name followed by its texts,
    // so two tables can be compared whole and a difference read in the test's output.
    QStringList out;
    for (QWidget* row : shownRows(table, QString())) {
        const QString name = row->objectName();
        // shownRows was given a null name and so returned every shown widget under the table. Only
        // those named like the table's rows are kept.
        if (!name.endsWith(QLatin1String("_row")) || !name.startsWith(QLatin1String("budget_")))
            continue;
        QStringList texts { name };
        for (QWidget* cell : row->findChildren<QWidget*>()) {
            // Visibility is asked relative to the row, so cells hidden at this width are left out.
            if (!cell->isVisibleTo(row))
                continue;
            if (auto* label = qobject_cast<QLabel*>(cell); label && !label->text().isEmpty())
                texts << plain(label->text());
            else if (auto* elided = qobject_cast<ElidedLabel*>(cell))
                texts << elided->text();
            // The badge's level is added as the code "WARNING" or "OVER", beside any text it
            // shows, so a change of level cannot go unnoticed.
            if (cell->objectName() == u"budget_hierarchy_badge")
                texts << cell->property("level").toString();
        }
        out << texts.join(QLatin1Char('|'));
    }
    return out;
}

// Ticked and unticked, the table reads as one built for that state: rows, category sums, badges
// of the lines whose sub-lines come and go, and the totals.
void TestRealEstateBudget::theArchivedSwitchLeavesNoRowStale()
{
    const QList<Line> lines { lineOf(1, kBuild, 1000, 100), lineOf(2, kBuild, 500, 50, {}, "ACTIVE", 1),
        lineOf(3, kBuild, 600, {}, {}, "ARCHIVED", 1), lineOf(4, kLand, 800, 800, 20),
        lineOf(5, QStringLiteral("FINANCIAL"), 300, 30, {}, "ARCHIVED"),
        lineOf(6, kLand, 90, {}, {}, "DRAFT"), lineOf(7, kLand, 40, 70, {}, "ARCHIVED") };
    Panel toggled(inputsOf(lines));
    QWidget* table = toggled.page(BudgetCostsPanel::tableTab);
    const QStringList unticked = tableTexts(table);
    // Shown, hidden, then shown again: the second showing catches what the hiding left behind. The
    // loop ends with archived lines on show, which the checks after it need.
    for (const bool show : { true, false, true }) {
        table->findChild<QCheckBox*>(QStringLiteral("budget_show_archived"))->click();
        QCoreApplication::processEvents();
        QCOMPARE(toggled.panel->showArchived(), show);
        // The reference is a new panel set to that state before its table is first asked for, so
        // it has no earlier state to keep.
        Panel fresh(inputsOf(lines));
        fresh.panel->setShowArchived(show);
        QCOMPARE(tableTexts(toggled.panel->subTabContent(BudgetCostsPanel::tableTab)),
            tableTexts(fresh.page(BudgetCostsPanel::tableTab)));
    }
    // Guards the comparison itself: two tables equal because the switch did nothing would pass the
    // loop. The ticked table must differ from the first one and carry the badge that only the
    // archived sub-line causes.
    QVERIFY(tableTexts(table) != unticked);
    QVERIFY(tableTexts(table).join(QLatin1Char('\n')).contains(QStringLiteral("OVER")));
}

// Ticked from the keyboard, the box keeps the focus, and Tab goes on from it to "Ajouter un
// poste" and through the rows' actions in the order the rows are shown, the archived switch on or off.
void TestRealEstateBudget::theArchivedSwitchKeepsTheKeyboardPlace()
{
    // Archived lines sit between the others in both categories, so rows appear and vanish in the
    // middle of the Tab order and not just at its end.
    const QList<Line> lines { lineOf(1, kBuild, 1000), lineOf(2, kBuild, 500, {}, {}, "ARCHIVED"),
        lineOf(3, kLand, 800), lineOf(4, kBuild, 300, {}, {}, "DRAFT"),
        lineOf(5, kLand, 90, {}, {}, "ARCHIVED") };
    Panel p(inputsOf(lines));
    QWidget* table = p.page(BudgetCostsPanel::tableTab);
    p.panel->activateWindow();
    // Qt gives keyboard focus to widgets of the active window only, so the keys sent below depend
    // on this.
    QVERIFY(QTest::qWaitForWindowActive(p.panel.get()));
    auto* box = table->findChild<QCheckBox*>(QStringLiteral("budget_show_archived"));
    box->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), box);
    // The lines whose actions Tab meets from the box, in that order, until it comes back to it.
    const auto tabbed = [&] {
        QStringList seen;
        // The cap of 60 steps ends the walk even if the focus never comes back to the box. The
        // lists then differ and the test fails instead of running forever.
        for (int step = 0; step < 60; ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* at = QApplication::focusWidget();
            if (at == box)
                break;
            // The first stop is recorded by its object name, since the add button belongs to no
            // line. Later stops are recorded by the id of their row.
            if (step == 0)
                seen << at->objectName();
            // Climbs from the focused button to the row holding it. A row has several buttons, so
            // its id is noted once, at the first of them.
            for (QWidget* w = at; w; w = w->parentWidget())
                if (w->objectName() == u"budget_line_row") {
                    const QString id = w->property("lineId").toString();
                    if (!seen.contains(id))
                        seen << id;
                }
        }
        return seen;
    };
    // Archived lines are read-only: their buttons are off and out of the way.
    const QStringList shownOrder { QStringLiteral("budget_add_line"), "3", "1", "4" };
    QCOMPARE(tabbed(), shownOrder);
    for (const bool show : { true, false }) {
        QTest::keyClick(box, Qt::Key_Space);
        QTRY_COMPARE(p.panel->showArchived(), show);
        // The same table widget must still be there after the switch. Were it replaced, the box
        // would go with it, and the focus and place in the Tab order too.
        QCOMPARE(p.panel->subTabContent(BudgetCostsPanel::tableTab), table);
        QCOMPARE(QApplication::focusWidget(), box);
        QCOMPARE(rowOf(table, 2) != nullptr, show);
        QCOMPARE(tabbed(), shownOrder);
    }
}

// On screen, the table the box has just shown the archived lines in, and hidden them from
// again, is drawn as one built that way.
void TestRealEstateBudget::archivedRowsShownAreDrawn()
{
    const QList<Line> lines { lineOf(1, kBuild, 1000, 900), lineOf(2, kBuild, 500, 600, {}, "ARCHIVED"),
        lineOf(3, kBuild, 300, 100, {}, "ARCHIVED", 1), lineOf(4, kLand, 800, 200),
        lineOf(5, kLand, 90, {}, {}, "ARCHIVED") };
    // Takes the pixels from the screen and not with QWidget::grab, which paints the widget anew
    // and would hide a region that was never repainted. What is compared is what a user sees.
    const auto onScreen = [](Panel& p) { return p.panel->screen()->grabWindow(p.panel->winId()).toImage(); };
    Panel toggled(inputsOf(lines));
    QWidget* table = toggled.page(BudgetCostsPanel::tableTab);
    QVERIFY(QTest::qWaitForWindowExposed(toggled.panel.get()));
    for (const bool show : { true, false, true }) {
        table->findChild<QCheckBox*>(QStringLiteral("budget_show_archived"))->click();
        Panel fresh(inputsOf(lines));
        fresh.panel->setShowArchived(show);
        fresh.page(BudgetCostsPanel::tableTab);
        QVERIFY(QTest::qWaitForWindowExposed(fresh.panel.get()));
        // Painting comes later than the click, so the two pictures are taken again until they
        // match or the time runs out.
        QTRY_VERIFY(onScreen(toggled) == onScreen(fresh));
    }
}

void TestRealEstateBudget::subTabAndArchivedSurviveNewInputs()
{
    Panel p(inputsOf({ lineOf(1, kBuild, 1000), lineOf(2, kBuild, 100, {}, {}, "ARCHIVED") }));
    p.page(BudgetCostsPanel::realCostsTab);
    p.panel->setShowArchived(true);
    p.panel->setInputs(inputsOf({ lineOf(1, kBuild, 2000), lineOf(2, kBuild, 100, {}, {}, "ARCHIVED") }));
    QCOMPARE(p.panel->subTab(), int(BudgetCostsPanel::realCostsTab));
    QVERIFY(p.panel->showArchived());
    QCOMPARE(valueOf(p.panel.get(), QStringLiteral("Budget total")), QStringLiteral("2 100,000 TND"));
}

// --- Table ---------------------------------------------------------------------------------------

void TestRealEstateBudget::rowActionsFollowTheLifecycle_data()
{
    // A locked line can only be unlocked and an archived one offers nothing; both are read-only. A
    // line without status can be edited but has no transition and no chip, and an active line has
    // no chip either.
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("subLineButton");
    QTest::addColumn<bool>("editable");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("chip");
    QTest::newRow("draft") << "DRAFT" << true << true << QStringList { "Activer", "Archiver" } << "Brouillon";
    QTest::newRow("active") << "ACTIVE" << true << true << QStringList { "Verrouiller", "Archiver" } << "";
    QTest::newRow("locked") << "LOCKED" << false << false << QStringList { "Déverrouiller" } << "Verrouillé";
    QTest::newRow("archived") << "ARCHIVED" << false << false << QStringList {} << "Archivé";
    QTest::newRow("no status") << "" << true << true << QStringList {} << "";
}

void TestRealEstateBudget::rowActionsFollowTheLifecycle()
{
    QFETCH(QString, status);
    QFETCH(bool, subLineButton);
    QFETCH(bool, editable);
    QFETCH(QStringList, entries);
    QFETCH(QString, chip);
    // Holds the bytes that constData points to. It has to outlive the call of lineOf below, which
    // reads the pointer into a QString.
    const QByteArray code = status.toLatin1();
    Panel p(inputsOf({ lineOf(1, kBuild, 1000, {}, {}, status.isEmpty() ? nullptr : code.constData()) }));
    // Needed for the archived row, which would otherwise be hidden and not found by rowOf. The
    // other statuses are shown either way.
    p.panel->setShowArchived(true);
    QWidget* row = rowOf(p.page(BudgetCostsPanel::tableTab), 1);
    QVERIFY(row);
    // On a read-only line the sub-line button is missing altogether, while edit and delete remain,
    // disabled, with a tooltip giving the reason.
    QCOMPARE(bool(row->findChild<QToolButton*>(QStringLiteral("budget_add_sub_line"))), subLineButton);
    auto* edit = row->findChild<QToolButton*>(QStringLiteral("budget_edit_line"));
    auto* remove = row->findChild<QToolButton*>(QStringLiteral("budget_delete_line"));
    QCOMPARE(edit->isEnabled(), editable);
    QCOMPARE(remove->isEnabled(), editable);
    if (!editable) {
        // The tooltip reuses the chip's word in lower case: "Verrouillé" becomes "Poste verrouillé
        // (lecture seule)".
        const QString tip = QStringLiteral("Poste %1 (lecture seule)").arg(chip.toLower());
        QCOMPARE(edit->toolTip(), tip);
        QCOMPARE(remove->toolTip(), tip);
    } else {
        QCOMPARE(edit->toolTip(), QStringLiteral("Modifier"));
    }
    QCOMPARE(menuEntries(row), entries);
    auto* shownChip = row->findChild<QLabel*>(QStringLiteral("budget_status_chip"));
    QCOMPARE(shownChip ? shownChip->text() : QString(), chip);
}

void TestRealEstateBudget::theTableFitsItsCard_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::addColumn<QStringList>("titles");
    const QStringList all { QStringLiteral("Catégorie / poste"), QStringLiteral("Budget prévu"),
        QStringLiteral("Réel"), QStringLiteral("Engagé"), QStringLiteral("Prévision"),
        QStringLiteral("Écart"), QStringLiteral("Avancement") };
    // When the card is too narrow, the actual and committed columns go first: the forecast already
    // contains both amounts, so the reader loses detail but not the result.
    const QStringList kept { QStringLiteral("Catégorie / poste"), QStringLiteral("Budget prévu"),
        QStringLiteral("Prévision"), QStringLiteral("Écart"), QStringLiteral("Avancement") };
    QTest::newRow("wide: every column") << 1300 << Qt::LeftToRight << all;
    // The project sheet's budget at 1366, beside its quick actions.
    QTest::newRow("1366: the detail amounts give way") << 1000 << Qt::LeftToRight << kept;
    QTest::newRow("1366, right to left") << 1000 << Qt::RightToLeft << kept;
}

// Every amount whole in its cell, no cell over its neighbour (a badge, a chip, "Écart" and
// "Avancement"), the columns lined up under their titles, and every line's buttons within the card.
void TestRealEstateBudget::theTableFitsItsCard()
{
    QFETCH(int, width);
    QFETCH(Qt::LayoutDirection, direction);
    QFETCH(QStringList, titles);
    // The direction belongs to the whole application. The guard puts it back even when a failed
    // check returns early, so later tests are not laid out from right to left.
    qApp->setLayoutDirection(direction);
    const auto restore = qScopeGuard([] { qApp->setLayoutDirection(Qt::LeftToRight); });
    // Long amounts and crowded cells on purpose: a locked line with its chip, a parent whose
    // sub-line plans 2,100,000 against its 2,000,000 and so earns a badge, and a draft sub-line
    // with a chip of its own.
    Line land = lineOf(1, kLand, 1'200'000, 1'200'000, 1'200'000, "LOCKED");
    land.label = QStringLiteral("Acquisition du terrain");
    Line parent = lineOf(2, kBuild, 2'000'000, 1'550'000, 1'800'000);
    parent.label = QStringLiteral("Gros œuvre");
    Line sub = lineOf(3, kBuild, 2'100'000, 950'000, 950'000, "DRAFT", 2);
    sub.label = QStringLiteral("Structure béton");
    Panel p(inputsOf({ land, parent, sub }), width);
    QWidget* tab = p.page(BudgetCostsPanel::tableTab);
    // Makes sure the crowded case is really on show; without the badge the overlap checks below
    // would prove less than they seem to.
    QVERIFY(rowOf(tab, 2)->findChild<QLabel*>(QStringLiteral("budget_hierarchy_badge")));
    auto* scroll = tab->findChild<QScrollArea*>(QStringLiteral("budget_table_scroll"));
    QVERIFY(scroll);
    QTRY_VERIFY(!scroll->horizontalScrollBar()->isVisible());
    // The viewport is expressed in the tab's coordinates, the same ones the action buttons are
    // mapped to at the end, so the two can be compared directly.
    const QRect view = QRect(scroll->viewport()->mapTo(tab, QPoint(0, 0)), scroll->viewport()->size());

    // Takes the cells from the row's layout, in column order, and skips hidden ones. A column
    // dropped for lack of room therefore disappears from header and rows alike.
    const auto cellsOf = [](QWidget* row) {
        QList<QWidget*> cells;
        for (int i = 0; i < row->layout()->count(); ++i)
            if (QWidget* w = row->layout()->itemAt(i)->widget(); w && !w->isHidden())
                cells << w;
        return cells;
    };
    QWidget* header = tab->findChild<QWidget*>(QStringLiteral("budget_header_row"));
    // Untitled header cells are left out of this list but kept in heads, which the loop below
    // needs for matching every column by position.
    QStringList shownTitles;
    for (QWidget* c : cellsOf(header))
        if (auto* title = qobject_cast<QLabel*>(c); title && !title->text().isEmpty())
            shownTitles << title->text();
    QCOMPARE(shownTitles, titles);
    const QList<QWidget*> heads = cellsOf(header);
    QList<QWidget*> rows { header };
    rows << shownRows(tab, QStringLiteral("budget_category_row"))
         << shownRows(tab, QStringLiteral("budget_line_row"))
         << tab->findChild<QWidget*>(QStringLiteral("budget_total_row"));
    for (QWidget* row : std::as_const(rows)) {
        const QList<QWidget*> cells = cellsOf(row);
        // Checked before the loop, which reads the header cell at the same index: a row with more
        // cells than the header would run past its end.
        QCOMPARE(cells.size(), heads.size());
        for (qsizetype i = 0; i < cells.size(); ++i) {
            QWidget* cell = cells.at(i);
            const QString what = row->objectName() + QLatin1Char('/') + QString::number(i);
            // The left edge is compared in both directions of reading, so this also catches a row
            // that was not mirrored along with its header.
            QCOMPARE(cell->geometry().left(), heads.at(i)->geometry().left());
            if (i > 0) {
                // Comparing each cell with the one before it is enough to catch neighbours running
                // into each other, and the message names the row and the column's index.
                const QRect before = cells.at(i - 1)->geometry();
                const QRect here = cell->geometry();
                QVERIFY2(!before.intersects(here), qPrintable(what));
            }
            if (auto* label = qobject_cast<QLabel*>(cell))
                QVERIFY2(
                    label->fontMetrics().horizontalAdvance(label->text()) <= label->contentsRect().width(),
                    qPrintable(what + QStringLiteral(": ") + label->text()));
            // What a cell holds (a chip, a badge, a button) stands inside it.
            for (QWidget* inner : cell->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (!inner->isHidden())
                    QVERIFY2(
                        cell->rect().contains(inner->geometry()), qPrintable(what + inner->objectName()));
        }
        if (QWidget* actions = row->findChild<QWidget*>(QStringLiteral("budget_line_actions")))
            for (QToolButton* button : actions->findChildren<QToolButton*>())
                QVERIFY2(view.contains(QRect(button->mapTo(tab, QPoint(0, 0)), button->size())),
                    qPrintable(button->objectName()));
    }
}

void TestRealEstateBudget::actionsReachTheHost()
{
    // A draft, because "Activer" is offered for that status and every action of the row is
    // enabled, so one line is enough to reach each callback.
    Panel p(inputsOf({ lineOf(1, kBuild, 1000, {}, {}, "DRAFT") }));
    QWidget* table = p.page(BudgetCostsPanel::tableTab);
    table->findChild<QPushButton*>(QStringLiteral("budget_add_line"))->click();
    QWidget* row = rowOf(table, 1);
    row->findChild<QToolButton*>(QStringLiteral("budget_add_sub_line"))->click();
    row->findChild<QToolButton*>(QStringLiteral("budget_edit_line"))->click();
    row->findChild<QToolButton*>(QStringLiteral("budget_delete_line"))->click();
    chooseEntry(row, QStringLiteral("Activer"));
    QCOMPARE(p.added.size(), 1);
    // value(0) gives an empty line when the list is empty, so a callback that never came fails the
    // comparison instead of reading past the end.
    QCOMPARE(p.subLines.value(0).id, std::optional<qint64>(1));
    QCOMPARE(p.edited.value(0).id, std::optional<qint64>(1));
    QCOMPARE(p.deleted.value(0).id, std::optional<qint64>(1));
    QCOMPARE(p.moves, (QList<QPair<qint64, QString>> { { 1, QStringLiteral("ACTIVE") } }));
}

void TestRealEstateBudget::hierarchyBadge_data()
{
    // The badge compares the planned amounts of the sub-lines with their parent's, here 1000:
    // WARNING from 80%, OVER above 100%, nothing below. 500 + 350 = 850 warns, and 799 does not.
    QTest::addColumn<QList<Line>>("lines");
    QTest::addColumn<bool>("showArchived");
    QTest::addColumn<QString>("level");
    QTest::newRow("500 + 350 of 1,000") << QList<Line> { lineOf(1, kBuild, 1000),
        lineOf(2, kBuild, 500, {}, {}, "ACTIVE", 1), lineOf(3, kBuild, 350, {}, {}, "ACTIVE", 1) }
                                        << false << "WARNING";
    // 600 + 500 = 1100. The second sub-line is a draft and still counts here, although drafts are
    // left out of the panel's totals.
    QTest::newRow("600 + 500 of 1,000") << QList<Line> { lineOf(1, kBuild, 1000),
        lineOf(2, kBuild, 600, {}, {}, "ACTIVE", 1), lineOf(3, kBuild, 500, {}, {}, "DRAFT", 1) }
                                        << false << "OVER";
    // With the archived 600 hidden, 500 of 1000 is left and no badge is due. The next row shows
    // the same lines with it counted, 1100, and the parent is over.
    QTest::newRow("an archived sub-line hidden") << QList<Line> { lineOf(1, kBuild, 1000),
        lineOf(2, kBuild, 500, {}, {}, "ACTIVE", 1), lineOf(3, kBuild, 600, {}, {}, "ARCHIVED", 1) }
                                                 << false << "";
    QTest::newRow("an archived sub-line shown") << QList<Line> { lineOf(1, kBuild, 1000),
        lineOf(2, kBuild, 500, {}, {}, "ACTIVE", 1), lineOf(3, kBuild, 600, {}, {}, "ARCHIVED", 1) }
                                                << true << "OVER";
    QTest::newRow("below 80 %") << QList<Line> { lineOf(1, kBuild, 1000),
        lineOf(2, kBuild, 799, {}, {}, "ACTIVE", 1) }
                                << false << "";
}

void TestRealEstateBudget::hierarchyBadge()
{
    QFETCH(QList<Line>, lines);
    QFETCH(bool, showArchived);
    QFETCH(QString, level);
    Panel p(inputsOf(lines));
    p.panel->setShowArchived(showArchived);
    QWidget* table = p.page(BudgetCostsPanel::tableTab);
    auto* badge = rowOf(table, 1)->findChild<QLabel*>(QStringLiteral("budget_hierarchy_badge"));
    // A parent with nothing to warn of has no badge at all, so a missing label is read as an empty
    // level.
    QCOMPARE(badge ? badge->property("level").toString() : QString(), level);
    // Sub-lines never carry one.
    QVERIFY(!rowOf(table, 2)->findChild<QLabel*>(QStringLiteral("budget_hierarchy_badge")));
}

// --- Overview ------------------------------------------------------------------------------------

void TestRealEstateBudget::alerts_data()
{
    // Categories are judged with their drafts included, the whole without them, so the two kinds
    // of alert can disagree. Critical means strictly above the budget, and a single reassuring
    // tile appears when no other does.
    QTest::addColumn<QList<Line>>("lines");
    QTest::addColumn<QStringList>("tiles"); // level: title | message
    QTest::newRow("nothing near") << QList<Line> {
        lineOf(1, kBuild, 1000, 100)
    } << QStringList { "GOOD: Budget respecté | Aucun poste ne dépasse ou n'approche son budget prévu." };
    // 1000 of 1000 is a warning for the category and raises nothing for the whole, since neither
    // is above its budget.
    QTest::newRow("a category at exactly 100 %")
        << QList<Line> { lineOf(1, kBuild, 1000, 1000) }
        << QStringList {
               "WARNING: Vigilance sur Construction | La prévision à terminaison représente 100.0% du "
               "budget de cette catégorie."
           };
    // 10004 / 10000 is 100.04%. The comparison uses the exact ratio, so both alerts are critical,
    // while the text rounds to one decimal and reads 0.0% and 100.0%.
    QTest::newRow("100.04 %: critical, shown as 0.0")
        << QList<Line> { lineOf(1, kBuild, 10000, 10004) }
        << QStringList {
               "CRITICAL: Dépassement sur Construction | Écart de 4,000 TND (0.0%) sur cette catégorie.",
               "CRITICAL: Prévision à terminaison au-dessus du budget | Le coût prévisionnel total "
               "représente "
               "100.0% du budget total."
           };
    // The category holds 2000 planned and forecasts 1200 + 100 = 1300, or 65%, so it raises
    // nothing. The whole leaves the draft out and stands at 1200 of 1000, or 120%.
    QTest::newRow("the whole over, diluted in its category by a draft")
        << QList<Line> { lineOf(1, kBuild, 1000, 1200), lineOf(2, kBuild, 1000, 100, {}, "DRAFT") }
        << QStringList { "CRITICAL: Prévision à terminaison au-dessus du budget | Le coût prévisionnel total "
                         "représente 120.0% du budget total." };
    // Land is at 150 of 100 and construction at 900 of 1000, while the third category has no plan
    // to compare with. The whole comes to 900 + 150 + 50 = 1100 for 1100 planned, exactly 100%, so
    // no alert is raised for it.
    QTest::newRow("categories in order, planned 0 gives none")
        << QList<Line> { lineOf(1, kBuild, 1000, 900), lineOf(2, kLand, 100, 150),
               lineOf(3, QStringLiteral("OTHER"), 0, 50) }
        << QStringList {
               "CRITICAL: Dépassement sur Terrain | Écart de 50,000 TND (50.0%) sur cette catégorie.",
               "WARNING: Vigilance sur Construction | La prévision à terminaison représente 90.0% du budget "
               "de "
               "cette catégorie."
           };
}

void TestRealEstateBudget::alerts()
{
    QFETCH(QList<Line>, lines);
    QFETCH(QStringList, tiles);
    Panel p(inputsOf(lines));
    QStringList shown;
    // Title and message are read from the accessible name and description, so the test also covers
    // what a screen reader is told.
    for (QWidget* tile :
        p.page(BudgetCostsPanel::overviewTab)->findChildren<QWidget*>(QStringLiteral("budget_alert_tile")))
        shown << QStringLiteral("%1: %2 | %3")
                     .arg(tile->property("level").toString(), tile->accessibleName(),
                         plain(tile->accessibleDescription()));
    QCOMPARE(shown, tiles);
}

void TestRealEstateBudget::overviewSummaryAndDonut()
{
    const QList<Line> lines { lineOf(1, kBuild, 1000, 250) };
    Panel p(inputsOf(lines));
    QWidget* page = p.page(BudgetCostsPanel::overviewTab);
    // The lines are known before the overview is. Until it comes, the summary says it is loading
    // instead of showing sales and margin as 0.
    QVERIFY(page->findChild<QLabel*>(QStringLiteral("budget_summary_loading")));
    QCOMPARE(page->findChild<QLabel*>(QStringLiteral("budget_summary_loading"))->text(),
        QStringLiteral("Chargement…"));

    // No margin rate is set, so its row must show a dash although sales and margin are both known:
    // the rate is not worked out from them on the spot.
    RealEstateProjectOverview o;
    o.salesTotal = 5000;
    o.estimatedMargin = -10;
    p.panel->setInputs(inputsOf(lines, o));
    // Fetched again after the new inputs, as the earlier page may no longer be the one on show.
    page = p.panel->subTabContent(BudgetCostsPanel::overviewTab);
    QStringList rows;
    for (QWidget* row : page->findChildren<QWidget*>(QStringLiteral("budget_summary_row")))
        rows << row->accessibleName() + QStringLiteral(" = ")
                + plain(row->findChild<QLabel*>(QStringLiteral("budget_summary_value"))->text());
    // Only the first five rows are compared; any further row of the summary is outside this test.
    QCOMPARE(rows.mid(0, 5),
        (QStringList { "CA signé = 5 000,000 TND", "Budget total = 1 000,000 TND",
            "Coût réel total = 250,000 TND", "Marge estimée = -10,000 TND", "Taux de marge = —" }));
    // Financial progress is the amount spent over the budget: 250 / 1000 = 25.0%.
    QCOMPARE(page->findChild<QLabel*>(QStringLiteral("budget_financial_progress"))->text(),
        QStringLiteral("Avancement financier : 25.0%"));
    // No line above 0: the donut's own empty text.
    p.panel->setInputs(inputsOf({ lineOf(1, kBuild, 0) }, o));
    page = p.panel->subTabContent(BudgetCostsPanel::overviewTab);
    auto* donut = page->findChild<AnalyticsDonutChart*>();
    QVERIFY(donut->legendLabels().isEmpty());
    QVERIFY(std::ranges::any_of(donut->findChildren<QLabel*>(),
        [](const QLabel* l) { return l->text() == u"Aucune donnée sur la période"; }));
}

void TestRealEstateBudget::overviewColumnsFrom980()
{
    auto* main = new QWidget;
    auto* side = new QWidget;
    BudgetOverviewColumns columns(main, side);
    // The side column moves beside the main one at a width of exactly 980, where it takes 320
    // pixels; one pixel less and the two are stacked.
    columns.resize(979, 400);
    columns.show();
    QCoreApplication::processEvents();
    QVERIFY(!columns.isSideBySide());
    columns.resize(980, 400);
    QCoreApplication::processEvents();
    QVERIFY(columns.isSideBySide());
    QTRY_COMPARE(side->width(), 320);
}

void TestRealEstateBudget::realCostsNewestFirst()
{
    BudgetPanelInputs in = inputsOf({ lineOf(1, kBuild, 1000) });
    RealEstateProjectServiceExpense early;
    early.description = QStringLiteral("Étude de sol");
    early.amount = 1200;
    early.expenseDate = QDateTime(QDate(2025, 3, 5), QTime(0, 0));
    early.status = QStringLiteral("ANNULEE");
    RealEstateProjectServiceExpense late = early;
    late.description = QStringLiteral("Location grue");
    late.expenseDate = QDateTime(QDate(2025, 6, 1), QTime(0, 0));
    late.status = QStringLiteral("REALISEE");
    // An allocation with nothing but its warehouse: no date and no status, both shown as a dash,
    // and a description made from the warehouse's number.
    RealEstateStockAllocation undated;
    undated.sourceWarehouseId = 4;
    // Given oldest first, so the expected order can only come from sorting. The row without a date
    // goes last.
    in.serviceExpenses = { early, late };
    in.stockAllocations = { undated };
    const QList<budget::RealCostRow> rows = budget::realCostRows(in.serviceExpenses, in.stockAllocations);
    QStringList shown;
    for (const budget::RealCostRow& r : rows)
        shown << QStringLiteral("%1 %2 %3 %4")
                     .arg(r.date ? r.date->toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral("—"),
                         r.origin, r.description, r.status);
    // Status codes are translated for display, and a cancelled expense keeps its place in the
    // list.
    QCOMPARE(shown,
        (QStringList { "01/06/2025 Prestation Location grue Réalisée",
            "05/03/2025 Prestation Étude de sol Annulée",
            "— Stock chantier Affectation depuis Dépôt #4 —" }));
    Panel p(in);
    QCOMPARE(p.page(BudgetCostsPanel::realCostsTab)
                 ->findChildren<QWidget*>(QStringLiteral("budget_real_cost_row"))
                 .size(),
        3);
    // The same budget line without expenses or allocations gives the empty text: rows here come
    // from those two lists and not from the budget's lines.
    p.panel->setInputs(inputsOf({ lineOf(1, kBuild, 1000) }));
    QVERIFY(p.panel->subTabContent(BudgetCostsPanel::realCostsTab)
                ->findChild<QLabel*>(QStringLiteral("budget_real_costs_empty")));
}

void TestRealEstateBudget::placeholders()
{
    Panel p(inputsOf({ lineOf(1, kBuild, 1000) }));
    QCOMPARE(p.panel->subTabTitles(),
        (QStringList { "Vue d'ensemble", "Budget par poste", "Coûts réels", "Engagements", "Prévisions",
            "Comparatif", "Cashflow prévisionnel" }));
    // Tab 3 is "Engagements" in the list of titles above, the first of the tabs that hold only an
    // explanation.
    QWidget* page = p.page(3);
    QCOMPARE(page->findChild<QLabel*>(QStringLiteral("budget_coming_soon_title"))->text(),
        QStringLiteral("Engagements — non disponible"));
    QVERIFY(page->findChild<QLabel*>(QStringLiteral("budget_coming_soon_message"))
                ->text()
                .startsWith(QStringLiteral(
                    "Aucune notion de commande/contrat fournisseur \"engagé mais non payé\"")));
}

// --- Dialog --------------------------------------------------------------------------------------

void TestRealEstateBudget::dialogRefusesInOrder_data()
{
    // The checks run in a fixed order: planned amount, label, parent, actual, committed, dates.
    // Several rows break a later rule as well, and the earlier refusal has to be the one shown, so
    // moving a check changes these results.
    QTest::addColumn<QString>("planned");
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("subLine");
    QTest::addColumn<QString>("actual");
    QTest::addColumn<QString>("committed");
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QDate>("end");
    QTest::addColumn<QString>("refusal"); // empty: saved
    // An invalid date means "not set": the test then leaves the dialog's own date alone.
    const QDate none;
    const QString planned = QStringLiteral("Indiquez le budget prévu pour ce poste.");
    QTest::newRow("planned 0") << "0"
                               << "Gros œuvre" << false << ""
                               << "" << none << none << planned;
    QTest::newRow("planned -5") << "-5"
                                << "Gros œuvre" << false << ""
                                << "" << none << none << planned;
    QTest::newRow("planned in letters") << "abc"
                                        << "Gros œuvre" << false << ""
                                        << "" << none << none << planned;
    QTest::newRow("planned empty, label blank too") << ""
                                                    << " " << false << ""
                                                    << "" << none << none << planned;
    QTest::newRow("blank label") << "10"
                                 << "   " << false << ""
                                 << "" << none << none << "Le libellé est obligatoire.";
    // The actual amount of -1 is refused too, but later, so the missing parent must be named
    // first.
    QTest::newRow("sub-line without parent")
        << "10"
        << "Lot" << true << "-1"
        << "" << none << none << "Sélectionnez un poste parent pour ce sous-poste.";
    QTest::newRow("negative actual") << "10"
                                     << "Lot" << false << "-1"
                                     << "-1" << none << none << "Le montant réel ne peut pas être négatif.";
    // The dates are reversed as well, which shows that the amounts are checked before them. -0.5
    // with a decimal comma has to be read as a number to be refused as negative.
    QTest::newRow("negative committed")
        << "10"
        << "Lot" << false << "1"
        << "-0,5" << QDate(2025, 3, 2) << QDate(2025, 3, 1) << "Le montant engagé ne peut pas être négatif.";
    QTest::newRow("end before start") << "10"
                                      << "Lot" << false << ""
                                      << "" << QDate(2025, 3, 2) << QDate(2025, 3, 1)
                                      << "La date de fin ne peut pas être antérieure à la date de début.";
    // The row that goes through: a grouped amount with a decimal comma, a label to be trimmed, and
    // an end date equal to the start, which is allowed. The unreadable actual amount does not
    // block the save, unlike an unreadable planned one.
    QTest::newRow("equal dates pass") << "1 234,5"
                                      << " Lot " << false << "abc"
                                      << "" << QDate(2025, 3, 2) << QDate(2025, 3, 2) << "";
}

void TestRealEstateBudget::dialogRefusesInOrder()
{
    QFETCH(QString, planned);
    QFETCH(QString, label);
    QFETCH(bool, subLine);
    QFETCH(QString, actual);
    QFETCH(QString, committed);
    QFETCH(QDate, start);
    QFETCH(QDate, end);
    QFETCH(QString, refusal);
    BudgetLineFormDialog dialog(
        *m_f->container, { .projectId = kJasmins, .allLines = { lineOf(1, kLand, 100) } });
    dialog.show();
    // Set as a paste would leave them, whatever the fields' own filter lets through.
    dialog.plannedField()->setText(planned);
    dialog.labelField()->setText(label);
    dialog.actualField()->setText(actual);
    dialog.committedField()->setText(committed);
    // Done after the label and amounts are set and without choosing a parent, which is the state
    // the missing-parent refusal is about.
    if (subLine)
        dialog.setSubLine(true);
    if (start.isValid())
        dialog.setStartDate(start);
    if (end.isValid())
        dialog.setEndDate(end);
    dialog.save();
    if (!refusal.isEmpty()) {
        QTRY_COMPARE(shownSnackbar(&dialog), refusal);
        QVERIFY(dialog.isVisible());
        // A refusal leaves no result, so a host that looks at it after closing has nothing to
        // send.
        QVERIFY(!dialog.result());
        // Kept as typed.
        QCOMPARE(dialog.plannedField()->text(), planned);
        QCOMPARE(dialog.labelField()->text(), label);
        return;
    }
    QVERIFY(dialog.result());
    const Line& out = *dialog.result();
    QCOMPARE(out.plannedAmount, 1234.5);
    QCOMPARE(out.label, std::optional<QString>(QStringLiteral("Lot")));
    QVERIFY(!out.actualAmount); // unreadable: left out
    QCOMPARE(out.projectId, kJasmins);
    // A new line starts as active, without the user having chosen a status.
    QCOMPARE(out.lifecycleStatus, std::optional<QString>(QStringLiteral("ACTIVE")));
    QCOMPARE(out.startDate->date(), start);
    QCOMPARE(out.endDate->date(), end);
    // Fields left blank come back absent and not as empty strings, and a new line has no id until
    // the server gives it one.
    QVERIFY(!out.internalCode && !out.notes && !out.department && !out.responsible && !out.id);
}

void TestRealEstateBudget::dialogStartsFromTheLine()
{
    Line l = lineOf(5, QStringLiteral("MARKETING"), 1500, 20.25, {}, "LOCKED");
    l.internalCode = QStringLiteral("MK-1");
    l.responsible = QStringLiteral("Nabil Ferchichi");
    l.startDate = QDateTime(QDate(2025, 1, 2), QTime(0, 0));
    BudgetLineFormDialog dialog(*m_f->container, { .projectId = kJasmins, .line = l, .allLines = { l } });
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Modifier le poste"));
    // Amounts are put into the fields with three decimals, a comma and no thousands separator,
    // which the same field can read back. An absent amount leaves its field empty, so that saving
    // does not turn it into 0.
    QCOMPARE(dialog.plannedField()->text(), QStringLiteral("1500,000"));
    QCOMPARE(dialog.actualField()->text(), QStringLiteral("20,250"));
    QCOMPARE(dialog.committedField()->text(), QString());
    QCOMPARE(dialog.categoryBox()->currentData().toString(), QStringLiteral("MARKETING"));
    QCOMPARE(dialog.responsibleField()->value(), QStringLiteral("Nabil Ferchichi"));
    QCOMPARE(dialog.startButton()->text(), QStringLiteral("Début : 02/01/2025"));
    QCOMPARE(dialog.endButton()->text(), QStringLiteral("Fin : Non définie"));
    QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("budget_status_text"))->text(),
        QStringLiteral("Statut : Verrouillé"));
    dialog.show();
    dialog.save();
    // Saved untouched, the line must come back as it went in: an amount lost to formatting or a
    // status reset to active would show here. The dialog itself accepts a locked line; refusing to
    // open one is the budget tab's part.
    QVERIFY(dialog.result());
    QCOMPARE(dialog.result()->plannedAmount, 1500.0);
    QCOMPARE(dialog.result()->actualAmount, std::optional<double>(20.25));
    QCOMPARE(dialog.result()->id, std::optional<qint64>(5));
    QCOMPARE(dialog.result()->lifecycleStatus, std::optional<QString>(QStringLiteral("LOCKED")));
    QCOMPARE(dialog.result()->internalCode, std::optional<QString>(QStringLiteral("MK-1")));
}

void TestRealEstateBudget::dialogParentsAndTitle()
{
    // The four cases for a possible parent of construction lines: a top-level line, a sub-line, an
    // archived top-level line and a line of another category.
    const QList<Line> all { lineOf(1, kBuild, 1000), lineOf(2, kBuild, 300, {}, {}, "ACTIVE", 1),
        lineOf(3, kBuild, 800, {}, {}, "ARCHIVED"), lineOf(4, kLand, 50) };
    // From a row's "Ajouter un sous-poste".
    BudgetLineFormDialog fromRow(
        *m_f->container, { .projectId = kJasmins, .allLines = all, .parentLine = all.at(0) });
    QCOMPARE(fromRow.windowTitle(), QStringLiteral("Nouveau sous-poste"));
    QVERIFY(fromRow.isSubLine());
    QCOMPARE(fromRow.parentLineId(), std::optional<qint64>(1));
    QCOMPARE(fromRow.parentBox()->currentText(), QStringLiteral("Poste 1"));
    // Turning the switch off drops the parent along with the title, so a line saved afterwards
    // cannot keep a hidden parent.
    fromRow.setSubLine(false);
    QCOMPARE(fromRow.windowTitle(), QStringLiteral("Nouveau poste de budget"));
    QVERIFY(!fromRow.parentLineId());
    fromRow.setSubLine(true);
    fromRow.setParentLineId(3);
    // Another category: the parent goes, the hint shows where there is none to choose.
    fromRow.setCategory(QStringLiteral("FINANCIAL"));
    QVERIFY(!fromRow.parentLineId());
    QCOMPARE(fromRow.parentBox()->count(), 0);
    QCOMPARE(fromRow.parentBox()->placeholderText(),
        QStringLiteral("Aucun poste de cette catégorie — créez-le d'abord"));

    // A top-level line made a sub-line: the others of its category, archived ones too, never itself.
    BudgetLineFormDialog editing(
        *m_f->container, { .projectId = kJasmins, .line = all.at(0), .allLines = all });
    editing.setSubLine(true);
    QList<qint64> ids;
    for (const Line& l : editing.eligibleParents())
        ids << *l.id;
    QCOMPARE(ids, (QList<qint64> { 3 }));
    QCOMPARE(editing.windowTitle(), QStringLiteral("Modifier le poste"));
    editing.setParentLineId(3);
    editing.plannedField()->setText(QStringLiteral("100"));
    editing.show();
    editing.save();
    QVERIFY(editing.result());
    QCOMPARE(editing.result()->parentLineId, std::optional<qint64>(3));
}

void TestRealEstateBudget::liveAlert_data()
{
    // The alert adds the typed amount to the other sub-lines of the parent and compares the sum
    // with its planned 1000. The other sub-line has 500, so 300 reaches 0.8 and warns, 299.999
    // stays just under it, and 501 makes 1001 and is over.
    QTest::addColumn<bool>("editingTheSubLine");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("level");
    QTest::newRow("300 beside 500: 0.8") << false << "300"
                                         << "WARNING";
    QTest::newRow("501 beside 500") << false << "501"
                                    << "OVER";
    QTest::newRow("nothing typed: 0.5") << false << ""
                                        << "";
    QTest::newRow("299,999") << false << "299,999"
                             << "";
    // Editing the sub-line of 400, its stored amount has to be left out: 500 + 400 = 900 warns.
    // Counted twice it would make 1300 and read as over.
    QTest::newRow("its own 400 left out: 0.9") << true << "400"
                                               << "WARNING";
    QTest::newRow("its own at 501") << true << "501"
                                    << "OVER";
}

void TestRealEstateBudget::liveAlert()
{
    QFETCH(bool, editingTheSubLine);
    QFETCH(QString, typed);
    QFETCH(QString, level);
    // The other sub-line is archived and still counts. This differs from the table's badge, which
    // leaves archived sub-lines out while they are hidden.
    QList<Line> all { lineOf(1, kBuild, 1000), lineOf(2, kBuild, 500, {}, {}, "ARCHIVED", 1) };
    if (editingTheSubLine)
        all.append(lineOf(3, kBuild, 400, {}, {}, "ACTIVE", 1));
    // When editing, no parent is passed: the dialog has to find it from the line's own parent id.
    // A new sub-line gets its parent from the row it was started from.
    BudgetLineFormDialog dialog(*m_f->container,
        { .projectId = kJasmins,
            .line = editingTheSubLine ? std::optional<Line>(all.at(2)) : std::nullopt,
            .allLines = all,
            .parentLine = editingTheSubLine ? std::nullopt : std::optional<Line>(all.at(0)) });
    dialog.show();
    // The field is emptied and filled by key events, as a user would, because the alert has to
    // follow the typing and not wait for a save.
    QTest::keyClick(dialog.plannedField(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(dialog.plannedField(), Qt::Key_Delete);
    QTest::keyClicks(dialog.plannedField(), typed);
    QCOMPARE(dialog.liveHierarchyAlert().value_or(QString()), level);
    QCOMPARE(dialog.alertBox()->isVisible(), !level.isEmpty());
    if (level == u"WARNING")
        QCOMPARE(dialog.alertText()->text(),
            QStringLiteral(
                "Ce sous-poste porte le total des sous-postes à 80% ou plus du budget du poste parent."));
}

void TestRealEstateBudget::overQuestion()
{
    // 500 are already planned under a parent of 1000, so 501 more makes 1001, the smallest whole
    // amount that raises the question.
    const QList<Line> all { lineOf(1, kBuild, 1000), lineOf(2, kBuild, 500, {}, {}, "ACTIVE", 1) };
    BudgetLineFormDialog dialog(
        *m_f->container, { .projectId = kJasmins, .allLines = all, .parentLine = all.at(0) });
    dialog.show();
    dialog.labelField()->setText(QStringLiteral("Lot 2"));
    QTest::keyClicks(dialog.plannedField(), QStringLiteral("501"));
    // Cancelled first, then confirmed, on the same dialog: the refusal must leave it ready for a
    // second save with the same values.
    for (const char* answer : { "budget_over_confirmation_cancel", "budget_over_confirmation_confirm" }) {
        dialog.save();
        QDialog* asked = nullptr;
        // The visibility check matters on the second pass, when the first question may be closed
        // but not yet deleted.
        QTRY_VERIFY((asked = dialog.findChild<QDialog*>(QStringLiteral("budget_over_confirmation")))
            && asked->isVisible());
        QVERIFY(std::ranges::any_of(asked->findChildren<QLabel*>(), [](const QLabel* l) {
            return l->text().startsWith(QStringLiteral("Le total des sous-postes dépassera le budget prévu"));
        }));
        QTest::mouseClick(asked->findChild<QPushButton*>(QLatin1StringView(answer)), Qt::LeftButton);
        if (QByteArrayView(answer).endsWith("cancel")) {
            QTRY_VERIFY(!asked->isVisible());
            QVERIFY(dialog.isVisible());
            QVERIFY(!dialog.result());
        }
    }
    // The result arrives only after the confirmation has been handled, hence the wait.
    QTRY_VERIFY(dialog.result());
    QCOMPARE(dialog.result()->parentLineId, std::optional<qint64>(1));
    QCOMPARE(dialog.result()->plannedAmount, 501.0);
}

void TestRealEstateBudget::responsibleAsksTheEmployeesAtEachOpening()
{
    BudgetLineFormDialog dialog(*m_f->container, { .projectId = kJasmins });
    dialog.show();
    EmployeePickerField* picker = dialog.responsibleField();
    const QString search = QStringLiteral("/api/employees/search");
    // Two openings have to give two requests: the list is asked for again each time, so an
    // employee added in between would appear.
    for (int opening = 1; opening <= 2; ++opening) {
        picker->openMenu();
        QTRY_COMPARE(requestsTo(search, "POST"), opening);
        const standin::HttpRequest asked = m_f->server.requestsTo(search, "POST").last();
        QCOMPARE(asked.queryItems,
            (QList<QPair<QString, QString>> { { QStringLiteral("page"), QStringLiteral("0") },
                { QStringLiteral("size"), QStringLiteral("200") } }));
        QTRY_VERIFY(picker->list() && picker->list()->count() > 1);
        // The filter is tried on the second opening with the first three letters in upper case and
        // spaces around them, so a match depends on trimming the text and ignoring case.
        if (opening == 2) {
            const QString first = picker->list()->item(0)->text();
            QTest::keyClicks(
                picker->searchBox(), QStringLiteral("  ") + first.left(3).toUpper() + QStringLiteral(" "));
            // The fixture's clock is manual, so time is moved past any delay set on typing instead
            // of being waited for.
            m_f->scheduler.advance(std::chrono::seconds(2));
            QTRY_VERIFY(picker->list()->count() >= 1);
            for (int i = 0; i < picker->list()->count(); ++i)
                QVERIFY(picker->list()->item(i)->text().toLower().contains(first.left(3).toLower()));
        }
        // Closed so that the next openMenu is a true opening.
        picker->menu()->close();
        QCoreApplication::processEvents();
    }
}

// --- The sheet -----------------------------------------------------------------------------------

void TestRealEstateBudget::emptyBudgetOffersTheFirstLine()
{
    // The project without lines: the tab shows an invitation to add one instead of a panel full of
    // zeros, and its button opens the same dialog as the other ways in.
    RealEstateProjectDetailPage* page = openSheet(kCarthage, RealEstateProjectDetailPage::kBudgetTab);
    QTRY_COMPARE(page->budgetTab()->shownState(), QStringLiteral("empty"));
    auto* text = page->budgetTab()->findChild<QLabel*>(QStringLiteral("budget_empty_text"));
    QVERIFY(text->text().startsWith(QStringLiteral("Aucune ventilation de budget.")));
    page->budgetTab()->findChild<QPushButton*>(QStringLiteral("budget_empty_add"))->click();
    QDialog* dialog = nullptr;
    QTRY_VERIFY((dialog = openDialog("budget_line_form_dialog")));
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Nouveau poste de budget"));
    // Left without saving, so no line is written.
    dialog->reject();
}

void TestRealEstateBudget::addsALineUnderTheSheetsProject()
{
    RealEstateProjectDetailPage* page = openSheet(kJasmins, RealEstateProjectDetailPage::kBudgetTab);
    QTRY_COMPARE(page->budgetTab()->shownState(), QStringLiteral("panel"));
    // The side card's quick action opens the same dialog.
    page->findChild<QPushButton*>(QStringLiteral("quick_add_budget_line"))->click();
    BudgetLineFormDialog* dialog = nullptr;
    QTRY_VERIFY((dialog = qobject_cast<BudgetLineFormDialog*>(openDialog("budget_line_form_dialog"))));
    // Typing starts at the label.
    QCOMPARE(dialog->focusWidget(), dialog->labelField());
    QTest::keyClicks(dialog->labelField(), QStringLiteral("Nettoyage de fin de chantier"));
    QTest::keyClicks(dialog->plannedField(), QStringLiteral("12 500,5"));
    const QString lines = kApi + QStringLiteral("/projects/%1/budget-lines").arg(kJasmins);
    // Counted just before the save, so the later check of loads + 1 shows that a successful add
    // reloads the list exactly once.
    const int loads = requestsTo(lines, "GET");
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    QTRY_COMPARE(requestsTo(lines, "POST"), 1);
    // The body as the server received it: the project comes from the sheet, and "12 500,5" must
    // have become the number 12500.5.
    const QJsonObject sent
        = QJsonDocument::fromJson(m_f->server.requestsTo(lines, "POST").first().body).object();
    QCOMPARE(sent.value(QStringLiteral("projectId")).toInteger(), kJasmins);
    QCOMPARE(sent.value(QStringLiteral("plannedAmount")).toDouble(), 12500.5);
    QTRY_COMPARE(shownSnackbar(page), QStringLiteral("Poste de budget ajouté."));
    QCOMPARE(requestsTo(lines, "GET"), loads + 1);
    QTRY_VERIFY(rowLabelled(panelOf(page)->subTabContent(panelOf(page)->subTab()),
                    QStringLiteral("Nettoyage de fin de chantier"))
        || panelOf(page)->subTab() == BudgetCostsPanel::overviewTab);
}

void TestRealEstateBudget::editsUnderTheLinesProject()
{
    RealEstateProjectDetailPage* page = openSheet(kJasmins, RealEstateProjectDetailPage::kBudgetTab);
    QTRY_COMPARE(page->budgetTab()->shownState(), QStringLiteral("panel"));
    BudgetCostsPanel* panel = panelOf(page);
    const Line honoraires = *std::ranges::find_if(
        panel->inputs().lines, [](const Line& l) { return l.label == u"Honoraires de l'architecte"; });
    // A line of another project, as the shared holder might list it: its own project's address.
    Line foreign = honoraires;
    // Only the project's id is changed. The address of the update has to be built from the line
    // and not from the sheet, so the request goes under the other project, where the server does
    // not know this line.
    foreign.projectId = kCarthage;
    // Started without waiting for its end: the edit goes on only once the dialog it opens is
    // answered, and that happens further down in this same function.
    fireAndForget(page->budgetTab()->editBudgetLine(foreign));
    BudgetLineFormDialog* dialog = nullptr;
    QTRY_VERIFY((dialog = qobject_cast<BudgetLineFormDialog*>(openDialog("budget_line_form_dialog"))));
    dialog->save();
    const QString path
        = kApi + QStringLiteral("/projects/%1/budget-lines/%2").arg(kCarthage).arg(*honoraires.id);
    QTRY_COMPARE(requestsTo(path, "PUT"), 1);
    // Answered "not found": said in words, the list as the server has it.
    QTRY_VERIFY(!shownSnackbar(page).isEmpty());
    // The exact wording of the failure is not fixed here, but some text must be shown and it must
    // not be the one for success.
    QVERIFY(shownSnackbar(page) != u"Poste de budget mis à jour.");

    // The same line again, this time with its own project, to show that the failure before it left
    // the tab able to edit.
    fireAndForget(page->budgetTab()->editBudgetLine(honoraires));
    QTRY_VERIFY((dialog = qobject_cast<BudgetLineFormDialog*>(openDialog("budget_line_form_dialog"))));
    dialog->labelField()->setText(QStringLiteral("Honoraires architecte et BET"));
    dialog->save();
    QTRY_COMPARE(shownSnackbar(page), QStringLiteral("Poste de budget mis à jour."));
    const QString own
        = kApi + QStringLiteral("/projects/%1/budget-lines/%2").arg(kJasmins).arg(*honoraires.id);
    // A single update under the sheet's project also shows that the first attempt was not sent
    // there as well.
    QCOMPARE(requestsTo(own, "PUT"), 1);
    QTRY_VERIFY(std::ranges::any_of(panelOf(page)->inputs().lines,
        [](const Line& l) { return l.label == u"Honoraires architecte et BET"; }));
}

void TestRealEstateBudget::readOnlyLinesAreNotEditedNorDeleted()
{
    RealEstateProjectDetailPage* page = openSheet(kJasmins, RealEstateProjectDetailPage::kBudgetTab);
    QTRY_COMPARE(page->budgetTab()->shownState(), QStringLiteral("panel"));
    // Takes whichever locked line the project has, since the messages below depend on the status
    // and not on the line.
    const Line locked
        = *std::ranges::find_if(panelOf(page)->inputs().lines, [](const Line& l) { return l.isLocked(); });
    // Called on the tab directly, past the disabled buttons of the row. The tab checks the status
    // itself, which matters when the row on screen is older than the line.
    fireAndForget(page->budgetTab()->editBudgetLine(locked));
    QTRY_COMPARE(shownSnackbar(page),
        QStringLiteral(
            "Ce poste est Verrouillé : utilisez les actions du menu pour le déverrouiller ou le consulter."));
    QVERIFY(!openDialog("budget_line_form_dialog"));
    // Deletion has a message of its own and is turned down before the confirmation is shown.
    fireAndForget(page->budgetTab()->deleteBudgetLine(locked));
    QTRY_COMPARE(shownSnackbar(page),
        QStringLiteral("Ce poste est Verrouillé : la suppression normale est désactivée."));
    QVERIFY(!openDialog("budget_delete_confirmation"));
}

void TestRealEstateBudget::unlockAsksFirst_data()
{
    // The value is the end of the button's object name, after "budget_unlock_confirmation_", so
    // one test body clicks either answer.
    QTest::addColumn<QString>("answer");
    QTest::newRow("Annuler") << "cancel";
    QTest::newRow("Déverrouiller") << "confirm";
}

void TestRealEstateBudget::unlockAsksFirst()
{
    QFETCH(QString, answer);
    RealEstateProjectDetailPage* page = openSheet(kJasmins, RealEstateProjectDetailPage::kBudgetTab);
    QTRY_COMPARE(page->budgetTab()->shownState(), QStringLiteral("panel"));
    BudgetCostsPanel* panel = panelOf(page);
    panel->setSubTab(BudgetCostsPanel::tableTab);
    QWidget* row = rowLabelled(
        panel->subTabContent(BudgetCostsPanel::tableTab), QStringLiteral("Acquisition du terrain"));
    QVERIFY(row);
    // Kept before the transition because the table may be rebuilt by it; the row is looked up
    // again by this id at the end.
    const qint64 id = row->property("lineId").toLongLong();
    chooseEntry(row, QStringLiteral("Déverrouiller"));
    QDialog* asked = nullptr;
    QTRY_VERIFY((asked = openDialog("budget_unlock_confirmation")));
    QCOMPARE(asked->windowTitle(), QStringLiteral("Déverrouiller ce poste ?"));
    const QString unlock = kApi + QStringLiteral("/projects/%1/budget-lines/%2/unlock").arg(kJasmins).arg(id);
    QTest::mouseClick(asked->findChild<QPushButton*>(QStringLiteral("budget_unlock_confirmation_") + answer),
        Qt::LeftButton);
    if (answer == u"cancel") {
        QTRY_VERIFY(!openDialog("budget_unlock_confirmation"));
        // A request sent by mistake would leave during this turn of the event loop, so the count
        // of 0 below is not taken too early.
        QCoreApplication::processEvents();
        QCOMPARE(requestsTo(unlock, "POST"), 0);
        QCOMPARE(shownSnackbar(page), QString());
        return;
    }
    QTRY_COMPARE(shownSnackbar(page), QStringLiteral("Statut du poste mis à jour."));
    QCOMPARE(requestsTo(unlock, "POST"), 1);
    // The table shows the line as the server now holds it, on the same sub-tab.
    QCOMPARE(panelOf(page)->subTab(), int(BudgetCostsPanel::tableTab));
    // Panel, content and row are looked up anew at every try, since the reload after the
    // transition may replace them.
    QTRY_COMPARE(menuEntries(rowOf(panelOf(page)->subTabContent(BudgetCostsPanel::tableTab), id)),
        (QStringList { "Verrouiller", "Archiver" }));
}

void TestRealEstateBudget::sharedLineShowsTheConflict()
{
    RealEstateProjectDetailPage* page = openSheet(kJasmins, RealEstateProjectDetailPage::kBudgetTab);
    QTRY_COMPARE(page->budgetTab()->shownState(), QStringLiteral("panel"));
    BudgetCostsPanel* panel = panelOf(page);
    panel->setSubTab(BudgetCostsPanel::tableTab);
    QWidget* row = rowLabelled(
        panel->subTabContent(BudgetCostsPanel::tableTab), standin::RealEstateBook::sharedLineLabel());
    QVERIFY(row);
    const QString lines = kApi + QStringLiteral("/projects/%1/budget-lines").arg(kJasmins);
    const int loads = requestsTo(lines, "GET");
    chooseEntry(row, QStringLiteral("Verrouiller"));
    QTRY_COMPARE(shownSnackbar(page), kConflictText);
    // Nothing was reloaded behind the user's back: the list is the server's last.
    QCOMPARE(requestsTo(lines, "GET"), loads);
    // The window may hold action buttons of earlier snackbars that are no longer visible, so the
    // visible one is picked.
    QPushButton* refresh = nullptr;
    for (QPushButton* b : page->window()->findChildren<QPushButton*>(QStringLiteral("snackbarAction")))
        if (b->isVisible())
            refresh = b;
    QVERIFY(refresh);
    QCOMPARE(refresh->text(), QStringLiteral("Actualiser"));
    refresh->click();
    // The reload is the user's choice: it must come from this click and happen once.
    QTRY_COMPARE(requestsTo(lines, "GET"), loads + 1);
    QTRY_COMPARE(page->budgetTab()->shownState(), QStringLiteral("panel"));
}

void TestRealEstateBudget::deletion()
{
    RealEstateProjectDetailPage* page = openSheet(kJasmins, RealEstateProjectDetailPage::kBudgetTab);
    QTRY_COMPARE(page->budgetTab()->shownState(), QStringLiteral("panel"));
    // A line with no id is unknown to the server. The question is still asked, but after the
    // confirmation there is no address to send a deletion to, so none may leave.
    Line unnumbered = lineOf(1, kBuild, 10);
    unnumbered.id.reset();
    unnumbered.label = QStringLiteral("Brouillon local");
    fireAndForget(page->budgetTab()->deleteBudgetLine(unnumbered));
    QDialog* asked = nullptr;
    QTRY_VERIFY((asked = openDialog("budget_delete_confirmation")));
    QVERIFY(std::ranges::any_of(asked->findChildren<QLabel*>(),
        [](const QLabel* l) { return l->text() == u"Supprimer le poste \"Brouillon local\" ?"; }));
    QTest::mouseClick(
        asked->findChild<QPushButton*>(QStringLiteral("budget_delete_confirmation_confirm")), Qt::LeftButton);
    QTRY_VERIFY(!openDialog("budget_delete_confirmation"));
    QCoreApplication::processEvents();
    // Counts deletions to any address, so one sent to a malformed path would be seen as well.
    const auto deletes = [this] {
        return std::ranges::count_if(
            m_f->server.requests(), [](const auto& r) { return r.method == "DELETE"; });
    };
    QCOMPARE(deletes(), 0);

    // A draft because locked and archived lines are turned down, and a top-level one to leave
    // sub-lines out of the matter.
    const Line draft = *std::ranges::find_if(
        panelOf(page)->inputs().lines, [](const Line& l) { return l.isDraft() && !l.parentLineId; });
    fireAndForget(page->budgetTab()->deleteBudgetLine(draft));
    QTRY_VERIFY((asked = openDialog("budget_delete_confirmation")));
    QTest::mouseClick(
        asked->findChild<QPushButton*>(QStringLiteral("budget_delete_confirmation_confirm")), Qt::LeftButton);
    QTRY_COMPARE(deletes(), 1);
    QTRY_VERIFY(
        std::ranges::none_of(panelOf(page)->inputs().lines, [&](const Line& l) { return l.id == draft.id; }));
    // A successful deletion says nothing: the line's disappearance is the answer, unlike adding or
    // editing, which are confirmed in words.
    QCOMPARE(shownSnackbar(page), QString());
}

void TestRealEstateBudget::lostAnswersWriteOnce_data()
{
    // Two ways to lose an answer. With a reset the server has carried out the write and the
    // connection is cut before the reply; with a status it answers 503 without writing. The
    // application cannot tell at first, so it reads the lines back.
    QTest::addColumn<QString>("write"); // "add", "lock" or "delete"
    QTest::addColumn<int>("fault");
    const int reset = int(standin::FaultKind::reset);
    const int refused = int(standin::FaultKind::status);
    QTest::newRow("add, carried out, answer lost: read back") << "add" << reset;
    QTest::newRow("add, refused with 503 before the write: saved again, sent once") << "add" << refused;
    QTest::newRow("lock, carried out, answer lost: read back") << "lock" << reset;
    QTest::newRow("lock, refused with 503 before the write: asked again") << "lock" << refused;
    QTest::newRow("delete, carried out, answer lost: read back") << "delete" << reset;
}

// A lost answer never writes twice: the lines read back say it is done, or the user's retry goes
// under the first attempt's key; either way the server holds it once and the table shows it.
void TestRealEstateBudget::lostAnswersWriteOnce()
{
    QFETCH(QString, write);
    QFETCH(int, fault);
    RealEstateProjectDetailPage* page = openSheet(kJasmins, RealEstateProjectDetailPage::kBudgetTab);
    QTRY_COMPARE(page->budgetTab()->shownState(), QStringLiteral("panel"));
    const QString lines = kApi + QStringLiteral("/projects/%1/budget-lines").arg(kJasmins);
    const Line draft = *std::ranges::find_if(
        panelOf(page)->inputs().lines, [](const Line& l) { return l.isDraft() && !l.parentLineId; });
    // The shared line is left out because locking it ends in a conflict, which would hide what is
    // tested here.
    const Line active = *std::ranges::find_if(panelOf(page)->inputs().lines, [](const Line& l) {
        return l.lifecycleStatus == u"ACTIVE" && l.label != standin::RealEstateBook::sharedLineLabel();
    });
    // The exact address of the write under test. The fault is tied to this path and method, so the
    // reads that follow it are answered normally.
    const QString path = write == u"add" ? lines
        : write == u"lock"               ? lines + QStringLiteral("/%1/lock").arg(*active.id)
                                         : lines + QStringLiteral("/%1").arg(*draft.id);
    const QByteArray method = write == u"delete" ? "DELETE" : "POST";
    m_f->server.faults().add(
        standin::Fault { .method = method, .path = path, .kind = standin::FaultKind(fault), .status = 503 });
    // The return type is written out so the lambda gives a reference to the server's own book;
    // each call then sees the records as they are at that moment.
    const auto book
        = [this]() -> standin::RealEstateBook& { return m_f->server.book<standin::RealEstateBook>(); };
    const QString tenant = standin::demo::companyCode.toString();
    // Counts the lines with the typed label on the server itself, where a write carried out twice
    // would show even if the table displayed it once.
    const auto named = [&] {
        return std::ranges::count_if(
            book().where(tenant, Kind::budgetLine, QStringLiteral("projectId"), kJasmins),
            [](const QJsonObject& l) { return l.value("label").toString() == u"Nettoyage de chantier"; });
    };
    // Does the action as a user would, and is called a second time for the retry. Locking and
    // deleting are simply asked again; for an add, the dialog left open is used if there is one.
    const auto ask = [&] {
        if (write == u"add") {
            // The dialog stays open as typed after a lost answer: its save is the retry.
            if (auto* open = qobject_cast<BudgetLineFormDialog*>(openDialog("budget_line_form_dialog"))) {
                QCOMPARE(open->labelField()->text(), QStringLiteral("Nettoyage de chantier"));
                QTest::mouseClick(open->saveButton(), Qt::LeftButton);
                return;
            }
            page->findChild<QPushButton*>(QStringLiteral("quick_add_budget_line"))->click();
            BudgetLineFormDialog* dialog = nullptr;
            QTRY_VERIFY(
                (dialog = qobject_cast<BudgetLineFormDialog*>(openDialog("budget_line_form_dialog"))));
            QTest::keyClicks(dialog->labelField(), QStringLiteral("Nettoyage de chantier"));
            QTest::keyClicks(dialog->plannedField(), QStringLiteral("4 000"));
            QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        } else if (write == u"lock") {
            fireAndForget(page->budgetTab()->transitionBudgetLine(active, QStringLiteral("LOCKED")));
        } else {
            fireAndForget(page->budgetTab()->deleteBudgetLine(draft));
            QDialog* asked = nullptr;
            QTRY_VERIFY((asked = openDialog("budget_delete_confirmation")));
            QTest::mouseClick(
                asked->findChild<QPushButton*>(QStringLiteral("budget_delete_confirmation_confirm")),
                Qt::LeftButton);
        }
    };
    const auto sent = [&] { return m_f->server.requestsTo(path, method); };
    ask();
    QTRY_COMPARE(sent().size(), 1);
    // After a 503 the lines read back do not show the change, so the user is told it is not
    // confirmed and asks again. The second request must carry the first one's key: that lets the
    // server recognise it as the same write.
    if (fault == int(standin::FaultKind::status)) {
        QTRY_VERIFY(shownSnackbar(page).contains(QStringLiteral("n'est pas confirmé")));
        ask();
        QTRY_COMPARE(sent().size(), 2);
        QCOMPARE(sent().last().header("Idempotency-Key"), sent().first().header("Idempotency-Key"));
    }
    // In the reset case this is reached with a single request sent: reading the lines back was
    // enough to report success.
    if (write == u"add") {
        QTRY_COMPARE(shownSnackbar(page), QStringLiteral("Poste de budget ajouté."));
        QCOMPARE(named(), 1);
        QTRY_VERIFY(std::ranges::any_of(panelOf(page)->inputs().lines,
            [](const Line& l) { return l.label == u"Nettoyage de chantier"; }));
    } else if (write == u"lock") {
        QTRY_COMPARE(shownSnackbar(page), QStringLiteral("Statut du poste mis à jour."));
        // The server's record and the panel's list are checked separately, since either could be
        // right without the other.
        QCOMPARE(book().find(tenant, Kind::budgetLine, *active.id)->value("lifecycleStatus").toString(),
            QStringLiteral("LOCKED"));
        QTRY_VERIFY(std::ranges::any_of(
            panelOf(page)->inputs().lines, [&](const Line& l) { return l.id == active.id && l.isLocked(); }));
    } else {
        QVERIFY(!book().find(tenant, Kind::budgetLine, *draft.id));
        QTRY_VERIFY(std::ranges::none_of(
            panelOf(page)->inputs().lines, [&](const Line& l) { return l.id == draft.id; }));
        // Nothing may be left saying the deletion is unconfirmed once the lines read back show
        // that it was done.
        QVERIFY(!shownSnackbar(page).contains(QStringLiteral("confirmé")));
    }
    // A cut request never gets a status.
    m_f->server.clearLog();
}

// A line's save whose answer is lost and whose read-back fails: the dialog stays open with what
// was typed, and its save goes again under the same key. Changed meanwhile, the line first sent
// is settled, then the change goes as that line's update; closed and opened again, the dialog
// shows the line as sent. One line on the server holding what was typed; no key reused.
void TestRealEstateBudget::aLostLineAnswerKeepsTheDialogAsTyped_data()
{
    // Each kind of write is followed by each way of going on: saving again as it is, changing the
    // amount first, or closing the dialog and opening it again.
    QTest::addColumn<QString>("write"); // "add" or "edit"
    QTest::addColumn<QString>("then"); // "save", "change" or "reopen"
    QTest::newRow("add, saved again") << "add"
                                      << "save";
    QTest::newRow("add, the amount changed") << "add"
                                             << "change";
    QTest::newRow("add, closed and opened again") << "add"
                                                  << "reopen";
    QTest::newRow("edit, saved again") << "edit"
                                       << "save";
    QTest::newRow("edit, the amount changed") << "edit"
                                              << "change";
    QTest::newRow("edit, closed and opened again") << "edit"
                                                   << "reopen";
}

void TestRealEstateBudget::aLostLineAnswerKeepsTheDialogAsTyped()
{
    QFETCH(QString, write);
    QFETCH(QString, then);
    RealEstateProjectDetailPage* page = openSheet(kJasmins, RealEstateProjectDetailPage::kBudgetTab);
    QTRY_COMPARE(page->budgetTab()->shownState(), QStringLiteral("panel"));
    const QString lines = kApi + QStringLiteral("/projects/%1/budget-lines").arg(kJasmins);
    // An active line can be edited, and the shared one is passed over because writing it ends in a
    // conflict.
    const Line edited = *std::ranges::find_if(panelOf(page)->inputs().lines, [](const Line& l) {
        return l.lifecycleStatus == u"ACTIVE" && l.label != standin::RealEstateBook::sharedLineLabel();
    });
    const QString path = write == u"add" ? lines : lines + QStringLiteral("/%1").arg(*edited.id);
    const QByteArray method = write == u"add" ? "POST" : "PUT";
    const auto book
        = [this]() -> standin::RealEstateBook& { return m_f->server.book<standin::RealEstateBook>(); };
    const QString tenant = standin::demo::companyCode.toString();
    // Returns the planned amounts and not just a count, so one comparison at the end checks both
    // that there is a single line and that it holds the last amount typed.
    const auto named = [&] {
        QList<double> planned;
        for (const QJsonObject& l :
            book().where(tenant, Kind::budgetLine, QStringLiteral("projectId"), kJasmins))
            if (l.value("label").toString() == u"Nettoyage de chantier")
                planned << l.value("plannedAmount").toDouble();
        return planned;
    };
    // The number of lines before anything is sent: an add may raise it by one, an edit must leave
    // it as it is.
    const qsizetype before
        = book().where(tenant, Kind::budgetLine, QStringLiteral("projectId"), kJasmins).size();
    const auto open = [&]() -> BudgetLineFormDialog* {
        if (write == u"add")
            page->findChild<QPushButton*>(QStringLiteral("quick_add_budget_line"))->click();
        else
            fireAndForget(page->budgetTab()->editBudgetLine(edited));
        BudgetLineFormDialog* dialog = nullptr;
        // QTRY_VERIFY returns without a value when it fails, which a lambda returning a pointer
        // does not allow. The wait therefore sits in an inner lambda that returns nothing.
        [&] {
            QTRY_VERIFY(
                (dialog = qobject_cast<BudgetLineFormDialog*>(openDialog("budget_line_form_dialog"))));
        }();
        return dialog;
    };
    // Replaces the text through key events, so the dialog sees it as typing; the field may already
    // hold the edited line's value.
    const auto retype = [](QLineEdit* field, const QString& text) {
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
    };
    BudgetLineFormDialog* dialog = open();
    retype(dialog->labelField(), QStringLiteral("Nettoyage de chantier"));
    retype(dialog->plannedField(), QStringLiteral("4 000"));
    // Two faults together: the write is carried out but its answer is cut, and the reads that
    // could settle the matter are refused. With times at 0 the second one stays in force until the
    // faults are cleared.
    m_f->server.faults().add(
        standin::Fault { .method = method, .path = path, .kind = standin::FaultKind::reset });
    m_f->server.faults().add(standin::Fault {
        .method = "GET", .path = lines, .kind = standin::FaultKind::status, .status = 503, .times = 0 });
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    QTRY_VERIFY(shownSnackbar(dialog).contains(QStringLiteral("n'est pas confirmé")));
    // The dialog may still be busy when the message appears; it has to be free again before it is
    // typed in or saved.
    QTRY_VERIFY(!dialog->isStoring());
    // Still open, with what was typed.
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->labelField()->text(), QStringLiteral("Nettoyage de chantier"));
    // The amount is compared as a number, so the way the field groups its digits does not matter.
    QCOMPARE(parseAmountOrNull(dialog->plannedField()->text()), 4000.0);
    // Every read must have had its 503 before the faults are cleared; one still on its way could
    // otherwise succeed and settle the line early. The cut write keeps status 0 for ever, so it is
    // not waited for.
    QTRY_VERIFY(std::ranges::all_of(
        m_f->server.requests(), [](const auto& r) { return r.status != 0 || r.method != "GET"; }));
    m_f->server.faults().clear();

    double planned = 4000;
    if (then == u"change") {
        retype(dialog->plannedField(), QStringLiteral("5 000"));
        planned = 5000;
    } else if (then == u"reopen") {
        // Closing must not forget the unsettled write: the new dialog starts from the line as
        // sent, not from an empty form or from the older values.
        dialog->reject();
        QTRY_VERIFY(!openDialog("budget_line_form_dialog"));
        dialog = open();
        QCOMPARE(dialog->labelField()->text(), QStringLiteral("Nettoyage de chantier"));
        QCOMPARE(parseAmountOrNull(dialog->plannedField()->text()), 4000.0);
    }
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    QTRY_VERIFY(!openDialog("budget_line_form_dialog"));
    QTRY_VERIFY(shownSnackbar(page).startsWith(u"Poste de budget"));
    // One line with the expected amount: 5000 after the change, 4000 otherwise. Two entries would
    // mean that the retry had been written as a second line.
    QCOMPARE(named(), QList<double> { planned });
    QCOMPARE(book().where(tenant, Kind::budgetLine, QStringLiteral("projectId"), kJasmins).size(),
        before + (write == u"add" ? 1 : 0));
    // The server's own record of replays must show no key that was used again for a different
    // request.
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
    // Checked again from the log: a key may occur more than once only with the very same body, so
    // the changed amount must have travelled under a new key.
    QHash<QByteArray, QByteArray> bodies;
    for (const standin::HttpRequest& r : m_f->server.requests()) {
        const QByteArray key = r.header("Idempotency-Key");
        if (key.isEmpty())
            continue;
        QVERIFY2(!bodies.contains(key) || bodies.value(key) == r.body, key.constData());
        bodies.insert(key, r.body);
    }
    // Lets the closing reads finish while leaving out the write's method, since one of its
    // requests never gets a status.
    QTRY_VERIFY(std::ranges::all_of(
        m_f->server.requests(), [&method](const auto& r) { return r.status != 0 || r.method == method; }));
    // cleanup waits for every logged request to have a status, which the cut one never will, so
    // the log is emptied first.
    m_f->server.clearLog();
}

void TestRealEstateBudget::historyAndActivitiesShareOneRequest()
{
    RealEstateProjectDetailPage* page = openSheet(kJasmins, RealEstateProjectDetailPage::kHistoryTab);
    QTRY_VERIFY(page->historyTab()->table());
    const QString path = kApi + QStringLiteral("/projects/%1/recent-activity").arg(kJasmins);
    // The same path may be read with other limits, so only the long reads shared by these two tabs
    // are counted.
    const auto longReads = [&] {
        return std::ranges::count_if(m_f->server.requestsTo(path, "GET"),
            [](const auto& r) { return r.rawQuery.contains(QStringLiteral("limit=200")); });
    };
    QCOMPARE(longReads(), 1);
    QTableWidget* table = page->historyTab()->table();
    QCOMPARE(table->horizontalHeaderItem(3)->text(), QStringLiteral("Utilisateur"));
    QVERIFY(table->rowCount() > 0);
    const int tiles = int(page->activitiesTab()->findChildren<ActivityTile*>().size());
    // One activity tile for each row of the history: both tabs are fed from the same answer.
    QCOMPARE(tiles, table->rowCount());
    page->historyTab()->refreshButton()->click();
    // Checked straight after the click, with no wait: the old rows must be gone at once, before
    // the new answer can arrive.
    QVERIFY(!page->historyTab()->table()); // both wait for the new answer
    QTRY_VERIFY(page->historyTab()->table());
    QTRY_COMPARE(int(page->activitiesTab()->findChildren<ActivityTile*>().size()), tiles);
    QCOMPARE(longReads(), 2);
    // F5 in the activities tab: one more, for both.
    page->goToTab(RealEstateProjectDetailPage::kActivitiesTab);
    // The focus is put inside the activities tab, so the key press starts from there, as it would
    // for a user reading that tab.
    page->activitiesTab()->refreshButton()->setFocus();
    QTest::keyClick(page->activitiesTab()->refreshButton(), Qt::Key_F5);
    QTRY_COMPARE(longReads(), 3);
    QTRY_VERIFY(page->historyTab()->table());
}

using History = AsyncValue<QList<RealEstateActivity>>;

void TestRealEstateBudget::activityViewsShowTheirState_data()
{
    // Each row gives one state of the shared history and the text expected in either view. An
    // empty text means there is no error and no empty message, either because it is loading or
    // because there are rows.
    QTest::addColumn<History>("history");
    QTest::addColumn<QString>("message"); // empty: the rows
    QTest::addColumn<QString>("activitiesMessage");
    RealEstateActivity known;
    known.date = QDateTime(QDate(2025, 4, 3), QTime(9, 5));
    known.type = QStringLiteral("PAIEMENT");
    known.description = QStringLiteral("Échéance payée");
    known.user = QStringLiteral("admin");
    // An activity with a type the view has no word for and no user: the code is shown as it is and
    // the user as a dash.
    RealEstateActivity other = known;
    other.type = QStringLiteral("AUDIT");
    other.user.reset();
    QTest::newRow("loading") << History::loading() << ""
                             << "";
    QTest::newRow("failed") << History::failure(
        std::make_exception_ptr(std::runtime_error("Serveur injoignable.")))
                            << "Erreur : Serveur injoignable."
                            << "Erreur : Serveur injoignable.";
    QTest::newRow("empty") << History::data({}) << "Aucun historique."
                           << "Aucune activité.";
    QTest::newRow("rows") << History::data({ known, other }) << ""
                          << "";
}

void TestRealEstateBudget::activityViewsShowTheirState()
{
    QFETCH(History, history);
    QFETCH(QString, message);
    QFETCH(QString, activitiesMessage);
    // Counts for both views together, so the last check also shows that a view calls its callback
    // once and does not disturb the other.
    int refreshes = 0;
    ProjectActivityView table(ProjectActivityView::Mode::history, [&] { ++refreshes; });
    ProjectActivityView tiles(ProjectActivityView::Mode::activities, [&] { ++refreshes; });
    table.setHistory(history);
    tiles.setHistory(history);
    // Looks for the error text first, then for the empty one, and gives an empty string when the
    // view has neither.
    const auto shownText = [](QWidget* view) {
        for (const char* name : { "activity_error", "activity_empty" })
            if (auto* label = view->findChild<QLabel*>(QLatin1StringView(name)))
                return label->text();
        return QString();
    };
    QCOMPARE(shownText(&table), message);
    QCOMPARE(shownText(&tiles), activitiesMessage);
    if (history.isLoading())
        QVERIFY(table.findChild<QWidget*>(QStringLiteral("activity_loading")));
    if (QTest::currentDataTag() == QByteArrayView("rows")) {
        QTableWidget* rows = table.table();
        QVERIFY(rows);
        // The cells are read row after row into one list: the first four belong to the known
        // activity, the next four to the other.
        QStringList cells;
        for (int r = 0; r < rows->rowCount(); ++r)
            for (int c = 0; c < rows->columnCount(); ++c)
                cells << rows->item(r, c)->text();
        QCOMPARE(cells,
            (QStringList { "03/04/2025 09:05", "Paiement", "Échéance payée", "admin", "03/04/2025 09:05",
                "AUDIT", "Échéance payée", "-" }));
        QCOMPARE(tiles.findChildren<ActivityTile*>().size(), 2);
    }
    // Clicked in each state, loading and failed included, so the user can ask again whatever is on
    // show.
    table.refreshButton()->click();
    QCOMPARE(refreshes, 1);
}

void TestRealEstateBudget::aFailedLoadIsSaidInTheTab()
{
    // Set before the sheet is opened, so that its first load already meets the error.
    m_f->server.answerWith("GET", kApi + QStringLiteral("/projects/%1/budget-lines").arg(kJasmins),
        standin::Answer::problem(500, "Internal Server Error", "Erreur interne."));
    RealEstateProjectDetailPage* page = openSheet(kJasmins, RealEstateProjectDetailPage::kBudgetTab);
    QTRY_COMPARE(page->budgetTab()->shownState(), QStringLiteral("error"));
    const QString shown = page->budgetTab()->findChild<QLabel*>(QStringLiteral("budget_error"))->text();
    // The message must be in words: the status code 500 is not something to show the user.
    QVERIFY2(shown.startsWith(QStringLiteral("Erreur : ")) && !shown.contains(QStringLiteral("500")),
        qPrintable(shown));
}

void TestRealEstateBudget::screenshots()
{
    RealEstateProjectDetailPage* page = openSheet(kJasmins, RealEstateProjectDetailPage::kBudgetTab);
    QVERIFY(QTest::qWaitForWindowExposed(&m_window->navigator));
    QTRY_COMPARE(page->budgetTab()->shownState(), QStringLiteral("panel"));
    // Without the overview the picture would show the summary still loading.
    QTRY_VERIFY(page->lastOverview().has_value());
    // A layout pass can post further layout requests, so a few rounds are run before the picture
    // is taken.
    const auto save = [](QWidget* widget, const char* name) {
        for (int pass = 0; pass < 3; ++pass) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QCoreApplication::processEvents();
        }
        return widget->grab().save(QDir(testOutputDir()).filePath(QLatin1StringView(name)));
    };
    // A fixed wait: the charts' series animate over 150 ms and nothing signals their end; a
    // picture for review only, no assertion waits on it.
    QTest::qWait(300);
    QVERIFY(save(&m_window->navigator, "real_estate_budget_overview_fr.png"));
    panelOf(page)->setSubTab(BudgetCostsPanel::tableTab);
    QVERIFY(save(&m_window->navigator, "real_estate_budget_table_fr.png"));
    applyUiLocale(QLocale(QLocale::Arabic));
    // Arabic turns the whole application from right to left. The picture waits for that change.
    QTRY_COMPARE(QGuiApplication::layoutDirection(), Qt::RightToLeft);
    QVERIFY(save(&m_window->navigator, "real_estate_budget_table_ar.png"));
    // Put back straight after the picture: the locale is set once for the run, and the texts
    // compared elsewhere are French.
    applyUiLocale(QLocale(QLocale::French, QLocale::France));
    const Line parent = *std::ranges::find_if(
        panelOf(page)->inputs().lines, [](const Line& l) { return l.label == u"Gros œuvre"; });
    fireAndForget(page->budgetTab()->openAddSubLine(parent));
    BudgetLineFormDialog* dialog = nullptr;
    QTRY_VERIFY((dialog = qobject_cast<BudgetLineFormDialog*>(openDialog("budget_line_form_dialog"))));
    // An amount is typed so that the picture shows the dialog in use and not blank.
    QTest::keyClicks(dialog->plannedField(), QStringLiteral("400"));
    QVERIFY(save(dialog, "real_estate_budget_line_dialog_fr.png"));
    dialog->reject();
}

// "Annuler" reads as the way out, not as a second action of the same weight as "Enregistrer".
void TestRealEstateBudget::theLineFormRefusesWithATextButton()
{
    BudgetLineFormDialog dialog(
        *m_f->container, { .projectId = kJasmins, .allLines = { lineOf(1, kLand, 100) } });
    dialog.show();
    // The colours are measured on the rendered buttons, so the dialog has to be on screen first.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto* cancel = dialog.findChild<QPushButton*>(QStringLiteral("budget_line_cancel"));
    auto* save = dialog.findChild<QPushButton*>(QStringLiteral("budget_line_save"));
    QVERIFY(cancel && save);
    const QColor primary = AppTheme::colors().primary;
    // More than half of the save button must be the theme's primary colour, which only a filled
    // one reaches. For the cancel button less than a fifth is allowed, which leaves room for
    // coloured letters but not for a fill.
    QVERIFY2(test::shareIn(save, primary) > 0.5, "the action is filled");
    QVERIFY2(test::shareIn(cancel, primary) < 0.2, "the refusal is words on the dialog");
}

// Supplies the main function with a QApplication, which the widgets need. The class with Q_OBJECT
// is defined in a source file and not in a header, so its generated code has to be included after
// it.
QTEST_MAIN(TestRealEstateBudget)
#include "test_real_estate_budget.moc"
