// The finance page against the stand-in: what it asks on opening and per tab by right, the first
// tab, a switch during the first load, the return from a page above it; the cash tab's rights,
// list and dialogs (amounts, refusals), the control tab's figures; screenshots in French and Arabic.
#include "finance_page_opened.h"

#include "app/feature_list.h"
#include "common/widgets/circular_progress_indicator.h"
#include "common/widgets/custom_form_text_field_form.h"
#include "common/widgets/kit/adaptive_section_navigation.h"
#include "common/widgets/page_app_bar.h"
#include "common/widgets/ui_locale.h"
#include "core/navigation/feature_context.h"
#include "core/navigation/navigator.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "features/app_context/public/providers.h"
#include "features/finance/presentation/tabs/finance_cash_dialogs.h"
#include "features/finance/presentation/tabs/finance_cash_tab.h"
#include "features/finance/presentation/tabs/finance_control_tab.h"
#include "features/purchase/purchase_payment_reminder/presentation/public/purchase_payment_reminder_tab.h"
#include "standin/books/finance_book.h"
#include "support/app_fixture.h"
#include "support/list_probe.h"
#include "support/test_output.h"
#include "support/widget_probe.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QToolButton>

#include <algorithm>

using namespace zantiro;
using namespace zantiro::test;

namespace {

const QString kTenant = QStringLiteral("demo");
// SUPPLIER_PAYMENT_VIEW is not part of this list; theRouteOpensTheSchedule adds it for itself.
const QStringList kAll { QStringLiteral("FINANCE_VIEW"), QStringLiteral("PARTNER_FINANCE_VIEW"),
    QStringLiteral("PROFIT_DISTRIBUTION_VIEW"), QStringLiteral("CASH_MOVEMENT_VIEW"),
    QStringLiteral("EXPENSE_VIEW"), QStringLiteral("EXPENSE_CREATE"), QStringLiteral("CASH_COUNT_MANAGE") };

// These strings are compared for equality with what financeRequests() builds: the method, one
// space, then the path. A change of format there has to be made here too.
const QString kDashboard = QStringLiteral("GET /api/finance/dashboard/company/1");
const QString kPartners = QStringLiteral("GET /api/company-partners/company/1");
const QString kContributions = QStringLiteral("GET /api/partner-capital-contributions/company/1");
const QString kWithdrawals = QStringLiteral("POST /api/partner-fund-movements/search");
const QString kDistributions = QStringLiteral("GET /api/profit-distributions/company/1");
const QString kCash = QStringLiteral("GET /api/cash-movements/company/1");
const QString kCounts = QStringLiteral("GET /api/cash-counts/company/1");
const QString kExpenses = QStringLiteral("GET /api/company-expenses/company/1");
// Profit is asked partner by partner, so one read of the partners brings one such request for
// each; the tables below expect ids 1, 2 and 3.
QString profitOf(int id) { return QStringLiteral("GET /api/partner-profit-actions/available/1/%1").arg(id); }

// French number formatting puts no-break spaces between thousands and before the currency. Turning
// both kinds into plain spaces lets a test write "1 234,500 TND" as an ordinary literal.
QString plainSpaces(QString text)
{
    text.replace(QChar(0x202F), QLatin1Char(' '));
    text.replace(QChar(0x00A0), QLatin1Char(' '));
    return text;
}

using Opened = OpenedFinancePage;

} // namespace

// Qt Test runs init() and cleanup() around each data row, so a row gets its own fixture, server
// and request log. The test object itself lives through the whole run, as do the application's
// theme and locale. A typical test signs a user in, sets the server's answers, clears the log,
// opens the page, then reads both the widgets and the log.
class TestFinancePages : public QObject {
    Q_OBJECT

private slots:
    // Runs once for the whole suite. The expected texts are French, so a test that switches to
    // Arabic has to put this locale back before it ends.
    void initTestCase()
    {
        AppTheme::apply(*qApp);
        applyUiLocale(QLocale(QLocale::French, QLocale::France));
    }
    void init() { m_f = std::make_unique<AppFixture>(AppFixtureOptions { .manualClock = true }); }
    // The order matters: the subscription goes before the container it listens to, then the
    // requests in flight are answered, then the fixture is destroyed. The outcome of the wait is
    // kept aside because a failing QVERIFY returns at once, which would skip the reset.
    void cleanup()
    {
        m_user = {};
        // A status of 0 marks a request the server has logged but not answered yet.
        const bool settled = QTest::qWaitFor([&] {
            return std::ranges::all_of(m_f->server.requests(), [](const auto& r) { return r.status != 0; });
        });
        // Lets handlers queued by the last answers run while the objects they use still exist.
        QCoreApplication::processEvents();
        m_f.reset();
        QVERIFY(settled);
    }

    void requestsByRight_data();
    void requestsByRight();
    void theFirstTab_data();
    void theFirstTab();
    void aSwitchDuringTheFirstLoadDoesNotReload();
    void aClosedPageAboveReloadsWithoutTheBar();
    void theRouteOpensTheSchedule();

