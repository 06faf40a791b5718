// The finance overview against the stand-in: the daily margins (reading, totals, the latest load
// wins), the period asked of the margin and the simulation, who sees what, the figures' grids, the
// simulation card, and the cash evidence sheet walking its chain; screenshots in French and Arabic.
#include "common/widgets/ui_locale.h"
#include "core/navigation/navigator.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "core/util/json_read.h"
#include "features/app_context/public/providers.h"
#include "features/finance/margin/margin_controller.h"
#include "features/finance/margin/margin_repository.h"
#include "features/finance/presentation/evidence/cash_evidence_sheet.h"
#include "features/finance/presentation/margin/margin_dashboard_card.h"
#include "features/finance/presentation/overview/finance_dashboard_tab.h"
#include "features/finance/presentation/overview/finance_overview_widgets.h"
#include "features/finance/presentation/overview/finance_simulation_card.h"
#include "features/finance/presentation/pages/finance_page.h"
#include "standin/books/finance_book.h"
#include "support/app_fixture.h"
#include "support/await_task.h"
#include "support/list_probe.h"
#include "support/test_output.h"
#include "support/widget_probe.h"

#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <algorithm>

using namespace zantiro;
using namespace zantiro::test;

namespace {

// The tenant of both the added users and the dashboard that answerDashboard reads from the finance
// book, so the two stay in step.
const QString kTenant = QStringLiteral("demo");
const QString kMargins = QStringLiteral("/pos/api/margins/by-day");
const QString kSimulation = QStringLiteral("/api/finance/profitability-simulation");
const QString kClaim = QStringLiteral("/api/finance/evidence/company/1/cash-available");
const QString kChain = QStringLiteral("/api/finance/evidence/company/1/cash-available/chain");
const QStringList kFinance { QStringLiteral("FINANCE_VIEW") };
const QStringList kWithMargins { QStringLiteral("FINANCE_VIEW"), QStringLiteral("MARGIN_VIEW") };

// Number formatting in French can separate thousands with a narrow no-break space or a no-break
// space. Both become an ordinary space here, one for one, so the tests can write "1 234,500" with
// plain characters. Any text that may hold a formatted amount goes through this before it is
// compared.
QString plainSpaces(QString text)
{
    text.replace(QChar(0x202F), QLatin1Char(' '));
    text.replace(QChar(0x00A0), QLatin1Char(' '));
    return text;
}

// The amounts are raw JSON values rather than doubles, so a row can send a text or a null where a
// number belongs and see how the reader takes it.
QJsonObject day(const QString& date, QJsonValue ca, QJsonValue cost, QJsonValue margin)
{
    return { { QStringLiteral("bucketDay"), date }, { QStringLiteral("caHt"), ca },
        { QStringLiteral("coutHt"), cost }, { QStringLiteral("margeHt"), margin } };
}

// The entries fall on consecutive days from 1 March 2025, each at midnight, in the order given.
// The margin is stored as written and never worked out from the other two, so a row may contradict
// revenue minus cost on purpose.
QList<MarginByDay> days(std::initializer_list<std::array<double, 3>> figures)
{
    QList<MarginByDay> out;
    QDate d(2025, 3, 1);
    for (const auto& [ca, cost, margin] : figures) {
        out.append({ QDateTime(d, QTime(0, 0)), ca, cost, margin });
        d = d.addDays(1);
    }
    return out;
}

// A null name filters nothing: marginCard passes one to search the text of every label under the
// root.
QStringList labelTexts(QWidget* root, const QString& name)
{
    QStringList out;
    for (QLabel* label : root->findChildren<QLabel*>(name))
        out << plainSpaces(label->text());
    return out;
}

// The date and the reference are JSON values so that both can be null, which is how the tests get
// an operation without a subtitle.
QJsonObject operation(double contribution, QJsonValue date, QJsonValue referenceId,
    const QString& referenceType, const QString& type = QStringLiteral("SALE_IN"))
{
    return { { QStringLiteral("movementType"), type }, { QStringLiteral("signedContribution"), contribution },
        { QStringLiteral("movementDate"), date }, { QStringLiteral("referenceId"), referenceId },
        { QStringLiteral("referenceType"), referenceType } };
}

// The finance page inside a navigator window. The members are built in the order declared: the
// holder first, the page as its child, then the window, which takes the holder over through a
// unique_ptr. Changing that order would use the holder before it exists. The object must end
// before the fixture whose container the page uses; as a local of a test it does, since cleanup
// resets the fixture afterwards.
struct Opened {
    QWidget* holder;
    FinancePage* page;
    NavigatorWindow window;

    Opened(AppFixture& f, int width = 1366)
        : holder(new QWidget)
        , page(new FinancePage(*f.container, 0, false, holder))
        , window(std::unique_ptr<QWidget>(holder), width)
    {
        // The holder already belongs to the window here, and the raw pointer serves only to reach
        // it. The layout makes the page fill it without margins, so the width given is the width
        // the page gets.
        auto* layout = new QVBoxLayout(holder);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(page);
        window.navigator.resize(width, 768);
    }
    // Covers the page's first load and its refreshes. The tests that need the margin, the
    // simulation or the warehouses wait for those separately afterwards.
    bool settled() const { return page->initialLoadDone() && !page->isRefreshing(); }
    // Null if the first tab is of another type, hence the check in the tests that use it at
    // length.
    FinanceDashboardTab* tab() const { return qobject_cast<FinanceDashboardTab*>(page->tab(0)); }
};

} // namespace

// The data tables carry their columns through Qt's meta-type system. The macro specialises a Qt
// template, so it has to stand at global scope, outside the anonymous namespace, and before the
// first table that uses the type.
Q_DECLARE_METATYPE(QList<zantiro::MarginByDay>)
Q_DECLARE_METATYPE(zantiro::MarginSummary)
Q_DECLARE_METATYPE(QList<zantiro::MarginBarHeights>)

class TestFinanceOverview : public QObject {
    Q_OBJECT

private slots:
    // Runs once for the whole class. The expected sentences and amounts are French, so the locale
    // is fixed here instead of being taken from the machine; savesScreenshots, which changes it,
    // puts it back at its end.
    void initTestCase()
    {
        AppTheme::apply(*qApp);
        applyUiLocale(QLocale(QLocale::French, QLocale::France));
    }
    // Runs before each test and each data row, so prepared answers, held requests and the request
    // log never pass from one row to the next. The clock is manual, which is why "today" can be
    // expected as 01/01/2026.
    void init() { m_f = std::make_unique<AppFixture>(AppFixtureOptions { .manualClock = true }); }
    // The order matters: the subscription goes first, then the open requests finish, then their
    // last events are delivered, and only then does the fixture go.
    void cleanup()
    {
        // The subscription was made on the fixture's container, so it is released while that
        // container still exists.
        m_user = {};
        // A logged request keeps status 0 until it is answered. The outcome is stored and not
        // verified at once, because a failing QVERIFY returns from the function and would skip the
        // teardown below.
        const bool settled = QTest::qWaitFor([&] {
            return std::ranges::all_of(m_f->server.requests(), [](const auto& r) { return r.status != 0; });
        });
        // Delivers what the last answers queued while the objects that receive it are still alive.
        QCoreApplication::processEvents();
        m_f.reset();
        QVERIFY(settled);
    }

    // Qt Test pairs a slot with the one of the same name ending in _data and runs it once per row.
    // Slots run in the order declared, so this list is also the order of the run.
    void marginAnswers_data();
    void marginAnswers();
    void marginSummary_data();
    void marginSummary();
    void marginBars_data();
    void marginBars();
    void marginCard_data();
    void marginCard();
    void aLoadAgainstTheStandIn();
    void onlyTheLatestLoadSetsTheState();
    void theControllerEndsWithTheSession();

    void thePeriodAskedOfMarginAndSimulation();
    void noMarginRightNoMarginRequest();
    void simulationLines_data();
    void simulationLines();
    void theSimulationFollowsItsChoices();
    void failuresStayInTheirPlace();

    void gridShapes_data();
    void gridShapes();
    void aCardsTextsStartOnTheLayoutsSide();
    void entryCards_data();
    void entryCards();
    void overviewStates_data();
    void overviewStates();
    void theCashCardsOpenTheEvidence();

