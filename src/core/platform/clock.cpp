/*
 * Runs a function once after a delay, either on Qt's event loop or on a clock moved by hand. Both
 * schedulers return a handle that can cancel the call, and both drop the call when its context
 * object is destroyed. The manual one keeps its calls in a queue sorted by due time, which
 * advance() empties up to the new time.
 */
#include "core/platform/clock.h"

#include <QPointer>
#include <QTimer>

namespace zantiro {

namespace {

class TimerCall : public ScheduledCall {
public:
    explicit TimerCall(QTimer* timer)
        : m_timer(timer)
    {
    }
    ~TimerCall() override = default;
    void cancel() override
    {
        if (m_timer) {
            m_timer->stop();
            m_timer->deleteLater();
        }
    }
    bool isActive() const override { return m_timer && m_timer->isActive(); }

private:
    // Becomes null once the timer is deleted, after its run or with its context, so a handle kept
    // longer stays usable.
    QPointer<QTimer> m_timer;
};

} // namespace

std::shared_ptr<ScheduledCall> TimerScheduler::schedule(
    std::chrono::milliseconds delay, QObject* context, std::function<void()> fn)
{
    // Parented to the context, so the call goes with it.
    auto* timer = new QTimer(context);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, fn = std::move(fn)] {
        // Deletion waits for the event loop, so fn, which the timer's connection holds, is still
        // alive while it runs.
        timer->deleteLater();
        fn();
    });
    timer->start(delay);
    return std::make_shared<TimerCall>(timer);
}

struct ManualScheduler::Entry : ScheduledCall {
    QPointer<QObject> context;
    // Tells a call made without a context, which stays valid, from one whose context has died: the
    // pointer is null in both.
    bool hasContext = false;
    std::function<void()> fn;
    std::chrono::milliseconds delay {};
    bool active = true;
    void cancel() override { active = false; }
    bool isActive() const override { return active; }
};

ManualScheduler::ManualScheduler(QDateTime start)
    : m_now(std::move(start))
{
}

std::shared_ptr<ScheduledCall> ManualScheduler::schedule(
    std::chrono::milliseconds delay, QObject* context, std::function<void()> fn)
{
    auto entry = std::make_shared<Entry>();
    entry->context = context;
    entry->hasContext = context != nullptr;
    entry->fn = std::move(fn);
    entry->delay = delay;
    // The sequence number makes calls due at the same moment run in the order they were scheduled.
    m_queue.emplace(std::make_pair(m_now.addMSecs(delay.count()), m_sequence++), entry);
    return entry;
}

void ManualScheduler::advance(std::chrono::milliseconds by)
{
    const QDateTime target = m_now.addMSecs(by.count());
    while (!m_queue.empty() && m_queue.begin()->first.first <= target) {
        auto node = m_queue.extract(m_queue.begin());
        // The clock stops at each due time, so a call that fn schedules counts from there: one
        // rescheduling itself every 100 ms runs twice in advance(250 ms), at 100 and 200.
        m_now = node.key().first;
        const std::shared_ptr<Entry> entry = node.mapped();
        if (!entry->active || (entry->hasContext && !entry->context))
            continue;
        entry->active = false;
        entry->fn();
    }
    m_now = target;
}

std::vector<std::chrono::milliseconds> ManualScheduler::pendingDelays() const
{
    std::vector<std::chrono::milliseconds> out;
    for (const auto& [when, entry] : m_queue) {
        if (entry->active && (!entry->hasContext || entry->context))
            out.push_back(entry->delay);
    }
    return out;
}

int ManualScheduler::pendingCount() const { return static_cast<int>(pendingDelays().size()); }

} // namespace zantiro
