// The prospect pipeline: its filters, key figures and view rules on a fixed today, then the page
// against the stand-in: the tiles and the archived flag, the moves, the history, the refused
// delete turned into an archive, the views at their widths, and screenshots.
#include "common/widgets/generic_list/recycled_rows.h"
#include "common/widgets/kit/accent_edge.h"
#include "common/widgets/ui_locale.h"
#include "core/navigation/feature_context.h"
#include "core/navigation/navigator.h"
#include "core/network/answer_size_limit.h"
#include "core/network/dio_client.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "features/real_estate/controllers/real_estate_controller_providers.h"
#include "features/real_estate/presentation/prospects/prospect_pipeline_rules.h"
#include "features/real_estate/presentation/prospects/prospect_pipeline_views.h"
#include "features/real_estate/presentation/prospects/real_estate_prospects_page.h"
#include "features/real_estate/presentation/public/real_estate_feature.h"
#include "features/real_estate/public/real_estate_routes.h"
#include "standin/books/real_estate_book.h"
#include "standin/demo_data.h"
#include "standin/faults.h"
#include "support/app_fixture.h"
#include "support/await_task.h"
#include "support/floating_probe.h"
#include "support/list_probe.h"
#include "support/route_stub.h"
#include "support/settled.h"
#include "support/snackbar_probe.h"
#include "support/test_output.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <memory>

using namespace zantiro;
using namespace zantiro::test;
using Kind = standin::RealEstateBook::Kind;

namespace {

const QString kApi = QStringLiteral("/api/real-estate");
// A fixed day for the rule tests, so their expected words don't depend on the clock: one day back
// reads 09/03/2026, thirty days on reads 09/04/2026. The page itself works with its own today().
const QDate kToday(2026, 3, 10);

RealEstateProspect prospect(const QString& name, const QString& status = QStringLiteral("NEW"))
{
    RealEstateProspect p;
    static qint64 next = 1;
    p.id = next++;
    p.fullName = name;
    p.status = status;
    return p;
}

// Takes the prospect by value and returns the changed copy. Days count from kToday: a negative
// number is overdue, 0 is today, a positive number is later.
RealEstateProspect withFollowUp(RealEstateProspect p, int days)
{
    p.nextFollowUpDate = QDateTime(kToday.addDays(days), QTime(0, 0));
    return p;
}

// The table's cases: who is who is told by the name.
QList<RealEstateProspect> filterFixture()
{
    // Mehdi is the only one with a phone, an e-mail and a source, and the only one without a
    // follow-up date, so he alone answers the search rows and the "without follow-up" row.
    RealEstateProspect mehdi = prospect(QStringLiteral("Mehdi Trabelsi"));
    mehdi.phone = QStringLiteral("+216 20 123 456");
    mehdi.email = QStringLiteral("mehdi@exemple.tn");
    mehdi.interestedProjectId = 1;
    mehdi.assignedTo = QStringLiteral("Vente Nord");
    mehdi.source = QStringLiteral("SALON");
    // WON and one day late on purpose: the overdue filter must look at the date alone, whereas the
    // "to call" figure leaves finished prospects out. The lower-case assignee differs from Mehdi's
    // by case only.
    RealEstateProspect north
        = withFollowUp(prospect(QStringLiteral("Yesterday One"), QStringLiteral("WON")), -1);
    north.assignedTo = QStringLiteral("vente nord");
    north.interestedProjectId = 2;
    RealEstateProspect today = withFollowUp(prospect(QStringLiteral("Today One")), 0);
    today.interestedProjectId = 1;
    // A follow-up read with its zone stays on its own day: 23:30 is not moved to the next one.
    today.nextFollowUpDate = QDateTime(kToday, QTime(23, 30), Qt::UTC);
    // These two stand on either side of the end of the week: 10 March plus six is 16 March, still
    // inside, and plus seven is 17 March, outside.
    RealEstateProspect six = withFollowUp(prospect(QStringLiteral("Six Days")), 6);
    RealEstateProspect seven = withFollowUp(prospect(QStringLiteral("Seven Days")), 7);
    return { mehdi, north, today, six, seven };
}

// Keeps the order of the list, so a comparison of names also checks that filtering leaves the
// order alone.
QStringList namesOf(const QList<RealEstateProspect>& prospects)
{
    QStringList out;
    for (const RealEstateProspect& p : prospects)
        out << p.fullName;
    return out;
}

// Returns the first widget of that name that is not hidden inside root, or null. Several states of
// the page reuse the same object names, so a plain findChild could return a hidden one. Testing
// visibility relative to root also works when root itself is not on screen.
template <class W> W* shown(QWidget* root, const QString& name)
{
    for (W* w : root->findChildren<W*>(name))
        if (w->isVisibleTo(root))
            return w;
    return nullptr;
}

// Finds a key figure's tile by the label the user reads. It returns null when no label matches, so
// the texts passed in must be exactly the French ones, accents and apostrophe included.
ProspectKpiTile* tile(QWidget* root, const QString& label)
{
    for (ProspectKpiTile* t : root->findChildren<ProspectKpiTile*>())
        if (t->label() == label)
            return t;
    return nullptr;
}

// Looks through all the widgets of the application, so a dialog is found whatever its parent. A
// closed or hidden one does not count: null means "not open", which lets a test wait for a dialog
// to appear or to go away.
QDialog* openDialog(const char* name)
{
    for (QWidget* w : QApplication::allWidgets())
        if (auto* d = qobject_cast<QDialog*>(w);
            d && d->isVisible() && d->objectName() == QLatin1StringView(name))
            return d;
    return nullptr;
}

// The texts in menu order, so comparing them with a list also checks the order of the entries.
QStringList menuTexts(QMenu* menu)
{
    QStringList out;
    for (QAction* a : menu->actions())
        out << a->text();
    return out;
}

// Null when the menu has no such entry; the text must match whole, arrow included.
QAction* menuAction(QMenu* menu, const QString& text)
{
    for (QAction* a : menu->actions())
        if (a->text() == text)
            return a;
    return nullptr;
}

} // namespace

// The test object lives for the whole run, while the server, the container and the window are made
// anew by init() before each test and each data row, and torn down by cleanup(). What one test
// changes in the demo data is therefore not seen by the next.
class TestRealEstateProspectsPage : public QObject {
    Q_OBJECT

private slots:
    // Runs once, before the tests. The expected texts are French, so a test that switches to
    // Arabic has to put French back before it ends.
    void initTestCase()
    {
        AppTheme::apply(*qApp);
        applyUiLocale(QLocale(QLocale::French, QLocale::France));
    }
    void init();
    void cleanup();

    // Rules on a fixed today.
    void filters_data();
    void filters();
    void activeFilterCount_data();
    void activeFilterCount();
    void keyFigures_data();
    void keyFigures();
    void detailRowsCountArchivedOnlyWhenAsked();
    void choicesInCodeUnitOrder();
    void avatarInitials_data();
    void avatarInitials();
    void followUpWordsAndBadges_data();
    void followUpWordsAndBadges();
    void historyWhen_data();
    void historyWhen();

    // The page against the stand-in.
    void showsTheDemoWithItsFigures();
    void searchAtEveryKeystrokeKeepsTheField();
    void negotiationTileSetsThenClears();
    void archivedFlagIsSentOnlyWhenOnAndOutlivesThePage();
    void primaryButtonByStatus_data();
    void primaryButtonByStatus();
    void movesAProspect();
    void aRefusedActionSaysWhyAndReloadsNothing_data();
    void aRefusedActionSaysWhyAndReloadsNothing();
    void aLostActionIsReadBack_data();
    void aLostActionIsReadBack();
    void archivedRowsOfferHistoryAndDeleteOnly();
    void historyDialog_data();
    void historyDialog();
    void aDeleteRefusedForItsReservationArchivesFromTheMessage_data();
    void aDeleteRefusedForItsReservationArchivesFromTheMessage();
    void deletesAfterConfirmation();
    void boardHasSixColumnsAlways();
    void narrowBoardIsBackOnNewAfterAReload();
    void opensTheSheetByWidth_data();
    void opensTheSheetByWidth();
    void listAreaNarrowBelow600_data();
    void listAreaNarrowBelow600();
    void theAddButtonLeavesTheLastCardClear_data();
    void theAddButtonLeavesTheLastCardClear();
    void emptyStates();
    void screenshots();

private:
    QString tenant() const { return standin::demo::companyCode.toString(); }
    qint64 idOf(const QString& name) const
    {
        for (const QJsonObject& p : m_f->server.book<standin::RealEstateBook>().all(tenant(), Kind::prospect))
            if (p.value(QStringLiteral("fullName")).toString() == name)
                return p.value(QStringLiteral("id")).toInteger();
        qFatal("no demo prospect %s", qPrintable(name));
    }
    // The prospect as the controller holds it, not as the server stores it, so a change shows here
    // only after the list has been read again. The state must hold a value: after an action, wait
    // for ready() before calling this.
    RealEstateProspect loadedProspect(const QString& name) const
    {
        const auto state = m_f->container->read(realEstateProspectControllerProvider);
        for (const RealEstateProspect& p : state.value()->content)
            if (p.fullName == name)
                return p;
        qFatal("not loaded %s", qPrintable(name));
    }
    // How many times the list was asked for since the log began. Tests take the number before an
    // action and compare it after, since opening the page has already added to it.
    int prospectReads() const
    {
        return int(m_f->server.requestsTo(kApi + QStringLiteral("/prospects"), "GET").size());
    }
    // Opens the page in a window of the given width and waits until its first list is shown. The
    // window owns the page, so the returned pointer is good only until m_window is reset or
    // replaced. On a timeout it only warns and still returns the page; the failure then shows in
    // the checks that follow.
    RealEstateProspectsPage* open(int width = 1366)
    {
        auto* page = new RealEstateProspectsPage(*m_f->container);
        m_window = std::make_unique<NavigatorWindow>(std::unique_ptr<QWidget>(page), width);
        m_window->navigator.resize(width, 768);
        m_f->navigation.setNavigator(&m_window->navigator);
        if (!QTest::qWaitFor([&] { return ready(page); }, 10000))
            qWarning("the prospects did not load");
        return page;
    }
    // Ready means loaded and with a view in place. The page has no view when it shows an empty or
    // error state, so this never turns true for an empty list; emptyStates() therefore opens its
    // page by hand instead of through open().
    bool ready(RealEstateProspectsPage* page) const
    {
        const auto state = m_f->container->read(realEstateProspectControllerProvider);
        return !state.isLoading() && state.hasValue() && page->view() != nullptr;
    }
    // The row or card of the prospect on screen, once the view has placed its rows.
    QWidget* rowOf(RealEstateProspectsPage* page, qint64 id) const
    {
        // Tries again for up to 3 seconds, because rows are placed after the view is made. Null
        // after that means the prospect is not on screen, so a check that a row is gone takes the
        // whole 3 seconds when it passes.
        QWidget* found = nullptr;
        // The result travels through `found`; the wait's own return value is not needed and is
        // named only because it may not be silently dropped.
        [[maybe_unused]] const bool seen = QTest::qWaitFor(
            [&] {
                // During a reload the page can be without a view for a moment; this attempt then
                // counts as "not yet" rather than as a failure.
                if (!page->view())
                    return false;
                // The view is asked for again at each attempt since a reload may replace it. A
                // widget without the property reads as 0, so the id looked for must not be 0.
                for (QWidget* w : page->view()->findChildren<QWidget*>())
                    if (w->property("prospectId").toLongLong() == id && w->isVisibleTo(page)) {
                        found = w;
                        return true;
                    }
                return false;
            },
            3000);
        return found;
    }

