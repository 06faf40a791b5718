// A keystroke in the wizard's "Nom du projet *" until the frame of step 1 is painted (the working
// copy replaced, the derived texts brought up to date, the step repainted), as a ratio to the same
// keystroke in a bare line edit of the same size.
#include "core/state/provider_container.h"
#include "features/real_estate/presentation/project_create/real_estate_project_create_page.h"
#include "support/app_fixture.h"
#include "widget_bench.h"

#include <QLineEdit>
#include <QTest>

#include <chrono>
#include <memory>

using namespace zantiro;

namespace {

struct Fixture {
    test::AppFixture f { test::AppFixtureOptions { .manualClock = true } };
    Fixture() { f.storeDemoAdminToken(); }
};

Fixture* g_fixture = nullptr;

// Processor time of one keystroke and its painted frame.
double keystroke(QWidget* window, QLineEdit* edit, char key)
{
    const double start = bench::threadCpuMs();
    QTest::keyClick(edit, key);
    QCoreApplication::processEvents();
    window->repaint();
    return bench::threadCpuMs() - start;
}

void BM_NameKeystrokeToFrame(benchmark::State& state)
{
    auto page = std::make_unique<RealEstateProjectCreatePage>(*g_fixture->f.container, std::nullopt);
    page->resize(1366, 768);
    page->show();
    QCoreApplication::processEvents();
    QLineEdit* name = page->textBuffer(QStringLiteral("name"));
    name->setFocus();

    QWidget bare;
    bare.resize(1366, 768);
    auto* plain = new QLineEdit(&bare);
    plain->setGeometry(name->geometry());
    bare.show();
    plain->setFocus();
    QCoreApplication::processEvents();

    double wizardMs = 0;
    double bareMs = 0;
    int keys = 0;
    for (auto _ : state) {
        const char key = char('a' + keys % 26);
        wizardMs += keystroke(page.get(), name, key);
        bareMs += keystroke(&bare, plain, key);
        ++keys;
        // The pending autosave never fires: the scheduler is the fixture's manual one.
    }
    state.counters["wizard_ms"] = wizardMs / keys;
    state.counters["bare_ms"] = bareMs / keys;
    state.counters["ratio"] = bareMs > 0 ? wizardMs / bareMs : 0;
}
BENCHMARK(BM_NameKeystrokeToFrame)->Iterations(200)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return bench::runWidgetBenchmarks(argc, argv, g_fixture); }