    void cashRights_data();
    void cashRights();
    void cashListsTheMovements();
    void countAmounts_data();
    void countAmounts();
    void anExpenseIsListedAndCancelSendsNothing();
    void aRefusalKeepsTheDialog();
    void aRefusalGrowsTheExpenseDialog_data();
    void aRefusalGrowsTheExpenseDialog();
    void cashDifferenceColour_data();
    void cashDifferenceColour();
    void savesScreenshots();

private:
    // A user of the demo company holding only these rights, known before the page opens.
    void signInWith(const QStringList& permissions)
    {
        // The counter makes role, name and id unique: the first user of the run is role FINANCE1,
        // name finance1, id 91, the second FINANCE2, finance2, id 92. The role's profile is set
        // before the user signs in with it, since the rights come from there.
        const QString role = QStringLiteral("FINANCE%1").arg(++m_users);
        const QString name = role.toLower();
        m_f->server.store().setRoleProfile(role, { permissions, { QStringLiteral("finance") } });
        m_f->server.store().addUser(
            standin::User { 90 + m_users, kTenant, name, name + QStringLiteral("@boutique-demo.example"),
                QStringLiteral("x"), { QStringLiteral("ROLE_") + role } });
        m_f->signInAs(name, { QStringLiteral("ROLE_") + role });
        // Listening keeps the provider active for the length of the test; the wait then makes sure
        // the rights are loaded, so that the page does not open with an unknown user.
        m_user = m_f->container->listen(currentUserProvider, [](const AsyncValue<CurrentUser>&) {});
        QTRY_VERIFY(m_f->container->read(currentUserProvider).hasValue());
    }
    // What the finance section's state asked, in order; the overview's health banner asks its own
    // check once, apart (its own suite counts it).
    QStringList financeRequests() const
    {
        // The health check shares the /api/finance/ prefix with the dashboard, so it has to be
        // taken out by its own, longer prefix.
        static const QString health = QStringLiteral("/api/finance/integrity/");
        // "/api/partner-" covers three families at once: capital contributions, fund movements and
        // profit actions. A new finance endpoint outside these prefixes would go unnoticed by the
        // request comparisons until it is added here.
        static const QStringList prefixes { QStringLiteral("/api/finance/"),
            QStringLiteral("/api/company-partners"), QStringLiteral("/api/partner-"),
            QStringLiteral("/api/profit-distributions"), QStringLiteral("/api/cash-movements"),
            QStringLiteral("/api/company-expenses"), QStringLiteral("/api/cash-counts") };
        QStringList out;
        // Requests are kept in log order and duplicates stay, so a comparison catches both a wrong
        // order and a second read of the same slice. Sign-in and menu traffic falls outside the
        // prefixes.
        for (const standin::HttpRequest& r : m_f->server.requests())
            if (std::any_of(
                    prefixes.begin(), prefixes.end(), [&](const QString& p) { return r.path.startsWith(p); })
                && !r.path.startsWith(health))
                out << QString::fromLatin1(r.method) + QLatin1Char(' ') + r.path;
        return out;
    }
    // Takes a copy, so the caller's list keeps its order. It serves where requests start together
    // and their order of arrival means nothing.
    static QStringList sorted(QStringList list)
    {
        list.sort();
        return list;
    }
    void answerDashboard(const QJsonObject& changes)
    {
        QJsonObject dashboard = m_f->server.book<standin::FinanceBook>().dashboard(kTenant);
        for (auto it = changes.begin(); it != changes.end(); ++it)
            dashboard.insert(it.key(), it.value());
        m_f->server.answerWith(
            "GET", QStringLiteral("/api/finance/dashboard/company/1"), standin::Answer::json(200, dashboard));
    }

    // Declared before m_user: members are destroyed in reverse order, so the subscription would
    // still go before the container it belongs to.
    std::unique_ptr<AppFixture> m_f;
    // Holds the listener on the current user from signInWith() until cleanup() drops it.
    ProviderSubscription m_user;
    // Not reset by init(), so the numbers keep rising over the rows of the run.
    int m_users = 0;
};

// A row gives the rights, the requests expected on opening at tab 0, the tab then selected, and
// the requests that this switch alone must cause.
void TestFinancePages::requestsByRight_data()
{
    QTest::addColumn<QStringList>("permissions");
    QTest::addColumn<QStringList>("opening"); // any order
    QTest::addColumn<int>("tab");
    QTest::addColumn<QStringList>("reload"); // in order

    // Eleven requests: eight slices and the profit of three partners.
    const QStringList everything { kDashboard, kPartners, kContributions, kWithdrawals, kDistributions, kCash,
        kCounts, kExpenses, profitOf(1), profitOf(2), profitOf(3) };
    // The partners come first, then their profits in id order, and the dashboard last.
    QTest::newRow("all, partners") << kAll << everything << 1
                                   << QStringList { kPartners, profitOf(1), profitOf(2), profitOf(3),
                                          kDashboard };
    QTest::newRow("all, distributions")
        << kAll << everything << 2 << QStringList { kDistributions, kDashboard };
    QTest::newRow("all, contributions")
        << kAll << everything << 3 << QStringList { kContributions, kDashboard };
    // The counts and the expenses were read on opening but are not read again by a visit to the
    // cash tab.
    QTest::newRow("all, cash: movements only") << kAll << everything << 4 << QStringList { kCash };
    // The control tab reads five slices again; the partners, the counts and the expenses are not
    // among them.
    QTest::newRow("all, control") << kAll << everything << 5
                                  << QStringList { kDashboard, kCash, kContributions, kWithdrawals,
                                         kDistributions };
    // Moving to the schedule reads no finance slice again.
    QTest::newRow("all, schedule") << kAll << everything << 6 << QStringList {};
    const QStringList finance { QStringLiteral("FINANCE_VIEW") };
    // With FINANCE_VIEW alone the partners, distributions, contributions and control tabs shrink
    // to the same single request, because the other slices hang on other rights.
    for (const int tab : { 1, 2, 3, 5 })
        QTest::addRow("finance view, tab %d", tab)
            << finance << QStringList { kDashboard } << tab << QStringList { kDashboard };
    // The cash tab reads the movements only, and this user may not see them, so the switch asks
    // nothing at all.
    QTest::newRow("finance view, cash") << finance << QStringList { kDashboard } << 4 << QStringList {};
    // The same right opens the movements and the counts, yet the control tab reads just the
    // movements again.
    QTest::newRow("cash view") << QStringList { QStringLiteral("CASH_MOVEMENT_VIEW") }
                               << QStringList { kCash, kCounts } << 5 << QStringList { kCash };
    // The distributions are absent from both lists: they take PROFIT_DISTRIBUTION_VIEW. The
    // dashboard is absent too, for want of FINANCE_VIEW.
    QTest::newRow("partners view") << QStringList { QStringLiteral("PARTNER_FINANCE_VIEW") }
                                   << QStringList { kPartners, kContributions, kWithdrawals, profitOf(1),
                                          profitOf(2), profitOf(3) }
                                   << 5 << QStringList { kContributions, kWithdrawals };
    // Without rights the page still has to open, settle and change tab, with an empty log to the
    // end.
    QTest::newRow("no right") << QStringList {} << QStringList {} << 5 << QStringList {};
}

