// Enter in "Qté" of the sale editor until the frame is painted, for a sale of 200 lines against one
// of 10: the line is added, the rows and the totals are redrawn, and nothing goes to the server.
// Printed in milliseconds, in 16 ms frames, and as the ratio of the long sale to the short one.
#include "features/selling/editor/presentation/sale_lines_view.h"
#include "features/selling/editor/presentation/selling_detail_page.h"
#include "features/selling/editor/presentation/selling_quick_add_panel.h"
#include "support/app_fixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

using namespace zantiro;
using namespace std::chrono_literals;

namespace {

Saleligne productLine(qint64 productId)
{
    Saleligne line;
    line.productId = productId;
    line.productName = QStringLiteral("Article %1").arg(productId);
    line.quantity = 1 + productId % 7;
    line.unitPriceHt = 2.5 + productId % 11;
    line.tvaRate = 19;
    return line;
}

// One editor on a new document holding `count` lines, shown at a desktop size.
struct Editor {
    test::AppFixture& fixture;
    std::unique_ptr<SellingDetailPage> page;
    qint64 nextProduct = 100000;

    Editor(test::AppFixture& f, int count)
        : fixture(f)
        , page(std::make_unique<SellingDetailPage>(*f.container, SellingDetailPageParams {}))
    {
        page->resize(1400, 900);
        page->show();
        for (int i = 1; i <= count; ++i)
            propose(productLine(i));
        if (page->lines().size() != count)
            qFatal("the editor holds another number of lines");
    }

    void propose(const Saleligne& line)
    {
        page->quickAddPanel()->prefillFromLine(line);
        page->quickAddPanel()->propose();
        fixture.scheduler.advance(SellingQuickAddPanel::kProposalGap);
    }

    // Milliseconds from the Enter to the painted frame; the line is taken away afterwards.
    double addOneLine()
    {
        SellingQuickAddPanel* panel = page->quickAddPanel();
        const Saleligne line = productLine(++nextProduct);
        panel->prefillFromLine(line);
        const auto start = std::chrono::steady_clock::now();
        QTest::keyClick(panel->quantityField(), Qt::Key_Return);
        page->repaint();
        const double ms
            = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        emit page->linesView()->deleteRequested(page->lines().last());
        fixture.scheduler.advance(SellingQuickAddPanel::kProposalGap);
        return ms;
    }
};

test::AppFixture* g_fixture = nullptr;

void BM_EnterToFrame200Over10(benchmark::State& state)
{
    Editor shortSale(*g_fixture, 10);
    Editor longSale(*g_fixture, 200);
    double shortMs = 0;
    double longMs = 0;
    for (auto _ : state) {
        shortMs += shortSale.addOneLine();
        longMs += longSale.addOneLine();
    }
    const double n = double(state.iterations());
    state.counters["ms_10_lines"] = shortMs / n;
    state.counters["ms_200_lines"] = longMs / n;
    state.counters["frames16_200_lines"] = longMs / n / 16.0;
    state.counters["ratio_200_over_10"] = longMs / shortMs;
}

} // namespace

BENCHMARK(BM_EnterToFrame200Over10)->Unit(benchmark::kMillisecond)->Iterations(100);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    test::AppFixture fixture(test::AppFixtureOptions { .manualClock = true });
    fixture.storeDemoAdminToken();
    g_fixture = &fixture;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
