// A line added in the stock-exit editor until the frame is painted, for an exit of 200 lines
// against one of 10: the quick-add panel hands the line over, the rows and the total are redrawn.
// The article is already chosen, so nothing goes to the server. Printed in milliseconds, in 16 ms
// frames, and as the ratio of the long exit to the short one.
#include "editor_lines_bench.h"
#include "features/stock/stock_exit/presentation/quick_add_exit_panel.h"
#include "features/stock/stock_exit/presentation/stock_exit_detail_page.h"

#include <QLineEdit>
#include <QTest>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

using namespace zantiro;

namespace {

StockExitLine productLine(qint64 productId)
{
    Article article;
    article.id = productId;
    article.reference = QStringLiteral("REF%1").arg(productId);
    article.name = QStringLiteral("Article %1").arg(productId);
    StockExitLine line;
    line.productId = productId;
    line.product = article;
    line.quantity = 1 + productId % 7;
    line.unitCostHt = 2.5 + productId % 11;
    line.unitCostTtc = line.unitCostHt * 1.19;
    return line;
}

// One editor on a new exit holding `count` lines, shown at a desktop size.
struct Editor {
    test::AppFixture& fixture;
    std::unique_ptr<StockExitDetailPage> page;
    qint64 nextProduct = 100000;

    Editor(test::AppFixture& f, int count)
        : fixture(f)
        , page(std::make_unique<StockExitDetailPage>(*f.container, StockExitDetailPageParams {}))
    {
        page->resize(1366, 768);
        page->show();
        for (int i = 1; i <= count; ++i)
            add(productLine(i));
        if (page->lines().size() != count)
            qFatal("the editor holds another number of lines");
    }

    void add(const StockExitLine& line)
    {
        page->quickAdd()->prefillFromLine(line);
        QTest::keyClick(page->quickAdd()->quantityField(), Qt::Key_Return);
        fixture.scheduler.advance(std::chrono::milliseconds(QuickAddExitPanel::kAddThrottleMs));
    }

    // Milliseconds from the Enter to the painted frame.
    double addOneLine()
    {
        page->quickAdd()->prefillFromLine(productLine(++nextProduct));
        const double ms = bench::enterToFrameMs(page->quickAdd()->quantityField(), page.get());
        fixture.scheduler.advance(std::chrono::milliseconds(QuickAddExitPanel::kAddThrottleMs));
        return ms;
    }
};

bench::EditorApp* g_fixture = nullptr;

void BM_AddToFrame200Over10(benchmark::State& state)
{
    bench::addsLongOverShort<Editor>(state, g_fixture->app);
}

} // namespace

BENCHMARK(BM_AddToFrame200Over10)->Unit(benchmark::kMillisecond)->Iterations(50);

int main(int argc, char** argv) { return bench::runWidgetBenchmarks(argc, argv, g_fixture); }