void TestFinancePages::requestsByRight()
{
    QFETCH(QStringList, permissions);
    QFETCH(QStringList, opening);
    QFETCH(int, tab);
    QFETCH(QStringList, reload);
    signInWith(permissions);
    // Cleared after the sign-in and before the page is built, so that the log holds what the
    // opening caused.
    m_f->server.clearLog();
    Opened open(*m_f, 0);
    QTRY_VERIFY(open.settled());
    // The opening is compared without regard to order; the switch below is compared in order,
    // because there the sequence is part of the rule.
    QCOMPARE(sorted(financeRequests()), sorted(opening));
    m_f->server.clearLog();
    open.page->selectTab(tab);
    // The index changes within the call itself; the reading that follows is what has to be waited
    // for.
    QCOMPARE(open.page->currentIndex(), tab);
    QTRY_VERIFY(!open.page->isRefreshing());
    QCOMPARE(financeRequests(), reload);
}

// An index out of range is brought to the nearest end of 0 to 6: 9 becomes 6 and -1 becomes 0,
// while 6 and 4 stay as they are.
void TestFinancePages::theFirstTab_data()
{
    QTest::addColumn<int>("initial");
    QTest::addColumn<int>("shown");
    QTest::newRow("9: the schedule") << 9 << 6;
    QTest::newRow("6: the schedule") << 6 << 6;
    QTest::newRow("-1: the overview") << -1 << 0;
    QTest::newRow("4: the cash") << 4 << 4;
}

void TestFinancePages::theFirstTab()
{
    QFETCH(int, initial);
    QFETCH(int, shown);
    signInWith(kAll);
    m_f->server.clearLog();
    Opened open(*m_f, initial);
    // Checked before the load is awaited: the first tab is settled when the page is built and does
    // not depend on any answer.
    QCOMPARE(open.page->currentIndex(), shown);
    QTRY_VERIFY(open.settled());
    // The navigation control keeps an index of its own, which must agree with the page's.
    QCOMPARE(open.page->navigation()->safeIndex(), shown);
    if (shown != 6) {
        QVERIFY(financeRequests().contains(kDashboard));
        return;
    }
    // The schedule loads its own; the finance slices stay loading until their tabs are visited.
    QVERIFY(open.tab<PurchasePaymentReminderTab>(6));
    // Gives a request that was merely queued the chance to show up; without it the empty list
    // below could pass too early.
    QCoreApplication::processEvents();
    QCOMPARE(financeRequests(), QStringList {});
    // Coming from the schedule, the overview reads its dashboard and nothing else: a single
    // request, not the eleven of a normal opening.
    open.page->selectTab(0);
    QTRY_VERIFY(!open.page->isRefreshing());
    QCOMPARE(financeRequests(), QStringList { kDashboard });
}

void TestFinancePages::aSwitchDuringTheFirstLoadDoesNotReload()
{
    signInWith(kAll);
    // Taken from the book beforehand, because releasing a held request means supplying its body.
    const QJsonObject dashboard = m_f->server.book<standin::FinanceBook>().dashboard(kTenant);
    // Holding the dashboard keeps the first load open for as long as the test needs, so the switch
    // below falls inside it without depending on timing. It has to be in place before the page
    // opens.
    m_f->server.holdAnswers("GET", QStringLiteral("/api/finance/dashboard/company/1"));
    m_f->server.clearLog();
    Opened open(*m_f, 0);
    QTRY_VERIFY(open.page->isRefreshing());
    QVERIFY(open.page->progressBar()->isVisible());
    QVERIFY(open.page->titleIndicator()->isVisible());
    // The page can be refreshing before its request has reached the server. Releasing too soon
    // would find nothing held, so the test waits for the count.
    QTRY_COMPARE(m_f->server.heldCount(), 1);
    open.page->selectTab(4);
    QCOMPARE(open.page->currentIndex(), 4);
    // The return value is the number of requests let go; 1 shows that the switch did not ask for
    // the dashboard a second time.
    QCOMPARE(m_f->server.releaseHeld(standin::Answer::json(200, dashboard)), 1);
    QTRY_VERIFY(open.settled());
    QCOMPARE(open.page->currentIndex(), 4);
    // The opening accounts for one read of the movements. Had the switch to the cash tab triggered
    // its usual reload, as in the "all, cash" row, the count would be 2.
    QCOMPARE(financeRequests().count(kCash), 1);
    QVERIFY(!open.page->progressBar()->isVisible());
    QVERIFY(!open.page->titleIndicator()->isVisible());
}