    void theSheetWalksTheChain();
    void sheetFailures_data();
    void sheetFailures();
    void sheetAnswers_data();
    void sheetAnswers();
    void operationRows_data();
    void operationRows();
    void closingWhileAPageIsHeld();
    void theSheetIsDraggedWithinItsBounds();
    void savesScreenshots();

private:
    // Creates a role with exactly these permissions, a user who holds it, and signs that user in.
    // The counter gives each call its own names: the first gets role OVERVIEW1, user overview1 and
    // id 191. Extra roles such as ROLE_ROOT are added beside the created one, so the permissions
    // stay those of the first argument's role.
    void signInWith(const QStringList& permissions, const QStringList& extraRoles = {})
    {
        const QString role = QStringLiteral("OVERVIEW%1").arg(++m_users);
        const QString name = role.toLower();
        // The role and the user must be in the store before the sign-in below, which names them.
        m_f->server.store().setRoleProfile(role, { permissions, { QStringLiteral("finance") } });
        QStringList roles { QStringLiteral("ROLE_") + role };
        roles << extraRoles;
        m_f->server.store().addUser(standin::User { 190 + m_users, kTenant, name,
            name + QStringLiteral("@boutique-demo.example"), QStringLiteral("x"), roles });
        m_f->signInAs(name, roles);
        // The callback is empty because only the subscription matters; m_user holds it until
        // cleanup or the next sign-in.
        m_user = m_f->container->listen(currentUserProvider, [](const AsyncValue<CurrentUser>&) {});
        // What a page shows and asks depends on the user's rights, so no test opens one before the
        // user has been read.
        QTRY_VERIFY(m_f->container->read(currentUserProvider).hasValue());
    }
    // Asks the container at each call instead of keeping the reference, so that after endUserScope
    // a test reads the state the container gives then and not that of an earlier controller.
    MarginController& margins() { return *m_f->container->notifier(marginControllerProvider); }
    // Starts from the book's own dashboard and replaces whole top-level keys, so a test names only
    // what it cares about. A nested object is replaced, not merged. The route stays that of
    // company 1 even when the changes give the body another companyId.
    void answerDashboard(const QJsonObject& changes)
    {
        QJsonObject dashboard = m_f->server.book<standin::FinanceBook>().dashboard(kTenant);
        for (auto it = changes.begin(); it != changes.end(); ++it)
            dashboard.insert(it.key(), it.value());
        m_f->server.answerWith(
            "GET", QStringLiteral("/api/finance/dashboard/company/1"), standin::Answer::json(200, dashboard));
    }
    // The detail "Base indisponible." is the part the tests look for on screen, alone or after a
    // prefix such as "Erreur marges: ".
    static standin::Answer failure()
    {
        return standin::Answer::problem(500, QStringLiteral("Internal"), QStringLiteral("Base indisponible."),
            QStringLiteral("DOWN"), QStringLiteral("/x"));
    }

    // Declared before m_user, so that member destruction, which runs in reverse, also releases the
    // subscription before the fixture.
    std::unique_ptr<AppFixture> m_f;
    ProviderSubscription m_user;
    // Never reset: the numbers go on from test to test, though each test has a fresh server.
    int m_users = 0;
};

void TestFinanceOverview::marginAnswers_data()
{
    QTest::addColumn<QJsonValue>("body");
    QTest::addColumn<int>("count"); // -1: the load fails
    const QString march = QStringLiteral("2025-03-01");
    QTest::newRow("numbers") << QJsonValue(QJsonArray { day(march, 100, 70, 30) }) << 1;
    // A null revenue together with a missing cost and margin still makes a valid day; absent
    // amounts are not an error.
    QTest::newRow("absent and null amounts") << QJsonValue(QJsonArray { QJsonObject {
        { QStringLiteral("bucketDay"), march }, { QStringLiteral("caHt"), QJsonValue::Null } } })
                                             << 1;
    QTest::newRow("a date-time") << QJsonValue(
        QJsonArray { day(QStringLiteral("2025-03-01T00:00:00"), 1, 1, 0) })
                                 << 1;
    // The rate may be present as a number. As a text, in the next row, it fails the whole load,
    // even though "0.3" could be converted.
    QTest::newRow("tauxMarge a number") << QJsonValue(QJsonArray { [&] {
        QJsonObject d = day(march, 100, 70, 30);
        d.insert(QStringLiteral("tauxMarge"), 0.3);
        return d;
    }() }) << 1;
    QTest::newRow("tauxMarge as text") << QJsonValue(QJsonArray { [&] {
        QJsonObject d = day(march, 100, 70, 30);
        d.insert(QStringLiteral("tauxMarge"), QStringLiteral("0.3"));
        return d;
    }() }) << -1;
    // The text "100" is refused rather than converted, and one bad amount fails the load instead
    // of dropping its day.
    QTest::newRow("an amount as text")
        << QJsonValue(QJsonArray { day(march, QStringLiteral("100"), 70, 30) }) << -1;
    QTest::newRow("a day that is no date")
        << QJsonValue(QJsonArray { day(QStringLiteral("hier"), 100, 70, 30) }) << -1;
    QTest::newRow("a day as a number") << QJsonValue(QJsonArray { day(QString(), 1, 1, 1) }) << -1;
    // The body is a JSON string that itself contains the array. The reader has to parse it a
    // second time to find the two days.
    QTest::newRow("an array in a text")
        << QJsonValue(QString::fromUtf8(QJsonDocument(QJsonArray { day(march, 1, 1, 0), day(march, 2, 1, 1) })
                                            .toJson(QJsonDocument::Compact)))
        << 2;
    // An object in place of the array counts as no days. It is a success, so the test also expects
    // a summary for it.
    QTest::newRow("an object: none") << QJsonValue(QJsonObject { { QStringLiteral("days"), 1 } }) << 0;
}

void TestFinanceOverview::marginAnswers()
{
    QFETCH(QJsonValue, body);
    QFETCH(int, count);
    // Nobody signs in here: the prepared answer is enough, and the controller is driven without
    // any page.
    m_f->server.answerWith("GET", kMargins, standin::Answer::json(200, body));
    awaitTask(
        margins().load(QDateTime(QDate(2025, 3, 1), QTime(0, 0)), QDateTime(QDate(2025, 3, 2), QTime(0, 0))));
    const MarginState& state = margins().state();
    // With no earlier success in this fresh fixture there are no totals to keep, so a failure
    // leaves the summary absent. aLoadAgainstTheStandIn shows the other case, where older totals
    // survive.
    if (count < 0) {
        QVERIFY(state.days.hasError());
        QVERIFY(!state.summary);
        return;
    }
    QVERIFY(state.days.value());
    QCOMPARE(state.days.value()->size(), count);
    QVERIFY(state.summary);
}

void TestFinanceOverview::marginSummary_data()
{
    QTest::addColumn<QList<MarginByDay>>("list");
    QTest::addColumn<MarginSummary>("expected");
    QTest::newRow("none") << QList<MarginByDay> {} << MarginSummary {};
    // Revenue 100 + 300 = 400 and cost 75 + 225 = 300, so the margin is 400 - 300 = 100 and the
    // rate 100 / 400 = 0.25. Adding the days' own margins would give 999 - 4 = 995.
    QTest::newRow("the days' margins are not summed")
        << days({ { 100, 75, 999 }, { 300, 225, -4 } }) << MarginSummary { 400, 300, 100, 0.25 };
    // The margin is still worked out, 0 - 10 = -10, but the rate is set to 0 because there is no
    // revenue to divide by.
    QTest::newRow("revenue 0: rate 0") << days({ { 0, 10, -10 } }) << MarginSummary { 0, 10, -10, 0 };
    // Revenue 50 - 80 = -30 and cost 30 - 40 = -10 give a margin of -20. Dividing two negatives
    // would show a flattering 0.67, so a revenue below zero also gives a rate of 0.
    QTest::newRow("returns beyond sales: rate 0")
        << days({ { 50, 30, 20 }, { -80, -40, -40 } }) << MarginSummary { -30, -10, -20, 0 };
}

void TestFinanceOverview::marginSummary()
{
    QFETCH(QList<MarginByDay>, list);
    QFETCH(MarginSummary, expected);
    QCOMPARE(MarginSummary::from(list), expected);
}

