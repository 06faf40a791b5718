// The debts list's controller (filters read at each load, a payment and its reload) and the
// per-customer totals' controller (search and order), against the stand-in.
#include "debt_fixture.h"

#include "features/debts/controllers/debt_controller.h"
#include "features/debts/controllers/debt_summary_controller.h"
#include "features/debts/public/providers.h"
#include "standin/routes/routes.h"

#include <QJsonArray>
#include <QTest>

using namespace zantiro;
using namespace zantiro::test;

namespace {

// The query of a load with untouched filters: page 0, twenty rows, the two statuses that still owe
// money, and no customer.
const QString kFirstPage = QStringLiteral("page=0&size=20&status=OPEN&status=PARTIAL");

// Builds one row of the per-customer answer. The debt and the remainder get the same figure, as
// nothing is paid, so the remaining argument alone decides the row's place in the order.
QJsonObject summary(qint64 id, const QString& name, double remaining)
{
    return QJsonObject { { "customerId", id }, { "customerName", name }, { "totalDebt", remaining },
        { "totalPaid", 0 }, { "totalRemaining", remaining }, { "debtsCount", 1 } };
}

// Keeps the order of the rows, so comparing the ids checks the filtering and the sorting at once.
QList<qint64> idsOf(const QList<ClientDebtSummary>& summaries)
{
    QList<qint64> ids;
    for (const ClientDebtSummary& s : summaries)
        ids << s.customerId;
    return ids;
}

} // namespace

// Each test gets its own fixture, so the request log, the filters and the book of debts start
// afresh, and counts such as "one query so far" hold.
class TestDebtControllers : public QObject {
    Q_OBJECT

private slots:
    void init() { m_f = std::make_unique<DebtFixture>(); }
    void cleanup() { m_f.reset(); }

    void loadsTheFirstPageWhenFirstRead();
    void readsTheFiltersAtEachLoad();
    void fetchesAnyPageUnderTheFilters();
    void aPaymentReloadsTheFirstPage();
    void aRefusedPaymentReloadsNothing();
    void aFailedReloadStillGivesThePaidDebt();
    void searchesAndOrdersTheCustomers_data();
    void searchesAndOrdersTheCustomers();
    void aFailedSummaryIsReplacedByTheNextLoad();

private:
    // Reading the notifier starts its first load, and this waits for that load to end. Tests
    // therefore begin with exactly one GET in the log. A timeout only warns, since a function
    // returning a reference cannot use the macros that leave a test early.
    DebtController& controller()
    {
        DebtController* c = m_f->container->notifier(debtControllerProvider);
        if (!QTest::qWaitFor([c] { return !c->state().isLoading(); })) // its first load
            qWarning("the debt controller's first load did not end");
        return *c;
    }
    std::unique_ptr<DebtFixture> m_f;
};

void TestDebtControllers::loadsTheFirstPageWhenFirstRead()
{
    DebtController& debts = controller();
    QCOMPARE(m_f->debtQueries(), QStringList { kFirstPage });
    QVERIFY(debts.state().value());
    QCOMPARE(debts.state().value()->content.size(), 20);
    QVERIFY(debts.state().value()->totalElements > 45);
}

void TestDebtControllers::readsTheFiltersAtEachLoad()
{
    DebtController& debts = controller();
    // Set after the first load, so customer 12 can only appear in the queries that follow.
    m_f->container->setState(debtFilterCustomerIdProvider, 12);
    QCOMPARE(m_f->debtQueries().size(), 1); // a filter change loads nothing by itself
    awaitTask(debts.loadPage());
    // The same load twice must send two requests: an unchanged filter is no reason to skip one.
    awaitTask(debts.loadPage());
    m_f->container->setState(debtFilterCustomerIdProvider, std::nullopt);
    // An empty list of statuses means no status parameter at all, so with the customer cleared too
    // the last query shrinks to "page=0&size=20".
    m_f->container->setState(debtFilterStatusesProvider, QList<DebtStatus> {});
    awaitTask(debts.loadPage());
    QCOMPARE(m_f->debtQueries(),
        QStringList({ kFirstPage, "page=0&size=20&customerId=12&status=OPEN&status=PARTIAL",
            "page=0&size=20&customerId=12&status=OPEN&status=PARTIAL", "page=0&size=20" }));
}

void TestDebtControllers::fetchesAnyPageUnderTheFilters()
{
    DebtController& debts = controller();
    m_f->container->setState(debtFilterStatusesProvider, QList<DebtStatus> {});
    // Page and size come from the caller while the filters still come from the providers; with the
    // statuses cleared nothing else is left in the query.
    const PaginatedResponse<Debt> page = awaitTask(debts.fetchPage(2, 50));
    QCOMPARE(m_f->debtQueries().last(), "page=2&size=50");
    QCOMPARE(page.number, 2);
}

void TestDebtControllers::aPaymentReloadsTheFirstPage()
{
    DebtController& debts = controller();
    const standin::DebtRecord debt = openDemoDebt(m_f->book(), m_f->tenant(), 40);
    // Collects the loading flag at each state change, starting after the first load, so that only
    // the payment and its reload are recorded.
    QList<bool> loading;
    QObject::connect(&debts, &StateNotifierBase::stateChanged, &debts,
        [&debts, &loading] { loading << debts.state().isLoading(); });

    // 40 owed less 15 paid leaves 25, read from the debt the payment returns and not from the
    // reloaded page.
    const Debt paid = awaitTask(debts.payDebt(debt.id, m_f->payment(15)));
    QCOMPARE(paid.remainingAmount, 25.0);
    QCOMPARE(m_f->debtQueries(), QStringList({ kFirstPage, kFirstPage }));
    const QList<standin::HttpRequest> log = m_f->server.requests();
    QCOMPARE(log.at(log.size() - 2).method, "POST"); // the payment, then the reload
    QCOMPARE(log.last().method, "GET");
    // Exactly two changes: the reload begins, then it ends. The payment itself must not publish a
    // state of its own.
    QCOMPARE(loading, QList<bool>({ true, false }));
    QVERIFY(debts.state().value());
}