// Coming back from a page above reads again the slices the user has a right to, here the
// dashboard, the movements and the counts, but quietly: neither the refreshing state nor the
// progress bar comes on.
void TestFinancePages::aClosedPageAboveReloadsWithoutTheBar()
{
    signInWith({ QStringLiteral("FINANCE_VIEW"), QStringLiteral("CASH_MOVEMENT_VIEW") });
    Opened open(*m_f, 5);
    QTRY_VERIFY(open.settled());
    open.window.navigator.push(std::make_unique<QWidget>(), QStringLiteral("detail"));
    // Cleared while the other page is on top, so the log holds just what the return causes.
    m_f->server.clearLog();
    QVERIFY(open.window.navigator.pop());
    QVERIFY(!open.page->isRefreshing());
    QVERIFY(!open.page->progressBar()->isVisible());
    // This reload does not raise isRefreshing(), so the log itself is what the test waits on. The
    // order is left open.
    QTRY_COMPARE(sorted(financeRequests()), sorted({ kDashboard, kCash, kCounts }));
    // Looked at again once the requests are out, as the bar could also have appeared after the
    // pop.
    QVERIFY(!open.page->progressBar()->isVisible());
}

void TestFinancePages::theRouteOpensTheSchedule()
{
    // The schedule is the supplier payments': it takes their right.
    signInWith(kAll + QStringList { QStringLiteral("SUPPLIER_PAYMENT_VIEW") });
    // Declared outside the block below, so it outlives the feature context and the menu
    // subscription created there.
    Navigator navigator;
    navigator.resize(1366, 768);
    m_f->navigation.setNavigator(&navigator);
    {
        // The routes are registered against this context, which lives until the end of the block;
        // the navigation is used only within it.
        FeatureContext context(*m_f->container, m_f->navigation);
        registerFeatures(context);
        // The gate of the routes reads the user's menu and rights: loaded, as the shell has them.
        const ProviderSubscription menu
            = m_f->container->listen(appContextProvider, [](const AsyncValue<AppContext>&) {});
        QTRY_VERIFY(m_f->container->read(appContextProvider).hasValue());
        // Something has to lie under the finance page: it is what gives the page a back button and
        // lets the pop further down succeed.
        navigator.push(std::make_unique<QWidget>(), QStringLiteral("home"));
        navigator.show();
        // The route's tabIndex argument must reach the page as its first tab.
        m_f->navigation.pushRoute(QStringLiteral("finance"), { { QStringLiteral("tabIndex"), 6 } });
        auto* page = qobject_cast<FinancePage*>(navigator.currentPage());
        QVERIFY(page);
        QCOMPARE(page->currentIndex(), 6);
        QVERIFY(page->findChild<PurchasePaymentReminderTab*>());
        // Asks whether the button would show if the page did, which does not depend on the window
        // really being on screen.
        QVERIFY(page->appBar()->backButton()->isVisibleTo(page));
        QCOMPARE(FinancePage::tabLabels().at(6), QStringLiteral("Échéancier"));
        QCOMPARE(FinancePage::tabLabels().at(0), QStringLiteral("Vue d’ensemble"));
        QTRY_VERIFY(page->initialLoadDone());
        QVERIFY(navigator.pop());
        // Closing the page does not stop what it had asked; the answers must be in before the
        // context and the navigator go away.
        QTRY_VERIFY(std::ranges::all_of(m_f->server.requests(), [](const auto& r) { return r.status != 0; }));
    }
    // The navigation belongs to the fixture and outlives this local navigator, so it must let go
    // of the pointer first.
    m_f->navigation.setNavigator(nullptr);
}

// Each button follows its own right and the list follows CASH_MOVEMENT_VIEW, so a user may be able
// to record an expense without seeing a single movement.
void TestFinancePages::cashRights_data()
{
    QTest::addColumn<QStringList>("permissions");
    QTest::addColumn<bool>("expense");
    QTest::addColumn<bool>("count");
    QTest::addColumn<bool>("list");
    QTest::newRow("expense only") << QStringList { QStringLiteral("EXPENSE_CREATE") } << true << false
                                  << false;
    QTest::newRow("count only") << QStringList { QStringLiteral("CASH_COUNT_MANAGE") } << false << true
                                << false;
    QTest::newRow("none") << QStringList {} << false << false << false;
    QTest::newRow("all") << kAll << true << true << true;
}

void TestFinancePages::cashRights()
{
    QFETCH(QStringList, permissions);
    QFETCH(bool, expense);
    QFETCH(bool, count);
    QFETCH(bool, list);
    signInWith(permissions);
    Opened open(*m_f, 4);
    QTRY_VERIFY(open.settled());
    auto* cash = open.tab<FinanceCashTab>(4);
    QCOMPARE(cash->expenseButton()->isVisibleTo(cash), expense);
    QCOMPARE(cash->countButton()->isVisibleTo(cash), count);
    // One label carries both the refusal of access and, in cashListsTheMovements, the loading
    // error.
    auto* message = cash->findChild<QLabel*>(QStringLiteral("cash_message"));
    QCOMPARE(message->isVisibleTo(cash), !list);
    if (!list)
        QCOMPARE(message->text(),
            QStringLiteral("Vous n'avez pas l'autorisation de consulter les mouvements de caisse."));
    else
        QTRY_COMPARE(cash->findChildren<QFrame*>(QStringLiteral("cash_movement_card")).size(), 30);
}

