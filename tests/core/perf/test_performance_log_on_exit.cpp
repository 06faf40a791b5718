// The performance log keeps the lines queued before the process ends: run as a child process
// ("--child <mode> <folder>"), this test's own executable logs a line and is then ended.
#include "core/perf/performance_monitor_service.h"
#include "core/platform/clock.h"
#include "core/platform/termination_signal.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>

#if defined(Q_OS_UNIX)
#include <csignal>

#include <unistd.h>
#endif

using namespace zantiro;

namespace {

QString logOf(const QString& folder)
{
    QFile file(folder + QStringLiteral("/Zantiro/logs/performance.log"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Modes: "quit" ends its event loop itself; "guarded" waits for a signal with the termination
// handler installed, "unguarded" without it; "stuck" installs it and then never runs its loop.
int runChild(const QString& mode, const QString& folder)
{
    // A manual clock: the periodic flush never runs, only the one at the end can write.
    ManualScheduler clock;
    PerformanceMonitorService perf(clock, clock,
        [folder](const char* name) { return qstrcmp(name, "LOCALAPPDATA") == 0 ? folder : QString(); });
    perf.init();
    perf.recordHttpError(QStringLiteral("badResponse"), 12, QStringLiteral("/api/products"),
        QStringLiteral("req-1"), PerfStatus::error, nullptr);
    if (mode != QLatin1String("unguarded"))
        exitEventLoopOnTermination();
    if (mode == QLatin1String("quit")) {
        QTimer::singleShot(0, QCoreApplication::instance(), [] { QCoreApplication::quit(); });
    } else {
        std::fputs("ready\n", stdout);
        std::fflush(stdout);
    }
#if defined(Q_OS_UNIX)
    if (mode == QLatin1String("stuck")) {
        char byte = 0;
        // Blocks for good: the parent never writes to this pipe.
        while (::read(STDIN_FILENO, &byte, 1) != 0) { }
    }
#endif
    return QCoreApplication::exec();
}

} // namespace

class TestPerformanceLogOnExit : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void queuedLinesReachTheDisk_data();
    void queuedLinesReachTheDisk();
    void secondSignalEndsAStuckProcess();
};

void TestPerformanceLogOnExit::queuedLinesReachTheDisk_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("signalNumber");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<bool>("flushed");

    QTest::newRow("quit") << "quit" << 0 << 0 << true;
#if defined(Q_OS_UNIX)
    QTest::newRow("SIGTERM") << "guarded" << int(SIGTERM) << 128 + SIGTERM << true;
    QTest::newRow("SIGINT") << "guarded" << int(SIGINT) << 128 + SIGINT << true;
    // Shows what the handler is for: without it the signal ends the process with its queue.
    QTest::newRow("SIGTERM without the handler") << "unguarded" << int(SIGTERM) << -1 << false;
#endif
}

void TestPerformanceLogOnExit::queuedLinesReachTheDisk()
{
    QFETCH(QString, mode);
    QFETCH(int, signalNumber);
    QFETCH(int, exitCode);
    QFETCH(bool, flushed);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), { QStringLiteral("--child"), mode, folder.path() });
    QVERIFY(child.waitForStarted());
    QByteArray out;
    if (signalNumber != 0)
        QTRY_VERIFY_WITH_TIMEOUT((out += child.readAllStandardOutput()).contains("ready"), 10000);
#if defined(Q_OS_UNIX)
    if (signalNumber != 0)
        QCOMPARE(::kill(pid_t(child.processId()), signalNumber), 0);
#endif
    QVERIFY(child.waitForFinished(10000));

    if (exitCode < 0) {
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    } else {
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), exitCode);
    }
    const QString log = logOf(folder.path());
    QCOMPARE(log.contains(QLatin1String(" PERF SESSION_START ")), flushed);
    QCOMPARE(log.contains(QLatin1String(" PERF HTTP_ERROR ")), flushed);
    if (flushed) {
        QVERIFY(log.contains(QLatin1String("requestId=req-1 path=/api/products httpMs=12 status=ERROR")));
        QVERIFY(log.endsWith(QLatin1Char('\n')));
    }
}

void TestPerformanceLogOnExit::secondSignalEndsAStuckProcess()
{
#if defined(Q_OS_UNIX)
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
        { QStringLiteral("--child"), QStringLiteral("stuck"), folder.path() });
    QVERIFY(child.waitForStarted());
    const pid_t pid = pid_t(child.processId());
    QByteArray out;
    QTRY_VERIFY_WITH_TIMEOUT((out += child.readAllStandardOutput()).contains("ready"), 10000);
    // The first signal only wakes a loop that never runs; a later one must still end the process.
    // The state is read first: a child already reaped is never sent anything.
    QTRY_VERIFY_WITH_TIMEOUT(child.state() == QProcess::NotRunning || (::kill(pid, SIGTERM), false), 10000);
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);
#else
    QSKIP("signals are a Unix matter");
#endif
}

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc == 4 && qstrcmp(argv[1], "--child") == 0)
        return runChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    TestPerformanceLogOnExit test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_performance_log_on_exit.moc"
