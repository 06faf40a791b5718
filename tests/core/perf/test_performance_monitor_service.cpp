#include "core/network/api_error.h"
#include "core/perf/performance_monitor_service.h"
#include "core/platform/clock.h"
#include "support/await_task.h"

#include <QCoroSignal>
#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <chrono>
#include <stdexcept>

using namespace zantiro;
using namespace std::chrono_literals;

namespace {

// What a tracked action waits on, so the test decides when it ends.
class Gate : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void opened();
};

const QDateTime utcStart(QDate(2025, 1, 31), QTime(8, 15, 1, 311), Qt::UTC);

PerformanceMonitorService::EnvironmentLookup localAppData(const QString& value)
{
    return [value](const char* name) { return qstrcmp(name, "LOCALAPPDATA") == 0 ? value : QString(); };
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Runs a tracked action that takes ms on the manual clock.
void runTimed(PerformanceMonitorService& perf, ManualScheduler& clock, const QString& name, qint64 ms)
{
    Gate gate;
    auto task = perf.trackAction<int>(name, [&gate](PerfAction) -> QCoro::Task<int> {
        co_await qCoro(&gate, &Gate::opened);
        co_return 1;
    });
    clock.advance(std::chrono::milliseconds(ms));
    Q_EMIT gate.opened();
    test::awaitTask(std::move(task));
}

[[noreturn]] void throwKind(const QString& kind)
{
    if (kind == QLatin1String("api"))
        throw ApiError(std::nullopt, std::nullopt, 404, std::nullopt, std::nullopt, std::nullopt);
    if (kind == QLatin1String("runtime"))
        throw std::runtime_error("boom");
    throw 42;
}

// How the caller saw a failure: its own type and contents.
QString describe(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const ApiError& e) {
        return QStringLiteral("ApiError %1").arg(e.status().value_or(0));
    } catch (const std::runtime_error& e) {
        return QStringLiteral("runtime_error %1").arg(QString::fromLatin1(e.what()));
    } catch (int value) {
        return QStringLiteral("int %1").arg(value);
    } catch (...) {
        return QStringLiteral("other");
    }
}

// Sets an environment variable for one test and puts the old value back.
class EnvGuard {
public:
    EnvGuard(const char* name, const QByteArray& value)
        : m_name(name)
        , m_had(qEnvironmentVariableIsSet(name))
        , m_old(qgetenv(name))
    {
        qputenv(name, value);
    }
    ~EnvGuard()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};

} // namespace

class TestPerformanceMonitorService : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void formatEvent_data();
    void formatEvent();
    void slowThresholds_data();
    void slowThresholds();
    void slowLineExact();
    void failingAction_data();
    void failingAction();
    void overlappingActionsKeepTheirOwnHttpTime();
    void httpError_data();
    void httpError();
    void queueKeepsNewest500();
    void periodicFlushAndSingleInit();
    void crashIsWrittenAtOnce();
    void rotation_data();
    void rotation();
    void folderFailureLeavesLoggingOff();
    void logFolder_data();
    void logFolder();
};

void TestPerformanceMonitorService::formatEvent_data()
{
    QTest::addColumn<QDateTime>("at");
    QTest::addColumn<QList<PerfField>>("fields");
    QTest::addColumn<QString>("expected");

    QTest::newRow("utc, missing field left out")
        << QDateTime(QDate(2025, 1, 31), QTime(8, 15, 2, 123), Qt::UTC)
        << QList<PerfField> { { QStringLiteral("a"), QStringLiteral("1") },
               { QStringLiteral("b"), std::nullopt }, { QStringLiteral("c"), QStringLiteral("x y") } }
        << QStringLiteral("2025-01-31T08:15:02.123Z PERF EV a=1 c=x y");
    QTest::newRow("offset time written in utc")
        << QDateTime(QDate(2025, 1, 1), QTime(0, 30), Qt::OffsetFromUTC, 3600)
        << QList<PerfField> { { QStringLiteral("a"), QString() } }
        << QStringLiteral("2024-12-31T23:30:00.000Z PERF EV a=");
    QTest::newRow("line breaks cannot start a fake line")
        << QDateTime(QDate(2025, 1, 31), QTime(8, 0), Qt::UTC)
        << QList<PerfField> { { QStringLiteral("a"), QStringLiteral("x\r\n2025 PERF CRASH") } }
        << QStringLiteral("2025-01-31T08:00:00.000Z PERF EV a=x  2025 PERF CRASH");
}

