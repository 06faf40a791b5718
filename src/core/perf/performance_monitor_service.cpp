/*
 * Writes performance events as single text lines to a log file, in batches. Events are formatted
 * and queued in memory as they happen; a repeating timer, the application's quit signal and a
 * crash record call flush(), which rotates a full file and then appends the queue. init() has to
 * run before anything reaches the disk, since it chooses the file; until then lines wait in the
 * queue. Actions share a context that sums the HTTP time spent for them, and their end is logged
 * only when they were slow or failed.
 */
#include "core/perf/performance_monitor_service.h"
#include "core/platform/private_files.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUuid>

#include <chrono>
#include <cstdlib>
#include <typeinfo>

#if defined(__GNUG__)
#include <cxxabi.h>
#endif

namespace zantiro {

namespace {

constexpr auto flushInterval = std::chrono::seconds(5);

QString newUuid() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

QString typeName(const std::type_info& type)
{
#if defined(__GNUG__)
    // The demangled name is allocated with malloc, hence std::free as its deleter. If demangling
    // fails, the raw name is used.
    int status = 0;
    const std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    QString name = QString::fromLatin1(status == 0 && demangled ? demangled.get() : type.name());
#else
    QString name = QString::fromLatin1(type.name());
    // Names can start with a keyword here: "class std::runtime_error" loses it now and its
    // qualifier below, which leaves "runtime_error".
    for (const QLatin1String prefix : { QLatin1String("class "), QLatin1String("struct ") }) {
        if (name.startsWith(prefix))
            name.remove(0, prefix.size());
    }
#endif
    // Only the outer name loses its qualifier: "zantiro::Box<std::string>" gives "Box<std::string>".
    const qsizetype templateStart = name.indexOf(QLatin1Char('<'));
    // head is a view into name, so it is no longer used once name is changed.
    const QStringView head = templateStart < 0 ? QStringView(name) : QStringView(name).left(templateStart);
    const qsizetype separator = head.lastIndexOf(QLatin1String("::"));
    if (separator >= 0)
        name.remove(0, separator + 2);
    return name;
}

// Queries and fragments can carry search text or personal data, and a full URL may carry
// credentials: the log keeps only where the request went.
QString loggablePath(const QString& path)
{
    QString out = path;
    // Cut before the search for a scheme, so that "://" or "@" inside a query cannot mislead it.
    for (qsizetype i = 0; i < out.size(); ++i) {
        if (out.at(i) == QLatin1Char('?') || out.at(i) == QLatin1Char('#')) {
            out.truncate(i);
            break;
        }
    }
    const qsizetype scheme = out.indexOf(QLatin1String("://"));
    if (scheme > 0) {
        const qsizetype authorityStart = scheme + 3;
        qsizetype authorityEnd = out.indexOf(QLatin1Char('/'), authorityStart);
        if (authorityEnd < 0)
            authorityEnd = out.size();
        // The last "@" of the authority ends the credentials, and one further along the path is
        // kept. With the authority starting at 8 and "@" at 12, the five characters from 8 to 12
        // go.
        const qsizetype at = out.lastIndexOf(QLatin1Char('@'), authorityEnd - 1);
        if (at >= authorityStart)
            out.remove(authorityStart, at + 1 - authorityStart);
    }
    return out;
}

Clock& systemClock()
{
    static SystemClock clock;
    return clock;
}

Scheduler& timerScheduler()
{
    static TimerScheduler scheduler;
    return scheduler;
}

} // namespace

PerformanceMonitorService& PerformanceMonitorService::instance()
{
    // The clock and the scheduler are completed while this object is being constructed, so they
    // are destroyed after it at exit.
    static PerformanceMonitorService service;
    return service;
}

PerformanceMonitorService::PerformanceMonitorService()
    : PerformanceMonitorService(systemClock(), timerScheduler())
{
}

// Clock and scheduler stay owned by the caller and must outlive the service. An empty lookup falls
// back to the process environment.
PerformanceMonitorService::PerformanceMonitorService(
    Clock& clock, Scheduler& scheduler, EnvironmentLookup environment)
    : m_clock(&clock)
    , m_scheduler(&scheduler)
    , m_environment(
          environment ? std::move(environment) : [](const char* name) { return qEnvironmentVariable(name); })
    , m_timerContext(std::make_unique<QObject>())
    , m_sessionId(newUuid())
{
}

PerformanceMonitorService::~PerformanceMonitorService() = default;

void PerformanceMonitorService::init()
{
    if (m_initialised)
        return;
    m_initialised = true;
    // Queued before the file is known; the line waits for the first flush.
    _queueEvent(QStringLiteral("SESSION_START"), {});
    m_logFile = _prepareLogFile();
    _scheduleFlush();
    // The lines of the last five seconds would otherwise be lost at every ordinary end.
    if (QCoreApplication* app = QCoreApplication::instance())
        QObject::connect(app, &QCoreApplication::aboutToQuit, m_timerContext.get(), [this] { flush(); });
}

std::optional<QString> PerformanceMonitorService::logFolderFor(const QString& localAppData)
{
    // A blank value counts as unset, and any other is used as given, without trimming.
    const QString base = localAppData.trimmed().isEmpty()
        ? QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        : localAppData;
    // Without a base folder the log would land in the working directory.
    if (base.isEmpty())
        return std::nullopt;
    return QDir(base).filePath(QStringLiteral("Zantiro/logs"));
}

std::optional<QString> PerformanceMonitorService::_prepareLogFile() const
{
    const std::optional<QString> folder = logFolderFor(m_environment("LOCALAPPDATA"));
    // Without a file flush() writes nothing, and the queue keeps the newest lines up to its cap.
    if (!folder || !makePrivateFolder(*folder))
        return std::nullopt;
    return QDir(*folder).filePath(QStringLiteral("performance.log"));
}

void PerformanceMonitorService::_scheduleFlush()
{
    // Each call arms the next one only after its flush has ended, so the pause is counted from
    // there.
    m_scheduler->schedule(flushInterval, m_timerContext.get(), [this] {
        flush();
        _scheduleFlush();
    });
}

void PerformanceMonitorService::_enqueue(const QString& line)
{
    // A full queue gives up its oldest line, which bounds memory while the file cannot be written.
    if (m_queue.size() >= maxQueuedLines)
        m_queue.removeFirst();
    m_queue.append(line);
}

void PerformanceMonitorService::_queueEvent(const QString& event, const QList<PerfField>& fields)
{
    QList<PerfField> all { { QStringLiteral("sessionId"), m_sessionId } };
    all.append(fields);
    _enqueue(formatEvent(m_clock->now(), event, all));
}

QString PerformanceMonitorService::formatEvent(
    const QDateTime& at, const QString& event, const QList<PerfField>& fields)
{
    // QDateTime holds milliseconds only, so the optional microseconds never appear.
    QString line = at.toUTC().toString(Qt::ISODateWithMs) + QLatin1String(" PERF ") + event;
    for (const auto& [name, value] : fields) {
        // A field without a value is left out, name included: a=1 followed by an empty b gives "
        // a=1" and no trace of b.
        if (!value)
            continue;
        QString text = *value;
        // One event per line, whatever a value holds.
        text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        line += QLatin1Char(' ') + name + QLatin1Char('=') + text;
    }
    return line;
}

QString PerformanceMonitorService::statusName(PerfStatus status)
{
    switch (status) {
    case PerfStatus::ok:
        return QStringLiteral("OK");
    case PerfStatus::slow:
        return QStringLiteral("SLOW");
    case PerfStatus::error:
        return QStringLiteral("ERROR");
    case PerfStatus::timeout:
        return QStringLiteral("TIMEOUT");
    }
    // Reached only by a value outside the enumeration, which is counted as an error.
    return QStringLiteral("ERROR");
}

// Names must match exactly; any other action is allowed 1000 ms.
qint64 PerformanceMonitorService::slowThresholdMs(const QString& actionName)
{
    if (actionName == QLatin1String("search_product"))
        return 700;
    if (actionName == QLatin1String("add_to_cart"))
        return 800;
    if (actionName == QLatin1String("validate_sale"))
        return 1500;
    if (actionName == QLatin1String("print_ticket"))
        return 3000;
    return 1000;
}

QString PerformanceMonitorService::exceptionTypeName(const std::exception_ptr& failure)
{
    if (failure) {
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& e) {
            // typeid looks through the base reference, so this names the class that was thrown and
            // not std::exception.
            return typeName(typeid(e));
        } catch (...) {
        }
    }
    // Stands for a null pointer and for thrown values not derived from std::exception.
    return QStringLiteral("unknown");
}

