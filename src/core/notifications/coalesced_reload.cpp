#include "core/notifications/coalesced_reload.h"

#include "core/async/widget_task.h"

#include <exception>
#include <utility>

namespace zantiro {

CoalescedReload::CoalescedReload(Run run, Scheduler* scheduler, std::chrono::milliseconds gap)
    : m_run(std::move(run))
    , m_scheduler(scheduler)
    , m_gap(gap)
{
}

void CoalescedReload::add(qint64 id)
{
    m_waiting.insert(id);
    if (!m_running && !m_pause)
        startRun();
}

void CoalescedReload::startRun()
{
    m_running = true;
    startTask(
        &m_context, m_run(std::exchange(m_waiting, {})), [this] { runEnded(); },
        [this](const std::exception_ptr& error) {
            reportUncaughtAsyncError(error);
            runEnded();
        });
}

void CoalescedReload::runEnded()
{
    m_running = false;
    // The gap holds after every run, also one that found nothing waiting: a flood whose reads end
    // at once would otherwise start one read per announcement.
    if (m_scheduler && m_gap.count() > 0) {
        m_pause = m_scheduler->schedule(m_gap, &m_context, [this] {
            m_pause.reset();
            if (!m_waiting.isEmpty())
                startRun();
        });
        return;
    }
    if (!m_waiting.isEmpty())
        startRun();
}

} // namespace zantiro
