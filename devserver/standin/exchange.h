#pragma once

#include "standin/answer.h"

#include <QHttpServerResponder>
#include <QPointer>
#include <QTcpSocket>

namespace zantiro::standin {

class StandinServer;

// One request's way back to the client. Held by shared pointers so an answer can be written
// later (from a timer or a test); writes are skipped once the client has gone, since the
// responder keeps a plain pointer to the socket.
class Exchange {
public:
    Exchange(QHttpServerResponder&& responder, StandinServer* server, const HttpRequest& request);

    bool isConnected() const;
    bool isAnswered() const { return m_answered; }
    bool isStreamOpen() const { return m_streaming && !m_streamEnded && isConnected(); }
    StandinServer* server() const;
    quint64 sequence() const { return m_sequence; }
    const QByteArray& method() const { return m_method; }
    const QString& rawPath() const { return m_rawPath; }
    const QString& path() const { return m_path; }

    void writeAnswer(const Answer& answer);

    // Headers of a chunked event stream; chunks follow with writeChunk.
    bool beginStream(int status, const HeaderList& headers);
    void writeChunk(const QByteArray& bytes);
    void endStream();
    void abort();

private:
    void writeStatusLine(int status);
    void noteAnswered(int status);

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
};

} // namespace zantiro::standin
