#pragma once

#include <QCoroTask>
#include <QSet>

#include <functional>
#include <memory>

namespace zantiro {

// Runs a reload for announced ids with at most one run under way and one waiting: ids announced
// while a run is under way are gathered for the next run, however many arrive, so a flood of
// announcements costs two reloads, not one each.
class CoalescedReload {
public:
    // Reloads once for these ids; its failures are its own (one that escapes is logged).
    using Run = std::function<QCoro::Task<>(QSet<qint64> ids)>;

    explicit CoalescedReload(Run run);
    ~CoalescedReload();
    CoalescedReload(const CoalescedReload&) = delete;
    CoalescedReload& operator=(const CoalescedReload&) = delete;

    void add(qint64 id);

    bool isRunning() const { return m_running; }
    // Ids gathered for the next run.
    qsizetype waitingCount() const { return m_waiting.size(); }

private:
    QCoro::Task<> drain();

    Run m_run;
    QSet<qint64> m_waiting;
    bool m_running = false;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0); // the run under way checks it on resuming
};

} // namespace zantiro
