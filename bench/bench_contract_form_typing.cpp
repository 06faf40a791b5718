// A keystroke in a unit's "Prix unitaire" on the contract form until the schedule tab's frame is
// painted: a 360-row simulated schedule as a ratio to 12 rows in the same run. Each keystroke
// recomputes the totals, the side panel and the whole simulation.
#include "common/widgets/kit/tab_selection.h"
#include "core/theme/app_theme.h"
#include "features/real_estate/presentation/contracts/real_estate_contract_form_page.h"
#include "standin/books/real_estate_book.h"
#include "standin/demo_data.h"
#include "support/app_fixture.h"
#include "widget_bench.h"

#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

#include <memory>

using namespace zantiro;

namespace {

struct Fixture {
    test::AppFixture f { test::AppFixtureOptions { .manualClock = true } };
    Fixture()
    {
        AppTheme::apply(*qApp);
        f.storeDemoAdminToken();
    }

    qint64 availableUnit()
    {
        standin::RealEstateBook& book = f.server.book<standin::RealEstateBook>();
        for (const QJsonObject& unit :
            book.where(standin::demo::companyCode.toString(), standin::RealEstateBook::Kind::unit,
                QStringLiteral("projectId"), standin::RealEstateBook::kJasmins))
            if (unit.value(QStringLiteral("status")).toString() == u"AVAILABLE")
                return unit.value(QStringLiteral("id")).toInteger();
        qFatal("no available unit");
    }
};

Fixture* g_fixture = nullptr;

// A form on its schedule tab with one unit and that many instalments, painted once.
std::unique_ptr<RealEstateContractFormPage> formWith(int count)
{
    const qint64 unit = g_fixture->availableUnit();
    auto page = std::make_unique<RealEstateContractFormPage>(*g_fixture->f.container,
        RealEstateContractFormPage::Arguments { .projectId = standin::RealEstateBook::kJasmins,
            .projectName = {},
            .reservation = {},
            .unitId = unit });
    if (!QTest::qWaitFor([&] { return page->priceField(unit) != nullptr; }, 10000))
        qFatal("the unit did not come");
    page->countField()->setText(QString::number(count));
    page->tabs()->setIndex(RealEstateContractFormPage::kScheduleTab);
    page->resize(1366, 768);
    page->show();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    (void)page->grab();
    if (page->preview()->rowCount() != count)
        qFatal("the preview does not hold its rows");
    return page;
}

// Processor time from one keystroke in the price field to the painted frame.
double keystroke(RealEstateContractFormPage& page, int n)
{
    QLineEdit* price = page.priceField(page.selectedUnits().first().id.value_or(0));
    const double start = bench::threadCpuMs();
    if (n % 2)
        QTest::keyClick(price, Qt::Key_Backspace);
    else
        QTest::keyClick(price, Qt::Key_5);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    (void)page.grab();
    return bench::threadCpuMs() - start;
}

void BM_PriceKeystrokeToFrame(benchmark::State& state)
{
    std::unique_ptr<RealEstateContractFormPage> twelve = formWith(12);
    std::unique_ptr<RealEstateContractFormPage> full = formWith(360);
    twelve->priceField(twelve->selectedUnits().first().id.value_or(0))->setFocus();
    full->priceField(full->selectedUnits().first().id.value_or(0))->setFocus();
    double twelveMs = 0;
    double fullMs = 0;
    int runs = 0;
    for (auto _ : state) {
        twelveMs += keystroke(*twelve, runs);
        fullMs += keystroke(*full, runs);
        ++runs;
    }
    state.counters["ms_12"] = twelveMs / runs;
    state.counters["ms_360"] = fullMs / runs;
    state.counters["ratio"] = twelveMs > 0 ? fullMs / twelveMs : 0;
}
BENCHMARK(BM_PriceKeystrokeToFrame)->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return bench::runWidgetBenchmarks(argc, argv, g_fixture); }
