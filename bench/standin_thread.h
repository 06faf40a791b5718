#pragma once

#include "standin/standin_server.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <utility>

namespace zantiro::bench {

// The fixture's stand-in answering from a thread of its own while this lives, so that this
// thread's processor time is the client's own work (the page and its reads), not the server's.
// Set the books up before, or through run().
class StandinOnItsThread {
public:
    explicit StandinOnItsThread(standin::StandinServer& server)
        : m_server(server)
    {
        m_thread.start();
        m_server.moveWholeToThread(&m_thread);
    }
    ~StandinOnItsThread()
    {
        QThread* home = QCoreApplication::instance()->thread();
        run([this, home] { m_server.moveWholeToThread(home); });
        m_thread.quit();
        m_thread.wait();
    }
    StandinOnItsThread(const StandinOnItsThread&) = delete;
    StandinOnItsThread& operator=(const StandinOnItsThread&) = delete;

    // Runs `work` on the server's thread and waits for it.
    template <class F> void run(F&& work)
    {
        QMetaObject::invokeMethod(&m_server, std::forward<F>(work), Qt::BlockingQueuedConnection);
    }

private:
    standin::StandinServer& m_server;
    QThread m_thread;
};

} // namespace zantiro::bench