    // Declared in the order of dependence: the context is built on the fixture's container and
    // navigation, and the page in the window reads from that container. Members are destroyed in
    // reverse order, the same order that cleanup() follows.
    std::unique_ptr<AppFixture> m_f;
    std::unique_ptr<FeatureContext> m_context;
    std::unique_ptr<NavigatorWindow> m_window;
    // Filled by the stubbed routes in init(): the last one opened and the arguments it was given.
    // An empty route name means that neither was opened.
    QVariantMap m_lastRouteArguments;
    QString m_lastRoute;
};

// Prepares a server, a signed-in container and the feature's routes, but no page: each test opens
// its own, after it has set the answers, the locale or the data it needs.
void TestRealEstateProspectsPage::init()
{
    m_f = std::make_unique<AppFixture>();
    m_f->storeDemoAdminToken();
    m_context = std::make_unique<FeatureContext>(*m_f->container, m_f->navigation);
    registerRealEstateFeature(*m_context);
    // The form and the detail pages are replaced by an empty widget that records how it was
    // opened. A test can then check the route and its arguments without building those pages or
    // counting their requests.
    for (const char* route : { kRealEstateProspectFormRoute, kRealEstateProspectDetailRoute }) {
        const QString name = QString::fromLatin1(route);
        // The name is captured by value because the route is opened long after this loop's
        // variable is gone.
        stubRoute(*m_context, name, [this, name](const QVariantMap& arguments) {
            m_lastRoute = name;
            m_lastRouteArguments = arguments;
            auto page = std::make_unique<QWidget>();
            page->setObjectName(QStringLiteral("stub_page"));
            return page;
        });
    }
    // The two records are members of the test object, which outlives each test, so a route opened
    // by an earlier test would otherwise still be there.
    m_lastRoute.clear();
    m_lastRouteArguments.clear();
}

// Takes everything down from the outside in: the page, then the context, then the fixture it was
// built on.
void TestRealEstateProspectsPage::cleanup()
{
    // A request with status 0 has not been answered yet. Waiting for them keeps an answer from
    // arriving while its receivers are being destroyed. A test that cuts a request on purpose must
    // clear the log, or this wait runs out and the test fails.
    const bool settled = QTest::qWaitFor([&] {
        return std::ranges::all_of(m_f->server.requests(), [](const auto& r) { return r.status != 0; });
    });
    // The navigation holds the address of the window's navigator, so it must let go of it before
    // the window is destroyed.
    m_f->navigation.setNavigator(nullptr);
    m_window.reset();
    // Objects handed to deleteLater() are destroyed here, while the container they may still use
    // exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_context.reset();
    m_f.reset();
    // Checked last because QVERIFY leaves the function on failure: placed earlier, it would skip
    // the teardown and leave this test's objects to the next one.
    QVERIFY(settled);
}

// --- Rules ---------------------------------------------------------------------------------------

void TestRealEstateProspectsPage::filters_data()
{
    QTest::addColumn<ProspectFilters>("filters");
    QTest::addColumn<QStringList>("names");
    // In the fixture's order, which the filters must keep.
    const QStringList everyone { "Mehdi Trabelsi", "Yesterday One", "Today One", "Six Days", "Seven Days" };
    // Starts from empty filters and lets the row set just the fields it is about, so everything
    // not named in a row is "no filter".
    const auto f = [](auto set) {
        ProspectFilters filters;
        set(filters);
        return filters;
    };
    QTest::newRow("no filter") << ProspectFilters {} << everyone;
    QTest::newRow("across the blank between name and phone")
        << f([](ProspectFilters& x) { x.search = QStringLiteral("trabelsi +216 2"); })
        << QStringList { "Mehdi Trabelsi" };
    QTest::newRow("across the blank between phone and e-mail")
        << f([](ProspectFilters& x) { x.search = QStringLiteral("456 mehdi@"); })
        << QStringList { "Mehdi Trabelsi" };
    // The blanks around the text must be cut off as well as the case ignored: nothing in the
    // joined text has two blanks before the name.
    QTest::newRow("case never matters")
        << f([](ProspectFilters& x) { x.search = QStringLiteral("  MEHDI  "); })
        << QStringList { "Mehdi Trabelsi" };
    QTest::newRow("blanks only are no filter")
        << f([](ProspectFilters& x) { x.search = QStringLiteral("   "); }) << everyone;
    // Today One's follow-up is at 23:30 UTC and must still count as 10 March, in whatever zone the
    // test runs.
    QTest::newRow("today") << f([](ProspectFilters& x) { x.followUp = FollowUpFilter::today; })
                           << QStringList { "Today One" };
    // The one found is WON: this filter goes by the date and does not ask about the status.
    QTest::newRow("overdue") << f([](ProspectFilters& x) { x.followUp = FollowUpFilter::overdue; })
                             << QStringList { "Yesterday One" };
    // Seven days with today included: 10 to 16 March. Yesterday is not part of it, nor is 17
    // March.
    QTest::newRow("this week: today to today plus six")
        << f([](ProspectFilters& x) { x.followUp = FollowUpFilter::thisWeek; })
        << QStringList { "Today One", "Six Days" };
    // `none` is a choice of its own, "has no follow-up date", and differs from leaving the filter
    // unset, which lets everyone through.
    QTest::newRow("without follow-up") << f([](ProspectFilters& x) { x.followUp = FollowUpFilter::none; })
                                       << QStringList { "Mehdi Trabelsi" };
    // Six Days and Seven Days have no project; a missing project must not be taken as a match for
    // the chosen one.
    QTest::newRow("project: one without never passes")
        << f([](ProspectFilters& x) { x.projectId = 1; }) << QStringList { "Mehdi Trabelsi", "Today One" };
    QTest::newRow("assignee is case-sensitive")
        << f([](ProspectFilters& x) { x.assignee = QStringLiteral("Vente Nord"); })
        << QStringList { "Mehdi Trabelsi" };
    QTest::newRow("the lower-case assignee")
        << f([](ProspectFilters& x) { x.assignee = QStringLiteral("vente nord"); })
        << QStringList { "Yesterday One" };
    QTest::newRow("status") << f([](ProspectFilters& x) { x.status = QStringLiteral("WON"); })
                            << QStringList { "Yesterday One" };
    QTest::newRow("source") << f([](ProspectFilters& x) { x.source = QStringLiteral("SALON"); })
                            << QStringList { "Mehdi Trabelsi" };
    // Filters narrow one another: "one" leaves Yesterday One and Today One, and project 1 then
    // leaves Today One, whose follow-up is on the day.
    QTest::newRow("all together") << f([](ProspectFilters& x) {
        x.search = QStringLiteral("one");
        x.projectId = 1;
        x.followUp = FollowUpFilter::today;
    }) << QStringList { "Today One" };
}

void TestRealEstateProspectsPage::filters()
{
    QFETCH(ProspectFilters, filters);
    QFETCH(QStringList, names);
    // The fixture is built anew for each row and the day is passed in, so the result depends on
    // nothing but the filters.
    QCOMPARE(namesOf(prospect_pipeline::applyFilters(filterFixture(), filters, kToday)), names);
}

void TestRealEstateProspectsPage::activeFilterCount_data()
{
    QTest::addColumn<ProspectFilters>("filters");
    QTest::addColumn<int>("count");
    // A search made of blanks and a tab filters nothing, so it must not be announced as an active
    // filter either.
    ProspectFilters blanks;
    blanks.search = QStringLiteral("  \t ");
    QTest::newRow("blanks only") << blanks << 0;
    // Search, project, assignee, status, source and follow-up make 6. The follow-up is set to
    // `none` on purpose: a filter for "without follow-up" is active and must count like the
    // others.
    ProspectFilters all;
    all.search = QStringLiteral("x");
    all.projectId = 1;
    all.assignee = QStringLiteral("a");
    all.status = QStringLiteral("NEW");
    all.source = QStringLiteral("s");
    all.followUp = FollowUpFilter::none;
    QTest::newRow("every filter and a search") << all << 6;
}

