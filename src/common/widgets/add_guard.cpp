/*
 * Lets one asynchronous add run at a time: add() decides whether a press counts, and addNow()
 * awaits the steps, reports a failure and frees the guard.
 */
#include "common/widgets/add_guard.h"

#include "common/widgets/snackbar_util.h"
#include "core/async/fire_and_forget.h"
#include "core/platform/clock.h"

#include <QPointer>
#include <QWidget>

#include <utility>

namespace zantiro {

AddGuard::AddGuard(
    const Clock* clock, std::chrono::milliseconds doublePress, QString failurePrefix, QWidget* host)
    : QObject(host)
    , m_clock(clock)
    , m_doublePress(doublePress)
    , m_failurePrefix(std::move(failurePrefix))
    , m_host(host)
{
}

void AddGuard::add(std::function<QCoro::Task<>()> steps, std::function<void()> after)
{
    if (m_adding)
        return;
    if (m_clock) {
        const QDateTime now = m_clock->now();
        if (m_lastAddAt && m_lastAddAt->msecsTo(now) < m_doublePress.count())
            return;
        // Refused presses do not move this time: with a 300 ms limit and quick adds, presses at 0,
        // 200 and 400 ms run the first and third.
        m_lastAddAt = now;
    }
    // Set before the start, since steps that never suspend reset it within this call.
    m_adding = true;
    fireAndForget(addNow(std::move(steps), std::move(after)));
}

QCoro::Task<> AddGuard::addNow(std::function<QCoro::Task<>()> steps, std::function<void()> after)
{
    // The guard can be destroyed with its host during the await, so members are touched only after
    // checking this.
    QPointer<AddGuard> self = this;
    try {
        QCoro::Task<> running = steps();
        co_await running;
    } catch (const std::exception& error) {
        if (self)
            SnackbarUtil::showError(m_host, m_failurePrefix + SnackbarUtil::extractMessage(error));
    }
    if (!self)
        co_return;
    m_adding = false;
    if (after)
        after();
}

} // namespace zantiro
