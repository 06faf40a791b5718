#pragma once

#include "standin/answer.h"
#include "standin/event_stream.h"

#include <memory>

namespace zantiro::standin {

class Exchange;

// Handed to asynchronous route handlers; copyable, so it can be kept and answered later.
class Responder {
public:
    explicit Responder(std::shared_ptr<Exchange> exchange);

    void send(const Answer& answer) const;
    // Holds the answer and writes it from a timer; nothing is written if the client left meanwhile.
    void sendAfter(int delayMs, const Answer& answer) const;
    // Writes the status line and headers of an event stream; the server lists it in openStreams().
    std::shared_ptr<EventStream> openStream(int status = 200, const HeaderList& headers = {}) const;
    // Closes the connection without an answer.
    void drop() const;

    bool isAnswered() const;
    bool isConnected() const;
    const std::shared_ptr<Exchange>& exchange() const { return m_exchange; }

private:
    std::shared_ptr<Exchange> m_exchange;
};

} // namespace zantiro::standin