void TestRealEstateProspectsPage::activeFilterCount()
{
    QFETCH(ProspectFilters, filters);
    QFETCH(int, count);
    QCOMPARE(prospect_pipeline::activeFilterCount(filters), count);
}

// The conversion is the WON share of the finished prospects, WON and LOST together, and not of all
// of them: the rows below check its rounding to one decimal and the case where nothing is
// finished.
void TestRealEstateProspectsPage::keyFigures_data()
{
    QTest::addColumn<QList<RealEstateProspect>>("prospects");
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("toCall");
    QTest::addColumn<int>("negotiation");
    QTest::addColumn<QString>("conversion");
    RealEstateProspect archivedWon = prospect(QStringLiteral("Archived"), QStringLiteral("WON"));
    archivedWon.active = false;
    // 2 of 3 finished is 66.66..., shown rounded up as 66.7%; the next row's 1 of 3 is rounded
    // down to 33.3%.
    QTest::newRow("2 won and 1 lost")
        << QList<RealEstateProspect> { prospect("a", "WON"), prospect("b", "WON"), prospect("c", "LOST") }
        << 3 << 0 << 0 << QStringLiteral("66.7%");
    QTest::newRow("1 won and 2 lost")
        << QList<RealEstateProspect> { prospect("a", "WON"), prospect("b", "LOST"), prospect("c", "LOST") }
        << 3 << 0 << 0 << QStringLiteral("33.3%");
    // No finished prospect means a division by zero if done blindly; the figure must read 0.0%.
    QTest::newRow("none finished") << QList<RealEstateProspect> { prospect("a", "NEGOTIATION") } << 1 << 0
                                   << 1 << QStringLiteral("0.0%");
    // Of the six, a is due today and b is three days late, which makes 2. c and d are due but
    // finished, e is due tomorrow and f has no date. One WON and one LOST give 50.0%.
    QTest::newRow("to call: today and overdue, not WON or LOST, not later")
        << QList<RealEstateProspect> { withFollowUp(prospect("a"), 0),
               withFollowUp(prospect("b", "CONTACTED"), -3), withFollowUp(prospect("c", "WON"), -1),
               withFollowUp(prospect("d", "LOST"), 0), withFollowUp(prospect("e"), 1), prospect("f") }
        << 6 << 2 << 0 << QStringLiteral("50.0%");
    // Each would count if it were active: the first in the conversion, the second as overdue and
    // to call. Both must leave every figure at zero.
    QTest::newRow("archived ones count nowhere") << QList<RealEstateProspect> { archivedWon,
        withFollowUp(
            [] {
                RealEstateProspect p = prospect("old");
                p.active = false;
                return p;
            }(),
            -1) } << 0 << 0 << 0 << QStringLiteral("0.0%");
}

void TestRealEstateProspectsPage::keyFigures()
{
    QFETCH(QList<RealEstateProspect>, prospects);
    QFETCH(int, total);
    QFETCH(int, toCall);
    QFETCH(int, negotiation);
    QFETCH(QString, conversion);
    const ProspectKpis k = prospect_pipeline::kpisOf(prospects, kToday);
    QCOMPARE(k.total, total);
    QCOMPARE(k.toCallToday, toCall);
    QCOMPARE(k.negotiation, negotiation);
    QCOMPARE(k.conversionText(), conversion);
}

// The first list is what the filters let through and gives the status rows; the second is
// everything loaded and gives the archived row. The flag decides whether that last row is there at
// all.
void TestRealEstateProspectsPage::detailRowsCountArchivedOnlyWhenAsked()
{
    RealEstateProspect archived = prospect(QStringLiteral("Gone"), QStringLiteral("NEW"));
    archived.active = false;
    const QList<RealEstateProspect> all { prospect("a"), prospect("b", "WON"), archived };
    const auto rows = prospect_pipeline::kpiDetailRows(all, all, false);
    // One row per row label even when its count is 0, so the number of rows depends on the flag
    // alone: five without it, six with it.
    QCOMPARE(rows.size(), 5);
    QCOMPARE(rows.at(0), std::make_pair(QStringLiteral("Nouveaux"), 1)); // the archived one is not counted
    QCOMPARE(rows.at(3), std::make_pair(QStringLiteral("Gagnés"), 1));
    // Whatever the filters: the archived row counts every loaded prospect.
    const auto withFlag = prospect_pipeline::kpiDetailRows({}, all, true);
    // An empty first list stands for filters that match nobody; the archived row is still there
    // and still counts 1.
    QCOMPARE(withFlag.size(), 6);
    QCOMPARE(withFlag.last(), std::make_pair(QStringLiteral("Archivés"), 1));
}

// The assignee choices come without duplicates and without empty names. In code unit order capital
// letters come before small ones, so "vente nord" ends up after "Vente Sud", and the two spellings
// stay separate choices, in line with the case-sensitive filter.
void TestRealEstateProspectsPage::choicesInCodeUnitOrder()
{
    QList<RealEstateProspect> list;
    for (const char* name : { "Vente Sud", "vente nord", "Vente Nord", "", "Vente Sud" }) {
        RealEstateProspect p = prospect(QStringLiteral("x"));
        p.assignedTo = QString::fromLatin1(name);
        list << p;
    }
    // A prospect that was never given an assignee must add no choice, just like the one whose
    // assignee is an empty text.
    list << prospect(QStringLiteral("none"));
    QCOMPARE(prospect_pipeline::assignees(list), (QStringList { "Vente Nord", "Vente Sud", "vente nord" }));
}

// The initials are the first letters of the first two words, in capitals. Runs of blanks count as
// one separator, so they must not produce an empty word, and a name without any word gives "?".
void TestRealEstateProspectsPage::avatarInitials_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("initials");
    QTest::newRow("blanks") << QStringLiteral("   \t") << QStringLiteral("?");
    QTest::newRow("one word") << QStringLiteral("  mehdi ") << QStringLiteral("M");
    QTest::newRow("four lower-case words")
        << QStringLiteral("ben   salah  sana  amira") << QStringLiteral("BS");
    // Capitals must be made the Unicode way: a conversion of plain ASCII letters would leave é and
    // ô small.
    QTest::newRow("accented") << QStringLiteral("émna ôuni") << QStringLiteral("ÉÔ");
}

void TestRealEstateProspectsPage::avatarInitials()
{
    QFETCH(QString, name);
    QFETCH(QString, initials);
    QCOMPARE(prospect_pipeline::avatarInitials(name), initials);
}

// The words describe the follow-up date; the badge is the one thing worth noticing first. A
// follow-up that is late or due today wins the badge, and the source takes it only when no such
// follow-up exists.
void TestRealEstateProspectsPage::followUpWordsAndBadges_data()
{
    QTest::addColumn<RealEstateProspect>("prospect");
    QTest::addColumn<QString>("words");
    QTest::addColumn<QString>("badge");
    RealEstateProspect sourced = prospect(QStringLiteral("s"));
    sourced.source = QStringLiteral("SALON");
    RealEstateProspect blankSource = prospect(QStringLiteral("b"));
    blankSource.source = QStringLiteral("  ");
    // It has a source as well, which shows that the late badge wins over it, and it is WON, which
    // shows that neither the words nor the badge ask about the status.
    RealEstateProspect wonLate = withFollowUp(prospect(QStringLiteral("w"), QStringLiteral("WON")), -1);
    wonLate.source = QStringLiteral("SALON");
    QTest::newRow("yesterday") << wonLate << QStringLiteral("En retard · 09/03/2026")
                               << QStringLiteral("⚠ Relance en retard");
    QTest::newRow("today") << withFollowUp(prospect("t"), 0) << QStringLiteral("Aujourd'hui")
                           << QStringLiteral("Relance aujourd'hui");
    // Thirty days after 10 March is 9 April. A date still to come is printed plainly and earns no
    // badge.
    QTest::newRow("later, no source")
        << withFollowUp(prospect("l"), 30) << QStringLiteral("09/04/2026") << QString();
    QTest::newRow("none, a source") << sourced << QStringLiteral("Aucune relance prévue")
                                    << QStringLiteral("SALON");
    // A source made of blanks is treated as none; otherwise an empty badge would be drawn.
    QTest::newRow("none, a blank source")
        << blankSource << QStringLiteral("Aucune relance prévue") << QString();
}

void TestRealEstateProspectsPage::followUpWordsAndBadges()
{
    QFETCH(RealEstateProspect, prospect);
    QFETCH(QString, words);
    QFETCH(QString, badge);
    QCOMPARE(prospect_pipeline::followUpText(prospect, kToday), words);
    const std::optional<ProspectBadge> b = prospect_pipeline::priorityBadge(prospect, kToday);
    // No badge is compared as an empty text, which is what the rows without one expect.
    QCOMPARE(b ? b->text : QString(), badge);
}

// The time is printed as the server sent it, without a move to the local zone: 09:07 UTC must read
// 09:07 wherever the test runs.
void TestRealEstateProspectsPage::historyWhen_data()
{
    QTest::addColumn<RealEstateProspectStatusHistoryEntry>("entry");
    QTest::addColumn<QString>("when");
    RealEstateProspectStatusHistoryEntry e;
    e.newStatus = QStringLiteral("NEW");
    e.changedAt = QDateTime(QDate(2025, 3, 5), QTime(9, 7), Qt::UTC);
    QTest::newRow("without author, as received") << e << QStringLiteral("05/03/2025 à 09:07");
    // Each row keeps its own copy of the entry, so setting the author now does not change the row
    // above.
    e.changedBy = QStringLiteral("admin");
    QTest::newRow("with author") << e << QStringLiteral("05/03/2025 à 09:07 · admin");
}