void TestFinanceOverview::marginBars_data()
{
    QTest::addColumn<QList<MarginByDay>>("list");
    QTest::addColumn<QList<MarginBarHeights>>("expected"); // for a 100-pixel area; empty: no bars
    // The highest revenue fills the area: 200 becomes 100 pixels and 100 becomes 50. The margin
    // uses the same scale, so 50 becomes 25, while -50 is drawn as 0 and not below the base line.
    QTest::newRow("a negative margin: no green")
        << days({ { 200, 250, -50 }, { 100, 50, 50 } }) << QList<MarginBarHeights> { { 100, 0 }, { 50, 25 } };
    // The scale comes from the revenue and not from the larger margin. On it 120 would need 120
    // pixels, so it is cut to the 100 of that day's revenue bar; the second day keeps its plain 50
    // and 40.
    QTest::newRow("a margin above the revenue: at its height") << days(
        { { 100, -20, 120 }, { 50, 10, 40 } }) << QList<MarginBarHeights> { { 100, 100 }, { 50, 40 } };
    // Without any revenue there is nothing to scale by, and the answer is no value at all rather
    // than a list of zero heights.
    QTest::newRow("all zero: none") << days({ { 0, 0, 0 }, { 0, 5, -5 } }) << QList<MarginBarHeights> {};
}

void TestFinanceOverview::marginBars()
{
    QFETCH(QList<MarginByDay>, list);
    QFETCH(QList<MarginBarHeights>, expected);
    const std::optional<QList<MarginBarHeights>> heights = marginBarHeights(list, 100);
    // value_or makes "no value" and an empty list look the same, so the next check tells them
    // apart: has_value must be false exactly when no bars are expected.
    QCOMPARE(heights.value_or(QList<MarginBarHeights> {}), expected);
    QCOMPARE(heights.has_value(), !expected.isEmpty());
}

void TestFinanceOverview::marginCard_data()
{
    QTest::addColumn<bool>("hasSummary");
    QTest::addColumn<QList<MarginByDay>>("list");
    QTest::addColumn<QStringList>("figures"); // CA, cost, margin, rate
    QTest::addColumn<QString>("below"); // "bars", "none" or the sentence shown
    // Without a summary the card has none of the four figures, not even zeros; only the sentence
    // remains.
    QTest::newRow("before a first load")
        << false << QList<MarginByDay> {} << QStringList {} << QStringLiteral("Aucune donnée.");
    // A loaded period without days shows zeros. Here "none" asks only that there be no bars.
    QTest::newRow("no day") << true << QList<MarginByDay> {}
                            << QStringList { "0,000", "0,000", "0,000", "0.0 %" } << QStringLiteral("none");
    // One day exists but sold nothing, so the card puts a sentence where the bars would be.
    QTest::newRow("no sale") << true << days({ { 0, 0, 0 } })
                             << QStringList { "0,000", "0,000", "0,000", "0.0 %" }
                             << QStringLiteral("Aucune vente sur la période.");
    // The margin is 1234.5 - 925.875 = 308.625 and the rate 308.625 / 1234.5 = 25 %. The day's own
    // margin of 1 must not show up anywhere. The amounts use the French comma, the rate a point.
    QTest::newRow("a week") << true << days({ { 1234.5, 925.875, 1 }, { 0, 0, 0 } })
                            << QStringList { "1 234,500", "925,875", "308,625", "25.0 %" }
                            << QStringLiteral("bars");
}

void TestFinanceOverview::marginCard()
{
    QFETCH(bool, hasSummary);
    QFETCH(QList<MarginByDay>, list);
    QFETCH(QStringList, figures);
    QFETCH(QString, below);
    const std::optional<MarginSummary> summary
        = hasSummary ? std::optional(MarginSummary::from(list)) : std::nullopt;
    // The card takes plain values, so it can be tested without a container, a server or a
    // signed-in user.
    MarginDashboardCard card(summary, list, CostBasis::historical);
    QStringList shown;
    // Labels that do not exist are skipped, so an absent summary gives an empty list, which is
    // what its row expects. The order of the names is the order of the figures column.
    for (const char* name :
        { "margin_ca_value", "margin_cost_value", "margin_margin_value", "margin_rate_value" })
        if (auto* label = card.findChild<QLabel*>(QString::fromLatin1(name)))
            shown << plainSpaces(label->text());
    QCOMPARE(shown, figures);
    auto* bars = card.findChild<MarginMiniBars*>();
    if (below == QLatin1String("bars")) {
        QVERIFY(bars);
        QCOMPARE(bars->height(), MarginMiniBars::kHeight);
        // Each day takes a slot of 16 + 8 = 24 pixels, so two days make 48. The day without sales
        // keeps its slot, or the bars after it would shift.
        QCOMPARE(bars->width(), 2 * (16 + 8));
        return;
    }
    QVERIFY(!bars);
    if (below != QLatin1String("none"))
        QVERIFY(labelTexts(&card, QString()).contains(below));
}

void TestFinanceOverview::aLoadAgainstTheStandIn()
{
    signInWith(kWithMargins);
    // Forgets the requests of the sign-in, so that the log starts with this load.
    m_f->server.clearLog();
    awaitTask(margins().load(
        QDateTime(QDate(2025, 3, 3), QTime(0, 0)), QDateTime(QDate(2025, 3, 10), QTime(0, 0))));
    const QList<standin::HttpRequest> sent = m_f->server.requestsTo(kMargins);
    QCOMPARE(sent.size(), 1);
    // A list is compared, not a map, so the order of the parameters counts too. The times carry
    // milliseconds and no zone offset.
    const QList<QPair<QString, QString>> query { { QStringLiteral("from"),
                                                     QStringLiteral("2025-03-03T00:00:00.000") },
        { QStringLiteral("to"), QStringLiteral("2025-03-10T00:00:00.000") },
        { QStringLiteral("costBasis"), QStringLiteral("HISTORICAL") } };
    QCOMPARE(sent.first().queryItems, query);
    QCOMPARE(sent.first().header("Accept"), QByteArray("application/json"));
    const MarginState& state = margins().state();
    QVERIFY(state.days.value());
    // The end of the period is exclusive: from 3 to 10 March gives the days 3 to 9, which are
    // seven. The last one, 9 March 2025, is a Sunday.
    QCOMPARE(state.days.value()->size(), 7);
    // The stand-in's Sunday sells nothing; some day sells below cost.
    QCOMPARE(state.days.value()->last().caHt, 0.0);
    QVERIFY(std::ranges::any_of(*state.days.value(), [](const MarginByDay& d) { return d.margeHt < 0; }));
    // The totals held in the state must be those the summary function gives for the very days
    // beside them.
    QCOMPARE(*state.summary, MarginSummary::from(*state.days.value()));

    // A failed load keeps the totals of the last success.
    const MarginSummary kept = *state.summary;
    m_f->server.answerWith("GET", kMargins, failure());
    awaitTask(
        margins().load(QDateTime(QDate(2025, 4, 1), QTime(0, 0)), QDateTime(QDate(2025, 4, 2), QTime(0, 0))));
    // After a failure the two parts of the state differ in age: the days hold the error while the
    // summary still belongs to the earlier period.
    QVERIFY(margins().state().days.hasError());
    QCOMPARE(*margins().state().summary, kept);
}

// Two loads overlap and the older one is answered last. Its answer has to be dropped, or the card
// would show a period the user has already left.
void TestFinanceOverview::onlyTheLatestLoadSetsTheState()
{
    signInWith(kWithMargins);
    // From here requests for margins wait at the server until they are released, which lets the
    // test choose the order of the answers.
    m_f->server.holdAnswers("GET", kMargins);
    QCoro::Task<> first = margins().load(
        QDateTime(QDate(2025, 3, 1), QTime(0, 0)), QDateTime(QDate(2025, 3, 2), QTime(0, 0)));
    // The first request must have reached the server before the route changes below; otherwise it
    // could receive the answer meant for the second.
    QTRY_COMPARE(m_f->server.heldCount(), 1);
    // Later requests get this answer at once, while the one already held goes on waiting.
    m_f->server.answerWith("GET", kMargins,
        standin::Answer::json(200, QJsonArray { day(QStringLiteral("2025-04-01"), 200, 150, 50) }));
    awaitTask(
        margins().load(QDateTime(QDate(2025, 4, 1), QTime(0, 0)), QDateTime(QDate(2025, 4, 2), QTime(0, 0))));
    QCOMPARE(margins().state().summary->totalCaHt, 200.0);
    // Releases the older request with a revenue of 900. The returned count proves that it really
    // was still waiting.
    QCOMPARE(m_f->server.releaseHeld(
                 standin::Answer::json(200, QJsonArray { day(QStringLiteral("2025-03-01"), 900, 100, 800) })),
        1);
    // The older load has to run to its end before the state is read again, or the last checks
    // would pass simply because its answer had not been handled yet.
    awaitTask(std::move(first));
    QCOMPARE(margins().state().summary->totalCaHt, 200.0);
    QCOMPARE(margins().state().days.value()->first().bucketDay.date(), QDate(2025, 4, 1));
}