void TestFinancePages::cashListsTheMovements()
{
    signInWith(kAll);
    // Two movements chosen for their differences: the first is complete, the second has an unknown
    // type, its amount as text, and neither account nor date.
    m_f->server.answerWith("GET", QStringLiteral("/api/cash-movements/company/1"),
        standin::Answer::json(200,
            QJsonArray {
                QJsonObject { { QStringLiteral("movementType"), QStringLiteral("SALE_IN") },
                    { QStringLiteral("accountType"), QStringLiteral("BANK") },
                    { QStringLiteral("amount"), 1234.5 },
                    { QStringLiteral("movementDate"), QStringLiteral("2025-03-01T14:05:00+01:00") } },
                QJsonObject { { QStringLiteral("movementType"), QStringLiteral("NEW_KIND") },
                    { QStringLiteral("amount"), "12.5" } } }));
    Opened open(*m_f, 4);
    QTRY_VERIFY(open.settled());
    auto* cash = open.tab<FinanceCashTab>(4);
    const QList<QFrame*> cards = cash->findChildren<QFrame*>(QStringLiteral("cash_movement_card"));
    QCOMPARE(cards.size(), 2);
    QCOMPARE(labelText(cards.at(0), "cash_movement_title"), QStringLiteral("SALE_IN"));
    // The date loses its T and its offset and gains milliseconds: 14:05:00+01:00 shows as
    // 14:05:00.000.
    QCOMPARE(
        labelText(cards.at(0), "cash_movement_subtitle"), QStringLiteral("BANK • 2025-03-01 14:05:00.000"));
    // Three decimals for the dinar: 1234.5 becomes 1 234,500.
    QCOMPARE(plainSpaces(labelText(cards.at(0), "cash_movement_amount")), QStringLiteral("1 234,500 TND"));
    // An unknown type falls back to CASH_ADJUSTMENT_IN and an absent account to CASHBOX; an absent
    // date leaves nothing after the bullet.
    QCOMPARE(labelText(cards.at(1), "cash_movement_title"), QStringLiteral("CASH_ADJUSTMENT_IN"));
    QCOMPARE(labelText(cards.at(1), "cash_movement_subtitle"), QStringLiteral("CASHBOX • "));
    // In an Arabic layout the texts start on the right, away from the amount they ran into.
    cash->setLayoutDirection(Qt::RightToLeft);
    // The mask keeps the left and right flags alone, so the vertical alignment does not enter into
    // the comparison.
    for (const char* name : { "cash_movement_title", "cash_movement_subtitle" })
        QCOMPARE(cards.at(0)->findChild<QLabel*>(QString::fromLatin1(name))->alignment()
                & (Qt::AlignLeft | Qt::AlignRight),
            Qt::AlignRight);
    cash->setLayoutDirection(Qt::LeftToRight);

    // A failed refresh says so in place of the list; the buttons stay.
    m_f->server.answerWith("GET", QStringLiteral("/api/cash-movements/company/1"),
        standin::Answer::problem(500, QStringLiteral("Internal"), QStringLiteral("Base indisponible."),
            QStringLiteral("DOWN"), QStringLiteral("/x")));
    // The movements are read again by visiting a tab that needs them, so the test goes to the
    // control tab and back; both visits meet the 500.
    open.page->selectTab(5);
    QTRY_VERIFY(!open.page->isRefreshing());
    open.page->selectTab(4);
    QTRY_VERIFY(!open.page->isRefreshing());
    const QString shown = labelText(cash, "cash_message");
    // The text must be a sentence for the user: the prefix followed by the cause, without the name
    // of the error's type.
    QVERIFY2(shown.startsWith(QStringLiteral("Erreur cash: ")), qPrintable(shown));
    QVERIFY2(!shown.contains(QStringLiteral("ApiError")), qPrintable(shown));
    QVERIFY(cash->expenseButton()->isVisibleTo(cash));
}

// A comma or a dot marks the decimals, outer spaces are dropped and a space between digits groups
// them: "1 500,5" is sent as 1500.5. An empty text and letters are both refused.
void TestFinancePages::countAmounts_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<bool>("bank");
    QTest::addColumn<bool>("adjust");
    QTest::addColumn<double>("sent"); // -1: refused, nothing sent
    QTest::newRow("12,5") << QStringLiteral("12,5") << false << false << 12.5;
    QTest::newRow("\" 7.25 \"") << QStringLiteral(" 7.25 ") << false << false << 7.25;
    QTest::newRow("empty") << QString() << false << true << -1.0;
    QTest::newRow("1 500,5") << QStringLiteral("1 500,5") << false << true << 1500.5;
    QTest::newRow("abc") << QStringLiteral("abc") << false << true << -1.0;
    QTest::newRow("250,75 on the bank, adjusted") << QStringLiteral("250,75") << true << true << 250.75;
}