void TestRealEstateProspectsPage::historyWhen()
{
    QFETCH(RealEstateProspectStatusHistoryEntry, entry);
    QFETCH(QString, when);
    QCOMPARE(prospect_pipeline::historyWhenText(entry), when);
    // Neither entry has a previous status, which is how the first entry of a history looks; it is
    // shown as the creation.
    QCOMPARE(entry.previousStatusLabel(), QStringLiteral("Création"));
}

// --- The page ------------------------------------------------------------------------------------

void TestRealEstateProspectsPage::showsTheDemoWithItsFigures()
{
    RealEstateProspectsPage* page = open();
    QVERIFY(qobject_cast<ProspectTableView*>(page->view()));
    // 13 active: 2 WON, 1 LOST (the archived LOST not counted), 2 NEGOTIATION; follow-ups of the
    // day or late among the active not WON or LOST: the demo's first four minus none finished.
    QCOMPARE(tile(page, "Total")->valueText(), QStringLiteral("13"));
    QCOMPARE(tile(page, "En négociation")->valueText(), QStringLiteral("2"));
    // 2 WON out of 3 finished. The archived LOST one would make it 2 of 4 and 50.0%, so this also
    // checks that it is left out.
    QCOMPARE(tile(page, "Taux de conversion")->valueText(), QStringLiteral("66.7%"));
    const QList<RealEstateProspect> active
        = m_f->container->read(realEstateProspectControllerProvider).value()->content;
    // Worked out with the page's own today instead of a number written here, because how many are
    // due depends on the day the page takes as today.
    QCOMPARE(tile(page, "À rappeler aujourd'hui")->valueText(),
        QString::number(prospect_pipeline::kpisOf(active, page->today()).toCallToday));
    QVERIFY(tile(page, "Total")->toolTip().startsWith(QStringLiteral("Prospects actifs visibles")));
    // Total and conversion have no filter behind them, so a click on them must do nothing.
    QVERIFY(!tile(page, "Total")->isTappable());
    QVERIFY(!tile(page, "Taux de conversion")->isTappable());

    auto* assignee = page->findChild<QComboBox*>(QStringLiteral("prospect_filter_assignee"));
    QStringList choices;
    for (int i = 0; i < assignee->count(); ++i)
        choices << assignee->itemText(i);
    // "Tous" comes first, then the names in the same code unit order as the rule test above.
    QCOMPARE(choices, (QStringList { "Tous", "Ines Karoui", "Vente Nord", "Vente Sud", "vente nord" }));
    // The project choices come once the project list is read again after the first frame.
    auto* project = page->findChild<QComboBox*>(QStringLiteral("prospect_filter_project"));
    QTRY_VERIFY(project->count() > 1);
    QCOMPARE(project->itemText(0), QStringLiteral("Tous"));
    QVERIFY(m_f->server.requestsTo(kApi + QStringLiteral("/projects"), "GET").size() >= 1);

    // "vente nord" alone.
    assignee->setCurrentIndex(assignee->findText(QStringLiteral("vente nord")));
    // Setting the index from code does not emit activated(), which Qt keeps for a choice made by
    // the user, so it is emitted by hand to stand for that choice.
    emit assignee->activated(assignee->currentIndex());
    // Read without waiting: the page filters the list it already holds, and no request is needed.
    // The Total tile follows the filters.
    QCOMPARE(tile(page, "Total")->valueText(), QStringLiteral("1"));
    QVERIFY(rowOf(page, idOf(QStringLiteral("Omar Sassi"))));
    // The small number beside the filters, here for the assignee alone.
    auto* count = page->findChild<QLabel*>(QStringLiteral("prospect_filter_count"));
    QVERIFY(count->isVisibleTo(page));
    QCOMPARE(count->text(), QStringLiteral("1"));
}

void TestRealEstateProspectsPage::searchAtEveryKeystrokeKeepsTheField()
{
    RealEstateProspectsPage* page = open();
    auto* search = page->findChild<QLineEdit*>(QStringLiteral("prospect_search"));
    search->setFocus();
    // "sass" leaves Omar Sassi alone. Each key changes the filter at once, so the tile is right as
    // soon as the last key is typed.
    QTest::keyClicks(search, QStringLiteral("sass"));
    QCOMPARE(tile(page, "Total")->valueText(), QStringLiteral("1"));
    QCOMPARE(search, page->findChild<QLineEdit*>(QStringLiteral("prospect_search"))); // not rebuilt
    QVERIFY(search->hasFocus());
    // The field now holds "sasszzz", which nobody matches. The empty state takes the place of the
    // view, and view() becomes null.
    QTest::keyClicks(search, QStringLiteral("zzz"));
    QVERIFY(shown<QWidget>(page, QStringLiteral("prospect_empty_state")));
    QVERIFY(!page->view());
    QCOMPARE(shown<QLabel>(page, QStringLiteral("prospect_empty_message"))->text(),
        QStringLiteral("Aucun prospect ne correspond à vos filtres. Modifiez ou réinitialisez les filtres."));
    // With filters set, the button of the empty state resets them; the search field must be
    // emptied too, or it would show a text that no longer filters.
    QTest::mouseClick(shown<QPushButton>(page, QStringLiteral("prospect_empty_action")), Qt::LeftButton);
    QVERIFY(search->text().isEmpty());
    QCOMPARE(tile(page, "Total")->valueText(), QStringLiteral("13"));
    QCOMPARE(page->activeFilterCount(), 0);
}

// A tile is a shortcut to a filter, not a filter of its own. Tile, drop-down and filters must
// agree after every change, whichever of them it came from.
void TestRealEstateProspectsPage::negotiationTileSetsThenClears()
{
    RealEstateProspectsPage* page = open();
    ProspectKpiTile* negotiation = tile(page, "En négociation");
    auto* status = page->findChild<QComboBox*>(QStringLiteral("prospect_filter_status"));
    QTest::mouseClick(negotiation, Qt::LeftButton);
    QCOMPARE(page->filters().status, std::optional<QString>(QStringLiteral("NEGOTIATION")));
    QVERIFY(negotiation->isSelected());
    // While its filter is on, its edge takes its accent.
    QVERIFY(AccentEdge::of(negotiation));
    QCOMPARE(AccentEdge::of(negotiation)->color(), AppTheme::colors().statusGold);
    QCOMPARE(status->currentText(), QStringLiteral("Négociation"));
    QCOMPARE(tile(page, "Total")->valueText(), QStringLiteral("2"));
    // A second click on the selected tile clears the filter, and the drop-down returns to its
    // first choice, "Tous".
    QTest::mouseClick(negotiation, Qt::LeftButton);
    QVERIFY(!page->filters().status);
    QVERIFY(!negotiation->isSelected());
    QVERIFY(!AccentEdge::of(negotiation));
    QCOMPARE(status->currentIndex(), 0);

    // Another status chosen in the drop-down unselects the tile.
    QTest::mouseClick(negotiation, Qt::LeftButton);
    // The tile is selected again just before, so this checks that a choice in the drop-down
    // replaces its filter and that the tile notices.
    status->setCurrentIndex(status->findData(QStringLiteral("WON")));
    emit status->activated(status->currentIndex());
    QVERIFY(!negotiation->isSelected());

    // "À rappeler aujourd'hui" filters on today only.
    ProspectKpiTile* toCall = tile(page, "À rappeler aujourd'hui");
    QTest::mouseClick(toCall, Qt::LeftButton);
    // The tile's figure counts overdue prospects as well, but its click sets the "today" filter
    // alone, so the list can be shorter than the figure.
    QCOMPARE(page->filters().followUp, std::optional<FollowUpFilter>(FollowUpFilter::today));
    QCOMPARE(page->findChild<QComboBox*>(QStringLiteral("prospect_filter_follow_up"))->currentText(),
        QStringLiteral("Aujourd'hui"));
    QTest::mouseClick(toCall, Qt::LeftButton);
    QVERIFY(!page->filters().followUp);
}

// The archived flag belongs to the controller and outlives the page; the view mode belongs to the
// page and is lost with it. The steps below check both, along with the number of reads each one
// costs.
void TestRealEstateProspectsPage::archivedFlagIsSentOnlyWhenOnAndOutlivesThePage()
{
    RealEstateProspectsPage* page = open();
    // Leaves the default view so that the check after the reload can tell a kept mode from one
    // that was reset.
    page->setViewMode(RealEstateProspectsPage::ViewMode::kanban);
    auto* chip = page->findChild<QPushButton*>(QStringLiteral("prospect_show_archived"));
    QVERIFY(!chip->isChecked());
    const QList<standin::HttpRequest> before
        = m_f->server.requestsTo(kApi + QStringLiteral("/prospects"), "GET");
    QVERIFY(
        std::ranges::none_of(before, [](const auto& r) { return r.rawQuery.contains("includeArchived"); }));
    QTest::mouseClick(chip, Qt::LeftButton);
    // Turning the flag on costs exactly one more read. Archived prospects come from the server;
    // they are not something already loaded and merely hidden.
    QTRY_COMPARE(prospectReads(), int(before.size()) + 1);
    QCOMPARE(m_f->server.requestsTo(kApi + QStringLiteral("/prospects"), "GET").last().rawQuery,
        QByteArray("includeArchived=true"));
    QTRY_VERIFY(ready(page));
    // The view mode and the archived prospect survive the reload; the tiles still leave it out.
    QCOMPARE(page->viewMode(), RealEstateProspectsPage::ViewMode::kanban);
    QCOMPARE(tile(page, "Total")->valueText(), QStringLiteral("13"));
    QVERIFY(page->findChild<QPushButton*>(QStringLiteral("prospect_show_archived"))->isChecked());

    // The same value again sends nothing.
    const int reads = prospectReads();
    // Setting the flag to the value it already has must end without a request; otherwise every
    // repeated call would reload the list.
    awaitTask(m_f->container->notifier(realEstateProspectControllerProvider)->setIncludeArchived(true));
    QCOMPARE(prospectReads(), reads);

    // Reopened, the page keeps the flag and reads nothing itself.
    m_window.reset();
    // Destroying the window takes the page with it, but the container keeps the loaded list, so
    // the new page is filled without another read.
    page = open();
    QCOMPARE(prospectReads(), reads);
    QVERIFY(page->findChild<QPushButton*>(QStringLiteral("prospect_show_archived"))->isChecked());
    QCOMPARE(page->viewMode(), RealEstateProspectsPage::ViewMode::list);
    // Narrowing the list to one name brings his row on screen, since rowOf() finds only rows that
    // are visible.
    QTest::keyClicks(page->findChild<QLineEdit*>(QStringLiteral("prospect_search")), QStringLiteral("walid"));
    QWidget* walid = rowOf(page, idOf(QStringLiteral("Walid Mejri")));
    QVERIFY(walid);
    // In the wide table an archived prospect shows its badge next to the status chip, not in place
    // of it.
    QVERIFY(walid->findChild<QLabel*>(QStringLiteral("prospect_archived_badge")));
    QVERIFY(walid->findChild<QLabel*>(QStringLiteral("prospect_status_chip")));

    QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("prospect_all_kpis")), Qt::LeftButton);
    QDialog* dialog = openDialog("prospect_kpis_dialog");
    QVERIFY(dialog);
    QVERIFY(dialog);
    QStringList rows;
    for (QWidget* row : dialog->findChildren<QWidget*>(QStringLiteral("prospect_kpi_detail_row")))
        rows << row->property("label").toString() + QLatin1Char('=') + row->property("count").toString();
    // The archived row comes last and is there because the flag is on; with the five others that
    // makes the six rows checked below.
    QCOMPARE(rows.last(), QStringLiteral("Archivés=1"));
    QCOMPARE(rows.size(), 6);
    // Closed here so that openDialog() does not find it in a later step.
    dialog->reject();
}