void TestFinanceOverview::theControllerEndsWithTheSession()
{
    signInWith(kWithMargins);
    awaitTask(
        margins().load(QDateTime(QDate(2025, 3, 3), QTime(0, 0)), QDateTime(QDate(2025, 3, 4), QTime(0, 0))));
    QVERIFY(margins().state().summary);
    // Ending the user's scope must leave nothing for the next user: the state is again that of a
    // controller that has not loaded, with no summary and its days loading.
    m_f->container->endUserScope();
    QVERIFY(!margins().state().summary);
    QVERIFY(margins().state().days.isLoading());
}

void TestFinanceOverview::thePeriodAskedOfMarginAndSimulation()
{
    signInWith(kWithMargins);
    Opened open(*m_f);
    QTRY_VERIFY(open.settled());
    FinanceDashboardTab* tab = open.tab();
    QVERIFY(tab);
    // At first: today, the company's basis once read.
    QTRY_COMPARE(m_f->server.requestsTo(kMargins).size(), 1);
    // The start is midnight of the fixture clock's day, not of the machine's.
    QCOMPARE(m_f->server.requestsTo(kMargins).first().queryValue(QStringLiteral("from")),
        QStringLiteral("2026-01-01T00:00:00.000"));
    QCOMPARE(tab->periodLabel(), QStringLiteral("01/01/2026 - 01/01/2026"));
    m_f->server.clearLog();
    // Both days belong to the period the user chooses. The requests below turn that into an
    // exclusive end, so choosing 3 to 5 March sends the midnight of 6 March as "to".
    tab->choosePeriod(QDate(2025, 3, 3), QDate(2025, 3, 5));
    // Read without waiting: the label changes with the choice and does not depend on any answer.
    QCOMPARE(labelText(tab, "overview_period"), QStringLiteral("03/03/2025 - 05/03/2025"));
    QTRY_COMPARE(m_f->server.requestsTo(kMargins).size(), 1);
    QTRY_COMPARE(m_f->server.requestsTo(kSimulation).size(), 1);
    for (const QString& path : { kMargins, kSimulation }) {
        const standin::HttpRequest sent = m_f->server.requestsTo(path).first();
        QCOMPARE(sent.queryValue(QStringLiteral("from")), QStringLiteral("2025-03-03T00:00:00.000"));
        QCOMPARE(sent.queryValue(QStringLiteral("to")), QStringLiteral("2025-03-06T00:00:00.000"));
    }
    QTRY_VERIFY(tab->findChild<MarginDashboardCard*>());
    // Three days make three slots of 24 pixels, which shows that the card now holds the chosen
    // period and not the single day of the start.
    QTRY_COMPARE(tab->findChild<MarginDashboardCard*>()->findChild<MarginMiniBars*>()->width(), 3 * (16 + 8));
    // Across the end of a year, in calendar days.
    const PeriodBounds bounds = PeriodBounds::of(QDate(2025, 12, 31), QDate(2025, 12, 31));
    // One calendar day after 31 December is 1 January of the next year, still at midnight.
    QCOMPARE(bounds.to, QDateTime(QDate(2026, 1, 1), QTime(0, 0)));
    // The refresh reloads the dashboard, then the margin.
    m_f->server.clearLog();
    tab->refreshAll();
    QTRY_COMPARE(m_f->server.requestsTo(kMargins).size(), 1);
    // No wait is needed: the margin request comes after the dashboard's, so once it is logged the
    // other one is too.
    QCOMPARE(m_f->server.requestsTo(QStringLiteral("/api/finance/dashboard/company/1")).size(), 1);
}

// Without MARGIN_VIEW neither request may leave, whether at opening, on a refresh or on a change
// of period. The three are tried in turn and the log is never cleared, so a request from any of
// them would be seen.
void TestFinanceOverview::noMarginRightNoMarginRequest()
{
    signInWith(kFinance);
    Opened open(*m_f);
    QTRY_VERIFY(open.settled());
    FinanceDashboardTab* tab = open.tab();
    // The company's setting is read even without the margin right. Waiting for that request gives
    // a margin load that might follow it time to show itself.
    QTRY_VERIFY(!m_f->server.requestsTo(QStringLiteral("/api/settings/profitability")).isEmpty());
    tab->refreshAll();
    QTRY_VERIFY(!tab->isRefreshing());
    tab->choosePeriod(QDate(2025, 3, 3), QDate(2025, 3, 5));
    // Runs what the change of period may have queued, so that the empty logs below mean something.
    QCoreApplication::processEvents();
    QVERIFY(m_f->server.requestsTo(kMargins).isEmpty());
    QVERIFY(m_f->server.requestsTo(kSimulation).isEmpty());
    // The section and the card are not built at all, rather than built and hidden.
    QVERIFY(!tab->findChild<QWidget*>(QStringLiteral("overview_margin")));
    QVERIFY(!tab->simulationCard());
}

void TestFinanceOverview::simulationLines_data()
{
    QTest::addColumn<QString>("applied");
    QTest::addColumn<bool>("breakdown");
    QTest::addColumn<bool>("warehouse");
    QTest::addColumn<QStringList>("expected");
    // The gap is simulated minus realized: 250.5 - 300 = -49.5, so a simulation below reality
    // shows a minus.
    const QStringList head { "Marge réalisée : 300,000 TND", "Simulation : 250,500 TND",
        "Écart : -49,500 TND", "Base demandée : LAST_PURCHASE" };
    // The shares of the bases get a line of their own only when a breakdown is given; the next row
    // has none and shows one line fewer. "Périmètre" follows the warehouse flag, while "Scope"
    // comes from the answer, whose default the test leaves alone in both rows.
    QTest::newRow("mixed, global") << QStringLiteral("MIXED") << true << false
                                   << (head
                                          + QStringList { "Bases réellement utilisées : mixtes",
                                              "LAST_PURCHASE : 82.5 % · PMP : 17.5 %",
                                              "Périmètre : Global · Scope : GLOBAL",
                                              "Couverture : 96.4 % du CA", "Articles non couverts : 3" });
    QTest::newRow("one basis, a warehouse")
        << QStringLiteral("LAST_PURCHASE") << false << true
        << (head
               + QStringList { "Bases réellement utilisées : LAST_PURCHASE",
                   "Périmètre : Dépôt · Scope : GLOBAL", "Couverture : 96.4 % du CA",
                   "Articles non couverts : 3" });
}

void TestFinanceOverview::simulationLines()
{
    QFETCH(QString, applied);
    QFETCH(bool, breakdown);
    QFETCH(bool, warehouse);
    QFETCH(QStringList, expected);
    ProfitabilitySimulation s;
    s.historical.realizedMarginHt = 300;
    s.simulation.simulatedMarginHt = 250.5;
    // Shown with one decimal, so 96.44 is expected as 96.4.
    s.simulation.coverageRevenuePercent = 96.44;
    s.simulation.uncoveredProductCount = 3;
    s.requestedCostBasis = QStringLiteral("LAST_PURCHASE");
    s.appliedCostBasis = applied;
    if (breakdown)
        s.basisBreakdown = { { QStringLiteral("LAST_PURCHASE"), 82.5 }, { QStringLiteral("PMP"), 17.5 } };
    // The qualification is needed: inside the class the plain name finds the test slot, which
    // hides the function under test.
    QStringList lines = zantiro::simulationLines(s, warehouse);
    std::ranges::transform(lines, lines.begin(), plainSpaces);
    QCOMPARE(lines, expected);
}

