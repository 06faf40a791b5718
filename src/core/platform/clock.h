#pragma once

#include <QDateTime>
#include <QObject>

#include <chrono>
#include <functional>
#include <map>
#include <memory>

namespace zantiro {

// The time source and delayed calls of everything tests must control (debounce, back-off, flush,
// autosave), so tests need no real waits.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
};

class SystemClock : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

// A handle to a scheduled call; cancelling an already-run or cancelled call does nothing.
class ScheduledCall {
public:
    virtual ~ScheduledCall() = default;
    virtual void cancel() = 0;
    virtual bool isActive() const = 0;
};

class Scheduler {
public:
    virtual ~Scheduler() = default;
    // Runs fn once after delay on the UI thread, unless cancelled or the context is destroyed.
    virtual std::shared_ptr<ScheduledCall> schedule(
        std::chrono::milliseconds delay, QObject* context, std::function<void()> fn)
        = 0;
};

// Real timers (QTimer single-shot).
class TimerScheduler : public Scheduler {
public:
    std::shared_ptr<ScheduledCall> schedule(
        std::chrono::milliseconds delay, QObject* context, std::function<void()> fn) override;
};

// Time moves only when the test says so; advance() runs due calls in time order.
class ManualScheduler : public Scheduler, public Clock {
public:
    explicit ManualScheduler(QDateTime start = QDateTime(QDate(2026, 1, 1), QTime(9, 0)));

    std::shared_ptr<ScheduledCall> schedule(
        std::chrono::milliseconds delay, QObject* context, std::function<void()> fn) override;
    QDateTime now() const override { return m_now; }

    void advance(std::chrono::milliseconds by);
    // Delays of the calls still pending, soonest first.
    std::vector<std::chrono::milliseconds> pendingDelays() const;
    int pendingCount() const;

private:
    struct Entry;
    QDateTime m_now;
    qint64 m_sequence = 0;
    std::multimap<std::pair<QDateTime, qint64>, std::shared_ptr<Entry>> m_queue;
};

} // namespace zantiro
