#include "core/notifications/coalesced_reload.h"

#include "core/async/widget_task.h"

#include <exception>
#include <utility>

namespace zantiro {

CoalescedReload::CoalescedReload(Run run)
    : m_run(std::move(run))
{
}

void CoalescedReload::add(qint64 id)
{
    m_waiting.insert(id);
    if (!m_running)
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
    if (!m_waiting.isEmpty())
        startRun();
}

} // namespace zantiro