std::optional<QString> PerformanceMonitorService::currentActionId(const PerfAction& action)
{
    if (!action)
        return std::nullopt;
    return action->actionId;
}

PerfAction PerformanceMonitorService::_startAction() const
{
    auto action = std::make_shared<PerfActionContext>();
    action->actionId = newUuid();
    return action;
}

void PerformanceMonitorService::_endAction(const QString& actionName, const PerfActionContext& action,
    const QDateTime& started, const std::optional<QString>& errorType)
{
    const qint64 totalMs = started.msecsTo(m_clock->now());
    // Reaching the limit exactly is not slow: validate_sale is dropped at 1500 ms and logged at
    // 1501 ms. A failure is logged whatever its time.
    if (!errorType && totalMs <= slowThresholdMs(actionName))
        return;
    _queueEvent(QStringLiteral("ACTION_END"),
        {
            { QStringLiteral("actionId"), action.actionId },
            { QStringLiteral("actionName"), actionName },
            { QStringLiteral("totalMs"), QString::number(totalMs) },
            { QStringLiteral("httpTotalMs"), QString::number(action.httpMs) },
            { QStringLiteral("status"), statusName(errorType ? PerfStatus::error : PerfStatus::slow) },
            { QStringLiteral("errorType"), errorType },
        });
}