void TestPerformanceMonitorService::formatEvent()
{
    QFETCH(QDateTime, at);
    QFETCH(QList<PerfField>, fields);
    QFETCH(QString, expected);
    QCOMPARE(PerformanceMonitorService::formatEvent(at, QStringLiteral("EV"), fields), expected);
}

void TestPerformanceMonitorService::slowThresholds_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<bool>("slow");

    QTest::newRow("search 650") << QStringLiteral("search_product") << qint64(650) << false;
    QTest::newRow("search 700") << QStringLiteral("search_product") << qint64(700) << false;
    QTest::newRow("search 701") << QStringLiteral("search_product") << qint64(701) << true;
    QTest::newRow("cart 800") << QStringLiteral("add_to_cart") << qint64(800) << false;
    QTest::newRow("cart 801") << QStringLiteral("add_to_cart") << qint64(801) << true;
    QTest::newRow("sale 1500") << QStringLiteral("validate_sale") << qint64(1500) << false;
    QTest::newRow("sale 1501") << QStringLiteral("validate_sale") << qint64(1501) << true;
    QTest::newRow("print 2999") << QStringLiteral("print_ticket") << qint64(2999) << false;
    QTest::newRow("print 3000") << QStringLiteral("print_ticket") << qint64(3000) << false;
    QTest::newRow("print 3001") << QStringLiteral("print_ticket") << qint64(3001) << true;
    QTest::newRow("other 1000") << QStringLiteral("open_drawer") << qint64(1000) << false;
    QTest::newRow("other 1001") << QStringLiteral("open_drawer") << qint64(1001) << true;
}

void TestPerformanceMonitorService::slowThresholds()
{
    QFETCH(QString, name);
    QFETCH(qint64, ms);
    QFETCH(bool, slow);

    ManualScheduler clock(utcStart);
    PerformanceMonitorService perf(clock, clock);
    runTimed(perf, clock, name, ms);

    if (!slow) {
        QCOMPARE(perf.queuedLines(), QStringList());
        return;
    }
    QCOMPARE(perf.queuedLines().size(), 1);
    const QString line = perf.queuedLines().first();
    QVERIFY2(line.contains(
                 QStringLiteral(" actionName=%1 totalMs=%2 httpTotalMs=0 status=SLOW").arg(name).arg(ms)),
        qPrintable(line));
    QVERIFY(line.endsWith(QLatin1String("status=SLOW")));
}

void TestPerformanceMonitorService::slowLineExact()
{
    ManualScheduler clock(utcStart);
    PerformanceMonitorService perf(clock, clock);
    QCOMPARE(QUuid::fromString(perf.sessionId()).version(), QUuid::Random);

    Gate gate;
    PerfAction seen;
    auto task = perf.trackAction<QString>(
        QStringLiteral("search_product"), [&](PerfAction action) -> QCoro::Task<QString> {
            seen = action;
            co_await qCoro(&gate, &Gate::opened);
            co_return QStringLiteral("found");
        });
    QVERIFY(seen);
    perf.recordHttpDuration(640, seen);
    clock.advance(812ms);
    Q_EMIT gate.opened();
    QCOMPARE(test::awaitTask(std::move(task)), QStringLiteral("found"));

    QCOMPARE(perf.queuedLines(),
        QStringList { QStringLiteral("2025-01-31T08:15:02.123Z PERF ACTION_END sessionId=%1 actionId=%2 "
                                     "actionName=search_product totalMs=812 httpTotalMs=640 status=SLOW")
                          .arg(perf.sessionId(), seen->actionId) });
    QVERIFY(seen->actionId != perf.sessionId());
}

void TestPerformanceMonitorService::failingAction_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("errorType");
    QTest::addColumn<QString>("callerSees");

    QTest::newRow("api error") << QStringLiteral("api") << QStringLiteral("ApiError")
                               << QStringLiteral("ApiError 404");
    QTest::newRow("std error") << QStringLiteral("runtime") << QStringLiteral("runtime_error")
                               << QStringLiteral("runtime_error boom");
    QTest::newRow("non-std") << QStringLiteral("int") << QStringLiteral("unknown")
                             << QStringLiteral("int 42");
}

