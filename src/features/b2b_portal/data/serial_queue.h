#pragma once

#include "core/network/completion.h"

#include <QCoroTask>

#include <memory>

namespace zantiro::b2b {

// Lets coroutines through one at a time, in the order they arrived. enter() waits for every
// earlier one; the turn ends when the ticket it gives goes (or is completed).
class SerialQueue {
public:
    class Ticket {
    public:
        explicit Ticket(std::shared_ptr<Completion> done)
            : m_done(std::move(done))
        {
        }
        Ticket(Ticket&&) = default;
        Ticket& operator=(Ticket&&) = default;
        ~Ticket()
        {
            if (m_done)
                m_done->complete();
        }

    private:
        std::shared_ptr<Completion> m_done;
    };

    QCoro::Task<Ticket> enter()
    {
        std::shared_ptr<Completion> previous = std::exchange(m_tail, std::make_shared<Completion>());
        Ticket mine(m_tail);
        if (previous)
            co_await previous->wait();
        co_return std::move(mine);
    }

private:
    std::shared_ptr<Completion> m_tail;
};

} // namespace zantiro::b2b
