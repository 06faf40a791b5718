#pragma once

#include <QCoroTask>
#include <QObject>
#include <QSet>

#include <functional>

namespace zantiro {

// Runs a reload for announced ids with at most one run under way and one waiting: ids announced
// while a run is under way are gathered for the next run, however many arrive, so a flood of
// announcements costs a few reloads, not one each.
class CoalescedReload {
public:
    // Reloads once for these ids; its failures are its own (one that escapes is reported as
    // uncaught, and the next run still comes).
    using Run = std::function<QCoro::Task<>(QSet<qint64> ids)>;

    explicit CoalescedReload(Run run);
    CoalescedReload(const CoalescedReload&) = delete;
    CoalescedReload& operator=(const CoalescedReload&) = delete;

    void add(qint64 id);

    bool isRunning() const { return m_running; }
    // Ids gathered for the next run.
    qsizetype waitingCount() const { return m_waiting.size(); }

private:
    void startRun();
    void runEnded();

    Run m_run;
    QSet<qint64> m_waiting;
    bool m_running = false;
    QObject m_context; // gone with this: the run under way ends unheard
};

} // namespace zantiro
