#pragma once

// Waits for "nothing more happens" that end on what would have happened instead of on time: the
// event loop running dry, and every request the client sent by then answered by the stand-in.

#include "core/network/dio_client.h"
#include "core/network/network_transport.h"
#include "support/http_fixture.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QObject>
#include <QTest>
#include <QtDebug>

#include <algorithm>

namespace zantiro::test {

// Counts the events delivered to objects of this thread while it lives.
class DeliveredEvents : public QObject {
public:
    DeliveredEvents() { QCoreApplication::instance()->installEventFilter(this); }
    ~DeliveredEvents() override { QCoreApplication::instance()->removeEventFilter(this); }
    int count() const { return m_count; }

protected:
    bool eventFilter(QObject*, QEvent*) override
    {
        ++m_count;
        return false;
    }

private:
    int m_count = 0;
};

// Turns of the event loop (what was posted, deferred deletions, timers due, sockets ready) until
// one delivers nothing. False when work kept coming until the deadline: a timer due on every turn.
// A timer due later is not waited for: a test that needs it advances its manual clock first.
inline bool eventLoopRanDry(QDeadlineTimer deadline = QDeadlineTimer(10'000))
{
    DeliveredEvents delivered;
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    do {
        const int before = delivered.count();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const bool handled = dispatcher->processEvents(QEventLoop::AllEvents);
        if (!handled && delivered.count() == before)
            return true;
    } while (!deadline.hasExpired());
    return false;
}

// The client's requests that went out and are not answered yet; an event stream that opened is
// no longer one of them.
inline int requestsInFlight(DioClient& client)
{
    auto* transport = dynamic_cast<NetworkTransport*>(&client.dio().transport());
    if (!transport)
        qFatal("requestsInFlight: the client does not send through the network transport");
    const QList<QNetworkReply*> replies = transport->manager().findChildren<QNetworkReply*>();
    return int(std::ranges::count_if(replies, [](const QNetworkReply* r) { return !r->isFinished(); }));
}

// Waits until the event loop ran dry with no more than `held` of the client's requests in flight
// (those the stand-in is told to keep unanswered): every request the app sent by then reached the
// stand-in, is in its log, and all but the held ones were answered, along with whatever their
// answers set off. A request the app should not have sent is then in the log, and a held one
// that should not have gone keeps this waiting until it gives up and returns false.
inline bool requestsSettled(HttpFixture& f, int held = 0, int timeoutMs = 10'000)
{
    const bool settled = QTest::qWaitFor(
        [&] { return eventLoopRanDry(QDeadlineTimer(timeoutMs)) && requestsInFlight(*f.client) <= held; },
        timeoutMs);
    if (!settled) {
        auto& transport = static_cast<NetworkTransport&>(f.client->dio().transport());
        for (const QNetworkReply* reply : transport.manager().findChildren<QNetworkReply*>())
            if (!reply->isFinished())
                qWarning() << "still in flight:" << reply->operation() << reply->url().path();
    }
    return settled;
}

} // namespace zantiro::test
