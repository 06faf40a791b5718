// Enter in "Qté" of the sale editor until the frame is painted, for a sale of 200 lines against one
// of 10: the line is added, the rows and the totals are redrawn, and nothing goes to the server.
// Printed in milliseconds, in 16 ms frames, and as the ratio of the long sale to the short one.
#include "editor_lines_bench.h"
#include "features/selling/editor/presentation/sale_lines_view.h"
#include "features/selling/editor/presentation/selling_detail_page.h"
#include "features/selling/editor/presentation/selling_quick_add_panel.h"

#include <QLineEdit>
#include <QTest>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

using namespace zantiro;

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
        const double ms = bench::enterToFrameMs(panel->quantityField(), page.get());
        emit page->linesView()->deleteRequested(page->lines().last());
        fixture.scheduler.advance(SellingQuickAddPanel::kProposalGap);
        return ms;
    }
};

bench::EditorApp* g_fixture = nullptr;

void BM_EnterToFrame200Over10(benchmark::State& state)
{
    bench::addsLongOverShort<Editor>(state, g_fixture->app);
}

} // namespace

BENCHMARK(BM_EnterToFrame200Over10)->Unit(benchmark::kMillisecond)->Iterations(100);

int main(int argc, char** argv) { return bench::runWidgetBenchmarks(argc, argv, g_fixture); }
