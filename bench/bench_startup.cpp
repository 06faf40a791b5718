// The app's start against a bare Qt Widgets window (bench/startup/bare_window.cpp), side by side in
// one run on one private X server, each start in a fresh home: the time from exec to its first
// window mapped and to the first pixels drawn in it, the processor time and page faults until then,
// the resident memory 3 s after the start (medians, and as ratios or a difference); then, under
// callgrind, the instructions each runs until its first frame is put on the screen, the app's by
// phase. Read in an optimised tree (build-opt); the machine's load is printed beside the figures.
#include "startup/callgrind_costs.h"
#include "startup/startup_probe.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

using startup::Start;

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

template <class F> std::vector<double> each(const std::vector<Start>& starts, F field)
{
    std::vector<double> out;
    for (const Start& s : starts)
        out.push_back(double(s.*field));
    return out;
}

void printSorted(const char* name, const std::vector<Start>& starts)
{
    const auto line = [&](const char* what, std::vector<double> values) {
        std::sort(values.begin(), values.end());
        std::printf("  %-6s %-12s", name, what);
        for (double v : values)
            std::printf(" %.1f", v);
        std::printf("\n");
    };
    line("painted ms", each(starts, &Start::paintedMs));
    line("mapped ms", each(starts, &Start::mappedMs));
    line("cpu ms", each(starts, &Start::cpuMs));
    line("rss MB", each(starts, &Start::rssMb));
}

// Both programs started in turn, so drift and the machine's load hit them alike.
void BM_StartSideBySide(benchmark::State& state)
{
    startup::Desktop desktop;
    if (!desktop.failure().empty()) {
        state.SkipWithError(desktop.failure().c_str());
        return;
    }
    const std::string loadBefore = startup::machineLoad();
    std::vector<Start> bare;
    std::vector<Start> app;
    for (auto _ : state) {
        std::string why;
        for (const auto& [program, into] :
            { std::pair { ZANTIRO_BARE_WINDOW, &bare }, std::pair { ZANTIRO_APP, &app } }) {
            if (const std::optional<Start> start = desktop.start(program, &why))
                into->push_back(*start);
            else {
                state.SkipWithError(why.c_str());
                return;
            }
        }
    }
    const auto ratio = [&](auto field) { return median(each(app, field)) / median(each(bare, field)); };
    state.counters["bare_painted_ms"] = median(each(bare, &Start::paintedMs));
    state.counters["app_painted_ms"] = median(each(app, &Start::paintedMs));
    state.counters["painted_ratio"] = ratio(&Start::paintedMs);
    state.counters["mapped_ratio"] = ratio(&Start::mappedMs);
    state.counters["cpu_ratio"] = ratio(&Start::cpuMs);
    state.counters["faults_ratio"] = ratio(&Start::minorFaults);
    state.counters["bare_rss_MB"] = median(each(bare, &Start::rssMb));
    state.counters["app_rss_MB"] = median(each(app, &Start::rssMb));
    state.counters["rss_above_MB"] = median(each(app, &Start::rssMb)) - median(each(bare, &Start::rssMb));
    std::printf("\nStart side by side, %zu runs each; load before %s, after %s\n", app.size(),
        loadBefore.c_str(), startup::machineLoad().c_str());
    std::printf("  median        painted ms  mapped ms  cpu ms  faults  rss MB (anon + files)\n");
    for (const auto& [name, starts] : { std::pair { "bare", &bare }, std::pair { "app", &app } }) {
        std::printf("  %-12s %10.1f %10.1f %7.1f %7.0f %7.2f (%.2f + %.2f)\n", name,
            median(each(*starts, &Start::paintedMs)), median(each(*starts, &Start::mappedMs)),
            median(each(*starts, &Start::cpuMs)), median(each(*starts, &Start::minorFaults)),
            median(each(*starts, &Start::rssMb)), median(each(*starts, &Start::anonMb)),
            median(each(*starts, &Start::fileMb)));
    }
    std::printf("  app/bare     %10.2fx %9.2fx %6.2fx %6.2fx %+7.2f MB\n", ratio(&Start::paintedMs),
        ratio(&Start::mappedMs), ratio(&Start::cpuMs), ratio(&Start::minorFaults),
        median(each(app, &Start::rssMb)) - median(each(bare, &Start::rssMb)));
    printSorted("bare", bare);
    printSorted("app", app);
    std::fflush(stdout);
}

// Where the start goes: instructions of the phases, from the loader's first to the first frame.
// Each is the calls into a function from a caller (a prefix of its name; empty: any), summed: calls
// from main are main's own phases, exact, and rows starting "of which" are inside the row above.
struct Call {
    const char* callee;
    const char* caller;
};
struct Phase {
    const char* label;
    std::vector<Call> calls;
};

