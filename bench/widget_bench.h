#pragma once

#include <QApplication>
#include <QByteArray>
#include <QDeadlineTimer>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>

namespace zantiro::bench {

// Milliseconds since `start`, on the steady clock.
inline double msSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// This thread's processor time in milliseconds: what a step cost, whatever else the machine runs.
inline double threadCpuMs()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
}

// Waits until `ready`, handling each event as it comes; false after `limit`. QTest::qWaitFor
// sleeps 10 ms between its rounds, and a step measured in milliseconds would count those sleeps.
template <class Ready>
bool waitUntil(Ready ready, std::chrono::milliseconds limit = std::chrono::milliseconds(10'000))
{
    const QDeadlineTimer deadline(limit);
    // Wakes the wait now and then, so that the limit is seen even when nothing happens.
    QTimer tick;
    tick.start(20);
    while (!ready()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// Runs the registered benchmarks in a widgets application, offscreen unless a platform is set,
// around one `Fixture` built for the whole run and reachable through `current` meanwhile.
template <class Fixture> int runWidgetBenchmarks(int argc, char** argv, Fixture*& current)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The app's modules (its charts, its PDF pages) lie beside its executable in the same build:
    // the pages draw with them as the app does.
    QCoreApplication::addLibraryPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../src/app"));
    benchmark::Initialize(&argc, argv);
    Fixture fixture;
    current = &fixture;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    current = nullptr;
    return 0;
}

} // namespace zantiro::bench