void PerformanceMonitorService::recordHttpDuration(qint64 ms, const PerfAction& action)
{
    // A plain sum over requests, so requests that overlap can bring httpTotalMs above totalMs.
    if (action)
        action->httpMs += ms;
}

void PerformanceMonitorService::recordHttpError(const QString& errorType, qint64 ms, const QString& path,
    const QString& requestId, PerfStatus status, const PerfAction& action)
{
    const std::optional<QString> actionId = currentActionId(action);
    // The failed request's time is added here, so a caller that also passes it to
    // recordHttpDuration() counts it twice.
    recordHttpDuration(ms, action);
    _queueEvent(QStringLiteral("HTTP_ERROR"),
        {
            { QStringLiteral("actionId"), actionId },
            { QStringLiteral("requestId"), requestId },
            { QStringLiteral("path"), loggablePath(path) },
            { QStringLiteral("httpMs"), QString::number(ms) },
            { QStringLiteral("status"), statusName(status) },
            { QStringLiteral("errorType"), errorType },
        });
}

QCoro::Task<> PerformanceMonitorService::recordCrash(QString errorType)
{
    _queueEvent(QStringLiteral("CRASH"), { { QStringLiteral("errorType"), errorType } });
    // Written at once, because the process may not live until the next timed flush.
    flush();
    co_return;
}

// Tells whether the log may be appended to, not whether it was rotated: a missing or small file
// also gives true.
bool PerformanceMonitorService::_rotateIfNeeded()
{
    const QFileInfo log(*m_logFile);
    if (!log.exists() || log.size() < maxLogSize)
        return true;
    const QString backup = *m_logFile + QLatin1String(".bak");
    // One backup is kept. The old one must go first, since QFile::rename does not overwrite an
    // existing file.
    if (QFile::exists(backup) && !QFile::remove(backup))
        return false;
    // The next append creates the fresh file.
    return QFile::rename(*m_logFile, backup);
}

void PerformanceMonitorService::flush()
{
    // m_flushing turns away a flush entered from within another.
    if (m_flushing || m_queue.isEmpty() || !m_logFile)
        return;
    m_flushing = true;
    // A failed rotation keeps the lines for the next flush.
    if (_rotateIfNeeded()) {
        // The queue is emptied before the write, so no line is written twice.
        const QStringList lines = std::exchange(m_queue, {});
        // A failed write loses these lines: logging must never get in the application's way.
        QFile file(*m_logFile);
        if (file.open(QIODevice::WriteOnly | QIODevice::Append)) {
            keepPrivate(file);
            // The closing line break makes the next batch start on a line of its own.
            file.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
        }
    }
    m_flushing = false;
}

} // namespace zantiro
