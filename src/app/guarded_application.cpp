#include "app/guarded_application.h"

#include "core/perf/performance_monitor_service.h"

#include <QDebug>

#include <cstdlib>
#include <exception>

namespace zantiro {

namespace {

void recordCrash(const std::exception_ptr& failure)
{
    PerformanceMonitorService& performance = PerformanceMonitorService::instance();
    // Started, not awaited: the report must not wait for the log.
    performance.recordCrash(PerformanceMonitorService::exceptionTypeName(failure));
}

QString describe(const std::exception_ptr& failure)
{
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
        return false;
    }
}

void GuardedApplication::installTerminateHook()
{
    std::set_terminate([] {
        if (const std::exception_ptr failure = std::current_exception()) {
            recordCrash(failure);
            qCritical().noquote() << "Uncaught error:" << PerformanceMonitorService::exceptionTypeName(failure)
                                  << describe(failure);
        }
        PerformanceMonitorService::instance().flush();
        std::abort();
    });
}

} // namespace zantiro
