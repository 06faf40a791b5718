// Ticking "Afficher les postes archivés" on a project's budget table, to the painted frame: 300
// lines against 30, so the cost per line shows whatever the machine.
#include "features/real_estate/presentation/widgets/budget_costs_panel.h"
#include "widget_bench.h"

#include <QCheckBox>
#include <QCoreApplication>

#include <memory>

using namespace zantiro;

namespace {

struct Fixture { };
Fixture* g_fixture = nullptr;

// A tenth of the lines archived, in the seven categories, a sub-line under every fifth.
QList<RealEstateProjectBudgetLine> linesOf(int count)
{
    const QStringList& codes = budget::categoryCodes();
    QList<RealEstateProjectBudgetLine> out;
    for (int i = 0; i < count; ++i) {
        RealEstateProjectBudgetLine l;
        l.id = i + 1;
        l.projectId = 1;
        l.category = codes.at(i % codes.size());
        l.label = QStringLiteral("Poste %1").arg(i + 1);
        l.plannedAmount = 1000 + i;
        l.actualAmount = 700 + (i % 5) * 100;
        l.committedAmount = 50;
        l.lifecycleStatus = i % 10 == 3 ? QStringLiteral("ARCHIVED") : QStringLiteral("ACTIVE");
        if (i % 5 == 4)
            l.parentLineId = i - 3;
        out.append(l);
    }
    return out;
}

struct Shown {
    std::unique_ptr<BudgetCostsPanel> panel;
    explicit Shown(int lines)
    {
        BudgetPanelInputs inputs;
        inputs.lines = linesOf(lines);
        panel = std::make_unique<BudgetCostsPanel>(std::move(inputs), BudgetPanelActions {});
        panel->resize(1366, 700);
        panel->setSubTab(BudgetCostsPanel::tableTab);
        panel->show();
        QCoreApplication::processEvents();
    }
    // Processor time of one tick of the box and the frame it leads to.
    double tick()
    {
        auto* box = panel->subTabContent(BudgetCostsPanel::tableTab)
                        ->findChild<QCheckBox*>(QStringLiteral("budget_show_archived"));
        const double start = bench::threadCpuMs();
        box->click();
        QCoreApplication::processEvents();
        panel->repaint();
        const double spent = bench::threadCpuMs() - start;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return spent;
    }
};

void BM_ShowArchivedToFrame(benchmark::State& state)
{
    Shown small(30);
    Shown large(300);
    double smallMs = 0;
    double largeMs = 0;
    int ticks = 0;
    for (auto _ : state) {
        smallMs += small.tick();
        largeMs += large.tick();
        ++ticks;
    }
    state.counters["lines30_ms"] = smallMs / ticks;
    state.counters["lines300_ms"] = largeMs / ticks;
    state.counters["ratio"] = smallMs > 0 ? largeMs / smallMs : 0;
}
BENCHMARK(BM_ShowArchivedToFrame)->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return bench::runWidgetBenchmarks(argc, argv, g_fixture); }
