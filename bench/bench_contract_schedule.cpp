// A contract sheet opened on its "Échéancier" tab until its frame is painted, the instalments
// already held: 360 instalments as a ratio to 12 in the same run. The tiles below the first screen
// are built after that frame.
#include "common/widgets/kit/tab_selection.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "features/real_estate/controllers/real_estate_controller_providers.h"
#include "features/real_estate/presentation/contracts/real_estate_contract_detail_page.h"
#include "standin/books/real_estate_book.h"
#include "standin/demo_data.h"
#include "support/app_fixture.h"
#include "support/await_task.h"
#include "widget_bench.h"

#include <QJsonObject>

#include <memory>

using namespace zantiro;
using Kind = standin::RealEstateBook::Kind;

namespace {

// Needs a live QApplication, because the constructor dereferences qApp to apply the theme.
struct Fixture {
    test::AppFixture f { test::AppFixtureOptions { .manualClock = true } };
    Fixture()
    {
        AppTheme::apply(*qApp);
        f.storeDemoAdminToken();
    }

    // A signed contract of the demo project with that many planned instalments.
    RealEstateClientContract signedWith(int count)
    {
        // The stored contract and the object returned below carry the same number, amounts and
        // status, and are filled in separately: change one and the other must follow.
        standin::RealEstateBook& book = f.server.book<standin::RealEstateBook>();
        const QString tenant = standin::demo::companyCode.toString();
        const QJsonObject stored = book.create(tenant, Kind::contract,
            { { "contractNumber", QStringLiteral("CV-BENCH-%1").arg(count) },
                { "projectId", standin::RealEstateBook::kJasmins }, { "clientId", 5 }, { "status", "SIGNED" },
                { "totalAmount", 360'000 }, { "remainingAmount", 360'000 } });
        const qint64 id = stored.value("id").toInteger();
        // Instalments fall due one month apart, starting next month, and share the total equally:
        // 12 give 30,000 each and 360 give 1,000 each. A count of 0 skips the loop, so nothing is
        // divided by zero.
        for (int n = 1; n <= count; ++n)
            book.create(tenant, Kind::instalment,
                { { "contractId", id }, { "projectId", standin::RealEstateBook::kJasmins },
                    { "installmentNumber", n },
                    { "dueDate", standin::RealEstateBook::day(book.today().addMonths(n)) },
                    { "plannedAmount", 360'000.0 / count }, { "plannedMode", "CHECK" }, { "paidAmount", 0 },
                    { "status", "PLANNED" } });
        RealEstateClientContract contract;
        contract.id = id;
        contract.contractNumber = stored.value("contractNumber").toString();
        contract.projectId = standin::RealEstateBook::kJasmins;
        contract.clientId = 5;
        contract.status = QStringLiteral("SIGNED");
        contract.totalAmount = 360'000;
        contract.remainingAmount = 360'000;
        contract.contractDate = QDateTime(book.today(), QTime(0, 0));
        return contract;
    }
};

// Null at start-up; the benchmark dereferences it unchecked, so it must be set before the
// benchmark runs.
Fixture* g_fixture = nullptr;

// Processor time from the sheet's construction to its painted schedule, its instalments held.
double openSchedule(const RealEstateClientContract& contract)
{
    ProviderContainer& container = *g_fixture->f.container;
    // Waiting for the load here keeps the request and the reading of its answer out of the
    // measured time.
    test::awaitTask(
        container.notifier(realEstatePaymentScheduleControllerProvider)->loadForContract(*contract.id));
    const double start = bench::threadCpuMs();
    auto page = std::make_unique<RealEstateContractDetailPage>(container, contract);
    const double built = bench::threadCpuMs();
    // The tab is chosen before the sheet is shown, so that the first frame painted is already the
    // schedule.
    page->tabs()->setIndex(RealEstateContractDetailPage::kScheduleTab);
    page->resize(1366, 768);
    page->show();
    const double shown = bench::threadCpuMs();
    // Layouts only: the sheet's own timers (its first-frame read) stay queued.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const double laid = bench::threadCpuMs();
    // Rendered whole, as the frame the user sees.
    (void)page->grab();
    // With BENCH_PHASES set, the total is split into construction, tab choice and showing, layout,
    // and painting, each being the difference between neighbouring clock readings.
    if (qEnvironmentVariableIsSet("BENCH_PHASES"))
        qInfo("build %.1f show %.1f layout %.1f paint %.1f", built - start, shown - built, laid - shown,
            bench::threadCpuMs() - laid);
    const double spent = bench::threadCpuMs() - start;
    // Checked after the time is taken, so it adds nothing to it. A sheet without tiles would give
    // a meaninglessly low figure, so the run is aborted.
    if (page->scheduleView() != QStringLiteral("list") || page->tiles().isEmpty())
        qFatal("the schedule was not shown");
    // Clears this sheet away before the next one is timed. Deferred deletions are sent explicitly
    // because processEvents alone does not deliver them here.
    page.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    return spent;
}

// Both contracts are stored once, outside the loop, and opened in turn so that slow changes in the
// machine's speed touch both sums.
void BM_ScheduleTabToFrame(benchmark::State& state)
{
    const RealEstateClientContract twelve = g_fixture->signedWith(12);
    const RealEstateClientContract full = g_fixture->signedWith(360);
    double twelveMs = 0;
    double fullMs = 0;
    int runs = 0;
    for (auto _ : state) {
        twelveMs += openSchedule(twelve);
        fullMs += openSchedule(full);
        ++runs;
    }
    state.counters["ms_12"] = twelveMs / runs;
    state.counters["ms_360"] = fullMs / runs;
    // The long schedule has 30 times the instalments: a ratio near 30 would mean cost in
    // proportion to them, and one near 1 a cost that hardly depends on them. A zero sum gives 0
    // instead of a division by zero.
    state.counters["ratio"] = twelveMs > 0 ? fullMs / twelveMs : 0;
}
BENCHMARK(BM_ScheduleTabToFrame)->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return bench::runWidgetBenchmarks(argc, argv, g_fixture); }