// Each open stage offers the next stage and "Perdu", with a face of its own. A finished prospect
// has nowhere to go, so its button has no menu, and an unknown code has no button at all.
void TestRealEstateProspectsPage::primaryButtonByStatus_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("face");
    QTest::addColumn<QStringList>("menu");
    QTest::newRow("NEW") << "NEW"
                         << "Contacter" << QStringList { "→ Contacté", "→ Perdu" };
    QTest::newRow("CONTACTED") << "CONTACTED"
                               << "Changer de statut" << QStringList { "→ Visite programmée", "→ Perdu" };
    QTest::newRow("VISIT_SCHEDULED") << "VISIT_SCHEDULED"
                                     << "Faire avancer" << QStringList { "→ Négociation", "→ Perdu" };
    QTest::newRow("NEGOTIATION") << "NEGOTIATION"
                                 << "Changer de statut" << QStringList { "→ Gagné", "→ Perdu" };
    QTest::newRow("WON opens the history") << "WON"
                                           << "Consulter" << QStringList {};
    QTest::newRow("LOST opens the history") << "LOST"
                                            << "Consulter" << QStringList {};
    QTest::newRow("unknown code: nothing") << "ON_HOLD" << QString() << QStringList {};
}

void TestRealEstateProspectsPage::primaryButtonByStatus()
{
    QFETCH(QString, status);
    QFETCH(QString, face);
    QFETCH(QStringList, menu);
    RealEstateProspectsPage* page = open();
    // Parent of the widgets made below, so that they go away at the end of the test. The page's
    // own rows are not involved.
    QWidget holder;
    const RealEstateProspect p = prospect(QStringLiteral("Test"), status);
    auto* button = qobject_cast<QPushButton*>(page->primaryButton(&holder, p));
    // A status code this program does not know must not stop the user from reading the history or
    // reaching the other actions.
    if (face.isEmpty()) {
        QVERIFY(!button);
        // The strip keeps the history and "Plus d'actions".
        QWidget* strip = page->rowActions(&holder, p);
        QVERIFY(strip->findChild<QToolButton*>(QStringLiteral("prospect_history")));
        QVERIFY(strip->findChild<QToolButton*>(QStringLiteral("prospect_more")));
        return;
    }
    QVERIFY(button);
    QCOMPARE(button->text(), face);
    QCOMPARE(button->menu() ? menuTexts(button->menu()) : QStringList {}, menu);
}

void TestRealEstateProspectsPage::movesAProspect()
{
    RealEstateProspectsPage* page = open();
    const qint64 id = idOf(QStringLiteral("Mehdi Trabelsi"));
    QWidget* row = rowOf(page, id);
    QVERIFY(row);
    auto* primary = row->findChild<QPushButton*>(QStringLiteral("prospect_primary"));
    QCOMPARE(primary->text(), QStringLiteral("Contacter"));
    const int reads = prospectReads();
    // Triggering the entry stands for choosing it, without popping the menu up. The reload that
    // follows may replace the row and its button, so neither is used after this line.
    menuAction(primary->menu(), QStringLiteral("→ Contacté"))->trigger();
    QTRY_COMPARE(shownSnackbar(page), QStringLiteral("Prospect déplacé vers \"Contacté\"."));
    const QList<standin::HttpRequest> posts
        = m_f->server.requestsTo(kApi + QStringLiteral("/prospects/%1/status").arg(id), "POST");
    QCOMPARE(posts.size(), 1);
    QCOMPARE(posts.first().rawQuery, QByteArray("target=CONTACTED"));
    // One move means one write and one read of the list, not a read per step.
    QCOMPARE(prospectReads(), reads + 1);
    QTRY_VERIFY(ready(page));
    QCOMPARE(loadedProspect(QStringLiteral("Mehdi Trabelsi")).status, QStringLiteral("CONTACTED"));

    // The history now holds the creation and the move.
    page->showHistoryDialog(loadedProspect(QStringLiteral("Mehdi Trabelsi")));
    QDialog* dialog = openDialog("prospect_history_dialog");
    QVERIFY(dialog);
    // The entries are read when the dialog opens, hence the wait. They run from the oldest to the
    // newest, so the move is at index 1, after the creation.
    QTRY_COMPARE(dialog->findChildren<QLabel*>(QStringLiteral("prospect_history_move")).size(), 2);
    QCOMPARE(dialog->findChildren<QLabel*>(QStringLiteral("prospect_history_move")).at(1)->text(),
        QStringLiteral("Nouveau → Contacté"));
    dialog->reject();
}

void TestRealEstateProspectsPage::aRefusedActionSaysWhyAndReloadsNothing_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("move") << "move";
    QTest::newRow("archive") << "archive";
    QTest::newRow("delete") << "delete";
}

// The three actions must treat a refusal alike: the server's own words in the message, no new
// read, and the list still on screen.
void TestRealEstateProspectsPage::aRefusedActionSaysWhyAndReloadsNothing()
{
    QFETCH(QString, action);
    RealEstateProspectsPage* page = open();
    const RealEstateProspect mehdi = loadedProspect(QStringLiteral("Mehdi Trabelsi"));
    const QString base = kApi + QStringLiteral("/prospects/%1").arg(*mehdi.id);
    // The detail text is what the user must see, so the check below compares the message with
    // exactly these words. Each branch sets this answer before it starts its action.
    const standin::Answer refused = standin::Answer::problem(400, QStringLiteral("Bad Request"),
        QStringLiteral("Action refusée par le serveur."), QStringLiteral("X1"));
    const int reads = prospectReads();
    if (action == u"move") {
        m_f->server.answerWith("POST", base + QStringLiteral("/status"), refused);
        page->changeStatus(mehdi, QStringLiteral("CONTACTED"));
    } else if (action == u"archive") {
        m_f->server.answerWith("POST", base + QStringLiteral("/archive"), refused);
        page->archiveProspect(mehdi);
    } else {
        m_f->server.answerWith("DELETE", base, refused);
        page->confirmDelete(mehdi);
        QDialog* dialog = openDialog("prospect_delete_dialog");
        // The dialog is looked up at every attempt because it may not be open yet when
        // confirmDelete() returns.
        QTRY_VERIFY((dialog = openDialog("prospect_delete_dialog")));
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("prospect_delete_dialog_confirm")),
            Qt::LeftButton);
    }
    QTRY_COMPARE(shownSnackbar(page), QStringLiteral("Action refusée par le serveur."));
    // Nothing changed on the server, so reading the list again would be wasted and could lose the
    // user's place.
    QCOMPARE(prospectReads(), reads);
    QVERIFY(ready(page));
}

// A move's, an archive's or a deletion's answer is lost: the prospect, read back, says it is done,
// the page says so and the list read again shows it; one write on the server.
void TestRealEstateProspectsPage::aLostActionIsReadBack_data()
{
    QTest::addColumn<QString>("action"); // move, archive, delete
    QTest::newRow("move, carried out, answer lost") << "move";
    QTest::newRow("archive, carried out, answer lost") << "archive";
    QTest::newRow("delete, carried out, answer lost") << "delete";
}

