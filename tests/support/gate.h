#pragma once

#include <coroutine>
#include <stdexcept>
#include <string>
#include <utility>

namespace zantiro::test {

// An awaitable the test opens by hand (resolve or fail), so the order of results is exact.
class Gate {
public:
    // The awaiter refers to the gate: GCC 12 copies an lvalue awaiter into the coroutine frame.
    auto wait()
    {
        struct Awaiter {
            Gate* gate;
            bool await_ready() const noexcept { return gate->m_done; }
            void await_suspend(std::coroutine_handle<> waiting) { gate->m_waiting = waiting; }
            int await_resume() const
            {
                if (!gate->m_error.empty())
                    throw std::runtime_error(gate->m_error);
                return gate->m_value;
            }
        };
        return Awaiter { this };
    }
    void resolve(int value)
    {
        m_value = value;
        finish();
    }
    void fail(std::string error)
    {
        m_error = std::move(error);
        finish();
    }

private:
    void finish()
    {
        m_done = true;
        if (auto waiting = std::exchange(m_waiting, {}))
            waiting.resume();
    }

    std::coroutine_handle<> m_waiting;
    int m_value = 0;
    std::string m_error;
    bool m_done = false;
};

} // namespace zantiro::test