void TestFinancePages::countAmounts()
{
    QFETCH(QString, pasted);
    QFETCH(bool, bank);
    QFETCH(bool, adjust);
    QFETCH(double, sent);
    signInWith(kAll);
    Opened open(*m_f, 4);
    QTRY_VERIFY(open.settled());
    auto* cash = open.tab<FinanceCashTab>(4);
    QTest::mouseClick(cash->countButton(), Qt::LeftButton);
    // The dialog is destroyed once it closes, and the guarded pointer then turns null; this is how
    // the test knows that it has closed.
    QPointer<FinanceCashCountDialog> dialog = cash->findChild<FinanceCashCountDialog*>();
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->isVisible());
    // The amount has the focus from the start, so the user can type at once.
    QTRY_COMPARE(QApplication::focusWidget(), dialog->amount()->lineEdit());
    // Entry 1 is BANK, as the body sent shows further down; the untouched choice is CASHBOX.
    if (bank)
        dialog->account()->setCurrentIndex(1);
    dialog->adjustment()->setChecked(adjust);
    // The text goes in whole, as a paste, so outer spaces and letters reach the field in a single
    // change. An empty clipboard leaves the field empty.
    QApplication::clipboard()->setText(pasted);
    QTest::keySequence(dialog->amount()->lineEdit(), QKeySequence::Paste);
    QTest::mouseClick(dialog->acceptButton(), Qt::LeftButton);
    // A refused amount stops at the dialog: it stays open, the field says why, and no request
    // leaves.
    if (sent < 0) {
        QVERIFY(dialog->isVisible());
        QVERIFY2(dialog->amount()->errorText().startsWith(QStringLiteral("Montant invalide")),
            qPrintable(dialog->amount()->errorText()));
        QCOMPARE(m_f->server.requestsTo(QStringLiteral("/api/cash-counts"), "POST").size(), 0);
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        QTRY_VERIFY(!dialog);
        return;
    }
    QTRY_VERIFY(!dialog);
    const QList<standin::HttpRequest> posts
        = m_f->server.requestsTo(QStringLiteral("/api/cash-counts"), "POST");
    QCOMPARE(posts.size(), 1);
    const QJsonObject body = posts.first().jsonObject();
    QCOMPARE(body.value(QStringLiteral("countedAmount")).toDouble(), sent);
    QCOMPARE(body.value(QStringLiteral("accountType")).toString(),
        bank ? QStringLiteral("BANK") : QStringLiteral("CASHBOX"));
    // Compared as a JSON value, so the type counts as well: a flag sent as text or as a number
    // would fail.
    QCOMPARE(body.value(QStringLiteral("applyAdjustment")), QJsonValue(adjust));
    // isNull() is false for an absent key, so the note has to be sent, as an explicit null.
    QVERIFY(body.value(QStringLiteral("note")).isNull());
    // The counts, the movements and the dashboard read again, in that order.
    const QStringList after
        = financeRequests().mid(financeRequests().lastIndexOf(QStringLiteral("POST /api/cash-counts")));
    // Compared without waiting: the three reads must already be in the log by the time the dialog
    // is gone.
    QCOMPARE(after, (QStringList { QStringLiteral("POST /api/cash-counts"), kCounts, kCash, kDashboard }));
    if (adjust) {
        const QList<QFrame*> cards = cash->findChildren<QFrame*>(QStringLiteral("cash_movement_card"));
        // The adjustment is itself a movement: 30 and 1 make 31. Rows without it leave the list as
        // it was.
        QTRY_COMPARE(cash->findChildren<QFrame*>(QStringLiteral("cash_movement_card")).size(), 31);
        // The new movement comes first. Comparing the prefix alone keeps the test independent of
        // which kind of adjustment the count leads to.
        QVERIFY(labelText(
            cash->findChildren<QFrame*>(QStringLiteral("cash_movement_card")).first(), "cash_movement_title")
                    .startsWith(QStringLiteral("CASH_ADJUSTMENT_")));
    }
    // "Contrôle" shows the new count.
    open.page->selectTab(5);
    QTRY_VERIFY(!open.page->isRefreshing());
    // The expected text is formatted from the number, 12.5 giving 12,500 TND, and goes through
    // plainSpaces() like the label so that both sides have the same spaces.
    QCOMPARE(plainSpaces(labelText(open.page->tab(5), "control_counted_amount")),
        plainSpaces(
            QLocale(QLocale::French, QLocale::France).toCurrencyString(sent, QStringLiteral("TND"), 3)));
}

void TestFinancePages::anExpenseIsListedAndCancelSendsNothing()
{
    signInWith(kAll);
    Opened open(*m_f, 4);
    QTRY_VERIFY(open.settled());
    auto* cash = open.tab<FinanceCashTab>(4);
    QPointer<FinanceExpenseDialog> cancelled = cash->showExpenseDialog();
    // An amount is typed first, to show that cancelling drops a form that was ready to be sent.
    QTest::keyClicks(cancelled->amount()->lineEdit(), QStringLiteral("40"));
    QTest::mouseClick(cancelled->cancelButton(), Qt::LeftButton);
    QTRY_VERIFY(!cancelled);
    QCOMPARE(m_f->server.requestsTo(QStringLiteral("/api/company-expenses"), "POST").size(), 0);

    QPointer<FinanceExpenseDialog> dialog = cash->showExpenseDialog();
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Nouvelle dépense"));
    QCOMPARE(dialog->width(), 420);
    // The values offered on opening; the account is left untouched below and comes back in the
    // subtitle of the new movement.
    QCOMPARE(dialog->type()->currentText(), QStringLiteral("OTHER"));
    QCOMPARE(dialog->account()->currentText(), QStringLiteral("CASHBOX"));
    QCOMPARE(dialog->type()->count(), 10);
    dialog->type()->setCurrentIndex(1); // ELECTRICITY
    QTest::keyClicks(dialog->amount()->lineEdit(), QStringLiteral("245,6"));
    // The outer spaces are cut before sending: the body holds "Facture".
    QTest::keyClicks(dialog->note()->lineEdit(), QStringLiteral("  Facture  "));
    // While the request runs both buttons are off.
    m_f->server.faults().add(standin::Fault { .method = "POST",
        .path = QStringLiteral("/api/company-expenses"),
        .kind = standin::FaultKind::hold,
        .seconds = 1 });
    QTest::mouseClick(dialog->acceptButton(), Qt::LeftButton);
    // Checked straight after the click, with no wait: the buttons go off within the click itself,
    // which rules out a second submission.
    QVERIFY(!dialog->acceptButton()->isEnabled());
    QVERIFY(!dialog->cancelButton()->isEnabled());
    // The answer is held for a second and the dialog closes after it, so the limit is raised to
    // ten seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!dialog, 10000);
    const QJsonObject body
        = m_f->server.requestsTo(QStringLiteral("/api/company-expenses"), "POST").first().jsonObject();
    QCOMPARE(body.value(QStringLiteral("expenseType")).toString(), QStringLiteral("ELECTRICITY"));
    QCOMPARE(body.value(QStringLiteral("amount")).toDouble(), 245.6);
    QCOMPARE(body.value(QStringLiteral("note")).toString(), QStringLiteral("Facture"));
    // An expense adds a movement of its own at the head of the list, hence 31 cards and
    // EXPENSE_OUT on the first.
    QTRY_COMPARE(cash->findChildren<QFrame*>(QStringLiteral("cash_movement_card")).size(), 31);
    QFrame* first = cash->findChildren<QFrame*>(QStringLiteral("cash_movement_card")).first();
    QCOMPARE(labelText(first, "cash_movement_title"), QStringLiteral("EXPENSE_OUT"));
    QVERIFY(labelText(first, "cash_movement_subtitle").startsWith(QStringLiteral("CASHBOX • ")));
    QCOMPARE(plainSpaces(labelText(first, "cash_movement_amount")), QStringLiteral("245,600 TND"));
}

