/*
 * Gives an exchange the shape of an event stream: formatEvent builds the text, and what is sent
 * goes out through writeChunk, which drops it once the stream is closed. The shared pointer keeps
 * the exchange alive as long as the stream object.
 */
#include "standin/event_stream.h"

#include "standin/exchange.h"

namespace zantiro::standin {

EventStream::EventStream(std::shared_ptr<Exchange> exchange)
    : m_exchange(std::move(exchange))
{
}

QString EventStream::path() const { return m_exchange->path(); }

bool EventStream::isOpen() const { return m_exchange->isStreamOpen(); }

QByteArray EventStream::formatEvent(const QByteArray& data, const QByteArray& event, const QByteArray& id)
{
    QByteArray text;
    if (!event.isEmpty())
        text += "event: " + event + '\n';
    if (!id.isEmpty())
        text += "id: " + id + '\n';
    // Empty data still yields one "data: " line, and "a\nb" yields two.
    for (const QByteArray& line : data.split('\n'))
        text += "data: " + line + '\n';
    // The blank line is what makes a client deliver the event.
    text += '\n';
    return text;
}

void EventStream::sendEvent(const QByteArray& data, const QByteArray& event, const QByteArray& id)
{
    m_exchange->writeChunk(formatEvent(data, event, id));
}

void EventStream::sendComment(const QByteArray& text) { m_exchange->writeChunk(": " + text + "\n\n"); }

void EventStream::sendRaw(const QByteArray& bytes) { m_exchange->writeChunk(bytes); }

void EventStream::close() { m_exchange->endStream(); }

void EventStream::abort() { m_exchange->abort(); }

} // namespace zantiro::standin