void TestDebtControllers::aRefusedPaymentReloadsNothing()
{
    DebtController& debts = controller();
    const standin::DebtRecord debt = openDemoDebt(m_f->book(), m_f->tenant(), 10);
    // 99 against a debt of 10 is refused. The list must then stay as it was, with its value and
    // without a second query.
    QVERIFY(apiErrorOf(debts.payDebt(debt.id, m_f->payment(99))));
    QCOMPARE(m_f->debtQueries().size(), 1);
    QVERIFY(debts.state().value());
}

void TestDebtControllers::aFailedReloadStillGivesThePaidDebt()
{
    DebtController& debts = controller();
    const standin::DebtRecord debt = openDemoDebt(m_f->book(), m_f->tenant(), 10);
    // Installed after the first load, so that load succeeds and only the reload following the
    // payment meets the 500.
    m_f->server.answerWith("GET", "/api/debts",
        standin::Answer::problem(500, "Internal Server Error", "Base indisponible", {}, "/api/debts"));
    // The payment went through, so its task must still deliver the paid debt. The failed reload is
    // reported through the controller's state alone.
    const Debt paid = awaitTask(debts.payDebt(debt.id, m_f->payment(10)));
    QCOMPARE(paid.status, DebtStatus::PAID);
    QVERIFY(debts.state().hasError());
    QCOMPARE(m_f->debtQueries().size(), 2);
}

void TestDebtControllers::searchesAndOrdersTheCustomers_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QList<qint64>>("ids");
    // The remainders are 30, 20, 12.5, 0 and 0, which gives customers 30, 112, 5 and then 7 and 40
    // in either order.
    QTest::newRow("everyone, largest first") << "" << QList<qint64> { 30, 112, 5, 7, 40 };
    // Surrounding blanks are dropped and case is ignored: "Ben" matches "benjamin" (30) and "Amine
    // BEN Ali" (12.5), larger remainder first.
    QTest::newRow("name in any case") << "  Ben " << QList<qint64> { 30, 5 };
    // Customer 112 matches by id and "Lot 12 Sarl" by name. Customer 5 owes 12.5 but stays out, as
    // amounts are not searched.
    QTest::newRow("id or name holding 12") << "12" << QList<qint64> { 112, 40 };
    QTest::newRow("nobody") << "zz" << QList<qint64> {};
}

void TestDebtControllers::searchesAndOrdersTheCustomers()
{
    QFETCH(QString, query);
    QFETCH(QList<qint64>, ids);
    // The rows are served out of order, and before the controller is created, so its own first
    // load and the one below read the same customers.
    m_f->server.answerWith("GET", "/api/debts/summary/by-client",
        standin::Answer::json(200,
            QJsonArray { summary(5, "Amine BEN Ali", 12.5), summary(7, "Sonia", 0),
                summary(30, "benjamin", 30), summary(112, "Karim", 20), summary(40, "Lot 12 Sarl", 0) }));
    DebtSummaryController* summaries = m_f->container->notifier(debtSummaryControllerProvider);
    awaitTask(summaries->load(query));
    QVERIFY(summaries->state().value());
    // The size is compared first because the branch for an empty search looks at the first three
    // ids only.
    QCOMPARE(idsOf(*summaries->state().value()).size(), ids.size());
    if (query.isEmpty()) // equal totals keep no particular order
        QCOMPARE(idsOf(*summaries->state().value()).mid(0, 3), ids.mid(0, 3));
    else
        QCOMPARE(idsOf(*summaries->state().value()), ids);
    const standin::HttpRequest asked = m_f->server.lastRequest();
    // The search text never reaches the server: the request carries just the statuses, and the
    // matching is done on the rows received.
    QCOMPARE(asked.rawQuery, "status=OPEN&status=PARTIAL");
}

void TestDebtControllers::aFailedSummaryIsReplacedByTheNextLoad()
{
    DebtSummaryController* summaries = m_f->container->notifier(debtSummaryControllerProvider);
    // Reading the notifier already loads once; that load has to finish before the failing answer
    // replaces the route.
    QTRY_VERIFY(!summaries->state().isLoading());
    QVERIFY(summaries->state().value()); // the demo customers
    m_f->server.answerWith("GET", "/api/debts/summary/by-client",
        standin::Answer::problem(500, "Internal Server Error", "Base indisponible", {}, {}));
    awaitTask(summaries->load());
    QVERIFY(summaries->state().hasError());
    // A failed load must not leave the previous totals on show beside the error.
    QVERIFY(!summaries->state().value());
    // Registering the routes again puts the normal answer back in place of the forced 500.
    standin::registerDebtRoutes(m_f->server);
    awaitTask(summaries->load());
    QVERIFY(!summaries->state().hasError());
    QVERIFY(summaries->state().value()->size() > 20);
    const QList<ClientDebtSummary> rows = *summaries->state().value();
    // The comparison is strict, so customers with equal remainders may stand in any order and the
    // list still counts as sorted.
    QVERIFY(std::is_sorted(
        rows.cbegin(), rows.cend(), [](const ClientDebtSummary& a, const ClientDebtSummary& b) {
            return a.totalRemaining > b.totalRemaining;
        }));
}

QTEST_GUILESS_MAIN(TestDebtControllers)
#include "test_debt_controllers.moc"
