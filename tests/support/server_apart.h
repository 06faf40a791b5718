#pragma once

#include "standin/standin_server.h"

#include <QCoreApplication>
#include <QTcpSocket>
#include <QThread>
#include <QUrl>

#include <atomic>

namespace zantiro::test {

// The stand-in answering from a thread of its own, as a server elsewhere does: it writes as fast as
// the connection takes its bytes, whatever the client's thread is doing.
class OnItsOwnThread {
public:
    explicit OnItsOwnThread(standin::StandinServer& server)
        : m_server(server)
    {
        m_thread.start();
        m_server.moveWholeToThread(&m_thread);
    }
    ~OnItsOwnThread()
    {
        QThread* home = QCoreApplication::instance()->thread();
        QMetaObject::invokeMethod(
            &m_server, [this, home] { m_server.moveWholeToThread(home); }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }
    OnItsOwnThread(const OnItsOwnThread&) = delete;
    OnItsOwnThread& operator=(const OnItsOwnThread&) = delete;

private:
    standin::StandinServer& m_server;
    QThread m_thread;
};

// Reads another long answer of the server as fast as it comes, on this thread (whose event loop
// meanwhile runs nothing), until `enough` bytes came or the other answer was written past `held`.
// Returns the bytes read: the measure of what the server could write meanwhile.
inline qint64 readAnotherAnswer(
    const QUrl& url, qint64 enough, const std::atomic<qint64>& written, qint64 held)
{
    QTcpSocket socket;
    socket.connectToHost(url.host(), quint16(url.port()));
    if (!socket.waitForConnected(30'000))
        return 0;
    socket.write("GET " + url.path(QUrl::FullyEncoded).toLatin1()
        + " HTTP/1.1\r\nHost: " + url.host().toLatin1() + "\r\n\r\n");
    qint64 read = 0;
    while (read < enough && written.load() <= held && socket.waitForReadyRead(30'000))
        read += socket.readAll().size();
    socket.abort();
    return read;
}

} // namespace zantiro::test