void TestFinanceOverview::theSimulationFollowsItsChoices()
{
    signInWith(kWithMargins);
    // A basis other than PMP, which the card falls back on when the setting cannot be read, so the
    // check below cannot pass by default.
    m_f->server.answerWith("GET", QStringLiteral("/api/settings/profitability"),
        standin::Answer::json(
            200, QJsonObject { { QStringLiteral("profitabilityCostBasis"), "LAST_PURCHASE" } }));
    Opened open(*m_f);
    QTRY_VERIFY(open.settled());
    FinanceSimulationCard* card = open.tab()->simulationCard();
    QVERIFY(card);
    // The company's basis, taken after the first frame.
    QTRY_COMPARE(card->costBasis(), ProfitabilityCostBasis::LAST_PURCHASE);
    QTRY_VERIFY(card->shownLines().contains(QStringLiteral("Bases réellement utilisées : mixtes")));
    // The box is there only once the warehouses have been read, so the test waits for it instead
    // of expecting it with the card.
    QTRY_VERIFY(card->warehouseBox());
    QComboBox* scope = card->warehouseBox();
    QCOMPARE(scope->itemText(0), QStringLiteral("Global"));
    QVERIFY(scope->count() > 1);
    m_f->server.clearLog();
    // Setting the index does not emit activated, which Qt keeps for a choice made by the user. The
    // test therefore does both, here and for the basis further down.
    scope->setCurrentIndex(1);
    emit scope->activated(1);
    QTRY_COMPARE(m_f->server.requestsTo(kSimulation).size(), 1);
    // The id sent comes from the item's data, not from its text or its position.
    QCOMPARE(m_f->server.requestsTo(kSimulation).first().queryValue(QStringLiteral("warehouseId")),
        scope->itemData(1).toString());
    QTRY_VERIFY(card->shownLines().contains(QStringLiteral("Périmètre : Dépôt · Scope : WAREHOUSE")));
    QComboBox* basis = card->costBasisBox();
    // A wheel over the box while scrolling the overview leaves the basis as it is.
    const int before = basis->currentIndex();
    // One notch downwards, which would move an ordinary combo box to its next item.
    QWheelEvent wheel(QPointF(5, 5), basis->mapToGlobal(QPointF(5, 5)), {}, QPoint(0, -120), Qt::NoButton, {},
        Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(basis, &wheel);
    QCOMPARE(basis->currentIndex(), before);
    const int standard = basis->findText(QStringLiteral("Coût standard"));
    basis->setCurrentIndex(standard);
    emit basis->activated(standard);
    // Two requests since the log was cleared: one for the warehouse and one for the basis.
    QTRY_COMPARE(m_f->server.requestsTo(kSimulation).size(), 2);
    QCOMPARE(m_f->server.requestsTo(kSimulation).last().queryValue(QStringLiteral("costBasis")),
        QStringLiteral("STANDARD_COST"));
    QVERIFY(m_f->server.requestsTo(kMargins).isEmpty()); // only the period reloads the margin
}

// Four sources fail at once while the dashboard answers. Each failure has to stay in its own
// section and leave the figures and the choices usable.
void TestFinanceOverview::failuresStayInTheirPlace()
{
    signInWith(kWithMargins);
    m_f->server.answerWith("GET", kMargins, failure());
    m_f->server.answerWith("GET", kSimulation, failure());
    m_f->server.answerWith("POST", QStringLiteral("/api/warehouses/search"), failure());
    m_f->server.answerWith("GET", QStringLiteral("/api/settings/profitability"), failure());
    Opened open(*m_f);
    QTRY_VERIFY(open.settled());
    FinanceDashboardTab* tab = open.tab();
    QTRY_COMPARE(
        labelText(tab, "overview_margin_error"), QStringLiteral("Erreur marges: Base indisponible."));
    FinanceSimulationCard* card = tab->simulationCard();
    // The whole list is compared, so the failure replaces all the lines and leaves no half-filled
    // result.
    QTRY_COMPARE(card->shownLines(), QStringList { QStringLiteral("Simulation indisponible.") });
    // The warehouse list never fails: its failure is an empty list, "Global" alone.
    QTRY_VERIFY(card->warehouseBox());
    QCOMPARE(card->warehouseBox()->count(), 1);
    // With the setting unreadable the card falls back on PMP and keeps the box enabled, so the
    // user can still choose another basis.
    QCOMPARE(card->costBasis(), ProfitabilityCostBasis::PMP);
    QVERIFY(card->costBasisBox()->isEnabled());
    // The tab's message replaces the overview, as overviewStates shows; a failed margin or
    // simulation must not raise it.
    QVERIFY(tab->message().isEmpty());
    QVERIFY(!tab->findChildren<FinanceKpiCard*>().isEmpty());
}

void TestFinanceOverview::gridShapes_data()
{
    QTest::addColumn<bool>("primary");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("perRow");
    QTest::addColumn<int>("cardWidth");
    // The widths come in pairs on either side of each limit. A compact card gets an equal share
    // after the 12-pixel gaps, rounded down: (1200 - 3 * 12) / 4 = 291, and at 1199, with three
    // per row, (1199 - 2 * 12) / 3 = 391.
    QTest::newRow("compact 1200") << false << 1200 << 4 << 291;
    QTest::newRow("compact 1199") << false << 1199 << 3 << 391;
    QTest::newRow("compact 800") << false << 800 << 3 << 258;
    QTest::newRow("compact 799") << false << 799 << 2 << 393;
    QTest::newRow("compact 520") << false << 520 << 2 << 254;
    QTest::newRow("compact 519") << false << 519 << 1 << 519;
    // The primary row goes straight from four cards to one. Its four cards do not fill the width:
    // 4 * 260 + 3 * 12 = 1076 of 1100, where the compact formula would give 266 each.
    QTest::newRow("primary 1100") << true << 1100 << 4 << 260;
    QTest::newRow("primary 1099") << true << 1099 << 1 << 1099;
}

void TestFinanceOverview::gridShapes()
{
    QFETCH(bool, primary);
    QFETCH(int, width);
    QFETCH(int, perRow);
    QFETCH(int, cardWidth);
    QList<FinanceKpiCard*> cards;
    const auto kind = primary ? FinanceKpiCard::Kind::primary : FinanceKpiCard::Kind::compact;
    // Five cards are one more than the widest row holds, so there is always a second row to
    // measure and cards.at(perRow) below always exists.
    for (int i = 0; i < 5; ++i)
        cards.append(new FinanceKpiCard(kind, QStringLiteral("Carte %1").arg(i), QStringLiteral("1,000 TND"),
            QStringLiteral("info"), QStringLiteral("Explication."), {}));
    FinanceKpiGrid grid(cards, primary ? finance_overview::primaryRowFor : finance_overview::compactGridFor);
    grid.show();
    // The height follows from the width, so it is asked of the grid for the very width being set.
    grid.resize(width, grid.heightForWidth(width));
    QCoreApplication::processEvents();
    const int top = cards.first()->y();
    // Cards that share the top edge of the first one form the first row.
    QCOMPARE(int(std::ranges::count_if(cards, [top](FinanceKpiCard* c) { return c->y() == top; })), perRow);
    for (FinanceKpiCard* card : cards)
        QCOMPARE(card->width(), cardWidth);
    if (!primary)
        QCOMPARE(cards.first()->height(), 118);
    // In a single column the second card stands right under the first, so the horizontal distance
    // is 0.
    QCOMPARE(cards.at(1)->x() - cards.at(0)->x(), perRow > 1 ? cardWidth + 12 : 0);
    // The next row starts 12 under the tallest card of the first, and the grid holds them all.
    QCOMPARE(cards.at(perRow)->y(), cards.first()->geometry().bottom() + 1 + 12);
    // QRect::bottom() is the last row of pixels inside the rectangle, one less than top plus
    // height, hence the + 1.
    QCOMPARE(grid.heightForWidth(width), cards.last()->geometry().bottom() + 1);
}

void TestFinanceOverview::aCardsTextsStartOnTheLayoutsSide()
{
    // In an Arabic layout the French title and amount stood on the left, away from the card's icon.
    for (const Qt::LayoutDirection direction : { Qt::LeftToRight, Qt::RightToLeft }) {
        FinanceKpiCard card(FinanceKpiCard::Kind::primary, QStringLiteral("Trésorerie disponible"),
            QStringLiteral("42 446,250 TND"), QStringLiteral("info"), QStringLiteral("Explication."), {});
        // Set after the card is built, so the labels have to follow a later change of direction
        // and not only the one they started with.
        card.setLayoutDirection(direction);
        const Qt::Alignment start = direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft;
        for (const char* name : { "finance_card_title", "finance_card_value" }) {
            auto* label = card.findChild<QLabel*>(QString::fromLatin1(name));
            QVERIFY2(label, name);
            // The mask keeps the horizontal flags only, so the labels are free in their vertical
            // alignment.
            QCOMPARE(label->alignment() & (Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter), start);
        }
    }
}

void TestFinanceOverview::entryCards_data()
{
    QTest::addColumn<QStringList>("roles");
    QTest::addColumn<QStringList>("entries");
    QTest::newRow("no manager") << QStringList {} << QStringList {};
    // A manager gets the first entry alone. The other two need root, which also gets the manager's
    // entry.
    QTest::newRow("a manager not root")
        << QStringList { QStringLiteral("ROLE_MANAGER") } << QStringList { QStringLiteral("copilotEntry") };
    QTest::newRow("root") << QStringList { QStringLiteral("ROLE_ROOT") }
                          << QStringList { QStringLiteral("copilotEntry"), QStringLiteral("gapAnalysisEntry"),
                                 QStringLiteral("rootCopilotEntry") };
}

void TestFinanceOverview::entryCards()
{
    QFETCH(QStringList, roles);
    QFETCH(QStringList, entries);
    signInWith(kFinance, roles);
    Opened open(*m_f);
    QTRY_VERIFY(open.settled());
    QTRY_VERIFY(!open.tab()->findChildren<FinanceKpiCard*>().isEmpty());
    // A card put in a shown layout shows on the next turn of the event loop.
    const auto shown = [&open] {
        // The names are collected in this fixed order, so the expected lists must follow it. A
        // card may exist and be hidden, so isVisibleTo is asked as well; it looks only at the
        // steps up to the tab and does not need the window on screen.
        QStringList names;
        for (const QString& name : { QStringLiteral("copilotEntry"), QStringLiteral("gapAnalysisEntry"),
                 QStringLiteral("rootCopilotEntry") })
            if (auto* card = open.tab()->findChild<QWidget*>(name); card && card->isVisibleTo(open.tab()))
                names << name;
        return names;
    };
    QTRY_COMPARE(shown(), entries);
    // Only the root row has three entries, so the title is checked there alone.
    if (entries.size() == 3)
        QCOMPARE(
            labelText(open.tab(), "gapAnalysisEntry_title"), QStringLiteral("Où est passé mon argent ?"));
}

void TestFinanceOverview::overviewStates_data()
{
    QTest::addColumn<QStringList>("permissions");
    QTest::addColumn<bool>("dashboardFails");
    QTest::addColumn<QString>("message");
    // No dashboard failure is set here: the sentence comes from the missing right, and it names
    // that right instead of showing a server error.
    QTest::newRow("no right")
        << QStringList {} << false
        << QStringLiteral("Vous n'avez pas l'autorisation de consulter le tableau de bord financier.");
    QTest::newRow("a failed dashboard")
        << kFinance << true << QStringLiteral("Erreur dashboard: Base indisponible.");
    QTest::newRow("the figures") << kFinance << false << QString();
}

void TestFinanceOverview::overviewStates()
{
    QFETCH(QStringList, permissions);
    QFETCH(bool, dashboardFails);
    QFETCH(QString, message);
    signInWith(permissions);
    if (dashboardFails)
        m_f->server.answerWith("GET", QStringLiteral("/api/finance/dashboard/company/1"), failure());
    else
        answerDashboard({ { QStringLiteral("partnerBalances"), QJsonArray {} },
            { QStringLiteral("cashAvailable"), 1234.5 } });
    Opened open(*m_f);
    QTRY_VERIFY(open.settled());
    FinanceDashboardTab* tab = open.tab();
    // The message is empty when the figures show. In the other two rows it is all there is to
    // check, so the test stops after it.
    QTRY_COMPARE(tab->message(), message);
    if (!message.isEmpty())
        return;
    QCOMPARE(labelText(tab, "overview_no_balance"), QStringLiteral("Aucun solde associé disponible."));
    const QList<FinanceKpiCard*> cards = tab->findChildren<FinanceKpiCard*>();
    // 18 cards in all. A figure added to or taken from the overview changes this sum.
    QCOMPARE(cards.size(), 5 + 3 + 5 + 5);
    QCOMPARE(cards.first()->title(), QStringLiteral("Trésorerie disponible"));
    QCOMPARE(plainSpaces(cards.first()->value()), QStringLiteral("1 234,500 TND"));
    // Every figure explains itself; a click shows the explanation until "Compris".
    QVERIFY(
        std::ranges::all_of(cards, [](FinanceKpiCard* c) { return !c->infoButton()->toolTip().isEmpty(); }));
    QDialog* info = cards.at(2)->infoButton()->openExplanation();
    QTRY_VERIFY(info->isVisible());
    QVERIFY(labelText(info, "finance_info_text").startsWith(QStringLiteral("Somme de la trésorerie")));
    // The pointer turns null when the dialog is destroyed, so the test requires the button to
    // delete the dialog and not just hide it.
    QPointer<QDialog> gone = info;
    QTest::mouseClick(info->findChild<QPushButton*>(QStringLiteral("finance_info_ok")), Qt::LeftButton);
    QTRY_VERIFY(!gone);
}

void TestFinanceOverview::theCashCardsOpenTheEvidence()
{
    signInWith(kFinance);
    // The body names company 7 although the dashboard route is that of company 1. The sheet must
    // take its company from the dashboard it was opened from, which the two checks on 7 prove.
    answerDashboard({ { QStringLiteral("companyId"), 7 } });
    Opened open(*m_f);
    QTRY_VERIFY(open.settled());
    QTRY_VERIFY(!open.tab()->findChildren<FinanceKpiCard*>().isEmpty());
    // Two of the cards can be clicked, and both carry the same title; each must open the evidence
    // by itself.
    QList<FinanceKpiCard*> cash;
    for (FinanceKpiCard* card : open.tab()->findChildren<FinanceKpiCard*>())
        if (card->hasAction())
            cash << card;
    QCOMPARE(cash.size(), 2);
    for (FinanceKpiCard* card : cash) {
        QCOMPARE(card->title(), QStringLiteral("Trésorerie disponible"));
        QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(20, 20));
        CashEvidenceSheet* sheet = nullptr;
        // The assignment inside the condition is intended: the search is repeated until the sheet
        // appears, and the pointer is then ready for use.
        QTRY_VERIFY((sheet = open.window.navigator.findChild<CashEvidenceSheet*>()));
        QCOMPARE(sheet->companyId(), qint64(7));
        QTRY_VERIFY(!m_f->server.requestsTo(QStringLiteral("/api/finance/evidence/company/7/cash-available"))
                         .isEmpty());
        QPointer<CashEvidenceSheet> gone = sheet;
        sheet->reject();
        // Without this wait the next turn could find the old sheet again instead of the one its
        // own card opens.
        QTRY_VERIFY(!gone);
        // Makes the second card prove its own request instead of profiting from the first one's.
        m_f->server.clearLog();
    }
}

