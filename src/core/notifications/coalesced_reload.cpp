#include "core/notifications/coalesced_reload.h"

#include <QDebug>

#include <exception>
#include <utility>

namespace zantiro {

CoalescedReload::CoalescedReload(Run run)
    : m_run(std::move(run))
{
}

CoalescedReload::~CoalescedReload() = default;

void CoalescedReload::add(qint64 id)
{
    m_waiting.insert(id);
    if (m_running)
        return;
    // Not awaited: it runs until nothing waits.
    QCoro::Task<> draining = drain();
}

QCoro::Task<> CoalescedReload::drain()
{
    const std::weak_ptr<int> alive = m_alive;
    m_running = true;
    while (!m_waiting.isEmpty()) {
        QSet<qint64> ids = std::exchange(m_waiting, {});
        try {
            QCoro::Task<> run = m_run(std::move(ids));
            co_await run;
        } catch (const std::exception& error) {
            qWarning().noquote() << "Notification reload failed:" << error.what();
        } catch (...) {
            qWarning().noquote() << "Notification reload failed";
        }
        if (alive.expired())
            co_return;
    }
    m_running = false;
}

} // namespace zantiro
