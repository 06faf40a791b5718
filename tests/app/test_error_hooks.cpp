/*
 * Checks that an exception thrown in a task nobody awaits is written to the performance log as a
 * crash, with the session's id and the exception's type.
 */
#include "app/guarded_application.h"
#include "core/async/fire_and_forget.h"
#include "core/perf/performance_monitor_service.h"
#include "core/platform/clock.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <stdexcept>

using namespace zantiro;

class TstErrorHooks : public QObject {
    Q_OBJECT
private slots:
    void unawaitedTaskErrorIsACrashOfThePerformanceLog();
};

void TstErrorHooks::unawaitedTaskErrorIsACrashOfThePerformanceLog()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    ManualScheduler clock(QDateTime(QDate(2025, 1, 31), QTime(8, 0), Qt::UTC));
    // Only LOCALAPPDATA gets an answer, which points the log at the temporary folder.
    PerformanceMonitorService performance(clock, clock, [&folder](const char* name) {
        return qstrcmp(name, "LOCALAPPDATA") == 0 ? folder.path() : QString();
    });
    performance.init();
    GuardedApplication::installUncaughtAsyncErrorHook(performance);

    // The co_return is not reached, but it makes the lambda a coroutine, so the exception stays in
    // its task instead of leaving the call.
    fireAndForget([]() -> QCoro::Task<> {
        throw std::invalid_argument("no till");
        co_return;
    }());

    QFile log(*performance.logFilePath());
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QByteArray expected = QByteArray(" PERF CRASH sessionId=") + performance.sessionId().toUtf8()
        + " errorType=invalid_argument";
    QVERIFY(log.readAll().contains(expected));
    QVERIFY(test::ownerOnly(log.fileName()));
    QVERIFY(test::ownerOnly(QFileInfo(log.fileName()).absolutePath()));
    // Cleared while the service it was installed with is still alive.
    setUncaughtAsyncErrorHook({});
}

QTEST_GUILESS_MAIN(TstErrorHooks)
#include "support/file_modes.h"
#include "test_error_hooks.moc"