void TestPerformanceMonitorService::failingAction()
{
    QFETCH(QString, kind);
    QFETCH(QString, errorType);
    QFETCH(QString, callerSees);

    ManualScheduler clock(utcStart);
    PerformanceMonitorService perf(clock, clock);
    Gate gate;
    PerfAction seen;
    // Fast, so only the failure makes it worth a line.
    auto task
        = perf.trackAction<void>(QStringLiteral("validate_sale"), [&](PerfAction action) -> QCoro::Task<> {
              seen = action;
              co_await qCoro(&gate, &Gate::opened);
              throwKind(kind);
          });
    perf.recordHttpDuration(30, seen);
    clock.advance(40ms);
    Q_EMIT gate.opened();

    std::exception_ptr failure;
    try {
        test::awaitTask(std::move(task));
    } catch (...) {
        failure = std::current_exception();
    }
    QVERIFY(failure);
    QCOMPARE(describe(failure), callerSees);
    QCOMPARE(perf.queuedLines().size(), 1);
    QVERIFY2(perf.queuedLines().first().endsWith(QStringLiteral(
                 " PERF ACTION_END sessionId=%1 actionId=%2 actionName=validate_sale totalMs=40 "
                 "httpTotalMs=30 status=ERROR errorType=%3")
                                                     .arg(perf.sessionId(), seen->actionId, errorType)),
        qPrintable(perf.queuedLines().first()));
}

void TestPerformanceMonitorService::overlappingActionsKeepTheirOwnHttpTime()
{
    ManualScheduler clock(utcStart);
    PerformanceMonitorService perf(clock, clock);
    Gate gateA;
    Gate gateB;
    PerfAction a;
    PerfAction b;
    auto taskA
        = perf.trackAction<int>(QStringLiteral("search_product"), [&](PerfAction action) -> QCoro::Task<int> {
              a = action;
              co_await qCoro(&gateA, &Gate::opened);
              co_return 7;
          });
    auto taskB
        = perf.trackAction<void>(QStringLiteral("validate_sale"), [&](PerfAction action) -> QCoro::Task<> {
              b = action;
              co_await qCoro(&gateB, &Gate::opened);
          });
    QVERIFY(a && b);
    QVERIFY(a->actionId != b->actionId);
    QCOMPARE(PerformanceMonitorService::currentActionId(a), std::optional<QString>(a->actionId));
    QCOMPARE(PerformanceMonitorService::currentActionId(nullptr), std::nullopt);

    perf.recordHttpDuration(300, a);
    perf.recordHttpDuration(200, b);
    perf.recordHttpDuration(100, a);
    perf.recordHttpDuration(5000, nullptr);
    clock.advance(2000ms);
    Q_EMIT gateB.opened();
    test::awaitTask(std::move(taskB));
    clock.advance(10ms);
    Q_EMIT gateA.opened();
    QCOMPARE(test::awaitTask(std::move(taskA)), 7);

    const QStringList lines = perf.queuedLines();
    QCOMPARE(lines.size(), 2);
    QVERIFY2(
        lines[0].contains(QStringLiteral("actionId=%1 actionName=validate_sale totalMs=2000 httpTotalMs=200 ")
                              .arg(b->actionId)),
        qPrintable(lines[0]));
    QVERIFY2(lines[1].contains(
                 QStringLiteral("actionId=%1 actionName=search_product totalMs=2010 httpTotalMs=400 ")
                     .arg(a->actionId)),
        qPrintable(lines[1]));
}

void TestPerformanceMonitorService::httpError_data()
{
    QTest::addColumn<bool>("inAction");
    QTest::addColumn<QString>("errorType");
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("requestId");
    QTest::addColumn<PerfStatus>("status");
    QTest::addColumn<QString>("expected");

    QTest::newRow("timeout in an action")
        << true << QStringLiteral("connectionTimeout") << qint64(10000) << QStringLiteral("/produits/search")
        << QStringLiteral("r-1") << PerfStatus::timeout
        << QStringLiteral("actionId=act-1 requestId=r-1 path=/produits/search httpMs=10000 status=TIMEOUT "
                          "errorType=connectionTimeout");
    QTest::newRow("404 outside any action")
        << false << QStringLiteral("badResponse") << qint64(35) << QStringLiteral("/clients/9")
        << QStringLiteral("r-2") << PerfStatus::error
        << QStringLiteral("requestId=r-2 path=/clients/9 httpMs=35 status=ERROR errorType=badResponse");
    QTest::newRow("refused before the request hook")
        << false << QStringLiteral("unknown") << qint64(0) << QStringLiteral("/ventes")
        << QStringLiteral("unknown") << PerfStatus::error
        << QStringLiteral("requestId=unknown path=/ventes httpMs=0 status=ERROR errorType=unknown");
    QTest::newRow("query dropped")
        << false << QStringLiteral("badResponse") << qint64(12)
        << QStringLiteral("/produits/search?q=dupont&page=0") << QStringLiteral("r-3") << PerfStatus::error
        << QStringLiteral("requestId=r-3 path=/produits/search httpMs=12 status=ERROR errorType=badResponse");
    QTest::newRow("full url without credentials or query")
        << false << QStringLiteral("connectionError") << qint64(3)
        << QStringLiteral("https://user:secret@api.example.com:8443/api/v1/x?token=abc#top")
        << QStringLiteral("r-4") << PerfStatus::error
        << QStringLiteral("requestId=r-4 path=https://api.example.com:8443/api/v1/x httpMs=3 status=ERROR "
                          "errorType=connectionError");
}

