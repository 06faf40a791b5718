// A line added in the receipt-order editor until the frame is painted, for a BE of 200 lines
// against one of 10: Enter in "Qté" hands the line over, the lines are merged for the totals, the
// rows and the totals bar are redrawn. The article is already chosen, so nothing goes to the
// server and no autosave fires (the clock is the fixture's). Printed in milliseconds, in 16 ms
// frames, and as the ratio of the long BE to the short one.
#include "editor_lines_bench.h"
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail/widgets/quick_add_panel.h"
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail/widgets/quick_add_pick.h"
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail_page.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

using namespace zantiro;

namespace {

bench::EditorApp* g_fixture = nullptr;

ReceiptOrderLine productLine(qint64 productId)
{
    Article article;
    article.id = productId;
    article.reference = QStringLiteral("REF%1").arg(productId);
    article.name = QStringLiteral("Article %1").arg(productId);
    ReceiptOrderLine line;
    line.productId = productId;
    line.product = article;
    line.quantity = double(1 + productId % 7);
    line.numberPiece = 1;
    line.grossPurchasePriceHt = 2.5 + double(productId % 11);
    line.unitCostHt = line.grossPurchasePriceHt;
    line.tvaRate = 0.19;
    return line;
}

// One editor on a new BE holding `count` lines, shown at a desktop size.
struct Editor {
    test::AppFixture& fixture;
    std::unique_ptr<ReceiptOrderDetailPage> page;
    qint64 nextProduct = 100000;

    Editor(test::AppFixture& f, int count)
        : fixture(f)
        , page(std::make_unique<ReceiptOrderDetailPage>(*f.container, ReceiptOrderDetailPageParams {}))
    {
        page->resize(1366, 768);
        page->show();
        for (int i = 1; i <= count; ++i)
            add(productLine(i));
        if (page->lines().size() != count)
            qFatal("the editor holds another number of lines");
    }

    void add(const ReceiptOrderLine& line)
    {
        page->quickAddPanel()->prefillFromLine(line);
        QTest::keyClick(page->quickAddPanel()->quantityField(), Qt::Key_Return);
        settle();
    }

    // Past the panel's gap between two adds and the pending scroll; no autosave runs meanwhile.
    void settle()
    {
        fixture.scheduler.advance(PurchaseQuickAddPanel::kAddGap);
        QCoreApplication::processEvents();
    }

    // Milliseconds from the Enter to the painted frame.
    double addOneLine()
    {
        page->quickAddPanel()->prefillFromLine(productLine(++nextProduct));
        const double ms = bench::enterToFrameMs(page->quickAddPanel()->quantityField(), page.get());
        settle();
        return ms;
    }
};

void BM_AddToFrame200Over10(benchmark::State& state)
{
    bench::addsLongOverShort<Editor>(state, g_fixture->app);
}

} // namespace

BENCHMARK(BM_AddToFrame200Over10)->Unit(benchmark::kMillisecond)->Iterations(30);

int main(int argc, char** argv) { return bench::runWidgetBenchmarks(argc, argv, g_fixture); }