void TestRealEstateProspectsPage::aLostActionIsReadBack()
{
    QFETCH(QString, action);
    RealEstateProspectsPage* page = open();
    const RealEstateProspect mehdi = loadedProspect(QStringLiteral("Mehdi Trabelsi"));
    const QString base = kApi + QStringLiteral("/prospects/%1").arg(*mehdi.id);
    // A deletion goes to the prospect's own path; a move and an archive each have a path below it.
    const QString target = action == u"move" ? base + QStringLiteral("/status")
        : action == u"archive"               ? base + QStringLiteral("/archive")
                                             : base;
    const QByteArray method = action == u"delete" ? "DELETE" : "POST";
    // The connection is cut for this one path and method, so reading the prospect back afterwards
    // still works. It must be in place before the action starts.
    m_f->server.faults().add(
        standin::Fault { .method = method, .path = target, .kind = standin::FaultKind::reset });
    const int reads = prospectReads();
    if (action == u"move") {
        page->changeStatus(mehdi, QStringLiteral("CONTACTED"));
    } else if (action == u"archive") {
        page->archiveProspect(mehdi);
    } else {
        page->confirmDelete(mehdi);
        QDialog* dialog = nullptr;
        QTRY_VERIFY((dialog = openDialog("prospect_delete_dialog")));
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("prospect_delete_dialog_confirm")),
            Qt::LeftButton);
    }
    // The same messages as after a normal success: the user is not told that the answer was lost,
    // because the outcome is known by then.
    QTRY_COMPARE(shownSnackbar(page),
        action == u"move"          ? QStringLiteral("Prospect déplacé vers \"Contacté\".")
            : action == u"archive" ? QStringLiteral("Prospect archivé.")
                                   : QStringLiteral("Prospect supprimé."));
    // The write must not simply be sent again; a second one could move or delete twice. The key in
    // its header is what lets a server recognise a repeat.
    QCOMPARE(m_f->server.requestsTo(target, method).size(), 1);
    QVERIFY(!m_f->server.requestsTo(target, method).first().header("Idempotency-Key").isEmpty());
    QTRY_VERIFY(prospectReads() > reads && ready(page));
    const std::optional<QJsonObject> stored
        = m_f->server.book<standin::RealEstateBook>().find(tenant(), Kind::prospect, *mehdi.id);
    if (action == u"move") {
        QCOMPARE(stored->value(QStringLiteral("status")).toString(), QStringLiteral("CONTACTED"));
        // A single entry shows that the move was recorded once.
        QCOMPARE(stored->value(QStringLiteral("statusMoves")).toArray().size(), 1);
        QCOMPARE(loadedProspect(QStringLiteral("Mehdi Trabelsi")).status, QStringLiteral("CONTACTED"));
    } else {
        // A missing "active" field reads as true here, so the archive passes only if the server
        // really stored false.
        QVERIFY(action == u"archive" ? !stored->value(QStringLiteral("active")).toBool(true) : !stored);
        // An archived or deleted prospect leaves the list, as the archived flag is off in this
        // test.
        QVERIFY(!rowOf(page, *mehdi.id));
    }
    // The cut request never gets a status: the others are waited for, then the log forgotten.
    QTRY_VERIFY(std::ranges::all_of(
        m_f->server.requests(), [](const auto& r) { return r.status != 0 || r.method != "GET"; }));
    // Without this, cleanup() would wait for a status that the cut request never gets, and fail.
    m_f->server.clearLog();
}

// An archived prospect can no longer be moved, edited or archived again; its history and its
// deletion remain. An active one is checked next to it for the full menu.
void TestRealEstateProspectsPage::archivedRowsOfferHistoryAndDeleteOnly()
{
    RealEstateProspectsPage* page = open();
    QWidget holder;
    RealEstateProspect archived = prospect(QStringLiteral("Old"), QStringLiteral("NEW"));
    archived.active = false;
    QWidget* strip = page->rowActions(&holder, archived);
    QVERIFY(!strip->findChild<QPushButton*>(QStringLiteral("prospect_primary")));
    QVERIFY(strip->findChild<QToolButton*>(QStringLiteral("prospect_history")));
    QCOMPARE(menuTexts(strip->findChild<QToolButton*>(QStringLiteral("prospect_more"))->menu()),
        QStringList { "Supprimer" });
    QWidget* active = page->rowActions(&holder, prospect(QStringLiteral("New"), QStringLiteral("NEW")));
    QCOMPARE(menuTexts(active->findChild<QToolButton*>(QStringLiteral("prospect_more"))->menu()),
        (QStringList { "Modifier", "Archiver", "Supprimer" }));
    // Board cards carry no archived mark, whatever the prospect.
    ProspectViewHooks hooks;
    // The card is built outside a page, so the hooks carry nothing but the day.
    hooks.today = kToday;
    QWidget* card = prospect_widgets::kanbanCard(archived, hooks, &holder);
    QVERIFY(!card->findChild<QLabel*>(QStringLiteral("prospect_archived_badge")));
}

void TestRealEstateProspectsPage::historyDialog_data()
{
    QTest::addColumn<bool>("fails");
    QTest::newRow("read") << false;
    QTest::newRow("failed") << true;
}

void TestRealEstateProspectsPage::historyDialog()
{
    QFETCH(bool, fails);
    RealEstateProspectsPage* page = open();
    const RealEstateProspect karim = loadedProspect(QStringLiteral("Karim Jaziri"));
    const QString path = kApi + QStringLiteral("/prospects/%1/status-history").arg(*karim.id);
    // Set before the dialog opens, since opening it sends the read.
    if (fails)
        m_f->server.answerWith("GET", path,
            standin::Answer::problem(500, QStringLiteral("Internal Server Error"),
                QStringLiteral("Historique indisponible."), QStringLiteral("X2")));
    page->showHistoryDialog(karim);
    QDialog* dialog = openDialog("prospect_history_dialog");
    QVERIFY(dialog);
    // The title needs no wait: the name comes from the prospect already loaded, and it stands
    // there whether the history arrives or not.
    QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("prospect_history_title"))->text(),
        QStringLiteral("Historique des statuts — Karim Jaziri"));
    if (fails) {
        QTRY_VERIFY(dialog->findChild<QLabel*>(QStringLiteral("prospect_history_error")));
        QVERIFY(dialog->findChild<QLabel*>(QStringLiteral("prospect_history_error"))
                    ->text()
                    .startsWith(QStringLiteral("Erreur : ")));
        // A failed read is told inside the dialog, which stays open until the user closes it.
        QVERIFY(dialog->isVisible());
    } else {
        QTRY_VERIFY(dialog->findChild<QLabel*>(QStringLiteral("prospect_history_move")));
        // Karim's history holds its creation alone, and he was created directly at the visit
        // stage, so the line goes from "Création" to that stage.
        QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("prospect_history_move"))->text(),
            QStringLiteral("Création → Visite programmée"));
        QVERIFY(dialog->findChild<QLabel*>(QStringLiteral("prospect_history_when"))
                    ->text()
                    .endsWith(QStringLiteral(" · Ines Karoui")));
    }
    // One read in both cases: a failure is shown and not silently tried again.
    QCOMPARE(m_f->server.requestsTo(path, "GET").size(), 1);
    QTest::mouseClick(
        dialog->findChild<QPushButton*>(QStringLiteral("prospect_history_close")), Qt::LeftButton);
    QTRY_VERIFY(!openDialog("prospect_history_dialog"));
}

// A prospect tied to a reservation cannot be deleted, so the message of refusal offers to archive
// it instead. Some answers come as 409 and some as 400; the offer must be there for both.
void TestRealEstateProspectsPage::aDeleteRefusedForItsReservationArchivesFromTheMessage_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("leave");
    QTest::newRow("as a conflict") << 409 << false; // the stand-in's own answer
    QTest::newRow("as a bad request") << 400 << false;
    // Its "Archiver" acts on this page's prospect: once another page shows, it is gone.
    QTest::newRow("the page left first") << 409 << true;
}

void TestRealEstateProspectsPage::aDeleteRefusedForItsReservationArchivesFromTheMessage()
{
    QFETCH(int, status);
    QFETCH(bool, leave);
    RealEstateProspectsPage* page = open();
    const RealEstateProspect karim = loadedProspect(QStringLiteral("Karim Jaziri")); // holds a reservation
    const QString path = kApi + QStringLiteral("/prospects/%1").arg(*karim.id);
    const QString words
        = QStringLiteral("Ce prospect est lié à une réservation et ne peut pas être supprimé. "
                         "Archivez-le pour le retirer du pipeline.");
    if (status != 409)
        m_f->server.answerWith("DELETE", path,
            standin::Answer::problem(
                status, QStringLiteral("Bad Request"), words, QStringLiteral("APP_3436")));
    const int reads = prospectReads();
    page->confirmDelete(karim);
    QDialog* dialog = nullptr;
    QTRY_VERIFY((dialog = openDialog("prospect_delete_dialog")));
    QVERIFY(dialog->findChildren<QLabel*>().size() > 0);
    QTest::mouseClick(
        dialog->findChild<QPushButton*>(QStringLiteral("prospect_delete_dialog_confirm")), Qt::LeftButton);
    QTRY_COMPARE(shownSnackbar(page), words);
    // The refused deletion changed nothing, so the list is not read again.
    QCOMPARE(prospectReads(), reads);
    QPushButton* archive = nullptr;
    // The message belongs to the navigator's window and not to the page, so the search starts
    // there. Only a visible button counts, in case an earlier message is still being removed.
    for (QPushButton* b :
        m_window->navigator.window()->findChildren<QPushButton*>(QStringLiteral("snackbarAction")))
        if (b->isVisible())
            archive = b;
    QVERIFY(archive);
    QCOMPARE(archive->text(), QStringLiteral("Archiver"));
    if (leave) {
        // The button may be deleted along with its message, so it is held by a guard that turns
        // null; hidden or deleted both count as gone.
        const QPointer<QPushButton> offer = archive;
        m_window->navigator.push(std::make_unique<QWidget>());
        QTRY_VERIFY(!offer || !offer->isVisible());
        // Leaving the page must withdraw the offer without carrying it out.
        QCOMPARE(m_f->server.requestsTo(path + QStringLiteral("/archive"), "POST").size(), 0);
        return;
    }
    QTest::mouseClick(archive, Qt::LeftButton);
    QTRY_COMPARE(shownSnackbar(page), QStringLiteral("Prospect archivé."));
    // The click on "Archiver" already is the user's decision, so no second dialog may ask for it.
    QVERIFY(!openDialog("prospect_archive_dialog"));
    QCOMPARE(m_f->server.requestsTo(path + QStringLiteral("/archive"), "POST").size(), 1);
    QVERIFY(m_f->server.book<standin::RealEstateBook>()
                .find(tenant(), Kind::prospect, *karim.id)
                ->value(QStringLiteral("active"))
                .toBool(true)
        == false);
    QTRY_VERIFY(ready(page));
    QVERIFY(!rowOf(page, *karim.id)); // gone from the active pipeline
}

