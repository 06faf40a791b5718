#pragma once

#include <coroutine>
#include <utility>
#include <vector>

namespace zantiro {

// A one-shot event that any number of coroutines can wait for. complete() resumes the waiters in
// the order they came; waiting on a completed one goes on at once. Whoever waits keeps the object
// alive (a shared pointer) until it resumes.
class Completion {
public:
    bool isCompleted() const { return m_completed; }
    int waiterCount() const { return int(m_waiters.size()); }

    void complete()
    {
        if (m_completed)
            return;
        m_completed = true;
        // A resumed waiter may drop the last owner: touch nothing of this after the swap.
        const std::vector<std::coroutine_handle<>> waiters = std::exchange(m_waiters, {});
        for (std::coroutine_handle<> waiter : waiters)
            waiter.resume();
    }

    auto wait()
    {
        struct Awaiter {
            Completion& completion;
            bool await_ready() const noexcept { return completion.m_completed; }
            void await_suspend(std::coroutine_handle<> waiter) { completion.m_waiters.push_back(waiter); }
            void await_resume() const noexcept { }
        };
        return Awaiter { *this };
    }

private:
    std::vector<std::coroutine_handle<>> m_waiters;
    bool m_completed = false;
};

} // namespace zantiro
