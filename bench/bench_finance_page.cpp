// The finance page opened with each of its first-load requests answered by the stand-in after
// 200 ms: the time until every slice the user may see is drawn, against one such request alone.
// The loads start together; the transport opens at most six connections to one host, so the eight
// requests of a user with every right take two rounds: six slices alone are timed beside them. The
// partners' available profits can only be asked once the partners are known: they are timed from
// the partners' arrival to the last profit, against one request (they go out together), and from
// the page's creation.
#include "core/state/provider_container.h"
#include "features/app_context/public/providers.h"
#include "features/finance/controllers/finance_controller.h"
#include "features/finance/presentation/pages/finance_page.h"
#include "features/finance/providers/finance_providers.h"
#include "standin/books/finance_book.h"
#include "support/app_fixture.h"

#include <QApplication>
#include <QFrame>
#include <QJsonArray>
#include <QTest>

#include <benchmark/benchmark.h>

#include <chrono>

using namespace zantiro;

namespace {

constexpr int kDelayMs = 200;

test::AppFixture* g_fixture = nullptr;

QJsonArray array(const QList<QJsonObject>& records)
{
    QJsonArray out;
    for (const QJsonObject& r : records)
        out.append(r);
    return out;
}

// Every first-load answer held 200 ms.
void delayTheFirstLoad()
{
    standin::StandinServer& server = g_fixture->server;
    standin::FinanceBook& book = server.book<standin::FinanceBook>();
    const QString tenant = QStringLiteral("demo");
    const auto later = [&server](const char* method, const QString& path, const QJsonValue& body) {
        server.answerAfter(method, path, kDelayMs, standin::Answer::json(200, body));
    };
    later("GET", QStringLiteral("/api/finance/dashboard/company/1"), book.dashboard(tenant));
    later("GET", QStringLiteral("/api/company-partners/company/1"), array(book.partners(tenant)));
    later("GET", QStringLiteral("/api/partner-capital-contributions/company/1"),
        array(book.contributions(tenant)));
    later("GET", QStringLiteral("/api/profit-distributions/company/1"), array(book.distributions(tenant)));
    later("GET", QStringLiteral("/api/cash-movements/company/1"), array(book.movements(tenant)));
    later("GET", QStringLiteral("/api/cash-counts/company/1"), array(book.counts(tenant)));
    later("GET", QStringLiteral("/api/company-expenses/company/1"), array(book.expenses(tenant)));
    later("POST", QStringLiteral("/api/partner-fund-movements/search"),
        QJsonObject {
            { QStringLiteral("content"), array(book.fundMovements(tenant, QStringLiteral("WITHDRAWAL"))) },
            { QStringLiteral("totalElements"), 1 }, { QStringLiteral("totalPages"), 1 },
            { QStringLiteral("number"), 0 }, { QStringLiteral("size"), 20 } });
    for (int id = 1; id <= 3; ++id)
        later("GET", QStringLiteral("/api/partner-profit-actions/available/1/%1").arg(id),
            *book.availableProfit(tenant, id));
}

bool slicesShown(const FinanceState& s)
{
    return s.dashboard.hasValue() && s.partners.hasValue() && s.contributions.hasValue()
        && s.distributions.hasValue() && s.withdrawalsPage.hasValue() && s.cashMovements.hasValue()
        && s.expenses.hasValue() && s.cashCounts.hasValue();
}

bool profitsShown(const FinanceState& s)
{
    return s.partnerAvailableProfits.size() == 3
        && std::all_of(s.partnerAvailableProfits.cbegin(), s.partnerAvailableProfits.cend(),
            [](const auto& v) { return v.hasValue(); });
}

struct Opening {
    double slicesMs = 0;
    double profitsMs = 0; // from the page's creation
    double profitsAfterPartnersMs = 0;
};

// From the page's creation (on the cash tab) to the frame drawn with every slice, then with the profits.
Opening openThePage()
{
    ProviderContainer& c = *g_fixture->container;
    c.endUserScope(); // a fresh state holder, all loading, as after a sign-in
    const auto start = std::chrono::steady_clock::now();
    FinancePage page(c, 4);
    page.resize(1366, 768);
    page.show();
    const auto ms = [&start] {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    };
    Opening o;
    // When the partners landed, seen as the state changes.
    double partnersMs = -1;
    ProviderSubscription watching = c.listen(financeControllerProvider, [&](const FinanceState& s) {
        if (partnersMs < 0 && s.partners.hasValue())
            partnersMs = ms();
    });
    if (!QTest::qWaitFor(
            [&] {
                return slicesShown(c.read(financeControllerProvider))
                    && page.findChildren<QFrame*>(QStringLiteral("cash_movement_card")).size() == 30;
            },
            10000))
        qFatal("the slices did not show");
    page.repaint();
    o.slicesMs = ms();
    if (!QTest::qWaitFor([&] { return profitsShown(c.read(financeControllerProvider)); }, 10000))
        qFatal("the profits did not show");
    o.profitsMs = ms();
    o.profitsAfterPartnersMs = o.profitsMs - partnersMs;
    if (!QTest::qWaitFor([&] { return !page.isRefreshing(); }, 10000))
        qFatal("the page did not settle");
    return o;
}

// One request answered after 200 ms, through the same holder, to its slice.
double oneRequest()
{
    ProviderContainer& c = *g_fixture->container;
    c.endUserScope();
    FinanceController* controller = c.notifier(financeControllerProvider);
    const auto start = std::chrono::steady_clock::now();
    QCoro::Task<> refreshing = controller->refreshDashboard();
    if (!QTest::qWaitFor([&] { return controller->state().dashboard.hasValue(); }, 10000))
        qFatal("the dashboard did not come");
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The holder's load of six slices (what one host's connections carry at once), to its last slice.
double sixSlices()
{
    ProviderContainer& c = *g_fixture->container;
    c.endUserScope();
    FinanceController* controller = c.notifier(financeControllerProvider);
    const auto start = std::chrono::steady_clock::now();
    QCoro::Task<> loading = controller->loadAll({ .canViewDistributions = true,
        .canViewExpenses = true,
        .canViewFinance = true,
        .canViewPartners = true });
    if (!QTest::qWaitFor(
            [&] {
                const FinanceState& s = controller->state();
                return s.dashboard.hasValue() && s.partners.hasValue() && s.contributions.hasValue()
                    && s.withdrawalsPage.hasValue() && s.distributions.hasValue() && s.expenses.hasValue();
            },
            10000))
        qFatal("the six slices did not come");
    const double ms
        = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (!QTest::qWaitFor([&] { return profitsShown(controller->state()); }, 10000))
        qFatal("the profits did not show");
    return ms;
}

void BM_FinancePageFirstLoadOverOneRequest(benchmark::State& state)
{
    double single = 0;
    double slices = 0;
    double profits = 0;
    double profitsAfterPartners = 0;
    double six = 0;
    for (auto _ : state) {
        single += oneRequest();
        six += sixSlices();
        const Opening o = openThePage();
        slices += o.slicesMs;
        profits += o.profitsMs;
        profitsAfterPartners += o.profitsAfterPartnersMs;
    }
    const double n = double(state.iterations());
    state.counters["ms_one_request"] = single / n;
    state.counters["ms_every_slice_drawn"] = slices / n;
    state.counters["ratio_slices_over_one"] = slices / single;
    state.counters["ms_partner_profits_from_opening"] = profits / n;
    state.counters["ms_partner_profits"] = profitsAfterPartners / n;
    state.counters["ratio_profits_over_one"] = profitsAfterPartners / single;
    state.counters["ms_six_slices"] = six / n;
    state.counters["ratio_six_over_one"] = six / single;
}

} // namespace

BENCHMARK(BM_FinancePageFirstLoadOverOneRequest)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    test::AppFixture fixture(test::AppFixtureOptions { .manualClock = true });
    fixture.storeDemoAdminToken();
    g_fixture = &fixture;
    ProviderSubscription user = fixture.container->listen(currentUserProvider, [](const auto&) {});
    if (!QTest::qWaitFor([&] { return fixture.container->read(currentUserProvider).hasValue(); }, 10000))
        qFatal("the user did not load");
    delayTheFirstLoad();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
