/*
 * Writes the response to one request, either whole with writeAnswer or in parts: beginStream or
 * beginBody, then pieces, then endStream. m_answered lets a single response start, and later
 * attempts write nothing. A watch learns the outcome, as the answer itself or as null when no
 * whole answer was written.
 */
#include "standin/exchange.h"

#include "standin/standin_server.h"

#include <QMetaEnum>

#include <utility>

namespace zantiro::standin {

Exchange::Exchange(QHttpServerResponder&& responder, StandinServer* server, const HttpRequest& request)
    : m_responder(std::move(responder))
    , m_socket(m_responder.socket())
    , m_server(server)
    , m_sequence(request.sequence)
    , m_method(request.method)
    , m_rawPath(request.rawPath)
    , m_path(request.path)
{
}

// An exchange dropped without an answer still reports null, so the watch is not left waiting.
Exchange::~Exchange() { tellWatch(nullptr); }

void Exchange::tellWatch(const Answer* answer)
{
    // The callback is taken out of the member before it runs, so it cannot fire twice, even if it
    // calls back into this object.
    if (m_watch)
        std::exchange(m_watch, {})(answer);
}

StandinServer* Exchange::server() const { return m_server.data(); }

bool Exchange::isConnected() const
{
    return m_socket && m_socket->state() == QAbstractSocket::ConnectedState;
}

void Exchange::writeStatusLine(int status)
{
    // Qt looks the reason phrase up in its own table and throws for a code it does not know.
    const auto codes = QMetaEnum::fromType<QHttpServerResponder::StatusCode>();
    // 200 has a key and takes Qt's path; 299 has none and is written straight to the socket.
    if (codes.valueToKey(status)) {
        m_responder.writeStatusLine(static_cast<QHttpServerResponder::StatusCode>(status));
        return;
    }
    m_socket->write("HTTP/1.1 " + QByteArray::number(status) + " Status\r\n");
}

void Exchange::noteAnswered(int status)
{
    m_answered = true;
    if (m_server)
        m_server->noteAnswered(*this, status);
}

void Exchange::writeAnswer(const Answer& answer)
{
    if (m_answered)
        return;
    tellWatch(&answer);
    if (m_divert) {
        // m_answered stays false on this path and the divert is emptied first, so a later
        // writeAnswer call goes to the client.
        const std::function<void(const Answer&)> divert = std::exchange(m_divert, {});
        divert(answer);
        return;
    }
    if (!isConnected()) {
        // The client is gone: the exchange counts as answered, but the server is not notified.
        m_answered = true;
        return;
    }
    writeStatusLine(answer.status);
    if (!answer.contentType.isEmpty())
        m_responder.writeHeader(QByteArrayLiteral("Content-Type"), answer.contentType);
    for (const auto& [name, value] : answer.headers)
        m_responder.writeHeader(name, value);
    m_responder.writeHeader(QByteArrayLiteral("Content-Length"), QByteArray::number(answer.body.size()));
    m_responder.writeBody(answer.body);
    noteAnswered(answer.status);
}

bool Exchange::beginStream(int status, const HeaderList& headers)
{
    tellWatch(nullptr);
    if (m_answered || !isConnected())
        return false;
    writeStatusLine(status);
    m_responder.writeHeader(QByteArrayLiteral("Content-Type"), QByteArrayLiteral("text/event-stream"));
    m_responder.writeHeader(QByteArrayLiteral("Cache-Control"), QByteArrayLiteral("no-cache"));
    m_responder.writeHeader(QByteArrayLiteral("Transfer-Encoding"), QByteArrayLiteral("chunked"));
    for (const auto& [name, value] : headers)
        m_responder.writeHeader(name, value);
    m_responder.writeBody(QByteArray()); // ends the header block
    m_streaming = true;
    noteAnswered(status);
    return true;
}

bool Exchange::beginBody(int status, const QByteArray& contentType, std::optional<qint64> length)
{
    tellWatch(nullptr);
    if (m_answered || !isConnected())
        return false;
    writeStatusLine(status);
    m_responder.writeHeader(QByteArrayLiteral("Content-Type"), contentType);
    // Without a length the body is chunked and endStream must close it; with one, the client
    // counts bytes.
    m_chunked = !length;
    if (length)
        m_responder.writeHeader(QByteArrayLiteral("Content-Length"), QByteArray::number(*length));
    else
        m_responder.writeHeader(QByteArrayLiteral("Transfer-Encoding"), QByteArrayLiteral("chunked"));
    m_responder.writeBody(QByteArray()); // ends the header block
    m_streaming = true;
    noteAnswered(status);
    return true;
}

void Exchange::writePiece(const QByteArray& bytes)
{
    if (!m_chunked && isStreamOpen())
        m_responder.writeBody(bytes);
    else
        writeChunk(bytes);
}

qint64 Exchange::unsentBytes() const { return m_socket ? m_socket->bytesToWrite() : 0; }

void Exchange::writeChunk(const QByteArray& bytes)
{
    // An empty chunk would end the stream.
    if (bytes.isEmpty() || !isStreamOpen())
        return;
    // The chunk size is in hexadecimal: 26 bytes are announced as "1a".
    m_responder.writeBody(QByteArray::number(bytes.size(), 16) + "\r\n" + bytes + "\r\n");
}

void Exchange::endStream()
{
    if (!isStreamOpen())
        return;
    if (m_chunked)
        m_responder.writeBody(QByteArrayLiteral("0\r\n\r\n"));
    m_streamEnded = true;
}

// Unlike abort, this leaves the flags and the watch untouched.
void Exchange::hangUp()
{
    if (m_socket)
        m_socket->abort();
}

void Exchange::abort()
{
    tellWatch(nullptr);
    // Both flags are set before the socket drops, so nothing called afterwards tries to write.
    m_answered = true;
    m_streamEnded = true;
    if (m_socket)
        m_socket->abort();
}

} // namespace zantiro::standin