void TestPerformanceMonitorService::httpError()
{
    QFETCH(bool, inAction);
    QFETCH(QString, errorType);
    QFETCH(qint64, ms);
    QFETCH(QString, path);
    QFETCH(QString, requestId);
    QFETCH(PerfStatus, status);
    QFETCH(QString, expected);

    ManualScheduler clock(utcStart);
    PerformanceMonitorService perf(clock, clock);
    PerfAction action;
    if (inAction) {
        action = std::make_shared<PerfActionContext>();
        action->actionId = QStringLiteral("act-1");
        action->httpMs = 5;
    }
    perf.recordHttpError(errorType, ms, path, requestId, status, action);

    QCOMPARE(perf.queuedLines(),
        QStringList {
            QStringLiteral("2025-01-31T08:15:01.311Z PERF HTTP_ERROR sessionId=%1 ").arg(perf.sessionId())
            + expected });
    if (action)
        QCOMPARE(action->httpMs, 5 + ms);
}

void TestPerformanceMonitorService::queueKeepsNewest500()
{
    ManualScheduler clock(utcStart);
    PerformanceMonitorService perf(clock, clock);
    for (int i = 0; i < 600; ++i) {
        perf.recordHttpError(QStringLiteral("badResponse"), 1, QStringLiteral("/x"),
            QStringLiteral("r-%1").arg(i), PerfStatus::error, nullptr);
    }
    const QStringList lines = perf.queuedLines();
    QCOMPARE(lines.size(), 500);
    QVERIFY(lines.first().contains(QLatin1String(" requestId=r-100 ")));
    QVERIFY(lines.last().contains(QLatin1String(" requestId=r-599 ")));
}

void TestPerformanceMonitorService::periodicFlushAndSingleInit()
{
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    ManualScheduler clock(utcStart);
    PerformanceMonitorService perf(clock, clock, localAppData(tmp.path()));
    QCOMPARE(perf.logFilePath(), std::nullopt);
    perf.init();

    const QString logFile = QDir(tmp.path()).filePath(QStringLiteral("Zantiro/logs/performance.log"));
    QCOMPARE(perf.logFilePath(), std::optional<QString>(logFile));
    const QString sessionLine
        = QStringLiteral("2025-01-31T08:15:01.311Z PERF SESSION_START sessionId=%1").arg(perf.sessionId());
    QCOMPARE(perf.queuedLines(), QStringList { sessionLine });

    clock.advance(4999ms);
    QVERIFY(!QFileInfo::exists(logFile));
    clock.advance(1ms);
    QCOMPARE(readAll(logFile), (sessionLine + QLatin1Char('\n')).toUtf8());
    QVERIFY(perf.queuedLines().isEmpty());

    perf.init();
    QVERIFY(perf.queuedLines().isEmpty());
    QCOMPARE(clock.pendingCount(), 1);

    perf.recordHttpError(QStringLiteral("badResponse"), 9, QStringLiteral("/a"), QStringLiteral("r"),
        PerfStatus::error, nullptr);
    perf.recordHttpError(QStringLiteral("badResponse"), 9, QStringLiteral("/b"), QStringLiteral("r"),
        PerfStatus::error, nullptr);
    clock.advance(5000ms);
    const QList<QByteArray> written = readAll(logFile).split('\n');
    QCOMPARE(written.size(), 4); // three lines and the final newline
    QVERIFY(written[1].contains(" path=/a "));
    QVERIFY(written[2].contains(" path=/b "));
    QVERIFY(written[3].isEmpty());
    QCOMPARE(clock.pendingDelays(), std::vector<std::chrono::milliseconds> { 5000ms });
}