// The whole path through the sheet: the claim is read once, then page 0, then one page per click
// until none is left. With 130 operations at 40 a page there are four pages, 0 to 3, the last
// holding 10.
void TestFinanceOverview::theSheetWalksTheChain()
{
    signInWith(kFinance);
    NavigatorWindow window(std::make_unique<QWidget>(), 1366);
    CashEvidenceSheet* sheet = CashEvidenceSheet::open(window.navigator.currentPage(), *m_f->container, 1);
    QTRY_COMPARE(sheet->view(), QStringLiteral("chain"));
    QTRY_COMPARE(sheet->operations().rowCount(), 40);
    QCOMPARE(sheet->title(), QStringLiteral("Preuve certifiée — Trésorerie disponible"));
    QCOMPARE(
        sheet->valueRows().at(2), std::pair(QStringLiteral("Nombre d'opérations"), QStringLiteral("130")));
    QCOMPARE(sheet->valueRows().at(3), std::pair(QStringLiteral("Confiance"), QStringLiteral("98 %")));
    QCOMPARE(sheet->note().left(30), QStringLiteral("La valeur est reconstruite à p"));
    for (int page = 1; page < 4; ++page) {
        QVERIFY(sheet->loadMoreButton()->isVisibleTo(sheet));
        QTest::mouseClick(sheet->loadMoreButton(), Qt::LeftButton);
        // One page at a time: a second click while it loads asks nothing more.
        sheet->loadMore();
        QTRY_VERIFY(!sheet->isLoadingMore());
        // Had the extra call above been accepted, the page would have moved by two here, or a
        // fifth request would show in the count below.
        QCOMPARE(sheet->currentPage(), page);
    }
    QCOMPARE(sheet->operations().rowCount(), 130);
    QVERIFY(!sheet->loadMoreButton()->isVisibleTo(sheet));
    const QList<standin::HttpRequest> pages = m_f->server.requestsTo(kChain);
    QCOMPARE(pages.size(), 4);
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(pages.at(i).queryValue(QStringLiteral("page")), QString::number(i));
        QCOMPARE(pages.at(i).queryValue(QStringLiteral("size")), QStringLiteral("40"));
        // The claim's snapshot id goes with every page, so all pages are asked against the same
        // snapshot. sheetAnswers shows with another id that it comes from the claim.
        QCOMPARE(pages.at(i).queryValue(QStringLiteral("snapshotMaxMovementId")), QStringLiteral("9120"));
    }
    QCOMPARE(m_f->server.requestsTo(kClaim, "GET").size(), 1);
    sheet->reject();
}