void TestRealEstateProspectsPage::deletesAfterConfirmation()
{
    RealEstateProspectsPage* page = open();
    const RealEstateProspect anis = loadedProspect(QStringLiteral("Anis Ferchichi"));
    page->confirmDelete(anis);
    QDialog* dialog = nullptr;
    QTRY_VERIFY((dialog = openDialog("prospect_delete_dialog")));
    QTest::mouseClick(
        dialog->findChild<QPushButton*>(QStringLiteral("prospect_delete_dialog_confirm")), Qt::LeftButton);
    QTRY_COMPARE(shownSnackbar(page), QStringLiteral("Prospect supprimé."));
    QVERIFY(!m_f->server.book<standin::RealEstateBook>().find(tenant(), Kind::prospect, *anis.id));
    QTRY_VERIFY(ready(page));
    // One fewer than the 13 active prospects of the demo, which shows that the list was read again
    // after the deletion.
    QCOMPARE(tile(page, "Total")->valueText(), QStringLiteral("12"));
}

// The columns stand for the stages and not for the results: a stage without prospects keeps its
// column and says that it is empty.
void TestRealEstateProspectsPage::boardHasSixColumnsAlways()
{
    RealEstateProspectsPage* page = open();
    QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("prospect_tab_kanban")), Qt::LeftButton);
    auto* board = qobject_cast<ProspectBoard*>(page->view());
    QVERIFY(board);
    QCOMPARE(shown<QLabel>(page, QStringLiteral("prospect_view_hint"))->text(),
        QStringLiteral("Visualisez votre pipeline commercial."));
    QCOMPARE(board->columns().size(), 6);
    QCOMPARE(board->columns().at(0)->width(), 250);
    auto* status = page->findChild<QComboBox*>(QStringLiteral("prospect_filter_status"));
    status->setCurrentIndex(status->findData(QStringLiteral("WON")));
    emit status->activated(status->currentIndex());
    // Still the same board: a filter refills the view in place, whereas a reload makes a new one.
    QCOMPARE(page->view(), board);
    QCOMPARE(board->columns().size(), 6);
    int empty = 0;
    // Each column that shows its empty text adds 1. With the WON filter on, five of the six must
    // be empty.
    for (QWidget* column : board->columns())
        empty += shown<QLabel>(column, QStringLiteral("prospect_stage_empty")) != nullptr;
    QCOMPARE(empty, 5);
    // The WON cards are faded, with "Consulter"; the unknown code is in no column.
    QWidget* won = board->columns().at(4);
    // Cards are placed after the column is laid out, hence the wait.
    QTRY_VERIFY(shown<QWidget>(won, QStringLiteral("prospect_card")));
    QVERIFY(shown<QWidget>(won, QStringLiteral("prospect_card"))->graphicsEffect());
    QCOMPARE(
        shown<QPushButton>(won, QStringLiteral("prospect_primary"))->text(), QStringLiteral("Consulter"));
}

// What survives a reload depends on who holds it: the page keeps the view mode and the search,
// while the chosen stage is held by the view and starts again on NEW.
void TestRealEstateProspectsPage::narrowBoardIsBackOnNewAfterAReload()
{
    RealEstateProspectsPage* page = open(500);
    page->setViewMode(RealEstateProspectsPage::ViewMode::kanban);
    auto* narrow = qobject_cast<KanbanMobileView*>(page->view());
    QVERIFY(narrow);
    QCOMPARE(narrow->stage(), QStringLiteral("NEW"));
    QAbstractButton* contacted = nullptr;
    QStringList chips;
    for (QAbstractButton* chip :
        narrow->findChildren<QAbstractButton*>(QStringLiteral("prospect_stage_chip"))) {
        // Each chip shows its stage in capitals with the number of prospects in it, and carries
        // the status code as a property, by which the chip to click is found.
        chips << chip->text();
        if (chip->property("status").toString() == u"CONTACTED")
            contacted = chip;
    }
    QCOMPARE(chips.first(), QStringLiteral("NOUVEAU (3)"));
    QTest::mouseClick(contacted, Qt::LeftButton);
    QCOMPARE(narrow->stage(), QStringLiteral("CONTACTED"));
    // A keystroke keeps the stage; a reload makes the view anew on NEW.
    QTest::keyClicks(page->findChild<QLineEdit*>(QStringLiteral("prospect_search")), QStringLiteral("a"));
    QCOMPARE(page->view(), narrow);
    QCOMPARE(narrow->stage(), QStringLiteral("CONTACTED"));
    // Held by a guard: the view made anew may take the freed address of the old one.
    const QPointer<KanbanMobileView> before(narrow);
    QTest::keyClick(page, Qt::Key_F5);
    // The guard turns null only when the old view is really destroyed, so this waits for the
    // replacement and cannot pass on the view from before the reload.
    QTRY_VERIFY(!before && page->view());
    QTRY_VERIFY(ready(page));
    QCOMPARE(qobject_cast<KanbanMobileView*>(page->view())->stage(), QStringLiteral("NEW"));
    QCOMPARE(page->viewMode(), RealEstateProspectsPage::ViewMode::kanban);
    QCOMPARE(page->filters().search, QStringLiteral("a"));
}

void TestRealEstateProspectsPage::opensTheSheetByWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("panel");
    QTest::addColumn<bool>("arabic");
    QTest::newRow("999: a pushed page") << 999 << false << false;
    QTest::newRow("1000: the side panel") << 1000 << true << false;
    QTest::newRow("1000: the side panel, Arabic") << 1000 << true << true;
}

// From 1000 pixels on, a click on a name opens a panel beside the list; below that it pushes the
// detail page. The Arabic row checks that the panel and its rule change sides with the reading
// direction.
void TestRealEstateProspectsPage::opensTheSheetByWidth()
{
    QFETCH(int, width);
    QFETCH(bool, panel);
    QFETCH(bool, arabic);
    // Set before the page is built, so that it is laid out in the right direction from the start.
    applyUiLocale(arabic ? QLocale(QLocale::Arabic) : QLocale(QLocale::French, QLocale::France));
    // Runs however the test ends, including the early return and a failed check, so the next test
    // finds French again.
    const auto french = qScopeGuard([] { applyUiLocale(QLocale(QLocale::French, QLocale::France)); });
    RealEstateProspectsPage* page = open(width);
    const RealEstateProspect mehdi = loadedProspect(QStringLiteral("Mehdi Trabelsi"));
    QWidget* row = rowOf(page, *mehdi.id);
    QVERIFY(row);
    QTest::mouseClick(row->findChild<QWidget*>(QStringLiteral("prospect_name_cell")), Qt::LeftButton);
    if (panel) {
        QCOMPARE(page->selectedProspectId(), mehdi.id);
        QVERIFY(page->sidePanel()->isVisible());
        // 1000 less 400 leaves 600 for the list, exactly the width at which the table is still
        // used. A wider panel would turn the list into cards.
        QCOMPARE(page->sidePanel()->width(), 400);
        // The list area is now 600 wide: still the table.
        QTRY_COMPARE(page->listArea()->width(), 600);
        // The panel's rule stands on its side facing the list.
        auto* rule = page->sidePanel()->findChild<QFrame*>(QStringLiteral("prospect_side_panel_rule"));
        QVERIFY(rule && rule->isVisible());
        const int listCentre = page->listArea()->mapTo(page, page->listArea()->rect().center()).x();
        // The panel's edge that faces the list, in the page's coordinates. In French the panel is
        // on the right and this is its left edge, x = 600. In Arabic it is on the left and this is
        // its right edge, x = 400.
        const int panelStart
            = page->sidePanel()->mapTo(page, QPoint(arabic ? page->sidePanel()->width() : 0, 0)).x();
        QVERIFY(arabic ? listCentre > panelStart : listCentre < panelStart);
        // The rule lies inside the panel, against that edge. In Arabic its left side is therefore
        // its own width short of the edge.
        QCOMPARE(rule->mapTo(page, QPoint(0, 0)).x(), arabic ? panelStart - rule->width() : panelStart);
        QVERIFY(qobject_cast<ProspectTableView*>(page->view()));
        QTest::mouseClick(
            page->sidePanel()->findChild<QToolButton*>(QStringLiteral("prospect_side_panel_close")),
            Qt::LeftButton);
        QVERIFY(!page->selectedProspectId());
        QVERIFY(!page->sidePanel()->isVisible());
        // With the panel in use, no page may have been pushed as well.
        QVERIFY(m_lastRoute.isEmpty());
        return;
    }
    QCOMPARE(m_lastRoute, QString::fromLatin1(kRealEstateProspectDetailRoute));
    QCOMPARE(m_lastRouteArguments.value(QStringLiteral("prospectId")).toLongLong(), *mehdi.id);
    QVERIFY(!page->sidePanel()->isVisible());
    const int reads = prospectReads();
    m_window->navigator.maybePop();
    // The detail page may have changed the prospect, so coming back costs one read of the list.
    // The panel above needs no such return.
    QTRY_COMPARE(prospectReads(), reads + 1); // reloaded on return
    QTRY_VERIFY(ready(page));
}

void TestRealEstateProspectsPage::listAreaNarrowBelow600_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("narrow");
    QTest::newRow("599") << 599 << true;
    QTest::newRow("600") << 600 << false;
}