void TestFinancePages::aRefusalKeepsTheDialog()
{
    signInWith(kAll);
    // The refusal is set before the page opens and concerns the POST alone; reading the counts is
    // unaffected.
    m_f->server.answerWith("POST", QStringLiteral("/api/cash-counts"),
        standin::Answer::problem(400, QStringLiteral("Bad Request"), QStringLiteral("Caisse déjà clôturée."),
            QStringLiteral("VALIDATION_ERROR"), QStringLiteral("/parameters/api/cash-counts")));
    Opened open(*m_f, 4);
    QTRY_VERIFY(open.settled());
    auto* cash = open.tab<FinanceCashTab>(4);
    FinanceCashCountDialog* dialog = cash->showCashCountDialog();
    QTest::keyClicks(dialog->amount()->lineEdit(), QStringLiteral("90"));
    // Cleared just before the click, so the comparison at the end can demand the POST and nothing
    // else.
    m_f->server.clearLog();
    QTest::mouseClick(dialog->acceptButton(), Qt::LeftButton);
    QTRY_VERIFY(!dialog->refusal().isEmpty());
    // The user sees the problem's detail after the prefix, not its title or its code.
    QCOMPARE(dialog->refusal(), QStringLiteral("Erreur: Caisse déjà clôturée."));
    QVERIFY(dialog->isVisible());
    // What was typed is kept and the button is on again, so the user can correct the amount and
    // send it once more.
    QCOMPARE(dialog->amount()->text(), QStringLiteral("90"));
    QVERIFY(dialog->acceptButton()->isEnabled());
    // Nothing refreshed after a refused request.
    QCOMPARE(financeRequests(), QStringList { QStringLiteral("POST /api/cash-counts") });
    dialog->reject();
}

// The detail is French in both languages, since it comes from the server as it stands; the
// layout's direction is what changes. The long text is there to need several lines.
void TestFinancePages::aRefusalGrowsTheExpenseDialog_data()
{
    QTest::addColumn<bool>("arabic");
    QTest::addColumn<QString>("detail");
    const QString shortDetail = QStringLiteral("Montant refusé.");
    const QString longDetail = QStringLiteral("Le compte de caisse est clôturé pour la journée : rouvrez la "
                                              "caisse depuis « Comptage cash » puis enregistrez la dépense "
                                              "à nouveau, ou choisissez le compte bancaire.");
    QTest::newRow("fr short") << false << shortDetail;
    QTest::newRow("fr long") << false << longDetail;
    QTest::newRow("ar short") << true << shortDetail;
    QTest::newRow("ar long") << true << longDetail;
}

// A refusal under the fields makes the dialog taller: every field keeps the height it asks, inside
// the dialog, and the whole message shows above the buttons.
void TestFinancePages::aRefusalGrowsTheExpenseDialog()
{
    QFETCH(bool, arabic);
    QFETCH(QString, detail);
    applyUiLocale(arabic ? QLocale(QLocale::Arabic) : QLocale(QLocale::French, QLocale::France));
    // A guard rather than a last line, because a failing check returns from the middle of the test
    // and would leave Arabic on for the tests after it.
    const auto restore = qScopeGuard([] { applyUiLocale(QLocale(QLocale::French, QLocale::France)); });
    signInWith(kAll);
    m_f->server.answerWith("POST", QStringLiteral("/api/company-expenses"),
        standin::Answer::problem(400, QStringLiteral("Bad Request"), detail,
            QStringLiteral("VALIDATION_ERROR"), QStringLiteral("/api/company-expenses")));
    Opened open(*m_f, 4);
    QTRY_VERIFY(open.settled());
    QPointer<FinanceExpenseDialog> dialog = open.tab<FinanceCashTab>(4)->showExpenseDialog();
    QTRY_VERIFY(dialog->isVisible());
    QTest::keyClicks(dialog->amount()->lineEdit(), QStringLiteral("245,6"));
    QTest::mouseClick(dialog->acceptButton(), Qt::LeftButton);
    // The refusal's text is set before the dialog has finished growing, so the geometry is read
    // only after the passes below.
    QTRY_COMPARE(dialog->refusal(), QStringLiteral("Erreur: ") + detail);
    auto* refusal = dialog->findChild<QLabel*>(QStringLiteral("finance_expense_dialog_refusal"));
    QVERIFY(refusal);
    // One layout can ask for another: the wrapped label learns its width, then needs more height,
    // then the dialog must grow. Several passes let this chain run out.
    for (int pass = 0; pass < 3; ++pass) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
    const QRect inside = dialog->rect();
    // The fields, the message and both buttons, so a squeeze anywhere in the dialog is noticed.
    const QList<QWidget*> shown { dialog->type(), dialog->account(), dialog->amount()->lineEdit(),
        dialog->note()->lineEdit(), refusal, dialog->cancelButton(), dialog->acceptButton() };
    for (QWidget* widget : shown) {
        // The widgets may sit in containers of their own, so their corners are converted to the
        // dialog's coordinates before being compared with its rectangle.
        const QRect at(widget->mapTo(dialog.data(), QPoint(0, 0)), widget->size());
        // A wrapped label needs a height that depends on the width it received; a widget without
        // that dependence is held to its minimum size hint.
        const int asked = widget->hasHeightForWidth() ? widget->heightForWidth(widget->width())
                                                      : widget->minimumSizeHint().height();
        QVERIFY2(inside.contains(at) && widget->height() >= asked,
            qPrintable(QStringLiteral("%1 at %2,%3 %4x%5 (asks %6 high) in a dialog %7x%8")
                           .arg(widget->objectName())
                           .arg(at.x())
                           .arg(at.y())
                           .arg(at.width())
                           .arg(at.height())
                           .arg(asked)
                           .arg(inside.width())
                           .arg(inside.height())));
    }
    QVERIFY(refusal->geometry().bottom() < dialog->acceptButton()->mapTo(dialog.data(), QPoint(0, 0)).y());
    dialog->reject();
}

