#pragma once

// What the document editors' line benches share: an app on the demo administrator with the
// fixture's clock, the time from one add to its painted frame, and the long document against the
// short one in the same run.
#include "support/app_fixture.h"
#include "widget_bench.h"

#include <QTest>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <chrono>

namespace zantiro::bench {

struct EditorApp {
    test::AppFixture app { test::AppFixtureOptions { .manualClock = true } };
    EditorApp() { app.storeDemoAdminToken(); }
};

// Milliseconds from Enter in `field` until `page` is painted again.
inline double enterToFrameMs(QWidget* field, QWidget* page)
{
    const auto start = std::chrono::steady_clock::now();
    QTest::keyClick(field, Qt::Key_Return);
    page->repaint();
    return msSince(start);
}

// One add timed on an editor of 200 lines and one of 10 in turn, each `Editor(app, count)` built
// with its lines first and giving `double addOneLine()`; printed in milliseconds, in 16 ms frames,
// and as the ratio of the long document to the short one.
template <class Editor> void addsLongOverShort(benchmark::State& state, test::AppFixture& app)
{
    Editor shortDocument(app, 10);
    Editor longDocument(app, 200);
    double shortMs = 0;
    double longMs = 0;
    for (auto _ : state) {
        shortMs += shortDocument.addOneLine();
        longMs += longDocument.addOneLine();
    }
    const double n = double(state.iterations());
    state.counters["ms_10_lines"] = shortMs / n;
    state.counters["ms_200_lines"] = longMs / n;
    state.counters["frames16_200_lines"] = longMs / n / 16.0;
    state.counters["ratio_200_over_10"] = longMs / shortMs;
}

} // namespace zantiro::bench
