#pragma once

#include "core/platform/clock.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace zantiro {

enum class PerfStatus { ok, slow, error, timeout };

// The ambient context of one tracked action. Coroutines resume later from the event loop, so a
// thread-local cannot carry it: the tracked action receives this handle and passes it down to the
// requests it makes (they copy it into their request options).
struct PerfActionContext {
    QString actionId;
    qint64 httpMs = 0; // the _HttpAccumulator
};
using PerfAction = std::shared_ptr<PerfActionContext>;

// One "name=value" of a log line; a field without a value is left out of the line.
using PerfField = std::pair<QString, std::optional<QString>>;

// The local log of what is slow or failing, for support to read on the shop's computer.
// Lines are queued and appended in batches; logging never disturbs the application.
class PerformanceMonitorService {
public:
    using EnvironmentLookup = std::function<QString(const char* name)>;

    static constexpr qint64 maxLogSize = 5'242'880;
    static constexpr int maxQueuedLines = 500;

    static PerformanceMonitorService& instance();

    // For tests: an own clock and scheduler, and where LOCALAPPDATA is read from (the process
    // environment when empty).
    PerformanceMonitorService(Clock& clock, Scheduler& scheduler, EnvironmentLookup environment = {});
    ~PerformanceMonitorService();
    PerformanceMonitorService(const PerformanceMonitorService&) = delete;
    PerformanceMonitorService& operator=(const PerformanceMonitorService&) = delete;

    // Only the first call does anything. Also flushes when the application quits.
    void init();

    // Runs action as a tracked action and gives its result; its failure reaches the caller unchanged.
    template <typename T>
    QCoro::Task<T> trackAction(QString actionName, std::function<QCoro::Task<T>(PerfAction)> action);

    // Nothing when action is null (a request made outside any tracked action).
    void recordHttpDuration(qint64 ms, const PerfAction& action);
    void recordHttpError(const QString& errorType, qint64 ms, const QString& path, const QString& requestId,
        PerfStatus status, const PerfAction& action);
    QCoro::Task<> recordCrash(QString errorType);
    void flush();

    // None when logging is off (before init, or the log folder could not be prepared).
    std::optional<QString> logFilePath() const { return m_logFile; }
    static std::optional<QString> currentActionId(const PerfAction& action);
    QString sessionId() const { return m_sessionId; }
    QStringList queuedLines() const { return m_queue; }

    static QString formatEvent(const QDateTime& at, const QString& event, const QList<PerfField>& fields);
    static QString statusName(PerfStatus status);
    static qint64 slowThresholdMs(const QString& actionName);
    // The log folder for a value of LOCALAPPDATA; none when no base folder is known.
    static std::optional<QString> logFolderFor(const QString& localAppData);
    // The unqualified run-time type name of a failure ("ApiError"); "unknown" for a non-std one.
    static QString exceptionTypeName(const std::exception_ptr& failure);

private:
    PerformanceMonitorService();

    void _enqueue(const QString& line);
    void _queueEvent(const QString& event, const QList<PerfField>& fields);
    bool _rotateIfNeeded();
    void _scheduleFlush();
    std::optional<QString> _prepareLogFile() const;
    PerfAction _startAction() const;
    void _endAction(const QString& actionName, const PerfActionContext& action, const QDateTime& started,
        const std::optional<QString>& errorType);

    Clock* m_clock;
    Scheduler* m_scheduler;
    EnvironmentLookup m_environment;
    // Context of the periodic and the quit flush: both go with the service.
    std::unique_ptr<QObject> m_timerContext;
    QString m_sessionId;
    QStringList m_queue;
    std::optional<QString> m_logFile;
    bool m_initialised = false;
    bool m_flushing = false;
};

template <typename T>
QCoro::Task<T> PerformanceMonitorService::trackAction(
    QString actionName, std::function<QCoro::Task<T>(PerfAction)> action)
{
    const PerfAction context = _startAction();
    const QDateTime started = m_clock->now();
    if constexpr (std::is_void_v<T>) {
        try {
            co_await action(context);
        } catch (...) {
            _endAction(actionName, *context, started, exceptionTypeName(std::current_exception()));
            throw;
        }
        _endAction(actionName, *context, started, std::nullopt);
    } else {
        std::optional<T> result;
        try {
            result.emplace(co_await action(context));
        } catch (...) {
            _endAction(actionName, *context, started, exceptionTypeName(std::current_exception()));
            throw;
        }
        _endAction(actionName, *context, started, std::nullopt);
        co_return std::move(*result);
    }
}

} // namespace zantiro