// Green is for an exact zero: a thousandth either way, the smallest step shown with three
// decimals, is already red. With no count at all the difference reads as zero and is green.
void TestFinancePages::cashDifferenceColour_data()
{
    QTest::addColumn<QJsonValue>("difference");
    QTest::addColumn<bool>("green");
    QTest::addColumn<QString>("shown");
    QTest::newRow("0") << QJsonValue(0) << true << QStringLiteral("0,000 TND");
    QTest::newRow("0.001") << QJsonValue(0.001) << false << QStringLiteral("0,001 TND");
    QTest::newRow("-0.001") << QJsonValue(-0.001) << false << QStringLiteral("-0,001 TND");
    QTest::newRow("no count") << QJsonValue(QJsonValue::Undefined) << true << QStringLiteral("0,000 TND");
}

void TestFinancePages::cashDifferenceColour()
{
    QFETCH(QJsonValue, difference);
    QFETCH(bool, green);
    QFETCH(QString, shown);
    signInWith({ QStringLiteral("FINANCE_VIEW") });
    QJsonObject dashboard = m_f->server.book<standin::FinanceBook>().dashboard(kTenant);
    // Both keys are taken out to stand for a company that has never counted its cash; the counted
    // amount is then checked further down to show 0,000 TND.
    if (difference.isUndefined()) {
        dashboard.remove(QStringLiteral("latestCashDifference"));
        dashboard.remove(QStringLiteral("latestCashCountedAmount"));
    } else {
        dashboard.insert(QStringLiteral("latestCashDifference"), difference);
    }
    m_f->server.answerWith(
        "GET", QStringLiteral("/api/finance/dashboard/company/1"), standin::Answer::json(200, dashboard));
    Opened open(*m_f, 5);
    QTRY_VERIFY(open.settled());
    QWidget* control = open.page->tab(5);
    auto* amount = control->findChild<QLabel*>(QStringLiteral("control_difference_amount"));
    QVERIFY(amount);
    QCOMPARE(labelText(control, "control_difference_title"), QStringLiteral("Écart cash"));
    QCOMPARE(plainSpaces(amount->text()), shown);
    const QColor expected = green ? AppTheme::colors().success : AppTheme::colors().error;
    // Style sheet colours and fonts reach a widget when it is polished, so this has to come before
    // the palette and the weight are read.
    amount->ensurePolished();
    QCOMPARE(amount->palette().color(QPalette::WindowText), expected);
    QCOMPARE(amount->font().weight(), QFont::Bold);
    if (difference.isUndefined())
        QCOMPARE(plainSpaces(labelText(control, "control_counted_amount")), QStringLiteral("0,000 TND"));

    // Without the right, the sentence alone.
    QVERIFY(labelText(control, "control_message").isEmpty()
        || !control->findChild<QLabel*>("control_message")->isVisibleTo(control));
}

void TestFinancePages::savesScreenshots()
{
    signInWith(kAll);
    // The page is built anew for each language, after the locale is set, so its texts and
    // direction come from that locale from the start. It closes at the end of the turn, before the
    // next one opens.
    for (const bool arabic : { false, true }) {
        applyUiLocale(arabic ? QLocale(QLocale::Arabic) : QLocale(QLocale::French, QLocale::France));
        Opened open(*m_f, 4);
        QTRY_VERIFY(open.settled());
        // The window has to be on screen before its picture is taken, or the layout may not have
        // its final size.
        QVERIFY(QTest::qWaitForWindowExposed(&open.window.navigator));
        // Runs pending layouts to the end before grabbing, and returns false when the file could
        // not be written, which the callers turn into a failure.
        const auto save = [&open](const QString& name) {
            for (int pass = 0; pass < 3; ++pass) {
                QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
                QCoreApplication::processEvents();
            }
            return open.window.navigator.grab().save(QDir(testOutputDir()).filePath(name));
        };
        const QString lang = arabic ? QStringLiteral("ar") : QStringLiteral("fr");
        QVERIFY(save(QStringLiteral("finance_cash_%1.png").arg(lang)));
        FinanceCashCountDialog* dialog = open.tab<FinanceCashTab>(4)->showCashCountDialog();
        QTRY_VERIFY(dialog->isVisible());
        // The dialog is a window of its own and does not appear in a grab of the navigator, so it
        // is saved apart.
        QVERIFY(dialog->grab().save(
            QDir(testOutputDir()).filePath(QStringLiteral("finance_count_%1.png").arg(lang))));
        // Closed before the tab changes, so that it does not linger over the next picture.
        dialog->reject();
        open.page->selectTab(5);
        QTRY_VERIFY(!open.page->isRefreshing());
        QVERIFY(save(QStringLiteral("finance_control_%1.png").arg(lang)));
    }
    // The locale belongs to the application, not to the fixture, so cleanup() does not bring
    // French back.
    applyUiLocale(QLocale(QLocale::French, QLocale::France));
}

// Supplies main() with a QApplication, which widgets need. The class is declared with Q_OBJECT in
// a .cpp, so its moc output is included below, after the definition it refers to.
QTEST_MAIN(TestFinancePages)
#include "test_finance_pages.moc"
