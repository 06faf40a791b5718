/*
 * Forwards a route handler's answer to the exchange it shares, at once, after a delay or as an
 * event stream. Copies of a Responder act on the same exchange.
 */
#include "standin/responder.h"

#include "standin/exchange.h"
#include "standin/standin_server.h"

#include <QTimer>

namespace zantiro::standin {

Responder::Responder(std::shared_ptr<Exchange> exchange)
    : m_exchange(std::move(exchange))
{
}

void Responder::send(const Answer& answer) const { m_exchange->writeAnswer(answer); }

void Responder::sendAfter(int delayMs, const Answer& answer) const
{
    StandinServer* server = m_exchange->server();
    if (!server)
        return;
    // The lambda holds the exchange itself, so this Responder may be gone by then. With the server
    // as context, the timer's call is dropped if the server is destroyed first.
    QTimer::singleShot(delayMs, server, [exchange = m_exchange, answer] { exchange->writeAnswer(answer); });
}

std::shared_ptr<EventStream> Responder::openStream(int status, const HeaderList& headers) const
{
    auto stream = std::make_shared<EventStream>(m_exchange);
    // The caller gets a stream object even when it could not begin; only one that began is
    // tracked.
    if (m_exchange->beginStream(status, headers)) {
        if (StandinServer* server = m_exchange->server())
            server->trackStream(stream);
    }
    return stream;
}

void Responder::drop() const { m_exchange->abort(); }

bool Responder::isAnswered() const { return m_exchange->isAnswered(); }

bool Responder::isConnected() const { return m_exchange->isConnected(); }

} // namespace zantiro::standin