void TestPerformanceMonitorService::crashIsWrittenAtOnce()
{
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    ManualScheduler clock(utcStart);
    PerformanceMonitorService perf(clock, clock, localAppData(tmp.path()));
    perf.init();
    test::awaitTask(perf.recordCrash(QStringLiteral("StateError")));

    const QList<QByteArray> written = readAll(*perf.logFilePath()).split('\n');
    QCOMPARE(written.size(), 3);
    QVERIFY(written[0].contains(" PERF SESSION_START "));
    QCOMPARE(written[1],
        QStringLiteral("2025-01-31T08:15:01.311Z PERF CRASH sessionId=%1 errorType=StateError")
            .arg(perf.sessionId())
            .toUtf8());
    QVERIFY(perf.queuedLines().isEmpty());
}

void TestPerformanceMonitorService::rotation_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("rotated");

    QTest::newRow("at the limit") << PerformanceMonitorService::maxLogSize << true;
    QTest::newRow("one byte under") << PerformanceMonitorService::maxLogSize - 1 << false;
}

void TestPerformanceMonitorService::rotation()
{
    QFETCH(qint64, size);
    QFETCH(bool, rotated);

    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    // The real environment lookup this time.
    const EnvGuard env("LOCALAPPDATA", QFile::encodeName(tmp.path()));
    const QString folder = QDir(tmp.path()).filePath(QStringLiteral("Zantiro/logs"));
    QVERIFY(QDir().mkpath(folder));
    const QString logFile = QDir(folder).filePath(QStringLiteral("performance.log"));
    const QString backup = logFile + QLatin1String(".bak");
    {
        QFile old(logFile);
        QVERIFY(old.open(QIODevice::WriteOnly));
        QCOMPARE(old.write(QByteArray(size, 'x')), size);
        QFile olderBackup(backup);
        QVERIFY(olderBackup.open(QIODevice::WriteOnly));
        olderBackup.write("older");
    }

    ManualScheduler clock(utcStart);
    PerformanceMonitorService perf(clock, clock);
    perf.init();
    QCOMPARE(perf.logFilePath(), std::optional<QString>(logFile));
    const QByteArray line = (perf.queuedLines().first() + QLatin1Char('\n')).toUtf8();
    perf.flush();

    if (rotated) {
        QCOMPARE(QFileInfo(backup).size(), size);
        QCOMPARE(readAll(logFile), line);
    } else {
        QCOMPARE(readAll(backup), QByteArray("older"));
        QCOMPARE(QFileInfo(logFile).size(), size + line.size());
        QVERIFY(readAll(logFile).endsWith(line));
    }
}

void TestPerformanceMonitorService::folderFailureLeavesLoggingOff()
{
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QString blocker = QDir(tmp.path()).filePath(QStringLiteral("blocker"));
    {
        QFile file(blocker);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    ManualScheduler clock(utcStart);
    PerformanceMonitorService perf(clock, clock, localAppData(blocker));
    perf.init();
    QCOMPARE(perf.logFilePath(), std::nullopt);

    clock.advance(5000ms);
    test::awaitTask(perf.recordCrash(QStringLiteral("StateError")));
    QCOMPARE(perf.queuedLines().size(), 2);
    QVERIFY(perf.queuedLines()[0].contains(QLatin1String(" PERF SESSION_START ")));
    QVERIFY(perf.queuedLines()[1].contains(QLatin1String(" PERF CRASH ")));
    // The timer keeps running; it simply has nowhere to write.
    QCOMPARE(clock.pendingCount(), 1);
    QVERIFY(QFileInfo(blocker).isFile());
}

void TestPerformanceMonitorService::logFolder_data()
{
    QTest::addColumn<QString>("localAppData");
    QTest::addColumn<QString>("expected");

    const QString fallback = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    QTest::newRow("set") << QStringLiteral("/home/u/Local") << QStringLiteral("/home/u/Local/Zantiro/logs");
    QTest::newRow("absent") << QString() << fallback + QLatin1String("/Zantiro/logs");
    QTest::newRow("blank") << QStringLiteral("  ") << fallback + QLatin1String("/Zantiro/logs");
}

void TestPerformanceMonitorService::logFolder()
{
    QFETCH(QString, localAppData);
    QFETCH(QString, expected);
    QCOMPARE(PerformanceMonitorService::logFolderFor(localAppData), std::optional<QString>(expected));
}

QTEST_GUILESS_MAIN(TestPerformanceMonitorService)
#include "test_performance_monitor_service.moc"
