/*
 * Turns exceptions that reach the application's outer edges into crash records. Three edges feed
 * the same recording: an event handler that throws, std::terminate, and a task nobody awaits. The
 * first two also print the error's type and text here. Only the event path lets the process go on.
 */
#include "app/guarded_application.h"

#include "core/async/fire_and_forget.h"
#include "core/perf/performance_monitor_service.h"

#include <QDebug>

#include <cstdlib>
#include <exception>

namespace zantiro {

namespace {

void recordCrash(PerformanceMonitorService& performance, const std::exception_ptr& failure)
{
    // Started, not awaited: the report must not wait for the log.
    performance.recordCrash(PerformanceMonitorService::exceptionTypeName(failure));
}

void recordCrash(const std::exception_ptr& failure)
{
    recordCrash(PerformanceMonitorService::instance(), failure);
}

QString describe(const std::exception_ptr& failure)
{
    // Rethrowing is the way to read what an exception_ptr holds; the pointer must not be null,
    // which both callers see to.
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

} // namespace

GuardedApplication::GuardedApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        recordCrash(failure);
        qCritical().noquote() << "Uncaught error while handling an event:"
                              << PerformanceMonitorService::exceptionTypeName(failure) << describe(failure);
        // The event counts as not handled.
        return false;
    }
}

void GuardedApplication::installTerminateHook()
{
    std::set_terminate([] {
        // Terminate can also be called with no exception in flight; then there is nothing to
        // record, but the log is still flushed.
        if (const std::exception_ptr failure = std::current_exception()) {
            recordCrash(failure);
            qCritical().noquote() << "Uncaught error:"
                                  << PerformanceMonitorService::exceptionTypeName(failure)
                                  << describe(failure);
        }
        PerformanceMonitorService::instance().flush();
        std::abort();
    });
}

// The hook keeps a reference: `performance` must live as long as the hook may be called.
void GuardedApplication::installUncaughtAsyncErrorHook(PerformanceMonitorService& performance)
{
    setUncaughtAsyncErrorHook(
        [&performance](const std::exception_ptr& failure) { recordCrash(performance, failure); });
}

} // namespace zantiro
