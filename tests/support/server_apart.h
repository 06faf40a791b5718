#pragma once

#include "standin/standin_server.h"

#include <QCoreApplication>
#include <QTcpSocket>
#include <QThread>
#include <QUrl>

#include <QSemaphore>

#include <atomic>
#include <memory>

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

// A hostile server's flood: 4 GiB without a length on `path`, whose first byte comes while the
// client's thread is held busy reading another long answer of the same server, until `meanwhile`
// bytes came or the flood was written past `stopPast`. What was read and written meanwhile is
// then the measure of what the client took in while it read nothing.
struct FloodWhileBusy {
    std::shared_ptr<const standin::LongAnswerProgress> progress;
    qint64 readMeanwhile = -1;
    qint64 writtenMeanwhile = -1;
    QSemaphore busy;
};

inline std::shared_ptr<FloodWhileBusy> floodWhileBusy(standin::StandinServer& server, QByteArrayView method,
    const QString& path, int status, qint64 meanwhile, qint64 stopPast)
{
    const QString other = QStringLiteral("/api/analytics/reports/other.csv");
    server.answerLong("GET", other, { .status = 200, .totalBytes = 4096LL << 20, .announceLength = false });
    auto flood = std::make_shared<FloodWhileBusy>();
    const QUrl otherUrl = server.url(other);
    const auto holdTheWindow = [flood, otherUrl, meanwhile, stopPast] {
        flood->busy.release();
        flood->readMeanwhile = readAnotherAnswer(otherUrl, meanwhile, flood->progress->written, stopPast);
        flood->writtenMeanwhile = flood->progress->written.load();
    };
    flood->progress = server.answerLong(method, path,
        { .status = status,
            .totalBytes = 4096LL << 20,
            .announceLength = false,
            .beforeAnswering = [flood = std::weak_ptr(flood), holdTheWindow] {
                // The window's thread is busy before the first byte of the answer comes.
                QMetaObject::invokeMethod(QCoreApplication::instance(), holdTheWindow, Qt::QueuedConnection);
                if (const auto held = flood.lock())
                    held->busy.acquire();
            } });
    return flood;
}

} // namespace zantiro::test