const std::vector<Phase> kPhases {
    { "loader: libraries mapped, relocated", { { "_dl_start", "" } } },
    // The loader's own entry has no name of its own (an address).
    { "libraries' static initialisers", { { "_dl_init", "0x" } } },
    { "program's static initialisers", { { "_GLOBAL__sub_I_", "__libc_start_main" } } },
    { "main", { { "main", "(below main)" } } },
    { " QApplication (display, platform plugin)", { { "QApplication::QApplication(", "" } } },
    { " single-instance lock and socket", { { "zantiro::SingleInstance::", "main" } } },
    { " container's services, log, hooks",
        { { "zantiro::AppContainer::", "main" }, { "zantiro::PerformanceMonitorService::", "main" },
            { "zantiro::FirebaseNotificationService::", "main" }, { "zantiro::ApiConstants::", "main" },
            { "zantiro::exitEventLoopOnTermination", "main" },
            { "zantiro::GuardedApplication::install", "main" } } },
    { " theme", { { "zantiro::AppTheme::applyForSignIn(", "main" } } },
    { "  of which fonts registered", { { "QFontDatabase::addApplicationFont(", "" } } },
    { "  of which the style sheet's text",
        { { "zantiro::(anonymous namespace)::wholeSheet(", "" }, { "zantiro::signInRules(", "" },
            { "zantiro::compactCss(", "zantiro::AppTheme::" } } },
    { "  of which the style sheet set", { { "QApplication::setStyleSheet(", "" } } },
    { " the window (empty) made and shown",
        { { "QMainWindow::QMainWindow(", "main" }, { "QWidget::", "main" },
            { "zantiro::fitWindowToScreen", "main" }, { "zantiro::keepWindowOnScreen", "main" } } },
    { " the sign-in page's widgets", { { "zantiro::MyApp::MyApp(", "main" } } },
    { "  of which the routes registered", { { "zantiro::registerStartFeatures(", "" } } },
    { "  of which the sign-in page built", { { "zantiro::AuthPage::AuthPage(", "" } } },
    { " the bare window's widgets",
        { { "QLineEdit::QLineEdit(", "main" }, { "QLabel::QLabel(", "main" },
            { "QPushButton::QPushButton(", "main" } } },
    { " event loop to the first frame", { { "QApplication::exec(", "main" } } },
    { "  of which painting it", { { "QWidgetRepaintManager::paintAndFlush(", "" } } },
    { "  of which the sign-in picture",
        { { "zantiro::(anonymous namespace)::AuthVisualPane::paintEvent(", "" } } },
    { "fontconfig started (within the rows above)", { { "FcInitLoadConfigAndFonts", "" } } },
};

// The end of the first frame: Qt's backing store puts it on the screen.
bool firstFrameDumped(const std::string& folder)
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.path().extension() == ".1")
            return true;
    return false;
}

std::optional<startup::CallgrindCosts> profile(startup::Desktop& desktop, const std::string& program)
{
    const std::string folder
        = std::filesystem::temp_directory_path() / ("bench_startup_cg." + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const bool reached = desktop.runUntil(
        { "valgrind", "--tool=callgrind", "--compress-strings=no", "--compress-pos=no", "--dump-instr=no",
            "--dump-after=xcb_shm_put_image", "--dump-after=xcb_put_image",
            "--callgrind-out-file=" + folder + "/cg", program },
        &firstFrameDumped, folder, 300);
    std::optional<startup::CallgrindCosts> costs;
    startup::CallgrindCosts read;
    if (reached && read.read(folder + "/cg.1"))
        costs = read;
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return costs;
}

void BM_StartPhases(benchmark::State& state)
{
    startup::Desktop desktop;
    if (!desktop.failure().empty()) {
        state.SkipWithError(desktop.failure().c_str());
        return;
    }
    std::optional<startup::CallgrindCosts> bare;
    std::optional<startup::CallgrindCosts> app;
    for (auto _ : state) {
        bare = profile(desktop, ZANTIRO_BARE_WINDOW);
        app = profile(desktop, ZANTIRO_APP);
    }
    if (!bare || !app) {
        state.SkipWithError("callgrind gave no first frame (is valgrind installed?)");
        return;
    }
    const double m = 1e6;
    state.counters["bare_Minstr"] = double(bare->total()) / m;
    state.counters["app_Minstr"] = double(app->total()) / m;
    state.counters["instr_ratio"] = double(app->total()) / double(bare->total());
    std::printf("\nInstructions until the first frame (callgrind; a call's own and its callees'), M\n");
    std::printf("  %-44s %9s %9s\n", "", "app", "bare");
    for (const Phase& phase : kPhases) {
        std::uint64_t a = 0;
        std::uint64_t b = 0;
        for (const Call& call : phase.calls) {
            a += *call.caller ? app->insideFrom(call.callee, call.caller) : app->inside(call.callee);
            b += *call.caller ? bare->insideFrom(call.callee, call.caller) : bare->inside(call.callee);
        }
        std::printf("  %-44s %9.2f %9.2f\n", phase.label, double(a) / m, double(b) / m);
    }
    std::printf("  %-44s %9.2f %9.2f (%.2fx)\n", "all", double(app->total()) / m, double(bare->total()) / m,
        double(app->total()) / double(bare->total()));
    std::fflush(stdout);
}

} // namespace

BENCHMARK(BM_StartSideBySide)->Iterations(11)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartPhases)->Iterations(1)->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