void TestFinanceOverview::sheetFailures_data()
{
    QTest::addColumn<QString>("failing"); // "claim", "page 0" or "page 1"
    QTest::addColumn<QString>("view");
    QTest::addColumn<int>("rows");
    QTest::newRow("the claim") << QStringLiteral("claim") << QStringLiteral("claimError") << 0;
    QTest::newRow("page 0") << QStringLiteral("page 0") << QStringLiteral("chainError") << 0;
    // A failure after the first page is milder: the 40 rows already shown stay and the view
    // remains the chain.
    QTest::newRow("a later page") << QStringLiteral("page 1") << QStringLiteral("chain") << 40;
}

void TestFinanceOverview::sheetFailures()
{
    QFETCH(QString, failing);
    QFETCH(QString, view);
    QFETCH(int, rows);
    signInWith(kFinance);
    // The claim and page 0 load as the sheet opens, so their failures are set before it. The
    // failure of page 1 is set further down, once page 0 has arrived.
    if (failing == QLatin1String("claim"))
        m_f->server.answerWith("GET", kClaim, failure());
    if (failing == QLatin1String("page 0"))
        m_f->server.answerWith("GET", kChain, failure());
    NavigatorWindow window(std::make_unique<QWidget>(), 1366);
    CashEvidenceSheet* sheet = CashEvidenceSheet::open(window.navigator.currentPage(), *m_f->container, 1);
    QTRY_VERIFY(!sheet->isLoading() && !sheet->isLoadingMore());
    if (failing == QLatin1String("page 1")) {
        m_f->server.answerWith("GET", kChain, failure());
        sheet->loadMore();
        QTRY_VERIFY(!sheet->isLoadingMore());
        // The page number does not advance on a failure and the button stays, so another click
        // asks for the same page again.
        QCOMPARE(sheet->currentPage(), 0);
        QVERIFY(sheet->loadMoreButton()->isVisibleTo(sheet));
    }
    QCOMPARE(sheet->view(), view);
    QCOMPARE(sheet->operations().rowCount(), rows);
    if (rows == 0) {
        QCOMPARE(sheet->errorText(), QStringLiteral("Base indisponible."));
        QCOMPARE(sheet->retryButton()->text(), QStringLiteral("Réessayer"));
        // "Réessayer" reads the claim again, then page 0.
        m_f->server.removeRoute("GET", failing == QLatin1String("claim") ? kClaim : kChain);
        m_f->server.clearLog();
        QTest::mouseClick(sheet->retryButton(), Qt::LeftButton);
        QTRY_COMPARE(sheet->view(), QStringLiteral("chain"));
        // One new claim even when only page 0 had failed: a retry never reuses the claim it
        // already has.
        QCOMPARE(m_f->server.requestsTo(kClaim, "GET").size(), 1);
        QTRY_COMPARE(sheet->operations().rowCount(), 40);
    }
    sheet->reject();
}

void TestFinanceOverview::sheetAnswers_data()
{
    QTest::addColumn<double>("certified");
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("totalPages");
    QTest::addColumn<int>("operations");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("more");
    const QString available = QStringLiteral("Preuve certifiée — Trésorerie disponible");
    // Exactly 0 still counts as available; only a value below it changes the title. A total of 0
    // pages beside one operation must not offer more.
    QTest::newRow("exactly 0, no page counted") << 0.0 << 0 << 0 << 1 << available << false;
    QTest::newRow("negative") << -5.0 << 0 << 1 << 1
                              << QStringLiteral("Preuve certifiée — Trésorerie négative") << false;
    QTest::newRow("an empty chain") << 10.0 << 0 << 1 << 0 << available << false;
    // Page numbers start at 0, so number 2 is the third of five and two more remain.
    QTest::newRow("page 2 of 5") << 10.0 << 2 << 5 << 3 << available << true;
}

void TestFinanceOverview::sheetAnswers()
{
    QFETCH(double, certified);
    QFETCH(int, number);
    QFETCH(int, totalPages);
    QFETCH(int, operations);
    QFETCH(QString, title);
    QFETCH(bool, more);
    signInWith(kFinance);
    // Only the value and the snapshot id are given; the sheet has to open without the other fields
    // of a claim.
    m_f->server.answerWith("GET", kClaim,
        standin::Answer::json(200,
            QJsonObject { { QStringLiteral("certifiedValue"), certified },
                { QStringLiteral("snapshotMaxMovementId"), 77 } }));
    QJsonArray content;
    for (int i = 0; i < operations; ++i)
        content.append(operation(5, QJsonValue::Null, QJsonValue::Null, QStringLiteral("NONE")));
    m_f->server.answerWith("GET", kChain,
        standin::Answer::json(200,
            QJsonObject { { QStringLiteral("content"), content }, { QStringLiteral("number"), number },
                { QStringLiteral("totalPages"), totalPages }, { QStringLiteral("totalElements"), operations },
                { QStringLiteral("size"), 40 } }));
    NavigatorWindow window(std::make_unique<QWidget>(), 1366);
    CashEvidenceSheet* sheet = CashEvidenceSheet::open(window.navigator.currentPage(), *m_f->container, 1);
    QTRY_VERIFY(!sheet->isLoading() && !sheet->isLoadingMore());
    QCOMPARE(sheet->title(), title);
    // An empty chain is a view of its own with its own sentence, not an error and not an empty
    // list.
    QCOMPARE(sheet->view(), operations == 0 ? QStringLiteral("empty") : QStringLiteral("chain"));
    QCOMPARE(sheet->loadMoreButton()->isVisibleTo(sheet), more);
    if (operations == 0)
        QCOMPARE(labelText(sheet, "evidence_empty"), QStringLiteral("Aucune opération."));
    if (more) {
        m_f->server.clearLog();
        QTest::mouseClick(sheet->loadMoreButton(), Qt::LeftButton);
        QTRY_COMPARE(m_f->server.requestsTo(kChain).size(), 1);
        // The next page is counted from the number in the last answer, 2 + 1 = 3, and not from how
        // many pages the sheet has asked for, which would give 1.
        QCOMPARE(
            m_f->server.requestsTo(kChain).first().queryValue(QStringLiteral("page")), QStringLiteral("3"));
        QCOMPARE(m_f->server.requestsTo(kChain).first().queryValue(QStringLiteral("snapshotMaxMovementId")),
            QStringLiteral("77"));
        // The sheet is closed only after this load has ended; closing during a load is the
        // business of closingWhileAPageIsHeld.
        QTRY_VERIFY(!sheet->isLoadingMore());
    }
    sheet->reject();
}

void TestFinanceOverview::operationRows_data()
{
    QTest::addColumn<QJsonObject>("json");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("subtitle");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<bool>("outgoing");
    // With neither date nor reference the subtitle is empty, without a stray separator.
    QTest::newRow("no date, no reference")
        << operation(12, QJsonValue::Null, QJsonValue::Null, QStringLiteral("SALE"))
        << QStringLiteral("Encaissement vente") << QString() << QStringLiteral("12,000 TND") << false;
    // Date and reference are joined by a dot, and the time is shown without seconds. In the next
    // row the date is missing, and the reference stands alone with no dot before it.
    QTest::newRow("a sale of a day") << operation(1200.5, QStringLiteral("2025-03-04T09:07:00"), 12,
        QStringLiteral("SALE")) << QStringLiteral("Encaissement vente")
                                     << QStringLiteral("04/03/2025 09:07 • Vente #12")
                                     << QStringLiteral("1 200,500 TND") << false;
    // The movement type decides the title and the reference type the start of the subtitle. The
    // negative contribution keeps its minus in the amount and marks the row as outgoing.
    QTest::newRow("an adjustment out")
        << operation(
               -7.25, QJsonValue::Null, 3, QStringLiteral("MANUAL"), QStringLiteral("CASH_ADJUSTMENT_OUT"))
        << QStringLiteral("Ajustement de caisse (sortie)") << QStringLiteral("Écriture manuelle #3")
        << QStringLiteral("-7,250 TND") << true;
}

