#pragma once

#include <QCoroTask>
#include <QObject>
#include <QSet>

#include "core/platform/clock.h"

#include <chrono>
#include <functional>
#include <memory>

namespace zantiro {

// Runs a reload for announced ids with at most one run under way and one waiting: ids announced
// while a run is under way are gathered for the next run, however many arrive, so a flood of
// announcements costs a few reloads, not one each. Given a scheduler, no run starts within `gap`
// of the last one's end: a server that answers at once would otherwise be read again as fast as
// the announcements come.
class CoalescedReload {
public:
    // Reloads once for these ids; its failures are its own (one that escapes is reported as
    // uncaught, and the next run still comes).
    using Run = std::function<QCoro::Task<>(QSet<qint64> ids)>;

    explicit CoalescedReload(Run run, Scheduler* scheduler = nullptr, std::chrono::milliseconds gap = {});
    CoalescedReload(const CoalescedReload&) = delete;
    CoalescedReload& operator=(const CoalescedReload&) = delete;

    void add(qint64 id);

    bool isRunning() const { return m_running; }
    // Ids gathered, waiting for the gap after the last run to pass.
    bool isPausing() const { return m_pause != nullptr; }
    // Ids gathered for the next run.
    qsizetype waitingCount() const { return m_waiting.size(); }

private:
    void startRun();
    void runEnded();

    Run m_run;
    Scheduler* m_scheduler;
    std::chrono::milliseconds m_gap;
    std::shared_ptr<ScheduledCall> m_pause; // the wait before the next run
    QSet<qint64> m_waiting;
    bool m_running = false;
    QObject m_context; // gone with this: the run under way ends unheard
};

} // namespace zantiro
