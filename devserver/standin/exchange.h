#pragma once

#include "standin/answer.h"

#include <QHttpServerResponder>
#include <QPointer>
#include <QTcpSocket>

#include <functional>
#include <optional>

namespace zantiro::standin {

class StandinServer;

// One request's way back to the client. Held by shared pointers so an answer can be written
// later (from a timer or a test); writes are skipped once the client has gone, since the
// responder keeps a plain pointer to the socket.
class Exchange {
public:
    Exchange(QHttpServerResponder&& responder, StandinServer* server, const HttpRequest& request);
    ~Exchange();

    bool isConnected() const;
    bool isAnswered() const { return m_answered; }
    bool isStreamOpen() const { return m_streaming && !m_streamEnded && isConnected(); }
    StandinServer* server() const;
    quint64 sequence() const { return m_sequence; }
    const QByteArray& method() const { return m_method; }
    const QString& rawPath() const { return m_rawPath; }
    const QString& path() const { return m_path; }

    void writeAnswer(const Answer& answer);
    // The next answer goes to `divert` instead of the client (a fault's doing), which may write
    // another with writeAnswer, now or later.
    void divertNextAnswer(std::function<void(const Answer&)> divert) { m_divert = std::move(divert); }
    // Told once what the route answered, before any fault diverts it: the answer, or none when the
    // exchange ended without one (a stream, a body written in pieces, the connection closed).
    void watchAnswer(std::function<void(const Answer*)> watch) { m_watch = std::move(watch); }

    // Headers of a chunked event stream; chunks follow with writeChunk.
    bool beginStream(int status, const HeaderList& headers);
    void writeChunk(const QByteArray& bytes);
    void endStream();
    void abort();
    // The client's connection closed, the exchange still unanswered: the server goes on with it.
    void hangUp();

    // Headers of an answer whose body is written piece by piece with writePiece: with its
    // Content-Length when length is given, else chunked.
    bool beginBody(int status, const QByteArray& contentType, std::optional<qint64> length);
    void writePiece(const QByteArray& bytes);
    // What is still waiting in the socket's buffer (written, not yet sent).
    qint64 unsentBytes() const;
    QTcpSocket* socket() const { return m_socket.data(); }

private:
    void writeStatusLine(int status);
    void noteAnswered(int status);
    void tellWatch(const Answer* answer);

    QHttpServerResponder m_responder;
    QPointer<QTcpSocket> m_socket;
    QPointer<StandinServer> m_server;
    quint64 m_sequence;
    QByteArray m_method;
    QString m_rawPath;
    QString m_path;
    bool m_answered = false;
    bool m_streaming = false;
    bool m_streamEnded = false;
    bool m_chunked = true;
    std::function<void(const Answer&)> m_divert;
    std::function<void(const Answer*)> m_watch;
};

} // namespace zantiro::standin