// The limit is on the width of the list area, which without a side panel is the whole window. 599
// gives cards and the floating "+"; 600 gives the table without it.
void TestRealEstateProspectsPage::listAreaNarrowBelow600()
{
    QFETCH(int, width);
    QFETCH(bool, narrow);
    RealEstateProspectsPage* page = open(width);
    QCOMPARE(page->listArea()->width(), width);
    QCOMPARE(bool(qobject_cast<ProspectCardList*>(page->view())), narrow);
    QCOMPARE(bool(qobject_cast<ProspectTableView*>(page->view())), !narrow);
    QCOMPARE(page->findChild<QToolButton*>(QStringLiteral("prospect_add_fab"))->isVisible(), narrow);
    if (!narrow)
        return;
    // A narrow card: the archived badge would stand in for the chip; an active one has its chip.
    QWidget* card = rowOf(page, idOf(QStringLiteral("Mehdi Trabelsi")));
    QVERIFY(card);
    QVERIFY(card->findChild<QLabel*>(QStringLiteral("prospect_status_chip")));
    QTest::mouseClick(page->findChild<QToolButton*>(QStringLiteral("prospect_add_fab")), Qt::LeftButton);
    QCOMPARE(m_lastRoute, QString::fromLatin1(kRealEstateProspectFormRoute));
    // No arguments: the form is opened for a new prospect and gets none to edit.
    QVERIFY(m_lastRouteArguments.isEmpty());
}

void TestRealEstateProspectsPage::theAddButtonLeavesTheLastCardClear_data()
{
    QTest::addColumn<RealEstateProspectsPage::ViewMode>("mode");
    QTest::addColumn<bool>("arabic");
    QTest::newRow("cards, French") << RealEstateProspectsPage::ViewMode::list << false;
    QTest::newRow("cards, Arabic") << RealEstateProspectsPage::ViewMode::list << true;
    QTest::newRow("one stage, French") << RealEstateProspectsPage::ViewMode::kanban << false;
    QTest::newRow("one stage, Arabic") << RealEstateProspectsPage::ViewMode::kanban << true;
}

// A narrow window, its cards (or one stage's) scrolled to the end: the floating "+" stands at the
// window's end corner and leaves the last card whole.
void TestRealEstateProspectsPage::theAddButtonLeavesTheLastCardClear()
{
    QFETCH(RealEstateProspectsPage::ViewMode, mode);
    QFETCH(bool, arabic);
    // Added before the page opens, so that its first read brings them. Eight more NEW prospects
    // make both the cards and the NEW stage long enough to scroll, which is checked below before
    // the button is measured.
    for (int i = 1; i <= 8; ++i)
        m_f->server.book<standin::RealEstateBook>().create(tenant(), Kind::prospect,
            QJsonObject { { "fullName", QStringLiteral("Contact %1").arg(i) }, { "status", "NEW" },
                { "phone", QStringLiteral("+216 20 000 00%1").arg(i) }, { "active", true } });
    applyUiLocale(arabic ? QLocale(QLocale::Arabic) : QLocale(QLocale::French, QLocale::France));
    const auto french = qScopeGuard([] { applyUiLocale(QLocale(QLocale::French, QLocale::France)); });
    RealEstateProspectsPage* page = open(500);
    page->setViewMode(mode);
    QTRY_VERIFY(ready(page));
    // Both narrow views show their cards through the same kind of recycled list, so one set of
    // checks serves the two modes.
    RecycledRows* rows = nullptr;
    if (auto* cards = qobject_cast<ProspectCardList*>(page->view()))
        rows = cards->rows();
    else if (auto* stage = qobject_cast<KanbanMobileView*>(page->view()))
        rows = stage->rows();
    QVERIFY(rows);
    auto* content = page->findChild<QScrollArea*>(QStringLiteral("prospects_content"));
    QVERIFY(content);
    // The page scrolled to its end once its parts are laid out: the cards' list ends on screen.
    QTRY_VERIFY([&] {
        // Scrolled again at each attempt: while the parts are still being laid out, the end of the
        // page can move further down.
        scrollToEnd(content);
        return globalRect(rows->viewport()).bottom() <= globalRect(content->viewport()).bottom();
    }());
    // A list that fits without scrolling would prove nothing, as its last card need not come near
    // the button.
    QTRY_VERIFY(rows->count() > 0 && rows->verticalScrollBar()->maximum() > 0);
    scrollToEnd(rows);
    QTRY_VERIFY(!rows->shownRows().isEmpty());
    auto* button = page->findChild<QToolButton*>(QStringLiteral("prospect_add_fab"));
    // The probe returns an empty text when the button stands where it should, and otherwise says
    // what is wrong, so a failure prints the reason.
    QTRY_COMPARE(floatingButtonFault(button, rows->shownRows().last(), rows->viewport()), QString());
}

void TestRealEstateProspectsPage::emptyStates()
{
    // Emptied before the page is built, so that its first read already finds nobody.
    m_f->server.book<standin::RealEstateBook>().removeWhere(
        tenant(), Kind::prospect, [](const QJsonObject&) { return true; });
    // Not through open(), which waits for a view that an empty list never gets and would use up
    // its whole timeout.
    auto* page = new RealEstateProspectsPage(*m_f->container);
    m_window = std::make_unique<NavigatorWindow>(std::unique_ptr<QWidget>(page), 1366);
    m_f->navigation.setNavigator(&m_window->navigator);
    QTRY_VERIFY(shown<QLabel>(page, QStringLiteral("prospect_empty_message")));
    QCOMPARE(shown<QLabel>(page, QStringLiteral("prospect_empty_message"))->text(),
        QStringLiteral("Aucun prospect n'a encore été enregistré. Ajoutez votre premier contact intéressé."));
    // Even with a filter set.
    QTest::keyClicks(page->findChild<QLineEdit*>(QStringLiteral("prospect_search")), QStringLiteral("x"));
    // "Nobody recorded yet" wins over "nobody matches your filters": resetting the filters would
    // not help when there is nothing to filter.
    QCOMPARE(shown<QLabel>(page, QStringLiteral("prospect_empty_message"))->text(),
        QStringLiteral("Aucun prospect n'a encore été enregistré. Ajoutez votre premier contact intéressé."));
    QCOMPARE(tile(page, "Total")->valueText(), QStringLiteral("0"));

    // A failed read: the error view, and "Réessayer" reads again.
    m_f->server.answerWith("GET", kApi + QStringLiteral("/prospects"),
        standin::Answer::problem(500, QStringLiteral("Internal Server Error"), QStringLiteral("Panne.")));
    QTest::keyClick(page, Qt::Key_F5);
    QTRY_VERIFY(shown<QWidget>(page, QStringLiteral("prospects_error")));
    // The error state uses the same label name as the empty one, which is why the label is looked
    // up among those shown.
    QCOMPARE(shown<QLabel>(page, QStringLiteral("prospect_empty_message"))->text(),
        QStringLiteral("Impossible de charger les prospects. Vérifiez votre connexion et réessayez."));
    // An answer too large to be read is said as such, not as the connection's fault.
    m_f->server.answerWith("GET", kApi + QStringLiteral("/prospects"),
        standin::Answer::raw(200, QByteArray(DioClient::kMaxJsonAnswerBytes + 1, ' '), "application/json"));
    // The answer set just above is one byte over the limit, the smallest size that must be turned
    // down. It is a 200, so only its size can be the cause of the message.
    QTest::keyClick(page, Qt::Key_F5);
    // Gives an empty text while the label is away during the reload, so the comparison below can
    // keep trying instead of using a null pointer.
    const auto said = [page] {
        const auto* label = shown<QLabel>(page, QStringLiteral("prospect_empty_message"));
        return label ? label->text() : QString();
    };
    QTRY_COMPARE(said(),
        QStringLiteral("Impossible de charger les prospects. ")
            + AnswerSizeLimit::messageFor(DioClient::kMaxJsonAnswerBytes));
    // Counted after the failed reads, so the click on the retry button must account for exactly
    // one more.
    const int reads = prospectReads();
    QTest::mouseClick(shown<QPushButton>(page, QStringLiteral("prospect_empty_action")), Qt::LeftButton);
    QTRY_COMPARE(prospectReads(), reads + 1);
}

// Makes pictures for a person to look at: table, board, cards and narrow board, each in French and
// in Arabic, eight files in all. It checks that they can be saved, not what they show.
void TestRealEstateProspectsPage::screenshots()
{
    for (const QLocale& locale : { QLocale(QLocale::French, QLocale::France), QLocale(QLocale::Arabic) }) {
        applyUiLocale(locale);
        for (const auto& [width, mode, name] :
            { std::tuple { 1366, RealEstateProspectsPage::ViewMode::list, "table" },
                std::tuple { 1366, RealEstateProspectsPage::ViewMode::kanban, "board" },
                std::tuple { 480, RealEstateProspectsPage::ViewMode::list, "cards" },
                std::tuple { 480, RealEstateProspectsPage::ViewMode::kanban, "board-narrow" } }) {
            RealEstateProspectsPage* page = open(width);
            page->setViewMode(mode);
            QVERIFY(requestsSettled(*m_f));
            // One layout can ask for another, so a few rounds let the sizes settle before the
            // picture is taken.
            for (int pass = 0; pass < 3; ++pass) {
                QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
                QCoreApplication::processEvents();
            }
            QVERIFY(page->grab().save(QDir(testOutputDir())
                                          .filePath(QStringLiteral("prospects_%1_%2.png")
                                                        .arg(QString::fromLatin1(name), locale.name()))));
            // Each picture gets a window of its own, so that no width, mode or locale carries over
            // to the next one.
            m_window.reset();
        }
    }
    applyUiLocale(QLocale(QLocale::French, QLocale::France));
}

// Supplies main() with an application object for the widgets. The test class is declared in a
// source file, so its generated meta-object code has to be included after it.
QTEST_MAIN(TestRealEstateProspectsPage)
#include "test_real_estate_prospects_page.moc"
