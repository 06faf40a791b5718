// A drag step on the floor-plan editor until its frame is painted, on a floor of 60 units, in
// 16 ms frames and as a ratio to the same step on a floor of 6.
#include "core/state/provider_container.h"
#include "features/real_estate/presentation/floor_plan/real_estate_floor_plan_editor_page.h"
#include "support/app_fixture.h"
#include "widget_bench.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <benchmark/benchmark.h>

#include <memory>

using namespace zantiro;

namespace {

struct Fixture {
    test::AppFixture f { test::AppFixtureOptions { .manualClock = true } };
    Fixture() { f.storeDemoAdminToken(); }
};

Fixture* g_fixture = nullptr;

QList<RealEstateUnitListItem> floorOf(int count)
{
    QList<RealEstateUnitListItem> units;
    for (int i = 0; i < count; ++i) {
        RealEstateUnitListItem u;
        u.id = i + 1;
        u.unitNumber = QStringLiteral("A-%1").arg(i + 1);
        u.surfaceArea = 80 + i;
        u.status = i % 3 ? QStringLiteral("AVAILABLE") : QStringLiteral("SOLD");
        // Small enough that sixty fit on the canvas.
        u.positionX = (i % 10) * 10;
        u.positionY = (i / 10) * 16;
        u.positionWidth = 9;
        u.positionHeight = 14;
        units.append(u);
    }
    return units;
}

struct Editor {
    std::unique_ptr<RealEstateFloorPlanEditorPage> page;
    QPointF at;
    int step = 0;

    explicit Editor(int count)
        : page(std::make_unique<RealEstateFloorPlanEditorPage>(
            *g_fixture->f.container, QStringLiteral("A"), QStringLiteral("1er"), floorOf(count)))
    {
        page->resize(1366, 768);
        page->show();
        QCoreApplication::processEvents();
        at = page->canvas()->tileRect(0).center();
        QTest::mousePress(page->canvas(), Qt::LeftButton, {}, at.toPoint());
    }
    // Processor time of one pointer move and its painted frame; back and forth so the tile stays.
    double move()
    {
        const double start = bench::threadCpuMs();
        at += QPointF(step++ % 2 ? -3 : 3, 0);
        QMouseEvent event(
            QEvent::MouseMove, at, page->canvas()->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(page->canvas(), &event);
        page->canvas()->repaint();
        return bench::threadCpuMs() - start;
    }
};

void BM_DragToFrame(benchmark::State& state)
{
    Editor big(60);
    Editor small(6);
    double bigMs = 0;
    double smallMs = 0;
    int moves = 0;
    for (auto _ : state) {
        bigMs += big.move();
        smallMs += small.move();
        ++moves;
    }
    state.counters["ms_60"] = bigMs / moves;
    state.counters["frames_16ms_60"] = bigMs / moves / 16.0;
    state.counters["ms_6"] = smallMs / moves;
    state.counters["ratio_60_to_6"] = smallMs > 0 ? bigMs / smallMs : 0;
}
BENCHMARK(BM_DragToFrame)->Iterations(300)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return bench::runWidgetBenchmarks(argc, argv, g_fixture); }