void TestFinanceOverview::operationRows()
{
    QFETCH(QJsonObject, json);
    QFETCH(QString, title);
    QFETCH(QString, subtitle);
    QFETCH(QString, amount);
    QFETCH(bool, outgoing);
    // The model is filled directly from JSON, without a sheet or a server.
    CashEvidenceChainModel model;
    model.append({ CashEvidenceOperationModel::fromJson(json) });
    const QModelIndex row = model.index(0);
    QCOMPARE(row.data().toString(), title);
    QCOMPARE(row.data(CashEvidenceChainModel::subtitleRole).toString(), subtitle);
    QCOMPARE(plainSpaces(row.data(CashEvidenceChainModel::amountRole).toString()), amount);
    QCOMPARE(row.data(CashEvidenceChainModel::outgoingRole).toBool(), outgoing);
}

// The user closes the sheet while a page is still on its way. The answer then arrives for a sheet
// that no longer exists, and handling it must not touch the sheet.
void TestFinanceOverview::closingWhileAPageIsHeld()
{
    signInWith(kFinance);
    NavigatorWindow window(std::make_unique<QWidget>(), 1366);
    CashEvidenceSheet* sheet = CashEvidenceSheet::open(window.navigator.currentPage(), *m_f->container, 1);
    // Page 0 has to be in before the route is held, or that page would be the one caught.
    QTRY_COMPARE(sheet->operations().rowCount(), 40);
    m_f->server.holdAnswers("GET", kChain);
    sheet->loadMore();
    QTRY_COMPARE(m_f->server.heldCount(), 1);
    QPointer<CashEvidenceSheet> gone = sheet;
    sheet->reject();
    // The sheet must be destroyed without waiting for the open request; only then is the answer
    // released.
    QTRY_VERIFY(!gone);
    QCOMPARE(m_f->server.releaseHeld(standin::Answer::json(200,
                 QJsonObject { { QStringLiteral("content"), QJsonArray {} }, { QStringLiteral("number"), 1 },
                     { QStringLiteral("totalPages"), 4 } })),
        1);
    QTRY_VERIFY(std::ranges::all_of(m_f->server.requests(), [](const auto& r) { return r.status != 0; }));
    // Whatever the late answer still has queued runs here, inside the test, where a crash would be
    // put down to it.
    QCoreApplication::processEvents();
}

void TestFinanceOverview::theSheetIsDraggedWithinItsBounds()
{
    signInWith(kFinance);
    NavigatorWindow window(std::make_unique<QWidget>(), 1366);
    // The heights compared below are read from a window that is really on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&window.navigator));
    CashEvidenceSheet* sheet = CashEvidenceSheet::open(window.navigator.currentPage(), *m_f->container, 1);
    QTRY_VERIFY(sheet->isVisible());
    const int full = window.navigator.window()->height();
    QCOMPARE(sheet->heightFraction(), 0.75);
    // The fraction of a pixel is cut off, here and after the last drag, in the same way the
    // expected value is.
    QCOMPARE(sheet->height(), int(full * 0.75));
    QWidget* handle = sheet->findChild<QWidget*>(QStringLiteral("bottomSheetDragHandle"));
    QVERIFY(handle);
    // The three events go straight to the handle, so no real mouse or window system takes part.
    // The local and the global position move by the same amount, and the drag works whichever of
    // them the handle reads.
    const auto drag = [handle](int dy) {
        const QPointF from(10, 5);
        const QPointF global = handle->mapToGlobal(from);
        QMouseEvent press(QEvent::MouseButtonPress, from, global, Qt::LeftButton, Qt::LeftButton, {});
        QCoreApplication::sendEvent(handle, &press);
        // A move carries no button of its own; the one being held appears in the second argument,
        // the set of pressed buttons.
        QMouseEvent move(QEvent::MouseMove, from + QPointF(0, dy), global + QPointF(0, dy), Qt::NoButton,
            Qt::LeftButton, {});
        QCoreApplication::sendEvent(handle, &move);
        QMouseEvent release(QEvent::MouseButtonRelease, from + QPointF(0, dy), global + QPointF(0, dy),
            Qt::LeftButton, Qt::NoButton, {});
        QCoreApplication::sendEvent(handle, &release);
    };
    // A drag over the full height asks for far more than the window has, so the sheet must stop at
    // its upper limit. The drag back down then has to stop at the lower one instead of closing the
    // sheet.
    drag(-full); // far up: 95 %
    QCOMPARE(sheet->heightFraction(), 0.95);
    drag(full); // far down: 40 %
    QCOMPARE(sheet->heightFraction(), 0.40);
    QCOMPARE(sheet->height(), int(full * 0.40));
    sheet->reject();
    // The requests made by the sheet end here, while the window of this test still exists.
    QTRY_VERIFY(std::ranges::all_of(m_f->server.requests(), [](const auto& r) { return r.status != 0; }));
}

void TestFinanceOverview::savesScreenshots()
{
    // The margin right and the root role together bring the margin card, the simulation and all
    // three entry cards into the pictures.
    signInWith(kWithMargins, { QStringLiteral("ROLE_ROOT") });
    for (const bool arabic : { false, true }) {
        // Set before the page is built, so its texts and its layout direction are those of the
        // language from the start.
        applyUiLocale(arabic ? QLocale(QLocale::Arabic) : QLocale(QLocale::French, QLocale::France));
        Opened open(*m_f);
        QTRY_VERIFY(open.settled());
        QVERIFY(QTest::qWaitForWindowExposed(&open.window.navigator));
        open.tab()->choosePeriod(QDate(2025, 3, 1), QDate(2025, 3, 31));
        QTRY_VERIFY(open.tab()->findChild<MarginMiniBars*>());
        // A failed simulation is a single line and a result has more than four, so more than three
        // lines means the real figures have arrived.
        QTRY_VERIFY(open.tab()->simulationCard()->shownLines().size() > 3);
        // Laying out one widget can ask for another layout in turn, so a single pass may leave the
        // page half arranged. Three passes let such requests work through.
        const auto settle = [] {
            for (int pass = 0; pass < 3; ++pass) {
                QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
                QCoreApplication::processEvents();
            }
        };
        const QString lang = arabic ? QStringLiteral("ar") : QStringLiteral("fr");
        auto* scroll = open.tab()->findChild<QScrollArea*>(QStringLiteral("overview_scroll"));
        for (const int step : { 0, 1, 2 }) {
            // Settling first gives the scroll bar its final range, since a value beyond the range
            // of the moment would be cut. Settling again lays out what has scrolled into view.
            settle();
            scroll->verticalScrollBar()->setValue(step * 700);
            settle();
            // Three pictures per language at 0, 700 and 1400 pixels, named for example
            // finance_overview_fr_0.png.
            QVERIFY(open.window.navigator.grab().save(
                QDir(testOutputDir())
                    .filePath(QStringLiteral("finance_overview_%1_%2.png").arg(lang).arg(step))));
        }
        CashEvidenceSheet* sheet = CashEvidenceSheet::open(open.tab(), *m_f->container, 1);
        QTRY_COMPARE(sheet->operations().rowCount(), 40);
        settle();
        QVERIFY(sheet->grab().save(
            QDir(testOutputDir()).filePath(QStringLiteral("finance_evidence_%1.png").arg(lang))));
        sheet->reject();
        // The sheet has to be gone before this turn's window is destroyed and the next language
        // begins.
        QTRY_VERIFY(!open.window.navigator.findChild<CashEvidenceSheet*>());
    }
    applyUiLocale(QLocale(QLocale::French, QLocale::France));
}

// Supplies main with an application object, on which the theme and the widgets depend. The test
// class is declared in a source file, so its generated meta-object code has to be included after
// it.
QTEST_MAIN(TestFinanceOverview)
#include "test_finance_overview.moc"
