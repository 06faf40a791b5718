#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

namespace zantiro::standin {

class Exchange;

// An open server-sent event stream: every send is one chunk on the wire, so the client sees each
// one as it is written.
class EventStream {
public:
    explicit EventStream(std::shared_ptr<Exchange> exchange);

    // The path after the base path of the request that opened the stream.
    QString path() const;
    // Headers written, not closed, and the client still connected.
    bool isOpen() const;

    // One event: optional "event:" and "id:" lines, one "data:" line per line of data, a blank line.
    void sendEvent(const QByteArray& data, const QByteArray& event = {}, const QByteArray& id = {});
    // A comment line (": ping"), as servers send to keep a connection alive.
    void sendComment(const QByteArray& text);
    // Exactly these bytes as one chunk (partial lines, odd line ends).
    void sendRaw(const QByteArray& bytes);

    // Ends the stream normally: the client's reply finishes without error.
    void close();
    // Drops the connection: the client sees a network failure.
    void abort();

    static QByteArray formatEvent(
        const QByteArray& data, const QByteArray& event = {}, const QByteArray& id = {});

private:
    std::shared_ptr<Exchange> m_exchange;
};

} // namespace zantiro::standin
