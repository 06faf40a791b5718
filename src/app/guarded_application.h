#pragma once

#include <QApplication>

namespace zantiro {

class PerformanceMonitorService;

// Qt's hook for errors raised while it delivers events: an exception escaping a handler is
// recorded as a crash of the performance log, then reported on the console, instead of ending
// the process.
class GuardedApplication : public QApplication {
public:
    GuardedApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // For failures that nothing catches (std::terminate): records the crash, writes it out at
    // once, then lets the default termination follow.
    static void installTerminateHook();
    // For errors escaping a task nobody awaits (fireAndForget, startTask): records the crash in
    // `performance`; the error is then printed.
    static void installUncaughtAsyncErrorHook(PerformanceMonitorService& performance);
};

} // namespace zantiro
